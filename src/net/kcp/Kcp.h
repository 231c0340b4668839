#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace Net {

/// The KCP engine: reliable, ordered delivery over a lossy datagram path.
///
/// Segments carry a 24-byte little-endian header (conversation, command,
/// fragments to come, free receive window, timestamp, segment number, number
/// below which all was received, data length). Lost segments are sent again
/// when their time-out passes, or early once enough later ones were
/// acknowledged; a zero remote window is probed. Output leaves through the
/// output function as whole datagrams of at most the MTU. Sequence numbers and
/// clocks wrap and are compared by signed 32-bit difference.
///
/// Not thread-safe: one thread drives it (input, send, update, receive).
class Kcp {
public:
    using Output = std::function<void(const std::uint8_t* data, int length)>;
    using Clock = std::function<std::uint32_t()>;

    static constexpr int kHeaderSize = 24;
    static constexpr int kDefaultMtu = 1400;
    static constexpr std::uint32_t kDefaultSendWindow = 32;
    static constexpr std::uint32_t kDefaultReceiveWindow = 32;

    enum Command : std::uint8_t { kPush = 81, kAck = 82, kWindowAsk = 83, kWindowTell = 84 };

    /// `clock` gives milliseconds on any fixed origin; the default is the
    /// process's monotonic clock.
    Kcp(std::uint32_t conversation, Output output, Clock clock = {});

    /// No-delay mode (minimum time-out 30 ms instead of 100, gentler back-off),
    /// the internal update interval in ms, the fast-resend count (0 is off) and
    /// whether congestion control is off.
    void SetNoDelay(bool noDelay, int interval, int fastResend, bool noCongestionControl);
    /// In stream mode messages have no boundaries: small sends share segments.
    void SetStreamMode(bool stream) { m_stream = stream; }

    /// Queues a message (or stream bytes). Negative when it cannot be sent:
    /// -1 for a negative length, -2 for a message of more fragments than the
    /// receive window holds.
    int Send(const std::uint8_t* data, int length);
    /// Length of the next whole message, or -1 when none is complete.
    int PeekSize() const;
    /// Moves the next whole message into `buffer`; its length, or negative:
    /// -1 none waiting, -3 the buffer is too small.
    int Receive(std::uint8_t* buffer, int size);
    /// Feeds one datagram. Negative when rejected: -1 too short or another
    /// conversation, -2 a segment longer than the datagram, -3 an unknown
    /// command. `regular` datagrams update the remote window; `ackNoDelay`
    /// sends acknowledgements at once instead of at the next flush.
    int Input(const std::uint8_t* data, int size, bool regular, bool ackNoDelay);

    /// Advances the engine to `now` (ms) and flushes when its interval is due.
    void Update(std::uint32_t now);
    /// When Update is next due, from `now`.
    std::uint32_t Check(std::uint32_t now) const;
    /// Sends acknowledgements, probes and the segments that are due.
    void Flush();

    std::uint32_t Now() const { return m_clock(); }
    std::uint32_t Conversation() const { return m_conversation; }
    int WaitSend() const { return static_cast<int>(m_sendBuffer.size() + m_sendQueue.size()); }
    std::uint32_t SendWindow() const { return m_sendWindow; }
    std::uint32_t RemoteWindow() const { return m_remoteWindow; }
    std::uint32_t Mss() const { return m_mss; }
    std::uint32_t Rto() const { return m_rto; }

private:
    struct Segment {
        std::uint32_t conversation = 0;
        std::uint8_t command = 0;
        std::uint8_t fragment = 0;
        std::uint16_t window = 0;
        std::uint32_t timestamp = 0;
        std::uint32_t number = 0;
        std::uint32_t unacknowledged = 0;
        std::uint32_t resendAt = 0;
        std::uint32_t rto = 0;
        std::uint32_t fastAck = 0;
        std::uint32_t transmissions = 0;
        std::vector<std::uint8_t> data;
    };
    struct Ack {
        std::uint32_t number;
        std::uint32_t timestamp;
    };

    void UpdateRtt(std::int32_t rtt);
    void ShrinkSendBuffer();
    void AcknowledgeOne(std::uint32_t number);
    void AcknowledgeBelow(std::uint32_t una);
    void CountFastAcks(std::uint32_t number);
    void AcceptData(Segment segment);
    void MoveReceivedToQueue();
    void GrowCongestionWindow();
    std::uint16_t UnusedWindow() const;

    void FlushAcks(const Segment& base);
    void FlushProbes(Segment& base);
    void AdmitQueuedSegments();
    void FlushData(std::uint16_t window);
    void Emit(const Segment& segment);
    void EmitPending();

    std::uint32_t m_conversation;
    Output m_output;
    Clock m_clock;
    std::uint32_t m_mtu = kDefaultMtu;
    std::uint32_t m_mss = kDefaultMtu - kHeaderSize;

    std::uint32_t m_sendUna = 0;
    std::uint32_t m_sendNext = 0;
    std::uint32_t m_receiveNext = 0;
    std::uint32_t m_threshold = 2;
    std::int32_t m_rttVariance = 0;
    std::int32_t m_smoothedRtt = 0;
    std::uint32_t m_rto = 200;
    std::uint32_t m_minRto = 100;
    std::uint32_t m_sendWindow = kDefaultSendWindow;
    std::uint32_t m_receiveWindow = kDefaultReceiveWindow;
    std::uint32_t m_remoteWindow = kDefaultReceiveWindow;
    std::uint32_t m_congestionWindow = 0;
    std::uint32_t m_increment = 0;
    std::uint32_t m_probe = 0;
    std::uint32_t m_probeAt = 0;
    std::uint32_t m_probeWait = 0;
    std::uint32_t m_current = 0;
    std::uint32_t m_interval = 100;
    std::uint32_t m_flushAt = 100;
    bool m_updated = false;
    bool m_noDelay = false;
    bool m_noCongestionControl = false;
    bool m_stream = false;
    std::uint32_t m_fastResend = 0;

    std::deque<Segment> m_sendQueue;
    std::deque<Segment> m_sendBuffer;
    std::deque<Segment> m_receiveQueue;
    std::deque<Segment> m_receiveBuffer;
    std::vector<Ack> m_acks;
    std::vector<std::uint8_t> m_datagram;
};

}  // namespace Net
