/*
 * Moves frames between callers and a KCP engine that lives on the receive thread. RecvBuffer
 * drives everything: while it waits for bytes it calls Pump, which ticks the engine, drains the
 * send queue and pulls in datagrams, so sending advances only while a read is in progress.
 * Incoming bytes pass from the socket through the engine into `received`, then into `scratch`,
 * then to the frame reader. Senders share only the queue with that thread, under m_buffersGuard,
 * and the queue outlives a connection.
 */
#include "net/channel/KcpChannel.h"

#include <algorithm>
#include <cstring>
#include <random>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace Net {
namespace {

constexpr std::uint32_t kFirstConversation = 1;
constexpr std::uint32_t kLastConversation = 2147483646;
constexpr int kUpdateIntervalMs = 10;
constexpr int kFastResend = 2;
constexpr int kCompactAfter = ChannelLink::kScratchSize / 2;

std::uint32_t NewConversation() {
    std::random_device seed;
    std::mt19937 generator(seed());
    return std::uniform_int_distribution<std::uint32_t>(kFirstConversation, kLastConversation)(generator);
}

}  // namespace

/// A connection's engine and byte buffers; only its receive thread uses them.
struct KcpChannel::KcpLink : ChannelLink {
    using ChannelLink::ChannelLink;

    std::unique_ptr<Kcp> kcp;
    std::uint32_t nextUpdateTime = 0;  ///< 0: update at once
    /// One datagram, then the bytes the engine reassembled from it.
    Bytes received = Bytes(kStreamBufferSize);
    // Bytes from receivedRead up to receivedWrite still wait to be copied out; both return to 0
    // once they meet.
    std::size_t receivedRead = 0;
    std::size_t receivedWrite = 0;
    /// The unread part of the scratch buffer, from which frames are read.
    int readIndex = 0;
    int writeIndex = 0;
};

int KcpChannel::Protocol() const {
    return IPPROTO_UDP;
}

int KcpChannel::Way() const {
    return SOCK_DGRAM;
}

std::shared_ptr<ChannelLink> KcpChannel::MakeLink(int descriptor) {
    return std::make_shared<KcpLink>(descriptor);
}

void KcpChannel::OnChannelConnected(ChannelLink* base) {
    // The cast holds because MakeLink makes each link a KcpLink. The engine must exist before the
    // receive thread starts, since Pump uses it unchecked.
    auto& link = static_cast<KcpLink&>(*base);
    // The output runs only inside engine calls on the receive thread, which holds the link.
    link.kcp = std::make_unique<Kcp>(NewConversation(), [this, &link](const std::uint8_t* data, int length) {
        SendOnLink(&link, data, length);
    });
    link.kcp->SetNoDelay(true, kUpdateIntervalMs, kFastResend, true);
    link.kcp->SetStreamMode(true);
}

int KcpChannel::SendMessage(const std::uint8_t* data, int length) {
    // The bytes are copied because the caller's buffer need not outlive this call; a negative
    // length queues an empty frame.
    auto copy = std::make_shared<const Bytes>(data, data + std::max(length, 0));
    std::lock_guard lock(m_buffersGuard);
    m_buffers.push_back({std::move(copy), std::max(length, 0)});
    return 0;
}

bool KcpChannel::RecvBuffer(ChannelLink* base, std::uint8_t* target, int count) {
    auto& link = static_cast<KcpLink&>(*base);
    int remaining = count;
    while (remaining > 0) {
        // Pump runs on each pass, even with unread bytes at hand, so a long read cannot starve the
        // engine's timers or the send queue.
        if (!link.IsConnected() || !Pump(link)) {
            return false;
        }
        int take = std::min(link.writeIndex - link.readIndex, remaining);
        std::memcpy(target + (count - remaining), link.scratch.data() + link.readIndex,
                    static_cast<std::size_t>(take));
        link.readIndex += take;
        remaining -= take;
    }
    return true;
}

bool KcpChannel::Pump(KcpLink& link) {
    try {
        std::uint32_t now = link.kcp->Now();
        // The signed difference survives the clock's wrap: now 5 against a due time of 4294967290
        // gives 11, so the update is due.
        if (link.nextUpdateTime == 0 || static_cast<std::int32_t>(now - link.nextUpdateTime) >= 0) {
            link.kcp->Update(now);
            link.nextUpdateTime = link.kcp->Check(now);
        }
        DrainSendQueue(link);
        int space = ChannelLink::kScratchSize - link.writeIndex;
        if (space > 0) {
            int count = ReceiveDatagrams(link, link.scratch.data() + link.writeIndex, space);
            if (count < 0) {
                CloseLink(&link);  // the socket failed or the engine refused what came in
                return false;
            }
            link.writeIndex += count;
        } else if (link.readIndex > kCompactAfter) {
            // Reached only with the scratch buffer full. If readIndex is 512 or less, at least 512
            // bytes are unread and the caller can go on without compaction; above that, the unread
            // tail moves to the front and the next pass has room again.
            int unread = link.writeIndex - link.readIndex;
            std::memmove(link.scratch.data(), link.scratch.data() + link.readIndex,
                         static_cast<std::size_t>(unread));
            link.writeIndex = unread;
            link.readIndex = 0;
        }
        return true;
    } catch (const std::exception&) {
        // An exception leaving a detached thread would end the process, so it becomes a receive
        // error that closes the connection.
        Error(&link, NetworkReason::RecvError, true);
        return false;
    }
}

