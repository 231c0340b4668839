#include "net/NetTypes.h"

#include "net/NetworkTypes.h"
#include "net/sproto/Package.h"
#include "net/sproto/ProtocolBase.h"
#include "net/sproto/SprotoAdaptors.h"
#include "script/host/HotfixApp.h"

namespace Net {
namespace {

using namespace Sproto;

std::shared_ptr<SprotoTypeFieldOP> NewFieldOP(int count) {
    return std::make_shared<SprotoTypeFieldOP>(count);
}
std::shared_ptr<SprotoTypeSerialize> NewSerialize(int count) {
    return std::make_shared<SprotoTypeSerialize>(count);
}

// The stream a script's encode receives is shared, so that it can be held.
void OpenOn(std::shared_ptr<SprotoTypeSerialize> serializer, std::shared_ptr<SprotoStream> stream) {
    if (!serializer || !stream) {
        throw SprotoError("sproto: open needs a serializer and a stream");
    }
    serializer->open(*stream);
}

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

}  // namespace

void RegisterNetTypes() {
    if (Engine::Types::Find("SprotoTypeBase")) {
        return;
    }
    RegisterNetworkTypes();
    DescribeCodec();
    Engine::Types::Register<SprotoTypeBase>("SprotoTypeBase");
    Engine::Types::Register<SprotoType::Package>("SprotoType.Package");
    Engine::Types::Register<ProtocolBase>("ProtocolBase");
    Engine::TypeBuilder<ProtocolFunctionDictionary> dictionary(
        Engine::Types::Declare("ProtocolFunctionDictionary", typeid(ProtocolFunctionDictionary)));
    DescribeProtocolDictionary(dictionary);
    Engine::Types::Register<ProtocolBaseAdaptor::Adaptor>("ProtocolBaseAdaptor.Adaptor");
    Engine::Types::Register<SprotoTypeBaseAdaptor::Adaptor>("SprotoTypeBaseAdaptor.Adaptor");
    Script::HostRecords::Declare<SprotoTypeBase>();
    Script::HostRecords::Declare<SprotoType::Package>();
    Script::HostRecords::Declare<ProtocolBase>();
    Script::HostRecords::Declare<ProtocolBaseAdaptor::Adaptor>();
    Script::HostRecords::Declare<SprotoTypeBaseAdaptor::Adaptor>();
    Script::ScriptvmHelper::Provide("ProtocolBaseAdaptor", &ProtocolBaseAdaptor::Create);
    Script::ScriptvmHelper::Provide("SprotoTypeBaseAdaptor", &SprotoTypeBaseAdaptor::Create);
}

}  // namespace Net
