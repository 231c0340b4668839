#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "net/channel/ChannelLink.h"
#include "net/channel/HandlerSlot.h"
#include "net/channel/MessageStream.h"

struct addrinfo;

namespace Net {

/// What the error handler of a channel is told. `None` is never reported.
enum class NetworkReason { None = 0, RecvError = 1, SendError = 2, ConnectError = 3 };

/// Thrown by Connect when the host name does not resolve.
class ResolveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The client end of one connection to a message server.
///
/// A frame on the wire is a little-endian 16-bit size (the payload's length
/// plus 2), a 16-bit message id and the payload; the largest payload is
/// 65,533 bytes. The channel resolves and connects, runs one receive thread
/// per connection that cuts the byte stream into frames, and reports frames,
/// errors and the loss of the connection through its handler slots, on
/// whatever thread raised them (the receive thread, the connect thread, or
/// the caller of SendMessage).
///
/// Lifetime and threading: make channels with std::make_shared. Their
/// threads keep the channel and their connection alive while they run;
/// Close does not wait for them, and once Close has run they deliver nothing
/// more. Receive and error handlers, the disconnect handler and OnChannelClosed
/// run under the channel's close lock: a handler must be quick and must not
/// wait for another thread that may be closing the channel. Close may be
/// called from any thread, handlers included.
class ProtocolChannel : public std::enable_shared_from_this<ProtocolChannel> {
public:
    static constexpr int PACKET_HEADER_SIZE = 2;
    static constexpr int MSG_ID_LENGTH = 2;
    static constexpr int kFrameHeaderSize = PACKET_HEADER_SIZE + MSG_ID_LENGTH;
    static constexpr int kMaxPayload = 0xffff - MSG_ID_LENGTH;

    enum class EnumState { kNone = 0, kGettingHostEntry = 1, kBeginConnect = 2, kReady = 3 };

    using ConnectCallback = std::function<void(bool connected)>;

    HandlerSlot<std::uint32_t, std::shared_ptr<MessageStream>> recvCallback;
    HandlerSlot<NetworkReason> errCallback;
    HandlerSlot<> disconnectCallback;

    ProtocolChannel() = default;
    virtual ~ProtocolChannel() = default;
    ProtocolChannel(const ProtocolChannel&) = delete;
    ProtocolChannel& operator=(const ProtocolChannel&) = delete;

    /// Resolves `ip` and connects to the first address that accepts. The
    /// callback is told the outcome of each attempt: false for a failed one,
    /// followed by a ConnectError (a TCP attempt tries every address before
    /// it fails). Ignored, without a callback, while
    /// connected or not idle. Throws ResolveError when the name does not
    /// resolve; the channel then stays resolving and takes no other Connect.
    void Connect(const std::string& ip, int port, const ConnectCallback& callback);
    /// Ends the connection: the disconnect handler runs if the socket was
    /// connected. Does nothing on a closed channel.
    void Close();

    /// One frame; throws std::length_error for a payload over kMaxPayload.
    static Bytes PackMessage(std::uint16_t msgId, const Bytes& msgData);
    /// Sends one packed frame; see each transport.
    virtual int SendMessage(const std::uint8_t* data, int length);
    int SendMessage(const Bytes& frame) { return SendMessage(frame.data(), static_cast<int>(frame.size())); }

    bool IsConnected() const;
    EnumState State() const;
    bool IsThreadRunning() const;
    const std::string& Ip() const { return m_ip; }
    int Port() const { return m_port; }

    /// "Tcp" or "Udp" and the words for a protocol channel.
    virtual std::string ToString() const;
    /// The socket protocol number and type.
    virtual int Protocol() const;
    virtual int Way() const;

protected:
    /// A connection has been made; its receive thread starts next.
    virtual void OnChannelConnected(ChannelLink* link) { (void)link; }
    /// The last step of Close.
    virtual void OnChannelClosed() {}
    /// One step of the receive thread.
    virtual void OnThreadUpdate(ChannelLink* link) { (void)link; }
    /// Fills `target` with exactly `count` bytes; false when it gave up.
    virtual bool RecvBuffer(ChannelLink* link, std::uint8_t* target, int count) {
        (void)link;
        (void)target;
        (void)count;
        return false;
    }
    /// The link of a new socket; a transport may keep state of its own in it.
    virtual std::shared_ptr<ChannelLink> MakeLink(int descriptor) {
        return std::make_shared<ChannelLink>(descriptor);
    }

    /// Reads one frame with RecvBuffer and delivers it.
    void ReadFrame(ChannelLink* link);
    /// A blocking send on the link's socket; SendError (without closing) and 0 when it fails.
    int SendOnLink(ChannelLink* link, const std::uint8_t* data, int length);
    /// Reports a failure of `link`, and closes the channel when asked; nothing
    /// once that connection has been closed.
    void Error(ChannelLink* link, NetworkReason reason, bool close);
    /// Closes the channel if `link` is still its connection.
    void CloseLink(ChannelLink* link);
    void RecvMessage(ChannelLink* link, std::uint16_t msgId, Bytes msgData);
    std::shared_ptr<ChannelLink> CurrentLink() const;

private:
    void SetState(EnumState state);
    bool TryAddress(const addrinfo& address, const ConnectCallback& callback);
    void StartConnectThread(const std::shared_ptr<ChannelLink>& link, const addrinfo& address,
                            ConnectCallback callback);
    /// A fresh socket in place of one whose connect failed; none once closed.
    std::shared_ptr<ChannelLink> ReplaceSocket(const std::shared_ptr<ChannelLink>& failed, int family);
    void CompleteConnect(const std::shared_ptr<ChannelLink>& link, bool succeeded,
                         const ConnectCallback& callback);
    void HandleConnected(const std::shared_ptr<ChannelLink>& link, bool result,
                         const ConnectCallback& callback);
    void ThreadProcess(const std::shared_ptr<ChannelLink>& link);
    void ReportFailedAttempt(const ConnectCallback& callback);

    std::shared_ptr<ChannelLink> m_socket;
    mutable std::mutex m_socketGuard;
    std::string m_ip;
    int m_port = 0;
    mutable std::mutex m_stateGuard;
    EnumState m_state = EnumState::kNone;
    std::recursive_mutex m_closeGuard;
};

}  // namespace Net
