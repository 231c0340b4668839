/*
 * Turns messages into numbered segments and back, resending what is not acknowledged. Outgoing
 * data waits in the send queue, gets a number when the window admits it to the send buffer, and
 * stays there until Input sees it acknowledged. Incoming data is sorted in the receive buffer and
 * moves to the receive queue once no number before it is missing, where Receive joins the
 * fragments. Time moves only through Update, whose value every timer and round-trip sample uses,
 * and Flush does nothing before the first Update.
 */
#include "net/kcp/Kcp.h"

#include <algorithm>
#include <chrono>

namespace Net {
namespace {

constexpr std::uint32_t kMaxRto = 60000;
constexpr std::uint32_t kNoDelayMinRto = 30;
constexpr std::uint32_t kNormalMinRto = 100;
constexpr std::uint32_t kMinThreshold = 2;
constexpr std::uint32_t kProbeFirst = 7000;
constexpr std::uint32_t kProbeLimit = 120000;
constexpr std::uint32_t kAskSend = 1;  // ask the remote for its window
constexpr std::uint32_t kAskTell = 2;  // tell the remote our window
constexpr std::uint32_t kFastResendLimit = 5;
constexpr std::int32_t kClockJump = 10000;
constexpr std::uint32_t kMinInterval = 10;
constexpr std::uint32_t kMaxInterval = 5000;

// The signed result keeps order across the wrap: 5 against 0xFFFFFFFE gives 7, so 5 counts as
// later. It holds only while the two values are less than 2^31 apart.
std::int32_t Diff(std::uint32_t later, std::uint32_t earlier) {
    return static_cast<std::int32_t>(later - earlier);
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint32_t MonotonicMilliseconds() {
    using namespace std::chrono;
    auto since = steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(since).count());
}

}  // namespace

// The clock serves only Now; the timers run on the value handed to Update, so a caller should take
// both from the same origin.
Kcp::Kcp(std::uint32_t conversation, Output output, Clock clock)
    : m_conversation(conversation),
      m_output(std::move(output)),
      m_clock(clock ? std::move(clock) : Clock(MonotonicMilliseconds)) {
    m_datagram.reserve(m_mtu);
}

void Kcp::SetNoDelay(bool noDelay, int interval, int fastResend, bool noCongestionControl) {
    m_noDelay = noDelay;
    m_minRto = noDelay ? kNoDelayMinRto : kNormalMinRto;
    // Negative intervals become 0 before the unsigned cast; otherwise -1 would turn into a huge
    // number and clamp to 5000 instead of 10.
    m_interval = std::clamp(static_cast<std::uint32_t>(std::max(interval, 0)), kMinInterval, kMaxInterval);
    m_fastResend = static_cast<std::uint32_t>(std::max(fastResend, 0));
    m_noCongestionControl = noCongestionControl;
}

int Kcp::Send(const std::uint8_t* data, int length) {
    if (length < 0) {
        return -1;
    }
    if (m_stream && !m_sendQueue.empty() && m_sendQueue.back().data.size() < m_mss) {
        // Stream bytes top up the last queued segment first.
        Segment& last = m_sendQueue.back();
        // With 1000 bytes in the last segment and an mss of 1376, a send of 500 puts 376 here and
        // leaves 124 for a new segment.
        int extend = std::min(length, static_cast<int>(m_mss - last.data.size()));
        last.data.insert(last.data.end(), data, data + extend);
        data += extend;
        length -= extend;
    }
    if (m_stream && length == 0) {
        return 0;
    }
    // Rounds up, and gives an empty message one segment of its own. 3000 bytes at an mss of 1376
    // make 3 segments of 1376, 1376 and 248 bytes.
    int count = length <= static_cast<int>(m_mss) ? 1 : (length + static_cast<int>(m_mss) - 1) / m_mss;
    // A count equal to the window is refused too: with the default window of 32 a message may take
    // 31 segments, or 42,656 bytes.
    if (count >= static_cast<int>(m_receiveWindow)) {
        return -2;
    }
    for (int i = 0; i < count; ++i) {
        int size = std::min(length, static_cast<int>(m_mss));
        Segment segment;
        segment.data.assign(data, data + size);
        // Counts down to 0 on the last piece, so three pieces carry 2, 1, 0 and the receiver knows
        // how many are still to come. Stream segments each stand alone with 0.
        segment.fragment = m_stream ? 0 : static_cast<std::uint8_t>(count - i - 1);
        m_sendQueue.push_back(std::move(segment));
        data += size;
        length -= size;
    }
    return 0;
}

int Kcp::PeekSize() const {
    if (m_receiveQueue.empty()) {
        return -1;
    }
    const Segment& first = m_receiveQueue.front();
    if (first.fragment == 0) {
        return static_cast<int>(first.data.size());
    }
    // The first fragment number tells how many segments must follow it, so a message is complete
    // only when that many plus one are queued.
    if (m_receiveQueue.size() < static_cast<std::size_t>(first.fragment) + 1) {
        return -1;
    }
    int size = 0;
    for (const Segment& segment : m_receiveQueue) {
        size += static_cast<int>(segment.data.size());
        if (segment.fragment == 0) {
            break;
        }
    }
    return size;
}

int Kcp::Receive(std::uint8_t* buffer, int size) {
    int whole = PeekSize();
    if (whole < 0) {
        return -1;
    }
    // Tested before anything is popped, so the message stays queued and can be read again with a
    // larger buffer.
    if (whole > size) {
        return -3;
    }
    bool wasFull = m_receiveQueue.size() >= m_receiveWindow;
    int length = 0;
    while (!m_receiveQueue.empty()) {
        Segment& segment = m_receiveQueue.front();
        std::copy(segment.data.begin(), segment.data.end(), buffer + length);
        length += static_cast<int>(segment.data.size());
        std::uint8_t fragment = segment.fragment;
        m_receiveQueue.pop_front();
        if (fragment == 0) {
            break;
        }
    }
    // Popping made room, so segments that were in order but held back by a full queue can follow
    // now. The window test below must come after this, since the refill may close the window
    // again.
    MoveReceivedToQueue();
    if (wasFull && m_receiveQueue.size() < m_receiveWindow) {
        m_probe |= kAskTell;  // the remote may be waiting on our closed window
    }
    return length;
}

int Kcp::Input(const std::uint8_t* data, int size, bool regular, bool ackNoDelay) {
    if (!data || size < kHeaderSize) {
        return -1;
    }
    std::uint32_t previousUna = m_sendUna;
    bool acknowledged = false;
    std::uint32_t latestAck = 0;
    // One datagram can hold several segments. When a later one is rejected, the earlier ones have
    // already taken effect.
    while (size >= kHeaderSize) {
        Segment segment;
        segment.conversation = Get32(data);
        segment.command = data[4];
        segment.fragment = data[5];
        segment.window = Get16(data + 6);
        segment.timestamp = Get32(data + 8);
        segment.number = Get32(data + 12);
        segment.unacknowledged = Get32(data + 16);
        std::uint32_t length = Get32(data + 20);
        data += kHeaderSize;
        size -= kHeaderSize;
        if (segment.conversation != m_conversation) {
            return -1;
        }
        // Compared as unsigned, so a huge length cannot pass as a negative one; after this the
        // length fits the bytes left and the int cast below is exact.
        if (length > static_cast<std::uint32_t>(size)) {
            return -2;
        }
        if (segment.command < kPush || segment.command > kWindowTell) {
            return -3;
        }
        if (regular) {
            m_remoteWindow = segment.window;
        }
        // Every command carries the remote's next expected number, so even a push or a window
        // probe frees delivered segments. The send buffer's lower edge must be refreshed before
        // the command uses it.
        AcknowledgeBelow(segment.unacknowledged);
        ShrinkSendBuffer();
        switch (segment.command) {
            case kAck:
                // An acknowledgement echoes the timestamp of the segment it answers, so the
                // difference is the round trip. An echo ahead of the current time gives no sample.
                if (Diff(m_current, segment.timestamp) >= 0) {
                    UpdateRtt(Diff(m_current, segment.timestamp));
                }
                AcknowledgeOne(segment.number);
                ShrinkSendBuffer();
                if (!acknowledged || Diff(segment.number, latestAck) > 0) {
                    acknowledged = true;
                    latestAck = segment.number;
                }
                break;
            case kPush:
                // A number below the next expected one is acknowledged again though its data is
                // dropped, because the sender resends until it hears an answer. Beyond the window
                // nothing is acknowledged, so the sender keeps the segment.
                if (Diff(segment.number, m_receiveNext + m_receiveWindow) < 0) {
                    m_acks.push_back({segment.number, segment.timestamp});
                    if (Diff(segment.number, m_receiveNext) >= 0) {
                        segment.data.assign(data, data + length);
                        AcceptData(std::move(segment));
                    }
                }
                break;
            case kWindowAsk:
                m_probe |= kAskTell;
                break;
            default:  // a window answer: its window was taken above
                break;
        }
        data += length;
        size -= static_cast<int>(length);
    }
    // Counted once per datagram with its highest acknowledged number, so a batch of
    // acknowledgements adds at most one to each skipped segment.
    if (acknowledged) {
        CountFastAcks(latestAck);
    }
    if (Diff(m_sendUna, previousUna) > 0) {
        GrowCongestionWindow();
    }
    if (ackNoDelay && !m_acks.empty()) {
        Flush();
    }
    return 0;
}

// The time-out is the smoothed round trip plus four times its variance, or plus the interval if
// that is larger. With an interval of 100, a first sample of 100 gives variance 50 and time-out
// 300; a second of 60 gives variance 47, smoothed 95 and time-out 283.
void Kcp::UpdateRtt(std::int32_t rtt) {
    rtt = std::min(rtt, static_cast<std::int32_t>(kMaxRto));  // a forged echo cannot overflow the estimate
    if (m_smoothedRtt == 0) {
        m_smoothedRtt = rtt;
        m_rttVariance = rtt / 2;
    } else {
        std::int32_t delta = std::abs(rtt - m_smoothedRtt);
        m_rttVariance = (3 * m_rttVariance + delta) / 4;
        // The floor of 1 keeps a running estimate from falling back to 0, which stands for no
        // sample yet.
        m_smoothedRtt = std::max((7 * m_smoothedRtt + rtt) / 8, 1);
    }
    std::uint32_t rto = static_cast<std::uint32_t>(m_smoothedRtt) +
                        std::max(m_interval, 4u * static_cast<std::uint32_t>(m_rttVariance));
    m_rto = std::clamp(rto, m_minRto, kMaxRto);
}

// Moves the lower edge to the oldest unacknowledged number, or to the next new one when nothing is
// in flight. It must follow each removal, because the window and the range checks on
// acknowledgements start from it.
void Kcp::ShrinkSendBuffer() {
    m_sendUna = m_sendBuffer.empty() ? m_sendNext : m_sendBuffer.front().number;
}

void Kcp::AcknowledgeOne(std::uint32_t number) {
    if (Diff(number, m_sendUna) < 0 || Diff(number, m_sendNext) >= 0) {
        return;
    }
    for (auto it = m_sendBuffer.begin(); it != m_sendBuffer.end(); ++it) {
        if (it->number == number) {
            m_sendBuffer.erase(it);
            return;
        }
        // The buffer is in ascending order, so passing the number means it was acknowledged
        // earlier.
        if (Diff(number, it->number) < 0) {
            return;
        }
    }
}

// The bound is exclusive: 5 removes segments up to 4 and keeps 5.
void Kcp::AcknowledgeBelow(std::uint32_t una) {
    while (!m_sendBuffer.empty() && Diff(una, m_sendBuffer.front().number) > 0) {
        m_sendBuffer.pop_front();
    }
}

// Adds one to each segment older than the acknowledged one: with 3, 4 and 6 in the buffer and 5
// acknowledged, 3 and 4 gain one. FlushData resends early when this count reaches the limit.
void Kcp::CountFastAcks(std::uint32_t number) {
    if (Diff(number, m_sendUna) < 0 || Diff(number, m_sendNext) >= 0) {
        return;
    }
    for (Segment& segment : m_sendBuffer) {
        if (Diff(number, segment.number) < 0) {
            break;
        }
        if (number != segment.number) {
            ++segment.fastAck;
        }
    }
}

void Kcp::AcceptData(Segment segment) {
    std::uint32_t number = segment.number;
    if (Diff(number, m_receiveNext + m_receiveWindow) >= 0 || Diff(number, m_receiveNext) < 0) {
        return;
    }
    // Searches from the back, where a new number usually belongs, and keeps the buffer ascending:
    // 6 arriving between 5 and 7 stops behind 5.
    auto it = m_receiveBuffer.end();
    while (it != m_receiveBuffer.begin()) {
        auto before = std::prev(it);
        if (before->number == number) {
            return;  // a duplicate: acknowledged again, kept once
        }
        if (Diff(number, before->number) > 0) {
            break;
        }
        it = before;
    }
    m_receiveBuffer.insert(it, std::move(segment));
    MoveReceivedToQueue();
}

// Stops at the first gap or when the queue is full: expecting 5 with 5, 6 and 8 buffered, it moves
// two and then expects 7.
void Kcp::MoveReceivedToQueue() {
    while (!m_receiveBuffer.empty() && m_receiveBuffer.front().number == m_receiveNext &&
           m_receiveQueue.size() < m_receiveWindow) {
        m_receiveQueue.push_back(std::move(m_receiveBuffer.front()));
        m_receiveBuffer.pop_front();
        ++m_receiveNext;
    }
}

void Kcp::GrowCongestionWindow() {
    if (m_congestionWindow >= m_remoteWindow) {
        return;
    }
    // Below the threshold the window gains a whole segment per call. Above it, a byte counter
    // grows by a share that shrinks as it rises: at 2752 bytes and an mss of 1376 a step adds 688
    // + 86 = 774, so the window widens more slowly.
    if (m_congestionWindow < m_threshold) {
        ++m_congestionWindow;
        m_increment += m_mss;
    } else {
        m_increment = std::max(m_increment, m_mss);
        m_increment += (m_mss * m_mss) / m_increment + m_mss / 16;
        if ((m_congestionWindow + 1) * m_mss <= m_increment) {
            m_congestionWindow = (m_increment + m_mss - 1) / std::max(m_mss, 1u);
        }
    }
    if (m_congestionWindow > m_remoteWindow) {
        m_congestionWindow = m_remoteWindow;
        m_increment = m_remoteWindow * m_mss;
    }
}

// Counts only the queue waiting for Receive; out-of-order segments in the receive buffer do not
// reduce the advertised window.
std::uint16_t Kcp::UnusedWindow() const {
    if (m_receiveQueue.size() >= m_receiveWindow) {
        return 0;
    }
    return static_cast<std::uint16_t>(m_receiveWindow - m_receiveQueue.size());
}

void Kcp::Update(std::uint32_t now) {
    m_current = now;
    if (!m_updated) {
        m_updated = true;
        m_flushAt = m_current;
    }
    std::int32_t slack = Diff(m_current, m_flushAt);
    // A clock that leaps 10 seconds or more either way restarts the schedule at the current time
    // and flushes at once.
    if (slack >= kClockJump || slack < -kClockJump) {
        m_flushAt = m_current;
        slack = 0;
    }
    if (slack >= 0) {
        // The next flush is set from the last due time, so small delays do not add up. With
        // interval 100 and a flush due at 1000, a call at 1030 sets 1100, while one at 1250 has
        // missed that and sets 1350.
        m_flushAt += m_interval;
        if (Diff(m_current, m_flushAt) >= 0) {
            m_flushAt = m_current + m_interval;
        }
        Flush();
    }
}

std::uint32_t Kcp::Check(std::uint32_t now) const {
    if (!m_updated) {
        return now;
    }
    std::uint32_t flushAt = m_flushAt;
    std::int32_t untilFlush = Diff(flushAt, now);
    if (untilFlush >= kClockJump || untilFlush < -kClockJump) {
        flushAt = now;
        untilFlush = 0;
    }
    if (untilFlush <= 0) {
        return now;
    }
    // With nothing in flight this maximum leaves the flush time to decide.
    std::int32_t untilPacket = INT32_MAX;
    for (const Segment& segment : m_sendBuffer) {
        std::int32_t until = Diff(segment.resendAt, now);
        if (until <= 0) {
            return now;
        }
        untilPacket = std::min(untilPacket, until);
    }
    std::uint32_t minimal = static_cast<std::uint32_t>(std::min(untilPacket, untilFlush));
    return now + std::min(minimal, m_interval);
}

void Kcp::Flush() {
    if (!m_updated) {
        return;
    }
    // This template carries our free window and next expected number into each acknowledgement and
    // probe. Those are written first and data last, so they can share datagrams; FlushData then
    // sends whatever is left over.
    Segment base;
    base.conversation = m_conversation;
    base.command = kAck;
    base.window = UnusedWindow();
    base.unacknowledged = m_receiveNext;
    FlushAcks(base);
    FlushProbes(base);
    AdmitQueuedSegments();
    FlushData(base.window);
}

void Kcp::FlushAcks(const Segment& base) {
    Segment ack = base;
    for (const Ack& entry : m_acks) {
        ack.number = entry.number;
        ack.timestamp = entry.timestamp;
        Emit(ack);
    }
    m_acks.clear();
}

void Kcp::FlushProbes(Segment& base) {
    if (m_remoteWindow == 0) {
        // The first flush that sees a closed window only starts the timer. An ask goes out after
        // 7000 ms, and the waits then grow by half, 10500, 15750 and so on, up to 120000.
        if (m_probeWait == 0) {
            m_probeWait = kProbeFirst;
            m_probeAt = m_current + m_probeWait;
        } else if (Diff(m_current, m_probeAt) >= 0) {
            m_probeWait = std::max(m_probeWait, kProbeFirst);
            m_probeWait = std::min(m_probeWait + m_probeWait / 2, kProbeLimit);
            m_probeAt = m_current + m_probeWait;
            m_probe |= kAskSend;
        }
    } else {
        m_probeAt = 0;
        m_probeWait = 0;
    }
    if (m_probe & kAskSend) {
        base.command = kWindowAsk;
        Emit(base);
    }
    if (m_probe & kAskTell) {
        base.command = kWindowTell;
        Emit(base);
    }
    m_probe = 0;
}

void Kcp::AdmitQueuedSegments() {
    std::uint32_t window = std::min(m_sendWindow, m_remoteWindow);
    if (!m_noCongestionControl) {
        // At least one segment is allowed by congestion control, but a remote window of 0 still
        // admits none.
        window = std::min(window, std::max(m_congestionWindow, 1u));
    }
    // The window is counted from the oldest unacknowledged number: from 10 with a window of 4,
    // numbers 10 to 13 may be in flight.
    while (Diff(m_sendNext, m_sendUna + window) < 0 && !m_sendQueue.empty()) {
        Segment segment = std::move(m_sendQueue.front());
        m_sendQueue.pop_front();
        segment.conversation = m_conversation;
        segment.command = kPush;
        segment.timestamp = m_current;
        segment.number = m_sendNext++;
        segment.resendAt = m_current;
        segment.rto = m_rto;
        m_sendBuffer.push_back(std::move(segment));
    }
}

void Kcp::FlushData(std::uint16_t window) {
    // With fast resend off, the largest value serves as a limit that the count does not reach in
    // practice.
    std::uint32_t resend = m_fastResend > 0 ? m_fastResend : UINT32_MAX;
    std::uint32_t rtoExtra = m_noDelay ? 0 : m_rto >> 3;
    bool fastResent = false;
    bool timedOut = false;
    for (Segment& segment : m_sendBuffer) {
        bool due = false;
        if (segment.transmissions == 0) {
            due = true;
            segment.rto = m_rto;
            segment.resendAt = m_current + segment.rto + rtoExtra;
        } else if (Diff(m_current, segment.resendAt) >= 0) {
            due = true;
            // From 200, with the current estimate also 200, successive time-outs give 400 and 800
            // normally, but 300 and 450 in no-delay mode.
            segment.rto += m_noDelay ? segment.rto / 2 : std::max(segment.rto, m_rto);
            segment.resendAt = m_current + segment.rto;
            // The limit counts all transmissions, so after six sends only a time-out repeats the
            // segment.
            timedOut = true;
        } else if (segment.fastAck >= resend && segment.transmissions <= kFastResendLimit) {
            due = true;
            segment.fastAck = 0;
            segment.resendAt = m_current + segment.rto;
            fastResent = true;
        }
        if (due) {
            ++segment.transmissions;
            // A fresh timestamp lets the echoed acknowledgement measure this transmission rather
            // than the first.
            segment.timestamp = m_current;
            segment.window = window;
            segment.unacknowledged = m_receiveNext;
            Emit(segment);
        }
    }
    // Needed even when no data was due, since acknowledgements and probes may still be waiting in
    // the datagram.
    EmitPending();
    // Half of what is in flight becomes the threshold: with 20 in flight and a resend count of 2,
    // the threshold is 10 and the window 12.
    if (fastResent) {
        std::uint32_t inFlight = m_sendNext - m_sendUna;
        m_threshold = std::max(inFlight / 2, kMinThreshold);
        m_congestionWindow = m_threshold + resend;
        m_increment = m_congestionWindow * m_mss;
    }
    // Runs after the fast-resend case, so when both happened the window still ends at one segment.
    if (timedOut) {
        m_threshold = std::max(m_congestionWindow / 2, kMinThreshold);
        m_congestionWindow = 1;
        m_increment = m_mss;
    }
    if (m_congestionWindow < 1) {
        m_congestionWindow = 1;
        m_increment = m_mss;
    }
}

void Kcp::Emit(const Segment& segment) {
    // Tested before writing, so a segment is never split across datagrams. A full one of 24 + 1376
    // bytes exactly fills the 1400-byte MTU. The fields below must keep the order and widths that
    // Input reads.
    if (m_datagram.size() + kHeaderSize + segment.data.size() > m_mtu) {
        EmitPending();
    }
    Put32(m_datagram, segment.conversation);
    m_datagram.push_back(segment.command);
    m_datagram.push_back(segment.fragment);
    Put16(m_datagram, segment.window);
    Put32(m_datagram, segment.timestamp);
    Put32(m_datagram, segment.number);
    Put32(m_datagram, segment.unacknowledged);
    Put32(m_datagram, static_cast<std::uint32_t>(segment.data.size()));
    m_datagram.insert(m_datagram.end(), segment.data.begin(), segment.data.end());
}

void Kcp::EmitPending() {
    if (m_datagram.empty()) {
        return;
    }
    // The output may run anything, so hand it a datagram this engine no longer writes to.
    std::vector<std::uint8_t> datagram;
    datagram.swap(m_datagram);
    m_output(datagram.data(), static_cast<int>(datagram.size()));
    datagram.clear();
    m_datagram.swap(datagram);
}

}  // namespace Net
