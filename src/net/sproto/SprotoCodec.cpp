/*
 * Encodes and decodes the sproto wire format and, separately, packs raw bytes by squeezing out
 * zeros. The serializer collects fields between open and close, then emits a little-endian word
 * count, one 16-bit word per field or tag gap, and a length-prefixed block for each field whose
 * word is 0. The deserializer splits the whole message in init; after that read_tag and one typed
 * read per field walk the words and blocks in step.
 */
#include "net/sproto/SprotoCodec.h"

#include <cstring>
#include <limits>

namespace Sproto {
namespace {

// (0x7ffe + 1) * 2 is 0xfffe, the largest even word. One more would wrap to 0, which means that a
// block follows.
constexpr std::int64_t kLargestInlineValue = 0x7ffe;  // word / 2 - 1 must fit 16 bits
constexpr std::size_t kHeaderSize = 2;
constexpr std::size_t kWordSize = 2;
constexpr std::size_t kBlockLengthSize = 4;
constexpr std::size_t kGroupSize = 8;
constexpr std::uint8_t kRunMask = 0xff;
// The run's count byte stores groups minus one, so 255 stands for 256 groups.
constexpr std::size_t kLongestRun = 256;
constexpr int kFewestNonZeroInRun = 6;
// 0x8000 * 2 - 1 is 0xffff, the largest odd word.
constexpr int kLargestSkip = 0x8000;

void PutLittle(Bytes& out, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        // Emits the lowest byte first whatever the host's byte order: 0x1234 in two bytes becomes
        // 34 12.
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

std::uint64_t GetLittle(const std::uint8_t* data, int size) {
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
        value |= static_cast<std::uint64_t>(data[i]) << (8 * i);
    }
    return value;
}

bool FitsInt32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

std::int64_t ReadSized(const std::uint8_t* data, std::size_t size) {
    if (size == 4) {
        // The cast to a signed 32-bit type extends the sign: ff ff ff ff reads as -1, not
        // 4294967295.
        return static_cast<std::int32_t>(GetLittle(data, 4));
    }
    if (size == 8) {
        return static_cast<std::int64_t>(GetLittle(data, 8));
    }
    throw SprotoError("sproto: an integer takes 4 or 8 bytes, not " + std::to_string(size));
}

Bytes LengthPrefixed(const std::vector<Bytes>& parts) {
    Bytes block;
    for (const Bytes& part : parts) {
        PutLittle(block, part.size(), 4);
        block.insert(block.end(), part.begin(), part.end());
    }
    return block;
}

std::vector<Bytes> SplitLengthPrefixed(const Bytes& block) {
    std::vector<Bytes> parts;
    std::size_t at = 0;
    while (at < block.size()) {
        if (block.size() - at < kBlockLengthSize) {
            throw SprotoError("sproto: truncated array element");
        }
        std::size_t length = GetLittle(block.data() + at, 4);
        at += kBlockLengthSize;
        // Compares against what is left instead of adding length to at, so a huge length cannot
        // overflow the check. A length of 0 is valid and gives an empty part.
        if (block.size() - at < length) {
            throw SprotoError("sproto: truncated array element");
        }
        parts.emplace_back(block.begin() + at, block.begin() + at + length);
        at += length;
    }
    return parts;
}

}  // namespace

void SprotoStream::Write(const std::uint8_t* data, std::size_t size) {
    // Bytes already held past the position are overwritten, not shifted. With 10 bytes held and
    // the position at 8, writing 5 grows the data to 13.
    if (m_position + size > m_data.size()) {
        m_data.resize(m_position + size);
    }
    std::memcpy(m_data.data() + m_position, data, size);
    m_position += size;
}

Bytes SprotoStream::Written(std::size_t from) const {
    // Stops at the current position, not at the end of the data; from must not lie beyond that
    // position.
    return Bytes(m_data.begin() + from, m_data.begin() + m_position);
}

bool SprotoTypeFieldOP::has_field(int tag) const {
    // An out-of-range tag simply reads as absent here, whereas set_field throws for it.
    return tag >= 0 && tag < Count() && m_bits[tag];
}

void SprotoTypeFieldOP::set_field(int tag, bool present) {
    if (tag < 0 || tag >= Count()) {
        throw SprotoError("sproto: field tag " + std::to_string(tag) + " out of range");
    }
    m_bits[tag] = present;
}

void SprotoTypeFieldOP::clear_field() {
    m_bits.assign(m_bits.size(), false);
}

void SprotoTypeSerialize::open(SprotoStream& stream) {
    m_stream = &stream;
    // A stream owned by a shared_ptr gives a live weak reference, any other an expired one.
    // m_isShared remembers which it was, so Stream can detect a shared stream that has died; a
    // stream that is not shared must be kept alive by the caller until close.
    m_shared = stream.weak_from_this();
    m_isShared = !m_shared.expired();
    m_fields.clear();
}

SprotoStream& SprotoTypeSerialize::Stream() const {
    if (!m_stream || (m_isShared && m_shared.expired())) {
        throw SprotoError("sproto: serializer used without an open stream");
    }
    return *m_stream;
}

void SprotoTypeSerialize::Add(int tag, std::uint16_t word, Bytes block) {
    // Called only for its check, so a write without an open stream fails at that field.
    Stream();
    // A field count of 0 lifts the upper limit on tags.
    if (tag < 0 || (m_maxFieldCount > 0 && tag >= m_maxFieldCount)) {
        throw SprotoError("sproto: field tag " + std::to_string(tag) + " out of range");
    }
    // close encodes the distance from the previous tag, which cannot express a repeated or falling
    // one.
    if (!m_fields.empty() && tag <= m_fields.back().tag) {
        throw SprotoError("sproto: fields must be written in rising tag order");
    }
    m_fields.push_back({tag, word, std::move(block)});
}

void SprotoTypeSerialize::write_integer(int tag, std::int64_t value) {
    if (value >= 0 && value <= kLargestInlineValue) {
        // Adding one keeps the word from being 0, and doubling keeps it even, since odd words mark
        // tag gaps: 0 becomes 2 and 5 becomes 12.
        Add(tag, static_cast<std::uint16_t>((value + 1) * 2), {});
        return;
    }
    Bytes block;
    // 32767 is the first positive value that needs a block, of 4 bytes. Negative values always
    // take one: -1 is stored as four ff bytes.
    PutLittle(block, static_cast<std::uint64_t>(value), FitsInt32(value) ? 4 : 8);
    Add(tag, 0, std::move(block));
}

void SprotoTypeSerialize::write_boolean(int tag, bool value) {
    // These are the inline words of the integers 1 and 0: (1 + 1) * 2 and (0 + 1) * 2.
    Add(tag, value ? 4 : 2, {});
}

void SprotoTypeSerialize::write_double(int tag, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Bytes block;
    PutLittle(block, bits, 8);
    Add(tag, 0, std::move(block));
}

void SprotoTypeSerialize::write_string(int tag, const std::string& value) {
    Add(tag, 0, Bytes(value.begin(), value.end()));
}

void SprotoTypeSerialize::write_bytes(int tag, const Bytes& value) {
    Add(tag, 0, value);
}

void SprotoTypeSerialize::write_message(int tag, const Bytes& encoded) {
    Add(tag, 0, encoded);
}

void SprotoTypeSerialize::write_integer_list(int tag, const std::vector<std::int64_t>& values) {
    Bytes block;
    if (!values.empty()) {
        // One wide value widens the whole list: {1, 2} takes a size byte and 2 * 4 bytes, while
        // {1, 1 << 40} in 64 bits takes a size byte and 2 * 8. An empty list has no size byte
        // either, and read_integer_list accepts that.
        bool narrow = true;
        for (std::int64_t value : values) {
            narrow = narrow && FitsInt32(value);
        }
        int size = narrow ? 4 : 8;
        block.push_back(static_cast<std::uint8_t>(size));
        for (std::int64_t value : values) {
            PutLittle(block, static_cast<std::uint64_t>(value), size);
        }
    }
    Add(tag, 0, std::move(block));
}

void SprotoTypeSerialize::write_boolean_list(int tag, const std::vector<bool>& values) {
    Bytes block;
    for (bool value : values) {
        // One byte per element and no leading size byte, unlike the number lists.
        block.push_back(value ? 1 : 0);
    }
    Add(tag, 0, std::move(block));
}

void SprotoTypeSerialize::write_double_list(int tag, const std::vector<double>& values) {
    Bytes block;
    if (!values.empty()) {
        block.push_back(8);
        for (double value : values) {
            std::uint64_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            PutLittle(block, bits, 8);
        }
    }
    Add(tag, 0, std::move(block));
}

void SprotoTypeSerialize::write_string_list(int tag, const std::vector<std::string>& values) {
    std::vector<Bytes> parts;
    parts.reserve(values.size());
    for (const std::string& value : values) {
        parts.emplace_back(value.begin(), value.end());
    }
    Add(tag, 0, LengthPrefixed(parts));
}

void SprotoTypeSerialize::write_message_list(int tag, const std::vector<Bytes>& encoded) {
    Add(tag, 0, LengthPrefixed(encoded));
}

int SprotoTypeSerialize::close() {
    SprotoStream& stream = Stream();
    std::vector<std::uint16_t> words;
    int next = 0;
    for (const Field& field : m_fields) {
        // Tags 0 and 3 leave a gap of 3 - 1 = 2, written as the word 2 * 2 - 1 = 3. Neighbouring
        // tags need no gap word, and a gap above kLargestSkip takes several.
        for (int gap = field.tag - next; gap > 0;) {
            int skip = std::min(gap, kLargestSkip);
            words.push_back(static_cast<std::uint16_t>(skip * 2 - 1));
            gap -= skip;
        }
        words.push_back(field.word);
        next = field.tag + 1;
    }
    Bytes out;
    // The count covers gap words as well as field words.
    PutLittle(out, words.size(), 2);
    for (std::uint16_t word : words) {
        PutLittle(out, word, 2);
    }
    // Blocks follow all the words in field order, because the reader pairs the nth zero word with
    // the nth block.
    for (const Field& field : m_fields) {
        if (field.word == 0) {
            PutLittle(out, field.block.size(), 4);
            out.insert(out.end(), field.block.begin(), field.block.end());
        }
    }
    // The stream is first written here, so a field refused earlier leaves it unchanged.
    stream.Write(out.data(), out.size());
    // Ends the session: further writes throw until open is called again.
    m_stream = nullptr;
    m_fields.clear();
    return static_cast<int>(out.size());
}

void SprotoTypeDeserialize::init(const Bytes& data, std::size_t offset) {
    clear();
    // The offset is tested first because the unsigned subtraction after it would wrap.
    if (offset > data.size() || data.size() - offset < kHeaderSize) {
        throw SprotoError("sproto: message shorter than its header");
    }
    const std::uint8_t* at = data.data() + offset;
    std::size_t left = data.size() - offset;
    std::size_t count = GetLittle(at, 2);
    if (left < kHeaderSize + count * kWordSize) {
        throw SprotoError("sproto: message shorter than its field words");
    }
    for (std::size_t i = 0; i < count; ++i) {
        m_words.push_back(static_cast<std::uint16_t>(GetLittle(at + kHeaderSize + i * kWordSize, 2)));
    }
    std::size_t position = kHeaderSize + count * kWordSize;
    for (std::uint16_t word : m_words) {
        // Inline values and tag gaps have no block to collect.
        if (word != 0) {
            continue;
        }
        if (left - position < kBlockLengthSize) {
            throw SprotoError("sproto: truncated data block");
        }
        std::size_t length = GetLittle(at + position, 4);
        position += kBlockLengthSize;
        if (left - position < length) {
            throw SprotoError("sproto: truncated data block");
        }
        m_blocks.emplace_back(at + position, at + position + length);
        position += length;
    }
    // Counted from offset, not from the start of data. Bytes after the last block are accepted but
    // left out of the size.
    m_size = position;
}

void SprotoTypeDeserialize::clear() {
    m_words.clear();
    m_blocks.clear();
    m_size = 0;
    m_word = 0;
    m_nextBlock = 0;
    // Starting at -1 makes the first field's tag 0 when no gap word precedes it.
    m_tag = -1;
    m_current = -1;
    // No field is pending yet, so a value read before read_tag throws.
    m_read = true;
}

int SprotoTypeDeserialize::read_tag() {
    if (!m_read && m_current >= 0 && m_words[m_current] == 0) {
        ++m_nextBlock;  // the previous field's block was not read
    }
    int tag = m_tag + 1;
    while (m_word < m_words.size()) {
        std::uint16_t word = m_words[m_word];
        if (word % 2 == 1) {
            // Undoes the gap encoding: after tag 0 the candidate is 1, and the word 3 adds 2,
            // giving tag 3.
            tag += (word + 1) / 2;
            ++m_word;
            continue;
        }
        m_current = static_cast<int>(m_word++);
        m_tag = tag;
        m_read = false;
        return tag;
    }
    // With no current field, value reads throw and further calls return -1 again.
    m_current = -1;
    m_read = true;
    return -1;
}

std::uint16_t SprotoTypeDeserialize::Word() const {
    if (m_current < 0 || m_read) {
        throw SprotoError("sproto: value read without a field");
    }
    return m_words[m_current];
}

const Bytes& SprotoTypeDeserialize::Block() {
    if (Word() != 0) {
        throw SprotoError("sproto: field " + std::to_string(m_tag) + " has no data block");
    }
    // Allows one read per field and tells read_tag that the block index has already moved on.
    m_read = true;
    return m_blocks.at(m_nextBlock++);
}

std::int64_t SprotoTypeDeserialize::read_integer() {
    if (std::uint16_t word = Word(); word != 0) {
        m_read = true;
        // Reverses the inline form: 12 / 2 - 1 is 5.
        return word / 2 - 1;
    }
    const Bytes& block = Block();
    return ReadSized(block.data(), block.size());
}

bool SprotoTypeDeserialize::read_boolean() {
    std::uint16_t word = Word();
    if (word == 0) {
        throw SprotoError("sproto: field " + std::to_string(m_tag) + " is not a boolean");
    }
    m_read = true;
    // Any inline value but 0 counts as true: word 2 gives false, 4 and 6 give true.
    return word / 2 - 1 != 0;
}

double SprotoTypeDeserialize::read_double() {
    const Bytes& block = Block();
    if (block.size() != 8) {
        throw SprotoError("sproto: a double takes 8 bytes");
    }
    std::uint64_t bits = GetLittle(block.data(), 8);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string SprotoTypeDeserialize::read_string() {
    const Bytes& block = Block();
    return std::string(block.begin(), block.end());
}

Bytes SprotoTypeDeserialize::read_bytes() {
    return Block();
}

Bytes SprotoTypeDeserialize::read_message() {
    return Block();
}

std::vector<std::int64_t> SprotoTypeDeserialize::read_integer_list() {
    const Bytes& block = Block();
    std::vector<std::int64_t> values;
    if (block.empty()) {
        return values;
    }
    std::size_t size = block[0];
    // After the size byte there must be whole elements: size 4 with 8 bytes gives two values, with
    // 6 bytes it is refused.
    if ((size != 4 && size != 8) || (block.size() - 1) % size != 0) {
        throw SprotoError("sproto: malformed integer array");
    }
    for (std::size_t at = 1; at < block.size(); at += size) {
        values.push_back(ReadSized(block.data() + at, size));
    }
    return values;
}

std::vector<bool> SprotoTypeDeserialize::read_boolean_list() {
    const Bytes& block = Block();
    std::vector<bool> values;
    for (std::uint8_t byte : block) {
        values.push_back(byte != 0);
    }
    return values;
}

std::vector<double> SprotoTypeDeserialize::read_double_list() {
    const Bytes& block = Block();
    std::vector<double> values;
    if (block.empty()) {
        return values;
    }
    // Only 8-byte elements are accepted, in whole numbers, after the size byte.
    if (block[0] != 8 || (block.size() - 1) % 8 != 0) {
        throw SprotoError("sproto: malformed double array");
    }
    for (std::size_t at = 1; at < block.size(); at += 8) {
        std::uint64_t bits = GetLittle(block.data() + at, 8);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
    }
    return values;
}

std::vector<std::string> SprotoTypeDeserialize::read_string_list() {
    std::vector<std::string> values;
    for (const Bytes& part : SplitLengthPrefixed(Block())) {
        values.emplace_back(part.begin(), part.end());
    }
    return values;
}

std::vector<Bytes> SprotoTypeDeserialize::read_message_list() {
    return SplitLengthPrefixed(Block());
}

void SprotoTypeDeserialize::read_unknow_data() {
    if (Word() == 0) {
        // Goes through Block so that the block index moves past the ignored data; an inline value
        // only needs to be marked as read.
        Block();
    }
    m_read = true;
}

Bytes SprotoPack::pack(const std::uint8_t* data, std::size_t size) const {
    Bytes out;
    // An index, not a pointer, because out may reallocate while the run grows.
    std::size_t runHeader = 0;  // index of the open run's count byte
    std::size_t runGroups = 0;
    auto closeRun = [&] {
        if (runGroups > 0) {
            out[runHeader] = static_cast<std::uint8_t>(runGroups - 1);
            runGroups = 0;
        }
    };
    for (std::size_t at = 0; at < size; at += kGroupSize) {
        // The zero fill pads a short last group, so lengths round up to a multiple of 8: 10 bytes
        // packed come back as 16, and the caller must cope with the extra zeros.
        std::uint8_t group[kGroupSize] = {};
        std::memcpy(group, data + at, std::min(kGroupSize, size - at));
        std::uint8_t mask = 0;
        int nonZero = 0;
        for (std::size_t i = 0; i < kGroupSize; ++i) {
            if (group[i] != 0) {
                mask |= static_cast<std::uint8_t>(1u << i);
                ++nonZero;
            }
        }
        // Within a run, a group with 6 or 7 nonzero bytes is stored raw. That takes 8 bytes
        // against 7 or 8 with a mask, at most one more, and the run need not be closed.
        if (runGroups > 0 && runGroups < kLongestRun && nonZero >= kFewestNonZeroInRun) {
            out.insert(out.end(), group, group + kGroupSize);
            ++runGroups;
            continue;
        }
        closeRun();
        // Only a full group opens a run, because its mask would be ff, the run marker itself. The
        // 0 pushed as count is overwritten by closeRun.
        if (nonZero == static_cast<int>(kGroupSize)) {
            out.push_back(kRunMask);
            runHeader = out.size();
            out.push_back(0);
            out.insert(out.end(), group, group + kGroupSize);
            runGroups = 1;
            continue;
        }
        // Bit i of the mask stands for byte i: 09 00 07 and five zeros give mask 05, so the output
        // is 05 09 07.
        out.push_back(mask);
        for (std::uint8_t byte : group) {
            if (byte != 0) {
                out.push_back(byte);
            }
        }
    }
    // A run that reaches the end of the input still needs its count filled in.
    closeRun();
    return out;
}

Bytes SprotoPack::unpack(const std::uint8_t* data, std::size_t size) const {
    Bytes out;
    std::size_t at = 0;
    while (at < size) {
        std::uint8_t mask = data[at++];
        if (mask == kRunMask) {
            if (at >= size) {
                throw SprotoError("sproto: truncated packed run");
            }
            // A count byte of 0 means one group of 8 raw bytes, 1 means 16.
            std::size_t length = (static_cast<std::size_t>(data[at++]) + 1) * kGroupSize;
            if (size - at < length) {
                throw SprotoError("sproto: truncated packed run");
            }
            out.insert(out.end(), data + at, data + at + length);
            at += length;
            continue;
        }
        for (std::size_t i = 0; i < kGroupSize; ++i) {
            // Clear bits need no input, so mask 00 alone yields eight zeros; input that ends early
            // is an error only when a set bit finds no byte.
            if (mask & (1u << i)) {
                if (at >= size) {
                    throw SprotoError("sproto: truncated packed group");
                }
                out.push_back(data[at++]);
            } else {
                out.push_back(0);
            }
        }
    }
    return out;
}

}  // namespace Sproto
