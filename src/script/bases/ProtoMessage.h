#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Resources.h"
#include "script/bases/HostRecord.h"

namespace Script {

/// Reads protobuf wire data for a message's MergeFrom; made shared, so that
/// a script may hold it. Closed when the call it was handed to returns.
class ProtoInput : public HostRecord, public std::enable_shared_from_this<ProtoInput> {
public:
    explicit ProtoInput(const Engine::Bytes& data);
    ~ProtoInput() override;

    /// The next field's tag (field number << 3 | wire type), 0 at the end.
    std::uint32_t ReadTag();
    std::int64_t ReadInt64();
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadInt64()); }
    std::uint64_t ReadUInt64();
    bool ReadBool() { return ReadUInt64() != 0; }
    double ReadDouble();
    float ReadFloat();
    std::string ReadString();
    void SkipField(std::uint32_t tag);
    void Close() { m_closed = true; }

    static void Describe(Engine::TypeBuilder<ProtoInput>& type);

private:
    struct Stream;
    Stream& Open();
    std::unique_ptr<Stream> m_stream;
    bool m_closed = false;
};

/// Writes protobuf wire data for a message's WriteTo. Valid only during the
/// call it is handed to.
class ProtoOutput : public HostRecord, public std::enable_shared_from_this<ProtoOutput> {
public:
    ProtoOutput();
    ~ProtoOutput() override;

    void WriteTag(int field, int wireType);
    void WriteInt64(std::int64_t value);
    void WriteInt32(std::int32_t value) { WriteInt64(value); }
    void WriteUInt64(std::uint64_t value);
    void WriteBool(bool value) { WriteUInt64(value ? 1 : 0); }
    void WriteDouble(double value);
    void WriteFloat(float value);
    void WriteString(const std::string& value);
    /// Everything written; closes the output.
    Engine::Bytes Finish();

    static int ComputeInt64Size(std::int64_t value);
    static int ComputeStringSize(const std::string& value);
    static int ComputeTagSize(int field);

    static void Describe(Engine::TypeBuilder<ProtoOutput>& type);

private:
    struct Stream;
    Stream& Open();
    std::unique_ptr<Stream> m_stream;
    bool m_closed = false;
};

/// A protobuf message: script classes implement it through the message
/// adaptor.
class IMessage : public HostRecord {
public:
    virtual void MergeFrom(ProtoInput& input) = 0;
    virtual void WriteTo(ProtoOutput& output) = 0;
    virtual int CalculateSize() = 0;

    Engine::Bytes ToByteArray();
    void MergeFromBytes(const Engine::Bytes& data);

    static void Describe(Engine::TypeBuilder<IMessage>& type);
};

}  // namespace Script
