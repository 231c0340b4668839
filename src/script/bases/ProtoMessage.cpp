/*
 * Reads and writes protobuf wire data for messages, on top of the library's coded streams.
 * IMessage wraps byte arrays in a ProtoInput or ProtoOutput and hands that to the message's own
 * MergeFrom or WriteTo. Each read or write goes through Open(), which throws once the object is
 * closed, since a script may keep its shared pointer after the call. Tags and values must be read
 * in wire order, because both share one stream position.
 */
#include "script/bases/ProtoMessage.h"

#include <cstring>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include "script/lua/ScriptRef.h"

namespace Script {

namespace io = google::protobuf::io;

namespace {

enum WireType : std::uint32_t { kVarint = 0, kFixed64 = 1, kLengthDelimited = 2, kFixed32 = 5 };
constexpr std::uint32_t kWireTypeBits = 3;
// Three type bits give the mask 7, which leaves the wire type of a tag; shifting by the same count
// gives the field number.
constexpr std::uint32_t kWireTypeMask = (1u << kWireTypeBits) - 1;

// Copies the bits unchanged between a floating-point type and an integer of equal size; memcpy
// does this without breaking the aliasing rules.
template <class To, class From>
To BitCast(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace

// Member order matters: `array` points into `bytes` and `coded` reads from `array`, so they are
// built in this order and destroyed in reverse. `bytes` is a copy, so the input does not depend on
// the caller's buffer.
struct ProtoInput::Stream {
    explicit Stream(const Engine::Bytes& data)
        : bytes(data), array(bytes.data(), static_cast<int>(bytes.size())), coded(&array) {}
    Engine::Bytes bytes;
    io::ArrayInputStream array;
    io::CodedInputStream coded;
};

ProtoInput::ProtoInput(const Engine::Bytes& data) : m_stream(std::make_unique<Stream>(data)) {}
ProtoInput::~ProtoInput() = default;

ProtoInput::Stream& ProtoInput::Open() {
    if (m_closed) {
        throw ScriptError("a protobuf input used after its MergeFrom returned");
    }
    return *m_stream;
}

std::uint32_t ProtoInput::ReadTag() {
    return Open().coded.ReadTag();
}

std::uint64_t ProtoInput::ReadUInt64() {
    std::uint64_t value = 0;
    // The read also fails on a varint longer than ten bytes, not only when the data ends early.
    if (!Open().coded.ReadVarint64(&value)) {
        throw ScriptError("protobuf: truncated varint");
    }
    return value;
}

std::int64_t ProtoInput::ReadInt64() {
    return static_cast<std::int64_t>(ReadUInt64());
}

double ProtoInput::ReadDouble() {
    std::uint64_t bits = 0;
    if (!Open().coded.ReadLittleEndian64(&bits)) {
        throw ScriptError("protobuf: truncated double");
    }
    return BitCast<double>(bits);
}

float ProtoInput::ReadFloat() {
    std::uint32_t bits = 0;
    if (!Open().coded.ReadLittleEndian32(&bits)) {
        throw ScriptError("protobuf: truncated float");
    }
    return BitCast<float>(bits);
}

std::string ProtoInput::ReadString() {
    std::uint32_t length = 0;
    std::string text;
    // The length comes first, then that many bytes. A length above the int range turns negative in
    // the cast, which the library refuses, so it ends in the same error.
    if (!Open().coded.ReadVarint32(&length) || !Open().coded.ReadString(&text, static_cast<int>(length))) {
        throw ScriptError("protobuf: truncated string");
    }
    return text;
}

// Steps over the value of an unknown field, whose tag has already been read. Tag 18, for example,
// is field 2 with wire type 18 & 7 = 2, so a length is read and that many bytes are skipped.
void ProtoInput::SkipField(std::uint32_t tag) {
    io::CodedInputStream& coded = Open().coded;
    bool skipped = false;
    switch (tag & kWireTypeMask) {
        case kVarint: {
            std::uint64_t ignored = 0;
            skipped = coded.ReadVarint64(&ignored);
            break;
        }
        case kFixed64:
            skipped = coded.Skip(8);
            break;
        case kLengthDelimited: {
            std::uint32_t length = 0;
            skipped = coded.ReadVarint32(&length) && coded.Skip(static_cast<int>(length));
            break;
        }
        case kFixed32:
            skipped = coded.Skip(4);
            break;
        default:
            break;  // groups are not read
    }
    if (!skipped) {
        throw ScriptError("protobuf: malformed field");
    }
}

// `coded` must be destroyed before `string` and `bytes`, because its destructor still hands unused
// buffer space back to them; the declaration order ensures that.
struct ProtoOutput::Stream {
    Stream() : string(&bytes), coded(&string) {}
    std::string bytes;
    io::StringOutputStream string;
    io::CodedOutputStream coded;
};

ProtoOutput::ProtoOutput() : m_stream(std::make_unique<Stream>()) {}
ProtoOutput::~ProtoOutput() = default;

ProtoOutput::Stream& ProtoOutput::Open() {
    if (m_closed) {
        throw ScriptError("a protobuf output used after its WriteTo returned");
    }
    return *m_stream;
}

void ProtoOutput::WriteTag(int field, int wireType) {
    // Field 1 with wire type 2 gives 1 << 3 | 2 = 10, written as a single byte.
    Open().coded.WriteTag(static_cast<std::uint32_t>(field) << kWireTypeBits |
                          static_cast<std::uint32_t>(wireType));
}

void ProtoOutput::WriteInt64(std::int64_t value) {
    // No zigzag coding is applied, so a negative value takes the full ten bytes; WriteInt32 comes
    // through here and behaves alike. ReadInt64 reverses the cast.
    Open().coded.WriteVarint64(static_cast<std::uint64_t>(value));
}

void ProtoOutput::WriteUInt64(std::uint64_t value) {
    Open().coded.WriteVarint64(value);
}

void ProtoOutput::WriteDouble(double value) {
    Open().coded.WriteLittleEndian64(BitCast<std::uint64_t>(value));
}

void ProtoOutput::WriteFloat(float value) {
    Open().coded.WriteLittleEndian32(BitCast<std::uint32_t>(value));
}

void ProtoOutput::WriteString(const std::string& value) {
    Open().coded.WriteVarint32(static_cast<std::uint32_t>(value.size()));
    Open().coded.WriteString(value);
}

Engine::Bytes ProtoOutput::Finish() {
    Stream& stream = Open();
    // Trim flushes what is buffered and gives back the unused tail of the string, so it must come
    // before the bytes are copied. Closing comes after Open(), which would otherwise throw; a
    // second Finish does throw.
    stream.coded.Trim();
    m_closed = true;
    return Engine::Bytes(stream.bytes.begin(), stream.bytes.begin() + stream.coded.ByteCount());
}

int ProtoOutput::ComputeInt64Size(std::int64_t value) {
    return static_cast<int>(io::CodedOutputStream::VarintSize64(static_cast<std::uint64_t>(value)));
}

int ProtoOutput::ComputeStringSize(const std::string& value) {
    // Counts the length prefix and the text but not the tag: 3 bytes of text give 1 + 3 = 4, and
    // 200 bytes give 2 + 200 = 202.
    return static_cast<int>(io::CodedOutputStream::VarintSize32(static_cast<std::uint32_t>(value.size())) +
                            value.size());
}

int ProtoOutput::ComputeTagSize(int field) {
    // The wire type is left out because its three low bits are zero here and cannot change the
    // length. Field 15 gives 120, one byte; field 16 gives 128, two bytes.
    return static_cast<int>(
        io::CodedOutputStream::VarintSize32(static_cast<std::uint32_t>(field) << kWireTypeBits));
}

Engine::Bytes IMessage::ToByteArray() {
    auto output = std::make_shared<ProtoOutput>();
    WriteTo(*output);
    return output->Finish();
}

void IMessage::MergeFromBytes(const Engine::Bytes& data) {
    auto input = std::make_shared<ProtoInput>(data);
    MergeFrom(*input);
    // A script that kept the input gets a ScriptError from later reads instead of more data.
    input->Close();
}

void ProtoInput::Describe(Engine::TypeBuilder<ProtoInput>& type) {
    type.Method("ReadTag", &ProtoInput::ReadTag)
        .Method("ReadInt32", &ProtoInput::ReadInt32)
        .Method("ReadInt64", &ProtoInput::ReadInt64)
        .Method("ReadBool", &ProtoInput::ReadBool)
        .Method("ReadDouble", &ProtoInput::ReadDouble)
        .Method("ReadFloat", &ProtoInput::ReadFloat)
        .Method("ReadString", &ProtoInput::ReadString)
        .Method("SkipField", &ProtoInput::SkipField);
}

void ProtoOutput::Describe(Engine::TypeBuilder<ProtoOutput>& type) {
    type.Method("WriteTag", &ProtoOutput::WriteTag)
        .Method("WriteInt32", &ProtoOutput::WriteInt32)
        .Method("WriteInt64", &ProtoOutput::WriteInt64)
        .Method("WriteBool", &ProtoOutput::WriteBool)
        .Method("WriteDouble", &ProtoOutput::WriteDouble)
        .Method("WriteFloat", &ProtoOutput::WriteFloat)
        .Method("WriteString", &ProtoOutput::WriteString)
        .Static("ComputeInt64Size", &ProtoOutput::ComputeInt64Size)
        .Static("ComputeStringSize", &ProtoOutput::ComputeStringSize)
        .Static("ComputeTagSize", &ProtoOutput::ComputeTagSize);
}

// MergeFrom and WriteTo are not described here; the byte-array methods are the described way to
// run them.
void IMessage::Describe(Engine::TypeBuilder<IMessage>& type) {
    type.Method("CalculateSize", &IMessage::CalculateSize)
        .Method("ToByteArray", &IMessage::ToByteArray)
        .Method("MergeFromBytes", &IMessage::MergeFromBytes);
}

}  // namespace Script
