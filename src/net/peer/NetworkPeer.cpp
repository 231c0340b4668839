/*
 * Carries channel events from whichever thread raises them to the thread that polls, through one
 * mutex-guarded inbox shared by the peer and the channel's handlers. Connect creates a channel,
 * wires its callbacks to the inbox and only then starts connecting. Polling swaps the inbox out
 * and processes its entries at once or parks them in the delay queue. Processing ends in the
 * virtual ProcessStream for a message, or in the stored callback for a connect result.
 */
#include "net/peer/NetworkPeer.h"

#include <cmath>
#include <vector>

#include "core/events/EventBuses.h"
#include "core/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Time.h"
#include "net/channel/KcpChannel.h"
#include "net/channel/TcpChannel.h"
#include "script/bases/HostRecord.h"  // byte buffers pass to and from scripts as strings

namespace Net {
namespace {

constexpr double kMillisecondsPerSecond = 1000.0;

}  // namespace

bool NetworkPeerBase::DelayMsgData::IsTimeup(std::uint32_t delayMs, double now) const {
    // floor drops the partial millisecond and the comparison is strict. With delayMs 100, 100.9 ms
    // elapsed gives 100 > 100, not due yet; 101.5 ms gives 101, due.
    return std::floor((now - tick) * kMillisecondsPerSecond) > static_cast<double>(delayMs);
}

void NetworkPeerBase::Inbox::Post(Entry entry) {
    std::lock_guard lock(guard);
    entries.push_back(std::move(entry));
    // Stored while the lock is held, so the count matches the list at each unlock, although
    // Polling first reads it without the lock.
    waiting.store(entries.size(), std::memory_order_release);
}

NetworkPeerBase::NetworkPeerBase() : m_inbox(std::make_shared<Inbox>()) {}

NetworkPeerBase::~NetworkPeerBase() {
    if (m_channel) {
        m_channel->Close();
    }
}

void NetworkPeerBase::Connect(const std::string& address, int port, ConnectCallback callback,
                              NetworkProtocol protocol) {
    if (m_channel) {
        Log::DAK("警告：已连接网络");
        return;
    }
    m_channel = CreateProtocolChannel(protocol);
    if (!m_channel) {
        // This failure is reported before Connect returns, not through the inbox. m_channel is
        // still null here, so a later Connect is accepted.
        callback(false);
        return;
    }
    // The handlers must be in place before the channel starts connecting, or an event raised
    // meanwhile would have nowhere to go.
    AttachHandlers(*m_channel);
    m_protocol = protocol;
    m_address = address;
    m_port = port;
    ProtocolChannel::ConnectCallback onConnect;
    if (callback) {
        // May run on a channel thread: it only queues, and the peer runs the callback.
        onConnect = [inbox = m_inbox, callback = std::move(callback)](bool result) {
            inbox->Post(ConnectResult{result, callback});
        };
    }
    m_channel->Connect(address, port, onConnect);
}

void NetworkPeerBase::AttachHandlers(ProtocolChannel& channel) {
    // The handlers hold the queue, never the peer, which may die first.
    channel.recvCallback += [inbox = m_inbox](std::uint32_t id, std::shared_ptr<MessageStream> stream) {
        inbox->Post(MsgData{id, std::move(stream)});
    };
    channel.errCallback += [inbox = m_inbox](NetworkReason reason) {
        switch (reason) {
            case NetworkReason::RecvError:
                inbox->Post(MsgData{_recvError, nullptr});
                break;
            case NetworkReason::SendError:
                inbox->Post(MsgData{_sendError, nullptr});
                break;
            case NetworkReason::ConnectError:
                inbox->Post(MsgData{_connectError, nullptr});
                break;
            case NetworkReason::None:
                break;
        }
    };
    channel.disconnectCallback += [inbox = m_inbox] { inbox->Post(MsgData{_disconnected, nullptr}); };
}

std::shared_ptr<ProtocolChannel> NetworkPeerBase::CreateProtocolChannel(NetworkProtocol protocol) {
    switch (protocol) {
        case NetworkProtocol::KCP:
            return std::make_shared<KcpChannel>();
        case NetworkProtocol::TCP:
            return std::make_shared<TcpChannel>();
    }
    // Both enumerators return above, so only a value converted from some other integer gets here.
    Log::Error("创建通信管道失败：未找到对应协议的管道对象 " + std::to_string(static_cast<int>(protocol)));
    return nullptr;
}

void NetworkPeerBase::SendMessage(std::uint16_t msgId, const std::optional<Bytes>& msgData) {
    if (msgId == 0 || !msgData) {
        Log::Error("发送消息出错：消息id为0或者消息数据为空！");
        return;
    }
    if (!m_channel) {
        Log::Error("发送消息出错：消息通道为空！");
        return;
    }
    m_channel->SendMessage(ProtocolChannel::PackMessage(msgId, *msgData));
}

void NetworkPeerBase::PostStream(std::uint32_t msgID, std::shared_ptr<MessageStream> stream) {
    m_inbox->Post(MsgData{msgID, std::move(stream)});
}

void NetworkPeerBase::Polling() {
    // With the delay off the clock is not read, and the 0 is not compared with anything.
    double now = m_emulateDelayMS > 0 ? Engine::Time::RealtimeSinceStartup() : 0;
    ProcessDueDelayed(now);
    std::vector<Entry> moved;
    moved.swap(m_spare);  // keeps its capacity from poll to poll
    if (m_inbox->waiting.load(std::memory_order_acquire) > 0) {
        std::lock_guard lock(m_inbox->guard);
        // The swap keeps the lock short and gives the inbox an empty list to fill. Handlers run
        // after the lock is released, so one that calls PostStream does not deadlock; its entry
        // waits for the next poll.
        moved.swap(m_inbox->entries);
        m_inbox->waiting.store(0, std::memory_order_relaxed);
    }
    bool timed = m_emulateDelayMS > 0;
    for (Entry& entry : moved) {
        // Tested again for each entry, because a handler run by Process can change the delay in
        // the middle of a poll.
        if (m_emulateDelayMS > 0) {
            if (!timed) {  // a handler of this poll switched the delay on
                now = Engine::Time::RealtimeSinceStartup();
                timed = true;
            }
            m_delayQueue.push_back({std::move(entry), now});
        } else {
            Process(entry);
        }
    }
    moved.clear();
    m_spare.swap(moved);
}

void NetworkPeerBase::ProcessDueDelayed(double now) {
    // Entries are pushed in polling order, so the front is the oldest: when it is not due, those
    // behind it can wait too. The delay is read afresh each turn because a handler may change it.
    while (m_emulateDelayMS > 0 && !m_delayQueue.empty() &&
           m_delayQueue.front().IsTimeup(m_emulateDelayMS, now)) {
        // Taken out and popped before processing, so a handler that calls back into Polling does
        // not meet the same entry again.
        Entry entry = std::move(m_delayQueue.front().entry);
        m_delayQueue.pop_front();
        Process(entry);
    }
}

void NetworkPeerBase::Process(Entry& entry) {
    if (auto* message = std::get_if<MsgData>(&entry)) {
        ProcessStream(message->MsgID, message->Data);
    } else {
        auto& result = std::get<ConnectResult>(entry);
        result.callback(result.result);
    }
}

void NetworkPeerBase::ProcessStream(std::uint32_t, const std::shared_ptr<MessageStream>&) {}

void NetworkPeerBase::Stop() {
    if (!m_channel) {
        return;
    }
    // Emptying m_channel first means that, while Close runs, Valid is already false and a nested
    // Stop returns at once. The local pointer keeps the channel alive until Close is done.
    std::shared_ptr<ProtocolChannel> channel = std::move(m_channel);
    channel->Close();
}

bool NetworkPeerBase::Valid() const {
    return m_channel && m_channel->IsConnected();
}

void NetworkPeer::ProcessStream(std::uint32_t msgid, const std::shared_ptr<MessageStream>& stream) {
    Oru::CrossCtxEvtManager::PubEvt(std::to_string(msgid), Engine::Value(stream));
}

void NetworkPeerBase::Describe(Engine::TypeBuilder<NetworkPeerBase>& type) {
    type.Base<Engine::Component>()
        .Property("Name", &Engine::Object::Name, &Engine::Object::SetName)
        .Property("Protocol", &NetworkPeerBase::Protocol)
        .Property("Address", &NetworkPeerBase::Address)
        .Property("Port", &NetworkPeerBase::Port)
        .Property("EmulateDelayMS", &NetworkPeerBase::EmulateDelayMS, &NetworkPeerBase::SetEmulateDelayMS)
        .Property("Valid", &NetworkPeerBase::Valid)
        .Method("Connect", &NetworkPeerBase::Connect)
        .Method("SendMessage", &NetworkPeerBase::SendMessage)
        .Method("PostStream", &NetworkPeerBase::PostStream)
        .Method("Polling", &NetworkPeerBase::Polling)
        .Method("Stop", &NetworkPeerBase::Stop);
}

void NetworkPeer::Describe(Engine::TypeBuilder<NetworkPeer>& type) {
    type.Base<NetworkPeerBase>();
}

}  // namespace Net
