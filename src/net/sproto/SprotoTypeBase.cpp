/*
 * Implements the codec plumbing shared by the message types, which supply only encode(stream) and
 * decode(). Both init overloads clear old state, load a deserializer and then call the derived
 * decode(), so a message object can be reused.
 */
#include "net/sproto/SprotoTypeBase.h"

#include "engine/scene/Required.h"

namespace Sproto {

SprotoTypeBase::SprotoTypeBase(int maxFieldCount)
    : has_field(std::make_shared<SprotoTypeFieldOP>(maxFieldCount)),
      serialize(std::make_shared<SprotoTypeSerialize>(maxFieldCount)),
      deserialize(std::make_shared<SprotoTypeDeserialize>()) {}

// Loads the buffer but does not decode it: a virtual call from a base constructor would not reach
// the derived decode(), so that step is left to the derived type.
SprotoTypeBase::SprotoTypeBase(int maxFieldCount, const Bytes& buffer) : SprotoTypeBase(maxFieldCount) {
    deserialize->init(buffer);
}

void SprotoTypeBase::clear() {
    // The default constructor leaves the codec pointers null, so either may be missing here.
    if (has_field) {
        has_field->clear_field();
    }
    if (deserialize) {
        deserialize->clear();
    }
}

int SprotoTypeBase::init(const Bytes& buffer, int offset) {
    clear();
    if (!deserialize) {
        throw SprotoError("sproto: the message has no deserializer set up");
    }
    // Checked before the cast to an unsigned type, which would turn -1 into a huge position.
    if (offset < 0) {
        throw SprotoError("sproto: negative offset");
    }
    deserialize->init(buffer, static_cast<std::size_t>(offset));
    decode();
    return deserialize->size();
}

int SprotoTypeBase::init(const SprotoTypeDeserialize& reader) {
    clear();
    // Works on a copy, so decoding does not advance the caller's reader.
    deserialize = std::make_shared<SprotoTypeDeserialize>(reader);
    decode();
    return deserialize->size();
}

Bytes SprotoTypeBase::encode() {
    auto stream = std::make_shared<SprotoStream>();
    int size = encode(*stream);
    Bytes written = stream->Written();
    written.resize(static_cast<std::size_t>(size));
    return written;
}

namespace {
int InitFrom(const std::shared_ptr<SprotoTypeBase>& self, const Bytes& buffer, int offset) {
    return Engine::Require(self, "the message").init(buffer, offset);
}
}  // namespace

// encode is overloaded, so the cast selects the version without arguments. init is exposed through
// a free function that takes the message as its first parameter.
void SprotoTypeBase::Describe(Engine::TypeBuilder<SprotoTypeBase>& type) {
    type.Field("has_field", &SprotoTypeBase::has_field)
        .Field("serialize", &SprotoTypeBase::serialize)
        .Field("deserialize", &SprotoTypeBase::deserialize)
        .Method("encode", static_cast<Bytes (SprotoTypeBase::*)()>(&SprotoTypeBase::encode))
        .Method("clear", &SprotoTypeBase::clear)
        .Static("init", &InitFrom);
}

}  // namespace Sproto
