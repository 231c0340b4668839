/*
 * Reads one received payload in order, keeping m_position between 0 and the payload's size, and
 * describes the stream to scripts.
 */
#include "net/channel/MessageStream.h"

#include <algorithm>

#include "engine/reflect/TypeBuilder.h"
#include "script/bases/HostRecord.h"  // byte buffers pass to and from scripts as strings

namespace Net {

void MessageStream::SetPosition(int position) {
    m_position = static_cast<std::size_t>(std::clamp(position, 0, Length()));
}

int MessageStream::ReadByte() {
    if (m_position >= m_bytes.size()) {
        return -1;
    }
    return m_bytes[m_position++];
}

Bytes MessageStream::Read(int count) {
    // A negative count reads nothing. As the position never passes the end, the subtraction cannot
    // wrap: at position 6 of 8, Read(5) returns 2 bytes.
    std::size_t take = std::min(static_cast<std::size_t>(std::max(count, 0)), m_bytes.size() - m_position);
    auto from = m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position);
    m_position += take;
    return Bytes(from, from + static_cast<std::ptrdiff_t>(take));
}

void MessageStream::Describe(Engine::TypeBuilder<MessageStream>& type) {
    type.Property("Length", &MessageStream::Length)
        .Property("Position", &MessageStream::Position, &MessageStream::SetPosition)
        .Method("ReadByte", &MessageStream::ReadByte)
        .Method("Read", &MessageStream::Read)
        .Method("ToArray", &MessageStream::ToArray);
}

}  // namespace Net
