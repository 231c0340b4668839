#pragma once

#include <memory>

#include "engine/reflect/TypeBuilder.h"
#include "net/sproto/SprotoCodec.h"
#include "script/bases/HostRecord.h"

namespace Sproto {

/// The base of every message: its presence bits, serializer and
/// deserializer, and the encode/decode pair each message type writes.
/// Script message classes derive from it; they are made without arguments
/// and set up their codec parts themselves before they encode or decode.
class SprotoTypeBase : public Script::HostRecord {
public:
    std::shared_ptr<SprotoTypeFieldOP> has_field;
    std::shared_ptr<SprotoTypeSerialize> serialize;
    std::shared_ptr<SprotoTypeDeserialize> deserialize;

    SprotoTypeBase() = default;
    explicit SprotoTypeBase(int maxFieldCount);
    SprotoTypeBase(int maxFieldCount, const Bytes& buffer);

    /// Writes the present fields to the stream; returns the byte count.
    virtual int encode(SprotoStream& stream) = 0;
    /// Reads the fields from the deserializer.
    virtual void decode() = 0;
    /// The message's tag in its protocol.
    virtual int Tag() = 0;

    /// Clears, decodes from `buffer` at `offset`, and returns the bytes consumed.
    int init(const Bytes& buffer, int offset);
    int init(const SprotoTypeDeserialize& reader);
    /// Encodes into a new stream and returns exactly the bytes written.
    Bytes encode();
    /// Clears the presence bits and resets the deserializer.
    void clear();

    static void Describe(Engine::TypeBuilder<SprotoTypeBase>& type);
};

}  // namespace Sproto
