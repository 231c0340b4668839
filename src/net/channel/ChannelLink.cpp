#include "net/channel/ChannelLink.h"

#include <sys/socket.h>
#include <unistd.h>

namespace Net {

ChannelLink::~ChannelLink() {
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

void ChannelLink::Shutdown() {
    m_closed.store(true, std::memory_order_release);
    m_connected.store(false, std::memory_order_release);
    m_receiving.store(false, std::memory_order_release);
    if (m_descriptor >= 0) {
        ::shutdown(m_descriptor, SHUT_RDWR);  // fails harmlessly on a socket that never connected
    }
}

}  // namespace Net
