#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"

namespace Sproto {

using Engine::Bytes;

/// Thrown for a message that does not follow the sproto encoding.
class SprotoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The growable buffer that messages are encoded into. Writing at a position
/// below the end overwrites; `Seek(0)` rewinds it for reuse.
class SprotoStream : public std::enable_shared_from_this<SprotoStream> {
public:
    void Seek(std::size_t position) { m_position = position; }
    std::size_t Position() const { return m_position; }
    void Write(const std::uint8_t* data, std::size_t size);
    void WriteByte(std::uint8_t byte) { Write(&byte, 1); }
    /// The bytes from `from` up to the current position.
    Bytes Written(std::size_t from = 0) const;

private:
    Bytes m_data;
    std::size_t m_position = 0;
};

/// The presence bits of a message, one per field.
class SprotoTypeFieldOP {
public:
    explicit SprotoTypeFieldOP(int maxFieldCount = 0) : m_bits(static_cast<std::size_t>(maxFieldCount)) {}
    bool has_field(int tag) const;
    void set_field(int tag, bool present);
    void clear_field();
    int Count() const { return static_cast<int>(m_bits.size()); }

private:
    std::vector<bool> m_bits;
};

/// Writes one message: fields must come in rising tag order; `close` lays
/// out the field words and data blocks in the stream and returns the size.
class SprotoTypeSerialize {
public:
    explicit SprotoTypeSerialize(int maxFieldCount = 0) : m_maxFieldCount(maxFieldCount) {}

    void open(SprotoStream& stream);
    void write_integer(int tag, std::int64_t value);
    void write_boolean(int tag, bool value);
    void write_double(int tag, double value);
    void write_string(int tag, const std::string& value);
    void write_bytes(int tag, const Bytes& value);
    /// A nested message, already encoded.
    void write_message(int tag, const Bytes& encoded);
    void write_integer_list(int tag, const std::vector<std::int64_t>& values);
    void write_boolean_list(int tag, const std::vector<bool>& values);
    void write_double_list(int tag, const std::vector<double>& values);
    void write_string_list(int tag, const std::vector<std::string>& values);
    void write_message_list(int tag, const std::vector<Bytes>& encoded);
    int close();

private:
    struct Field {
        int tag;
        std::uint16_t word;  ///< 0 when the value is a data block
        Bytes block;
    };
    void Add(int tag, std::uint16_t word, Bytes block);

    SprotoStream& Stream() const;

    int m_maxFieldCount;
    SprotoStream* m_stream = nullptr;
    std::weak_ptr<SprotoStream> m_shared;  ///< set when the stream is shared, to catch its end
    bool m_isShared = false;
    std::vector<Field> m_fields;
};

/// Reads one message from a buffer. `read_tag` gives the tags of the present
/// fields in order and -1 at the end; each is followed by one read of its
/// value or by `read_unknow_data` to skip it.
class SprotoTypeDeserialize {
public:
    SprotoTypeDeserialize() = default;
    explicit SprotoTypeDeserialize(const Bytes& data, std::size_t offset = 0) { init(data, offset); }

    void init(const Bytes& data, std::size_t offset = 0);
    void clear();
    int read_tag();
    std::int64_t read_integer();
    bool read_boolean();
    double read_double();
    std::string read_string();
    Bytes read_bytes();
    /// The encoded bytes of a nested message.
    Bytes read_message();
    std::vector<std::int64_t> read_integer_list();
    std::vector<bool> read_boolean_list();
    std::vector<double> read_double_list();
    std::vector<std::string> read_string_list();
    std::vector<Bytes> read_message_list();
    void read_unknow_data();
    /// Bytes of the whole message: header, words and every data block.
    int size() const { return static_cast<int>(m_size); }

private:
    const Bytes& Block();
    std::uint16_t Word() const;

    Bytes m_data;
    std::vector<std::uint16_t> m_words;
    std::vector<Bytes> m_blocks;  ///< the data block of each word that has one, in order
    std::size_t m_size = 0;
    std::size_t m_word = 0;       ///< index of the next word
    std::size_t m_nextBlock = 0;  ///< index into m_blocks
    int m_tag = -1;
    int m_current = -1;  ///< the word index of the field just read by read_tag
    bool m_read = true;  ///< the value of the current field has been consumed
};

/// Zero packing of encoded messages.
class SprotoPack {
public:
    Bytes pack(const Bytes& data) const { return pack(data.data(), data.size()); }
    Bytes pack(const std::uint8_t* data, std::size_t size) const;
    /// Unpacks `size` bytes; the result is padded to a multiple of 8.
    Bytes unpack(const std::uint8_t* data, std::size_t size) const;
    Bytes unpack(const Bytes& data) const { return unpack(data.data(), data.size()); }
};

}  // namespace Sproto
