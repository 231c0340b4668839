/*
 * Gives the channel its TCP socket type and fills a caller's buffer from the stream, looping
 * because one recv may return fewer bytes than asked.
 */
#include "net/channel/TcpChannel.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <netinet/in.h>
#include <sys/socket.h>

namespace Net {

int TcpChannel::Protocol() const {
    return IPPROTO_TCP;
}

int TcpChannel::Way() const {
    return SOCK_STREAM;
}

bool TcpChannel::RecvBuffer(ChannelLink* link, std::uint8_t* target, int count) {
    int remaining = count;
    while (remaining > 0) {
        if (!link->IsConnected()) {
            return false;
        }
        std::size_t piece = static_cast<std::size_t>(std::min(remaining, ChannelLink::kScratchSize));
        ssize_t received = ::recv(link->Descriptor(), link->scratch.data(), piece, 0);
        // A signal interrupted the read before data came, so it is simply tried again.
        if (received < 0 && errno == EINTR) {
            continue;
        }
        if (received == 0) {
            CloseLink(link);
            return false;
        }
        if (received < 0) {
            Error(link, NetworkReason::RecvError, true);
            return false;
        }
        // Count minus remaining is what is already stored: with 10 wanted and 4 read, the next
        // piece lands at offset 4.
        std::memcpy(target + (count - remaining), link->scratch.data(), static_cast<std::size_t>(received));
        remaining -= static_cast<int>(received);
    }
    return true;
}

}  // namespace Net
