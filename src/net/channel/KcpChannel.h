#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

#include "net/channel/ProtocolChannel.h"
#include "net/kcp/Kcp.h"

namespace Net {

/// Frames over KCP on a connected UDP socket.
///
/// SendMessage only queues; the receive thread owns the KCP engine and pumps
/// it without sleeping: it polls the socket, feeds datagrams to the engine,
/// updates it when due, hands queued frames to it as its windows allow, and
/// reads frames from the reassembled byte stream. An open connection keeps
/// one processor core busy. Frames queued while not connected go out after
/// the next connect.
class KcpChannel : public ProtocolChannel {
public:
    /// Smallest size of the buffer of reassembled bytes.
    static constexpr std::size_t kStreamBufferSize = 0x8000;

    /// False: every frame handed to the engine is flushed at once.
    std::atomic<bool> WriteDelay{false};
    /// Acknowledge received data at once instead of at the next update.
    std::atomic<bool> AckNoDelay{false};

    int Protocol() const override;
    int Way() const override;
    /// Queues the frame and returns 0.
    int SendMessage(const std::uint8_t* data, int length) override;
    using ProtocolChannel::SendMessage;

protected:
    std::shared_ptr<ChannelLink> MakeLink(int descriptor) override;
    /// Makes the connection's engine with a fresh conversation id.
    void OnChannelConnected(ChannelLink* base) override;
    void OnThreadUpdate(ChannelLink* link) override { ReadFrame(link); }
    bool RecvBuffer(ChannelLink* base, std::uint8_t* target, int count) override;

private:
    struct KcpLink;
    struct KcpBuffer {
        std::shared_ptr<const Bytes> data;
        int length = 0;
    };

    bool Pump(KcpLink& link);
    int ReceiveDatagrams(KcpLink& link, std::uint8_t* target, int length);
    void DrainSendQueue(KcpLink& link);
    int HandToEngine(KcpLink& link, const std::uint8_t* data, int length);

    std::deque<KcpBuffer> m_buffers;
    std::mutex m_buffersGuard;
};

}  // namespace Net
