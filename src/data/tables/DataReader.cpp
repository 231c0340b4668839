/*
 * Decodes little-endian numbers, bools, UTF-8 strings and flat or jagged arrays from a binary
 * stream, within a fixed end position. The size of a read is tested against the bound first, by
 * ConsumeData or CheckCount, and then ReadRaw takes the bytes and advances the position. That
 * position lives in a cursor shared with nested readers while each reader has its own bound, so
 * reading through a nested reader also moves the outer one. The array methods take a length that
 * the caller already has; for jagged arrays ReadCount reads the inner lengths.
 */
#include "data/tables/DataReader.h"

#include <cstring>

#include <fmt/format.h>

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

/// The length of the valid UTF-8 sequence at `at`, or 0.
std::size_t ValidSequence(const std::string& text, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80) {
        return 1;
    }
    // Bytes 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong
    // two-byte forms, and 0xF5 upwards would pass U+10FFFF, so none of them may lead.
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    // A sequence cut off by the end of the text is invalid too; this test also keeps the reads
    // below inside the string.
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // The length is at least 2 here, so the second byte exists. Together with the lead it exposes
    // the remaining bad forms: E0 80 80 would spell U+0000 in three bytes, ED A0 80 is the
    // surrogate U+D800, and F4 90 80 80 is U+110000.
    unsigned char second = byte(at + 1);
    bool overlong = (lead == 0xE0 && second < 0xA0) || (lead == 0xF0 && second < 0x90);
    bool surrogate = lead == 0xED && second >= 0xA0;
    bool tooHigh = lead == 0xF4 && second >= 0x90;
    return overlong || surrogate || tooHigh ? 0 : length;
}

// Copies valid sequences whole and replaces bad input one byte at a time, so decoding resumes at
// the very next byte. In E2 82 41 the lead E2 fails, 82 fails as a lead and 41 is kept, giving two
// replacement characters and an A.
std::string DecodeUtf8(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t length = ValidSequence(bytes, at);
        if (length == 0) {
            text += kReplacement;
            ++at;
        } else {
            text.append(bytes, at, length);
            at += length;
        }
    }
    return text;
}

}  // namespace

// Finds the bound by seeking to the end, then returns to the remembered start, without which the
// first read would begin at the end. The stream must therefore be seekable.
DataReader::DataReader(std::istream& stream)
    : m_reader(std::make_shared<Cursor>(Cursor{&stream, static_cast<std::int64_t>(stream.tellg())})) {
    stream.seekg(0, std::ios::end);
    m_boundPos = static_cast<std::int64_t>(stream.tellg());
    stream.seekg(m_reader->position);
}

DataReader::DataReader(std::istream& stream, std::int64_t boundpos)
    : m_reader(std::make_shared<Cursor>(Cursor{&stream, static_cast<std::int64_t>(stream.tellg())})),
      m_boundPos(boundpos) {}

DataReader::DataReader(DataReader& reader, std::int64_t boundpos)
    : m_reader(reader.m_reader), m_boundPos(boundpos) {}

std::int64_t DataReader::Position() const {
    return m_reader->position;
}

// A read may end exactly at the bound: at position 10 with bound 14, a size of 4 fits and 5 does
// not.
bool DataReader::IsDataEnough(std::int64_t size) const {
    return Position() + size <= m_boundPos;
}

void DataReader::ThrowBound(std::int64_t size) const {
    throw DataBoundError(
        fmt::format("Out of struct bound pos:{}/{} need size:{}", Position(), m_boundPos, size));
}

void DataReader::ConsumeData(std::int64_t size) const {
    // A negative size never fits: it would let a read step backwards past the test.
    if (size < 0 || !IsDataEnough(size)) {
        ThrowBound(size);
    }
}

// Callers have already tested the bound, but a bound given by the caller may lie past the stream's
// real end, so the stream's own state is checked as well. The position advances by the bytes that
// actually arrived.
void DataReader::ReadRaw(void* into, std::size_t size) {
    m_reader->stream->read(static_cast<char*>(into), static_cast<std::streamsize>(size));
    m_reader->position += m_reader->stream->gcount();
    if (!*m_reader->stream) {
        throw DataBoundError(
            fmt::format("Out of struct bound pos:{}/{} need size:{}", m_boundPos, m_boundPos, size));
    }
}

// Builds the value by shifting, so the result does not depend on the byte order of the machine:
// bytes 01 02 00 00 give 0x0201, which is 513. For signed types the final cast keeps the bit
// pattern, so four FF bytes give -1.
template <class T>
T DataReader::ReadLittle() {
    ConsumeData(sizeof(T));
    unsigned char bytes[sizeof(T)];
    ReadRaw(bytes, sizeof(T));
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bits |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    }
    if constexpr (std::is_same_v<T, float>) {
        // A float needs its bits copied, not its number converted: 0x3F800000 must become 1.0,
        // where a cast would give 1065353216.
        std::uint32_t narrow = static_cast<std::uint32_t>(bits);
        float value;
        std::memcpy(&value, &narrow, sizeof value);
        return value;
    } else {
        return static_cast<T>(bits);
    }
}

std::int32_t DataReader::ReadInt32() {
    return ReadLittle<std::int32_t>();
}

std::int64_t DataReader::ReadInt64() {
    return ReadLittle<std::int64_t>();
}

std::uint32_t DataReader::ReadUInt32() {
    return ReadLittle<std::uint32_t>();
}

std::uint64_t DataReader::ReadUInt64() {
    return ReadLittle<std::uint64_t>();
}

