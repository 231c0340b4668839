/*
 * Lets iostream code read and write a byte array in place, and copies a seekable stream into a new
 * array. ByteStream points its Buffer at the caller's array. Buffer overrides only seeking, so
 * reads and writes past the end fail instead of growing the array.
 */
#include "core/text/StreamByteHelper.h"

#include <ios>
#include <limits>
#include <stdexcept>

namespace Oru {

ByteStream::Buffer::Buffer(Bytes& bytes)
    : m_begin(reinterpret_cast<char*>(bytes.data())),
      m_end(reinterpret_cast<char*>(bytes.data() + bytes.size())) {
    setg(m_begin, m_begin, m_end);
    setp(m_begin, m_end);
}

std::streambuf::pos_type ByteStream::Buffer::seekoff(off_type off, std::ios_base::seekdir dir,
                                                     std::ios_base::openmode which) {
    off_type size = m_end - m_begin;
    // A relative seek that names both directions starts from the read position and then moves both
    // positions to the target.
    off_type base = dir == std::ios_base::beg   ? 0
                    : dir == std::ios_base::end ? size
                                                : (which & std::ios_base::in ? gptr() : pptr()) - m_begin;
    off_type target = base + off;
    if (target < 0 || target > size) {
        return pos_type(off_type(-1));
    }
    if (which & std::ios_base::in) {
        setg(m_begin, m_begin + target, m_end);
    }
    if (which & std::ios_base::out) {
        setp(m_begin, m_end);
        // setp has put the write position back at the start, so it is advanced to the target here.
        pbump(static_cast<int>(target));
    }
    return pos_type(target);
}

std::streambuf::pos_type ByteStream::Buffer::seekpos(pos_type pos, std::ios_base::openmode which) {
    return seekoff(off_type(pos), std::ios_base::beg, which);
}

ByteStream::ByteStream(Bytes& bytes) : std::iostream(nullptr), m_buffer(bytes) {
    // Bases are built before m_buffer, so the buffer is attached here; this also clears the bad
    // state left by the null buffer.
    rdbuf(&m_buffer);
}

Bytes StreamByteHelper::StreamToBytes(std::istream& stream) {
    std::istream::pos_type here = stream.tellg();
    stream.seekg(0, std::ios_base::end);
    std::streamoff length = stream.tellg();
    if (here == std::istream::pos_type(-1) || length < 0) {
        throw std::ios_base::failure("the stream cannot be read to its length (failed or not seekable)");
    }
    if (length > std::numeric_limits<std::int32_t>::max()) {
        throw std::length_error("the stream is too long for a byte array");
    }
    stream.seekg(here);
    Bytes bytes(static_cast<std::size_t>(length));
    stream.read(reinterpret_cast<char*>(bytes.data()), length);
    // A short read sets failbit, which would make the seek below fail. A 10-byte stream standing
    // at 4 delivers 6 bytes and gets here that way.
    stream.clear();
    stream.seekg(0, std::ios_base::beg);
    return bytes;
}

std::unique_ptr<ByteStream> StreamByteHelper::BytesToStream(Bytes& bytes) {
    return std::make_unique<ByteStream>(bytes);
}

}  // namespace Oru
