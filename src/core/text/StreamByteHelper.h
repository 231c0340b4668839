#pragma once

#include <iostream>
#include <memory>
#include <streambuf>

#include "core/crypto/Crypt.h"

namespace Oru {

/// A fixed-size stream over a byte array that it does not copy: reads,
/// writes and seeks stay within the array, which must outlive the stream.
class ByteStream : public std::iostream {
public:
    explicit ByteStream(Bytes& bytes);

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(Bytes& bytes);

    protected:
        pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
        pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

    private:
        char* m_begin;
        char* m_end;
    };

    Buffer m_buffer;
};

/// Streams to byte arrays and back.
class StreamByteHelper {
public:
    /// As many bytes as the stream is long, filled by one read from its current
    /// position (bytes the read does not deliver stay 0); then seeks to the start.
    static Bytes StreamToBytes(std::istream& stream);
    static std::unique_ptr<ByteStream> BytesToStream(Bytes& bytes);
};

}  // namespace Oru