float DataReader::ReadFloat() {
    return ReadLittle<float>();
}

bool DataReader::ReadBool() {
    return ReadLittle<std::uint8_t>() != 0;
}

// On failure the stream and position go back to before the count, so the error names the count's
// own position. The product is computed in 64 bits because the width is an int64, so a huge count
// cannot wrap round to a small size.
std::int32_t DataReader::ReadCount(std::int64_t minimumWidth) {
    ConsumeData(sizeInt32);
    std::int64_t start = Position();
    std::int32_t count = ReadInt32();
    if (count < 0 || !IsDataEnough(count * minimumWidth)) {
        m_reader->stream->seekg(start);
        m_reader->position = start;
        ThrowBound(count * minimumWidth);
    }
    return count;
}

// Must run before a reserve or allocation based on the length. Five elements of at least 8 bytes
// need 40 bytes before the bound; a negative length fails whatever remains.
void DataReader::CheckCount(std::int32_t length, std::int64_t minimumWidth) const {
    if (length < 0 || !IsDataEnough(length * minimumWidth)) {
        ThrowBound(length * minimumWidth);
    }
}

std::string DataReader::ReadString() {
    // The count is consumed before its bytes are tested, so a failure names
    // the position just after the count.
    ConsumeData(sizeInt32);
    std::int32_t count = ReadInt32();
    CheckCount(count, sizeByte);
    std::string bytes(static_cast<std::size_t>(count), '\0');
    if (count > 0) {
        ReadRaw(bytes.data(), bytes.size());
    }
    // The stored count is of raw bytes, so decoding comes last; the text may be longer than the
    // count, since a bad byte becomes a three-byte character.
    return DecodeUtf8(bytes);
}

// Running out of data is a normal end here, not an error. A stored -1 gives the caller the same
// answer.
std::int32_t DataReader::ReadTag() {
    if (!IsDataEnough(sizeInt32)) {
        return -1;
    }
    return ReadInt32();
}

// A wrong magic or version answers false, but data too short to hold them throws. A matching
// header takes 11 bytes: 4 for the count, 3 for the text and 4 for the version.
bool DataReader::ReadHeader() {
    if (ReadString() != kMagic) {
        return false;
    }
    return ReadInt32() == CombineFileVersion;
}

template <class T>
std::vector<T> DataReader::ReadScalars(std::int32_t length) {
    CheckCount(length, sizeof(T));
    std::vector<T> values;
    values.reserve(static_cast<std::size_t>(length));
    for (std::int32_t i = 0; i < length; ++i) {
        values.push_back(ReadLittle<T>());
    }
    return values;
}

std::vector<std::int32_t> DataReader::ReadInt32Array(std::int32_t length) {
    return ReadScalars<std::int32_t>(length);
}

std::vector<std::int64_t> DataReader::ReadInt64Array(std::int32_t length) {
    return ReadScalars<std::int64_t>(length);
}

std::vector<std::uint32_t> DataReader::ReadUInt32Array(std::int32_t length) {
    return ReadScalars<std::uint32_t>(length);
}

std::vector<std::uint64_t> DataReader::ReadUInt64Array(std::int32_t length) {
    return ReadScalars<std::uint64_t>(length);
}

std::vector<float> DataReader::ReadFloatArray(std::int32_t length) {
    return ReadScalars<float>(length);
}

std::vector<bool> DataReader::ReadBoolArray(std::int32_t length) {
    CheckCount(length, sizeBool);
    std::vector<bool> values;
    values.reserve(static_cast<std::size_t>(length));
    for (std::int32_t i = 0; i < length; ++i) {
        values.push_back(ReadBool());
    }
    return values;
}

std::vector<std::string> DataReader::ReadStringArray(std::int32_t length) {
    // Each String takes at least its 4-byte count.
    CheckCount(length, sizeInt32);
    std::vector<std::string> values;
    values.reserve(static_cast<std::size_t>(length));
    for (std::int32_t i = 0; i < length; ++i) {
        values.push_back(ReadString());
    }
    return values;
}

// The width is the least size of one inner element, and `read` is the flat array method called
// with each inner count. For Int32 the arrays {7} and {} are stored as 1, 7, 0: the outer check
// asks for 8 bytes, two counts, and the first ReadCount then asks for 4 more.
template <class T, class Read>
std::vector<std::vector<T>> DataReader::ReadJagged(std::int32_t length, std::int64_t width, Read read) {
    CheckCount(length, sizeInt32);
    std::vector<std::vector<T>> values;
    values.reserve(static_cast<std::size_t>(length));
    for (std::int32_t i = 0; i < length; ++i) {
        std::int32_t count = ReadCount(width);
        values.push_back((this->*read)(count));
    }
    return values;
}

std::vector<std::vector<std::int32_t>> DataReader::ReadInt32Array2(std::int32_t length) {
    return ReadJagged<std::int32_t>(length, sizeInt32, &DataReader::ReadInt32Array);
}

std::vector<std::vector<std::int64_t>> DataReader::ReadInt64Array2(std::int32_t length) {
    return ReadJagged<std::int64_t>(length, sizeInt64, &DataReader::ReadInt64Array);
}

std::vector<std::vector<bool>> DataReader::ReadBoolArray2(std::int32_t length) {
    return ReadJagged<bool>(length, sizeBool, &DataReader::ReadBoolArray);
}

std::vector<std::vector<std::string>> DataReader::ReadStringArray2(std::int32_t length) {
    return ReadJagged<std::string>(length, sizeInt32, &DataReader::ReadStringArray);
}
