#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Net {

using Bytes = std::vector<std::uint8_t>;

/// A read stream over one received payload, which it owns; handed to the
/// receiver positioned at its start.
class MessageStream {
public:
    MessageStream() = default;
    explicit MessageStream(Bytes bytes) : m_bytes(std::move(bytes)) {}

    int Length() const { return static_cast<int>(m_bytes.size()); }
    int Position() const { return static_cast<int>(m_position); }
    /// Clamped to the stream's length.
    void SetPosition(int position);
    /// The next byte, or -1 at the end.
    int ReadByte();
    /// Up to `count` bytes from the position on; the position moves past them.
    Bytes Read(int count);
    /// The whole payload, whatever the position.
    const Bytes& ToArray() const { return m_bytes; }

    static void Describe(Engine::TypeBuilder<MessageStream>& type);

private:
    Bytes m_bytes;
    std::size_t m_position = 0;
};

}  // namespace Net
