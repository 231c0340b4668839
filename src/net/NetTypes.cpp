/*
 * Makes the sproto codec, the request layer and the protocol types reachable by name through the
 * engine's type registry and the script host. RegisterNetTypes is the entry point: it runs the two
 * Describe functions, registers the message and protocol types, then hands types and adaptor
 * factories to the host. The small functions in between adapt the C++ classes: those taking shared
 * pointers turn a null into a SprotoError, and new objects are returned in shared pointers.
 */
#include "net/NetTypes.h"

#include "core/events/EventBuses.h"
#include "net/NetworkTypes.h"
#include "net/sproto/Package.h"
#include "net/sproto/ProtocolBase.h"
#include "net/sproto/SprotoAdaptors.h"
#include "net/sproto/SprotoRpc.h"
#include "script/host/HotfixApp.h"

namespace Net {
namespace {

using namespace Sproto;

// Bound as "new" because this class is built from a count; SprotoTypeDeserialize, built without
// arguments, uses Constructor instead.
std::shared_ptr<SprotoTypeFieldOP> NewFieldOP(int count) {
    return std::make_shared<SprotoTypeFieldOP>(count);
}
std::shared_ptr<SprotoTypeSerialize> NewSerialize(int count) {
    return std::make_shared<SprotoTypeSerialize>(count);
}

// The stream a script's encode receives is shared, so that it can be held.
void OpenOn(const std::shared_ptr<SprotoTypeSerialize>& serializer,
            const std::shared_ptr<SprotoStream>& stream) {
    // Both pointers are tested before they are dereferenced, so a null ends in an exception and
    // not in undefined behaviour.
    if (!serializer || !stream) {
        throw SprotoError("sproto: open needs a serializer and a stream");
    }
    serializer->open(*stream);
}

// Types::Declare gives each class its registered name and TypeBuilder adds members to it. The
// strings are separate from the C++ identifiers, so renaming a method need not change its string,
// and spellings such as "read_unknow_data" have to match the callers.
void DescribeCodec() {
    Engine::TypeBuilder<SprotoStream>(Engine::Types::Declare("SprotoStream", typeid(SprotoStream)))
        .Method("Position", &SprotoStream::Position);
    Engine::TypeBuilder<SprotoTypeFieldOP>(
        Engine::Types::Declare("SprotoTypeFieldOP", typeid(SprotoTypeFieldOP)))
        .Method("has_field", &SprotoTypeFieldOP::has_field)
        .Method("set_field", &SprotoTypeFieldOP::set_field)
        .Method("clear_field", &SprotoTypeFieldOP::clear_field)
        .Static("new", &NewFieldOP);
    Engine::TypeBuilder<SprotoTypeSerialize>(
        Engine::Types::Declare("SprotoTypeSerialize", typeid(SprotoTypeSerialize)))
        .Static("open", &OpenOn)
        .Method("write_integer", &SprotoTypeSerialize::write_integer)
        .Method("write_boolean", &SprotoTypeSerialize::write_boolean)
        .Method("write_double", &SprotoTypeSerialize::write_double)
        .Method("write_string", &SprotoTypeSerialize::write_string)
        .Method("write_message", &SprotoTypeSerialize::write_message)
        .Method("write_integer_list", &SprotoTypeSerialize::write_integer_list)
        .Method("write_boolean_list", &SprotoTypeSerialize::write_boolean_list)
        .Method("write_string_list", &SprotoTypeSerialize::write_string_list)
        .Method("close", &SprotoTypeSerialize::close)
        .Static("new", &NewSerialize);
    // Each kind of value written above has its reader here, eight pairs in all, so a new kind
    // needs an entry in both lists.
    Engine::TypeBuilder<SprotoTypeDeserialize>(
        Engine::Types::Declare("SprotoTypeDeserialize", typeid(SprotoTypeDeserialize)))
        .Method("read_tag", &SprotoTypeDeserialize::read_tag)
        .Method("read_integer", &SprotoTypeDeserialize::read_integer)
        .Method("read_boolean", &SprotoTypeDeserialize::read_boolean)
        .Method("read_double", &SprotoTypeDeserialize::read_double)
        .Method("read_string", &SprotoTypeDeserialize::read_string)
        .Method("read_message", &SprotoTypeDeserialize::read_message)
        .Method("read_integer_list", &SprotoTypeDeserialize::read_integer_list)
        .Method("read_boolean_list", &SprotoTypeDeserialize::read_boolean_list)
        .Method("read_string_list", &SprotoTypeDeserialize::read_string_list)
        .Method("read_unknow_data", &SprotoTypeDeserialize::read_unknow_data)
        .Method("size", &SprotoTypeDeserialize::size)
        .Constructor();
}

std::shared_ptr<SprotoRpc> NewRpc(const std::shared_ptr<ProtocolBase>& protocol) {
    if (!protocol) {
        throw SprotoError("sproto: a request layer needs a protocol");
    }
    return std::make_shared<SprotoRpc>(*protocol);
}
std::shared_ptr<SprotoRpc::RpcRequest> Attach(const std::shared_ptr<SprotoRpc>& rpc,
                                              const std::shared_ptr<ProtocolBase>& protocol) {
    if (!rpc || !protocol) {
        throw SprotoError("sproto: attach needs a request layer and a protocol");
    }
    // The result of Attach goes into a shared object of its own, so that a script can hold it
    // after this call.
    return std::make_shared<SprotoRpc::RpcRequest>(rpc->Attach(*protocol));
}
// A session of none sends the request without waiting for an answer.
Bytes Invoke(const std::shared_ptr<SprotoRpc::RpcRequest>& request,
             const std::shared_ptr<SprotoTypeBase>& message, const Engine::Value& session) {
    if (!request || !message) {
        throw SprotoError("sproto: invoke needs a request and a message");
    }
    // None becomes an empty optional; any other value is read as an integer and passed on as the
    // session.
    return request->Invoke(*message, session.IsNone() ? std::nullopt : std::optional(session.AsInt()));
}
std::shared_ptr<SprotoRpc::RpcInfo> Dispatch(const std::shared_ptr<SprotoRpc>& rpc, const Bytes& buffer,
                                             int offset) {
    if (!rpc) {
        throw SprotoError("sproto: dispatch needs a request layer");
    }
    return std::make_shared<SprotoRpc::RpcInfo>(rpc->Dispatch(buffer, offset));
}
Bytes Respond(const std::shared_ptr<SprotoRpc::RpcInfo>& info,
              const std::shared_ptr<SprotoTypeBase>& answer) {
    // Response is itself callable and may be empty, so it is tested along with the pointers. The
    // order matters: info must be known to be set before its member is read.
    if (!info || !info->Response || !answer) {
        throw SprotoError("sproto: only a request with a session is answered, with a message");
    }
    return info->Response(*answer);
}

// The test asks whether the optional holds a value, not whether that value is zero: an empty one
// gives none, 0 gives 0 and 7 gives 7. The cast gives session and tag the same 64-bit form.
template <class T>
Engine::Value OrNone(const std::optional<T>& value) {
    return value ? Engine::Value(static_cast<std::int64_t>(*value)) : Engine::Value();
}

// RpcInfo exposes type, session and tag through getters, because they are converted to plain
// integers or none first; no setter is given for them. Answering goes through Respond, so that its
// checks apply before the call.
void DescribeRpc() {
    Engine::TypeBuilder<SprotoRpc>(Engine::Types::Declare("SprotoRpc", typeid(SprotoRpc)))
        .Static("new", &NewRpc)
        .Static("Attach", &Attach)
        .Static("Dispatch", &Dispatch);
    Engine::TypeBuilder<SprotoRpc::RpcRequest>(
        Engine::Types::Declare("SprotoRpc.RpcRequest", typeid(SprotoRpc::RpcRequest)))
        .Static("Invoke", &Invoke);
    Engine::TypeBuilder<SprotoRpc::RpcInfo>(
        Engine::Types::Declare("SprotoRpc.RpcInfo", typeid(SprotoRpc::RpcInfo)))
        .Property("type", [](const SprotoRpc::RpcInfo& info) { return static_cast<int>(info.type); })
        .Property("session", [](const SprotoRpc::RpcInfo& info) { return OrNone(info.session); })
        .Property("tag", [](const SprotoRpc::RpcInfo& info) { return OrNone(info.tag); })
        .Field("requestObj", &SprotoRpc::RpcInfo::requestObj)
        .Field("responseObj", &SprotoRpc::RpcInfo::responseObj)
        .Static("Response", &Respond);
}

}  // namespace

void RegisterNetTypes() {
    // SprotoTypeBase marks that this has run: it is registered further down, so a later call
    // returns here and declares nothing twice.
    if (Engine::Types::Find("SprotoTypeBase")) {
        return;
    }
    RegisterNetworkTypes();
    DescribeCodec();
    DescribeRpc();
    Engine::Types::Register<SprotoTypeBase>("SprotoTypeBase");
    Engine::Types::Register<SprotoType::Package>("SprotoType.Package");
    Engine::Types::Register<ProtocolBase>("ProtocolBase");
    // The dictionary is declared by hand because its members are added by a free function that
    // takes the builder.
    Engine::TypeBuilder<ProtocolFunctionDictionary> dictionary(
        Engine::Types::Declare("ProtocolFunctionDictionary", typeid(ProtocolFunctionDictionary)));
    DescribeProtocolDictionary(dictionary);
    Engine::Types::Register<ProtocolBaseAdaptor::Adaptor>("ProtocolBaseAdaptor.Adaptor");
    Engine::Types::Register<SprotoTypeBaseAdaptor::Adaptor>("SprotoTypeBaseAdaptor.Adaptor");
    // The script host keeps its own declarations; these are the same five types that were passed
    // to Types::Register above.
    Script::HostRecords::Declare<SprotoTypeBase>();
    Script::HostRecords::Declare<SprotoType::Package>();
    Script::HostRecords::Declare<ProtocolBase>();
    Script::HostRecords::Declare<ProtocolBaseAdaptor::Adaptor>();
    Script::HostRecords::Declare<SprotoTypeBaseAdaptor::Adaptor>();
    // The factories go under the outer names, without the ".Adaptor" ending that the registered
    // adaptor classes carry, so the two sets of names stay distinct.
    Script::ScriptvmHelper::Provide("ProtocolBaseAdaptor", &ProtocolBaseAdaptor::Create);
    Script::ScriptvmHelper::Provide("SprotoTypeBaseAdaptor", &SprotoTypeBaseAdaptor::Create);
}

}  // namespace Net
