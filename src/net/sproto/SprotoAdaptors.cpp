/*
 * Forwards a message's encoding and tag queries to script methods, creates the binding adaptors
 * for protocol and message classes, and names message types for error texts.
 */
#include "net/sproto/SprotoAdaptors.h"

namespace Sproto {

int SprotoTypeBaseAdaptor::Adaptor::encode(SprotoStream& stream) {
    // The script gets a shared reference, so the stream must already be owned by a shared_ptr; for
    // any other stream shared_from_this throws.
    Engine::Value args[] = {Engine::Value(stream.shared_from_this())};
    Engine::Value result = Unguarded(m_encode, args);
    return result.IsNone() ? 0 : Script::ResultAs<int>(result, "encode");
}

int SprotoTypeBaseAdaptor::Adaptor::Tag() {
    Engine::Value result = Unguarded(m_tag);
    return result.IsNone() ? 0 : Script::ResultAs<int>(result, "Tag");
}

std::shared_ptr<Script::CrossBindingAdaptor> ProtocolBaseAdaptor::Create() {
    return std::make_shared<Script::RecordAdaptor<Adaptor>>("ProtocolBaseAdaptor",
                                                            std::vector<std::string>{"ProtocolBase"});
}

std::shared_ptr<Script::CrossBindingAdaptor> SprotoTypeBaseAdaptor::Create() {
    return std::make_shared<Script::RecordAdaptor<Adaptor>>("SprotoTypeBaseAdaptor",
                                                            std::vector<std::string>{"SprotoTypeBase"});
}

std::string MessageTypeName(const SprotoTypeBase& message) {
    // The script class name is tried first because the host type is the same for such messages. An
    // empty name falls through to the described type, then to the implementation-defined typeid
    // name.
    if (const auto* half = dynamic_cast<const Script::ScriptHalf*>(&message)) {
        std::string name = half->ScriptClassName();
        if (!name.empty()) {
            return name;
        }
    }
    const Engine::TypeInfo* type = Engine::Types::Find(typeid(message));
    return type ? type->name : typeid(message).name();
}

}  // namespace Sproto
