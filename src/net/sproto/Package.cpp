/*
 * Writes and reads a two-field header in which presence bits decide what is sent. Decoding uses
 * the public setters, so a field that was read is also marked present and would be encoded again.
 */
#include "net/sproto/Package.h"

namespace Sproto::SprotoType {

void Package::set_type(std::int64_t value) {
    m_type = value;
    has_field->set_field(kTypeTag, true);
}

void Package::set_session(std::int64_t value) {
    m_session = value;
    has_field->set_field(kSessionTag, true);
}

int Package::encode(SprotoStream& stream) {
    serialize->open(stream);
    // An absent field is left out, not sent as 0. Tags are written in rising order, as the
    // serializer demands.
    if (HasType()) {
        serialize->write_integer(kTypeTag, m_type);
    }
    if (HasSession()) {
        serialize->write_integer(kSessionTag, m_session);
    }
    return serialize->close();
}

void Package::decode() {
    for (int tag = deserialize->read_tag(); tag != -1; tag = deserialize->read_tag()) {
        switch (tag) {
            case kTypeTag:
                set_type(deserialize->read_integer());
                break;
            case kSessionTag:
                set_session(deserialize->read_integer());
                break;
            default:
                // Consumes the value of an unknown tag, so a header with extra fields still
                // decodes.
                deserialize->read_unknow_data();
                break;
        }
    }
}

void Package::Describe(Engine::TypeBuilder<Package>& type) {
    type.Base<SprotoTypeBase>()
        .Property("type", &Package::type, &Package::set_type)
        .Property("session", &Package::session, &Package::set_session)
        .Property("HasType", &Package::HasType)
        .Property("HasSession", &Package::HasSession)
        .Constructor();
}

}  // namespace Sproto::SprotoType
