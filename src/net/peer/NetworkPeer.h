#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/scene/Component.h"
#include "net/channel/ProtocolChannel.h"

namespace Net {

enum class NetworkProtocol { KCP = 0, TCP = 1 };

/// A component that owns one message channel and carries everything that
/// happens on it (frames, errors, the loss of the connection, the result of
/// a connect) to the main thread. The channel's handlers only queue; each
/// fixed step `Polling` processes the queue, optionally holding entries back
/// to emulate latency. Channel notices arrive under the pseudo message ids 1
/// (closed while connected), 2 (connect error), 3 (send error) and 4 (receive
/// error), without a payload.
///
/// Main thread, except PostStream. The queue outlives the peer, so a channel
/// thread that is still running after the peer died posts harmlessly.
class NetworkPeerBase : public Engine::Component {
public:
    using ConnectCallback = Engine::Delegate<void(bool)>;

    static constexpr std::uint32_t _disconnected = 1;
    static constexpr std::uint32_t _connectError = 2;
    static constexpr std::uint32_t _sendError = 3;
    static constexpr std::uint32_t _recvError = 4;

    struct MsgData {
        std::uint32_t MsgID = 0;
        std::shared_ptr<MessageStream> Data;  ///< none for a notice
    };
    struct ConnectResult {
        bool result = false;
        ConnectCallback callback;
    };
    using Entry = std::variant<MsgData, ConnectResult>;
    /// An entry held back, with the real time (seconds) at which it was.
    struct DelayMsgData {
        Entry entry;
        double tick = 0;
        /// More whole milliseconds than `delayMs` have passed since `tick`.
        bool IsTimeup(std::uint32_t delayMs, double now) const;
    };

    NetworkPeerBase();
    ~NetworkPeerBase() override;

    /// Opens a channel of `protocol` to address:port; the callback learns the
    /// outcome in a later fixed step. Refused with a warning while the peer
    /// has a channel, even a closed one (Stop first). Throws ResolveError when
    /// the name does not resolve (the peer then keeps the channel until Stop).
    void Connect(const std::string& address, int port, ConnectCallback callback, NetworkProtocol protocol);
    /// A new channel of that transport, or none for an unknown one.
    std::shared_ptr<ProtocolChannel> CreateProtocolChannel(NetworkProtocol protocol);
    /// Sends one frame; a missing payload (not an empty one) or id 0 is refused
    /// with an error log, as is a peer without a channel. A send failure arrives
    /// as the notice 3. Throws std::length_error for a payload over 65,533 bytes.
    void SendMessage(std::uint16_t msgId, const std::optional<Bytes>& msgData);
    /// Queues a message; any thread.
    void PostStream(std::uint32_t msgID, std::shared_ptr<MessageStream> stream);
    /// Processes what was queued; the fixed step runs it while enabled.
    void Polling();
    /// Closes and drops the channel; disabling the component does the same.
    void Stop();
    /// A channel exists and its socket is connected.
    bool Valid() const;

    NetworkProtocol Protocol() const { return m_protocol; }
    const std::string& Address() const { return m_address; }
    int Port() const { return m_port; }
    std::uint32_t EmulateDelayMS() const { return m_emulateDelayMS; }
    void SetEmulateDelayMS(std::uint32_t delay) { m_emulateDelayMS = delay; }
    /// The current channel, for tests and tools; none before Connect and after Stop.
    const std::shared_ptr<ProtocolChannel>& Channel() const { return m_channel; }

    static void Describe(Engine::TypeBuilder<NetworkPeerBase>& type);

protected:
    virtual void ProcessStream(std::uint32_t msgid, const std::shared_ptr<MessageStream>& stream);

    void FixedUpdate() override { Polling(); }
    void OnDisable() override { Stop(); }

private:
    /// The queue the channel's threads fill; shared with the channel's handlers.
    struct Inbox {
        std::mutex guard;
        std::vector<Entry> entries;
        std::atomic<std::size_t> waiting{0};  ///< lets an idle poll skip the lock
        void Post(Entry entry);
    };

    void AttachHandlers(ProtocolChannel& channel);
    void Process(Entry& entry);
    void ProcessDueDelayed(double now);

    NetworkProtocol m_protocol = NetworkProtocol::TCP;
    std::string m_address;
    int m_port = 0;
    std::shared_ptr<ProtocolChannel> m_channel;
    std::shared_ptr<Inbox> m_inbox;
    std::vector<Entry> m_spare;  ///< the last poll's emptied list, to fill from the queue next
    std::deque<DelayMsgData> m_delayQueue;
    std::uint32_t m_emulateDelayMS = 0;
};

/// The peer the scripts use: publishes each message on the game-wide bus
/// under the decimal text of its id, with its payload stream (none for the
/// notices 1 to 4).
class NetworkPeer : public NetworkPeerBase {
public:
    static void Describe(Engine::TypeBuilder<NetworkPeer>& type);

protected:
    void ProcessStream(std::uint32_t msgid, const std::shared_ptr<MessageStream>& stream) override;
};

}  // namespace Net
