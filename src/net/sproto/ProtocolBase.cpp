/*
 * Maps integer tags to request and response factories and turns received bytes into type-checked
 * messages. GenRequest and GenResponse look the tag up through Item and share Generate, which runs
 * the factory and checks what it made. Scripts register through wrappers that fix the host type to
 * the message adaptor, so their classes differ only by name.
 */
#include "net/sproto/ProtocolBase.h"

#include <fmt/format.h>

#include "net/sproto/SprotoAdaptors.h"

namespace Sproto {

ProtocolFunctionDictionary::MetaInfo& ProtocolFunctionDictionary::Item(int tag) {
    auto it = MetaDictionary.find(tag);
    if (it == MetaDictionary.end()) {
        throw std::out_of_range(fmt::format("sproto: no message is registered for tag {}", tag));
    }
    return it->second;
}

bool ProtocolFunctionDictionary::HasResponse(int tag) {
    // Meta inserts an empty entry for a new tag. After this query Item no longer throws for that
    // tag, and Generate returns null instead.
    return static_cast<bool>(Meta(tag).Response.factory);
}

void ProtocolFunctionDictionary::CheckType(const SprotoTypeBase& message, const Entry& entry,
                                           const char* format) {
    // typeid compares the exact dynamic type, so an object of a class derived from the registered
    // one is refused, as is anything checked against an entry without a type.
    bool sameHostType = entry.type && typeid(message) == *entry.type;
    const auto* half = dynamic_cast<const Script::ScriptHalf*>(&message);
    // Script messages share one host type, so only the class name tells them apart. The name is
    // not compared for a pure host message or an entry registered without one.
    bool sameScriptType = !half || entry.fullname.empty() || half->ScriptClassName() == entry.fullname;
    if (!sameHostType || !sameScriptType) {
        std::string expected = entry.fullname.empty() && entry.type ? entry.type->name() : entry.fullname;
        throw SprotoError(fmt::format(fmt::runtime(format), MessageTypeName(message), expected));
    }
}

std::shared_ptr<SprotoTypeBase> ProtocolFunctionDictionary::Generate(const Entry& entry, const Bytes& buffer,
                                                                     int offset) {
    if (!entry.factory) {
        return nullptr;
    }
    std::shared_ptr<SprotoTypeBase> message = entry.factory(buffer, offset);
    if (message) {
        CheckType(*message, entry, "sproto type: {0} not is expected. [{1}]");
    }
    return message;
}

std::shared_ptr<SprotoTypeBase> ProtocolFunctionDictionary::GenRequest(int tag, const Bytes& buffer,
                                                                       int offset) {
    return Generate(Item(tag).Request, buffer, offset);
}

std::shared_ptr<SprotoTypeBase> ProtocolFunctionDictionary::GenResponse(int tag, const Bytes& buffer,
                                                                        int offset) {
    return Generate(Item(tag).Response, buffer, offset);
}

namespace {

// Scripts register their own message classes, whose host half is the message adaptor's.
void SetScriptRequest(const std::shared_ptr<ProtocolFunctionDictionary>& self, int tag,
                      const std::string& fullname) {
    self->SetRequest<SprotoTypeBaseAdaptor::Adaptor>(tag, fullname);
}
void SetScriptResponse(const std::shared_ptr<ProtocolFunctionDictionary>& self, int tag,
                       const std::string& fullname) {
    self->SetResponse<SprotoTypeBaseAdaptor::Adaptor>(tag, fullname);
}

}  // namespace

void ProtocolBase::Describe(Engine::TypeBuilder<ProtocolBase>& type) {
    type.Property("Protocol", &ProtocolBase::Protocol);
}

void DescribeProtocolDictionary(Engine::TypeBuilder<ProtocolFunctionDictionary>& type) {
    type.Static("SetRequest", &SetScriptRequest)
        .Static("SetResponse", &SetScriptResponse)
        .Method("HasResponse", &ProtocolFunctionDictionary::HasResponse)
        .Method("GenRequest", &ProtocolFunctionDictionary::GenRequest)
        .Method("GenResponse", &ProtocolFunctionDictionary::GenResponse);
}

}  // namespace Sproto