int KcpChannel::ReceiveDatagrams(KcpLink& link, std::uint8_t* target, int length) {
    // The socket is read only when `received` is empty, because the next datagram overwrites that
    // buffer from its start.
    while (link.receivedRead == link.receivedWrite) {
        pollfd wait{link.Descriptor(), POLLIN, 0};
        int ready = ::poll(&wait, 1, 0);
        if (ready == 0 || (ready < 0 && errno == EINTR)) {
            return 0;
        }
        if (ready < 0) {
            return -1;
        }
        ssize_t size = ::recv(link.Descriptor(), link.received.data(), link.received.size(), 0);
        if (size <= 0) {
            // On a datagram socket a size of 0 can be an empty datagram, so it counts as nothing
            // received, not as the end of the connection.
            return size < 0 ? -1 : 0;
        }
        int input = link.kcp->Input(link.received.data(), static_cast<int>(size), true, AckNoDelay.load());
        // The buffer that held the datagram now takes the reassembled bytes, which requires that
        // Input keeps no pointer into it.
        link.receivedRead = link.receivedWrite = 0;
        if (input < 0) {
            return input;
        }
        for (int whole = link.kcp->PeekSize(); whole > 0; whole = link.kcp->PeekSize()) {
            if (link.received.size() - link.receivedWrite < static_cast<std::size_t>(whole)) {
                link.received.resize(link.receivedWrite + static_cast<std::size_t>(whole));
            }
            int got = link.kcp->Receive(link.received.data() + link.receivedWrite, whole);
            link.receivedWrite += static_cast<std::size_t>(std::max(got, 0));
        }
        if (link.receivedRead == link.receivedWrite) {
            return 0;
        }
    }
    // What does not fit stays for later calls: 3000 bytes with room for 1024 leave 1976, and the
    // socket is not read until those are gone.
    std::size_t take = std::min(link.receivedWrite - link.receivedRead, static_cast<std::size_t>(length));
    std::memcpy(target, link.received.data() + link.receivedRead, take);
    link.receivedRead += take;
    if (link.receivedRead == link.receivedWrite) {
        link.receivedRead = link.receivedWrite = 0;
    }
    return static_cast<int>(take);
}

void KcpChannel::DrainSendQueue(KcpLink& link) {
    for (;;) {
        KcpBuffer head;
        {
            std::lock_guard lock(m_buffersGuard);
            if (m_buffers.empty() || !link.IsReceiving()) {
                return;
            }
            // Copying the head shares its bytes, so the engine can run without the lock and
            // senders do not wait for it.
            head = m_buffers.front();
        }
        // An empty frame also yields 0; the length test lets it be popped instead of blocking the
        // queue for good.
        if (HandToEngine(link, head.data->data(), head.length) < 1 && head.length > 0) {
            return;  // windows full: the frame stays first in the queue
        }
        std::lock_guard lock(m_buffersGuard);
        if (!link.IsReceiving() || m_buffers.empty()) {
            return;  // closed meanwhile: the frame waits for the next connection
        }
        m_buffers.pop_front();
    }
}

int KcpChannel::HandToEngine(KcpLink& link, const std::uint8_t* data, int length) {
    if (!link.IsConnected()) {
        return -1;
    }
    Kcp& kcp = *link.kcp;
    auto waiting = static_cast<std::uint32_t>(kcp.WaitSend());
    // The windows are checked once per frame, not per piece, so a frame is handed over whole or
    // not at all. Were the segment size 1000, 2500 bytes would go as 1000, 1000 and 500.
    if (waiting >= kcp.SendWindow() || waiting >= kcp.RemoteWindow()) {
        return 0;
    }
    for (int offset = 0; offset < length;) {
        int piece = std::min(length - offset, static_cast<int>(kcp.Mss()));
        kcp.Send(data + offset, piece);
        offset += piece;
    }
    waiting = static_cast<std::uint32_t>(kcp.WaitSend());
    // With WriteDelay set and room left in both windows, the data waits for a later engine update.
    if (waiting >= kcp.SendWindow() || waiting >= kcp.RemoteWindow() || !WriteDelay.load()) {
        kcp.Flush();
    }
    return length;
}

}  // namespace Net
