#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

/// The kinds of column a KEX table can hold.
enum class FieldType : std::int32_t {
    None = 0,
    Int32 = 1,
    Int64 = 2,
    UInt32 = 3,
    UInt64 = 4,
    Float = 5,
    String = 6,
    Bool = 7,
    Enum = 8,
    Struct = 9
};

/// A read that would cross the reader's bound: "Out of struct bound
/// pos:{position}/{bound} need size:{size}". Nothing was consumed.
class DataBoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

/// The bounded little-endian reader of KEX binary tables (header: the String
/// "KEX", then the Int32 version 2). Every read first tests its whole size
/// against the bound and only then reads, so a failed read consumes nothing
/// and nothing is allocated from a count that the data cannot hold. Nested
/// readers of records share the stream and its position; use them one after
/// another on one thread.
class DataReader {
public:
    static constexpr std::int32_t CombineFileVersion = 2;
    static constexpr const char* kMagic = "KEX";
    static constexpr int sizeInt32 = 4;
    static constexpr int sizeInt64 = 8;
    static constexpr int sizeUInt32 = 4;
    static constexpr int sizeUInt64 = 8;
    static constexpr int sizeFloat = 4;
    static constexpr int sizeBool = 1;
    static constexpr int sizeByte = 1;

    template <class T>
    using DeserializeHandler = std::function<void(T& ins, DataReader& reader)>;

    /// Reads from the stream's current position up to its end.
    explicit DataReader(std::istream& stream);
    /// Reads up to the absolute stream position `boundpos`.
    DataReader(std::istream& stream, std::int64_t boundpos);
    /// A nested reader sharing `reader`'s stream, bounded at `boundpos`.
    DataReader(DataReader& reader, std::int64_t boundpos);

    bool IsDataEnough(std::int64_t size) const;
    /// Throws DataBoundError unless `size` more bytes may be read; moves nothing.
    void ConsumeData(std::int64_t size) const;
    std::int64_t Position() const;
    std::int64_t Bound() const { return m_boundPos; }

    /// Whether the header is "KEX" version 2; reads no further after a wrong magic.
    bool ReadHeader();

    std::int32_t ReadInt32();
    std::int64_t ReadInt64();
    std::uint32_t ReadUInt32();
    std::uint64_t ReadUInt64();
    float ReadFloat();
    bool ReadBool();
    /// UTF-8 text; invalid byte sequences become U+FFFD.
    std::string ReadString();
    /// The next Int32, or -1 (nothing read) when fewer than 4 bytes remain.
    std::int32_t ReadTag();

    std::vector<std::int32_t> ReadInt32Array(std::int32_t length);
    std::vector<std::int64_t> ReadInt64Array(std::int32_t length);
    std::vector<std::uint32_t> ReadUInt32Array(std::int32_t length);
    std::vector<std::uint64_t> ReadUInt64Array(std::int32_t length);
    std::vector<float> ReadFloatArray(std::int32_t length);
    std::vector<bool> ReadBoolArray(std::int32_t length);
    std::vector<std::string> ReadStringArray(std::int32_t length);
    /// Jagged arrays: `length` inner arrays, each an Int32 count and its elements.
    std::vector<std::vector<std::int32_t>> ReadInt32Array2(std::int32_t length);
    std::vector<std::vector<std::int64_t>> ReadInt64Array2(std::int32_t length);
    std::vector<std::vector<bool>> ReadBoolArray2(std::int32_t length);
    std::vector<std::vector<std::string>> ReadStringArray2(std::int32_t length);

    template <class T>
    T ReadEnum() {
        return static_cast<T>(ReadInt32());
    }

    /// A nested record: an Int32 byte count n, then n bytes that `handler`
    /// reads through a reader bounded at their end. The count must fit this
    /// reader's bound. Afterwards this reader stands wherever the handler left
    /// the stream (not necessarily at the record's end).
    template <class T>
    T ReadStruct(const DeserializeHandler<T>& handler) {
        std::int32_t size = ReadCount(sizeByte);
        T ins{};
        DataReader nested(*this, Position() + size);
        handler(ins, nested);
        return ins;
    }

private:
    [[noreturn]] void ThrowBound(std::int64_t size) const;
    /// Reads an Int32 count of elements of at least `minimumWidth` bytes each
    /// and checks that the data can hold that many.
    std::int32_t ReadCount(std::int64_t minimumWidth);
    /// Checks a caller's count of elements of at least `minimumWidth` bytes.
    void CheckCount(std::int32_t length, std::int64_t minimumWidth) const;
    void ReadRaw(void* into, std::size_t size);
    template <class T>
    T ReadLittle();
    template <class T>
    std::vector<T> ReadScalars(std::int32_t length);
    template <class T, class Read>
    std::vector<std::vector<T>> ReadJagged(std::int32_t length, std::int64_t width, Read read);

    std::istream* m_reader;
    std::int64_t m_boundPos;
};
