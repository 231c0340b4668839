/*
 * Runs a framed socket channel from name lookup to close. Connect resolves the name, then leaves
 * TCP addresses to a detached connect thread or connects other protocols in place; HandleConnected
 * starts a detached receive thread, which feeds frames through ReadFrame to recvCallback. Threads
 * hold their own link and count as current only while it equals m_socket, which keeps a late
 * thread from touching a newer connection. m_closeGuard orders connecting, closing and delivery;
 * nested calls lock it again, so it must be recursive, and it is taken before m_socketGuard.
 */
#include "net/channel/ProtocolChannel.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace Net {
namespace {

constexpr int kTcp = IPPROTO_TCP;
constexpr int kConnectPollMs = 100;  // how often a pending connect looks for Close

struct AddressList {
    addrinfo* head = nullptr;
    ~AddressList() {
        if (head) {
            freeaddrinfo(head);
        }
    }
};

void SetBlocking(int descriptor, bool blocking) {
    int flags = fcntl(descriptor, F_GETFL, 0);
    fcntl(descriptor, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK));
}

/// A connect that gives up as soon as the link is closed.
bool ConnectUnlessClosed(const ChannelLink& link, const sockaddr* address, socklen_t length) {
    int descriptor = link.Descriptor();
    // Non-blocking, so connect returns at once and the wait below can notice a Close between
    // polls.
    SetBlocking(descriptor, false);
    if (::connect(descriptor, address, length) != 0) {
        if (errno != EINPROGRESS) {
            return false;
        }
        pollfd wait{descriptor, POLLOUT, 0};
        int ready = 0;
        while (!link.IsClosed() && (ready = ::poll(&wait, 1, kConnectPollMs)) == 0) {
        }
        if (link.IsClosed() || ready < 0) {
            return false;
        }
        // A socket also turns writable when its connect fails, so only SO_ERROR tells success from
        // failure.
        int failure = 0;
        socklen_t size = sizeof failure;
        if (getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &failure, &size) != 0 || failure != 0) {
            return false;
        }
    }
    // SendOnLink counts on a blocking socket: it would take a full send buffer for a send error.
    SetBlocking(descriptor, true);
    return true;
}

}  // namespace

void ProtocolChannel::Connect(const std::string& ip, int port, const ConnectCallback& callback) {
    if (IsConnected() || State() != EnumState::kNone) {
        return;
    }
    m_ip = ip;
    m_port = port;
    SetState(EnumState::kGettingHostEntry);

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = Way();
    hints.ai_protocol = Protocol();
    hints.ai_flags = AI_NUMERICSERV;
    AddressList addresses;
    std::string service = std::to_string(port);
    // The lookup blocks the calling thread, for TCP as well; only the connect itself moves to
    // another thread.
    if (int failure = getaddrinfo(ip.c_str(), service.c_str(), &hints, &addresses.head)) {
        throw ResolveError("cannot resolve " + ip + ": " + gai_strerror(failure));
    }
    // For TCP the loop ends once a connect thread has started, as that thread tries the remaining
    // addresses itself. Otherwise each failed address is reported on its own.
    for (const addrinfo* address = addresses.head; address; address = address->ai_next) {
        if (TryAddress(*address, callback)) {
            return;
        }
        ReportFailedAttempt(callback);
    }
}

bool ProtocolChannel::TryAddress(const addrinfo& address, const ConnectCallback& callback) {
    std::lock_guard lock(m_closeGuard);
    std::shared_ptr<ChannelLink> link = CurrentLink();
    if (!link) {
        int descriptor = ::socket(address.ai_family, Way() | SOCK_CLOEXEC, Protocol());
        if (descriptor >= 0) {
            link = MakeLink(descriptor);
            std::lock_guard socketLock(m_socketGuard);
            m_socket = link;
        }
    }
    // Must be set before the connect thread starts, because ReplaceSocket and CompleteConnect take
    // any other state to mean the channel was closed.
    SetState(EnumState::kBeginConnect);
    if (!link) {
        return false;
    }
    if (Protocol() == kTcp) {
        try {
            StartConnectThread(link, address, callback);
        } catch (const std::system_error&) {
            return false;  // no thread to spare: a failed attempt
        }
        return true;
    }
    // On a UDP socket this only fixes the peer's address; nothing is exchanged, so success does
    // not show that the peer is there.
    if (::connect(link->Descriptor(), address.ai_addr, address.ai_addrlen) != 0) {
        return false;
    }
    link->SetConnected(true);
    HandleConnected(link, true, callback);
    return true;
}

void ProtocolChannel::ReportFailedAttempt(const ConnectCallback& callback) {
    std::shared_ptr<ChannelLink> link = CurrentLink();
    if (!link) {
        SetState(EnumState::kNone);  // no socket could be made, so no Close resets the state
    }
    HandleConnected(link, false, callback);
    Error(link.get(), NetworkReason::ConnectError, true);
}

void ProtocolChannel::StartConnectThread(const std::shared_ptr<ChannelLink>& link, const addrinfo& address,
                                         ConnectCallback callback) {
    // Like a connect to the host name: the addresses are tried in turn, and
    // only the last failure is reported.
    struct Endpoint {
        sockaddr_storage address{};
        socklen_t length = 0;
        int family = 0;
    };
    // Copied because the resolved list is freed when Connect returns, while the detached thread
    // may still be working through it.
    std::vector<Endpoint> endpoints;
    for (const addrinfo* next = &address; next; next = next->ai_next) {
        Endpoint& endpoint = endpoints.emplace_back();
        std::memcpy(&endpoint.address, next->ai_addr, next->ai_addrlen);
        endpoint.length = next->ai_addrlen;
        endpoint.family = next->ai_family;
    }
    // The captured self keeps the channel alive until the thread ends, so the channel must be
    // owned by a shared_ptr.
    std::thread([self = shared_from_this(), link, endpoints = std::move(endpoints),
                 callback = std::move(callback)] {
        std::shared_ptr<ChannelLink> current = link;
        for (std::size_t i = 0; i < endpoints.size(); ++i) {
            // Each later address gets a new socket: its family may differ, and a socket whose
            // connect failed cannot be relied on for another try.
            if (i > 0) {
                std::shared_ptr<ChannelLink> next = self->ReplaceSocket(current, endpoints[i].family);
                if (!next) {
                    break;
                }
                current = std::move(next);
            }
            const auto* target = reinterpret_cast<const sockaddr*>(&endpoints[i].address);
            if (ConnectUnlessClosed(*current, target, endpoints[i].length)) {
                self->CompleteConnect(current, true, callback);
                return;
            }
            if (current->IsClosed()) {
                break;
            }
        }
        // Reached when the addresses run out, no new socket could be had, or the channel was
        // closed. CompleteConnect tells these apart and raises ConnectError only if this link is
        // still the current one.
        self->CompleteConnect(current, false, callback);
    }).detach();
}

std::shared_ptr<ChannelLink> ProtocolChannel::ReplaceSocket(const std::shared_ptr<ChannelLink>& failed,
                                                            int family) {
    std::lock_guard lock(m_closeGuard);
    if (State() != EnumState::kBeginConnect || CurrentLink() != failed) {
        return nullptr;  // closed meanwhile
    }
    int descriptor = ::socket(family, Way() | SOCK_CLOEXEC, Protocol());
    if (descriptor < 0) {
        return nullptr;
    }
    std::shared_ptr<ChannelLink> link = MakeLink(descriptor);
    std::lock_guard socketLock(m_socketGuard);
    m_socket = link;
    return link;
}

void ProtocolChannel::CompleteConnect(const std::shared_ptr<ChannelLink>& link, bool succeeded,
                                      const ConnectCallback& callback) {
    std::lock_guard lock(m_closeGuard);
    // The state alone is not enough: after a Close and a new Connect it is kBeginConnect again,
    // but the current link is a different one.
    if (State() != EnumState::kBeginConnect || CurrentLink() != link) {
        HandleConnected(link, false, callback);  // closed meanwhile
        return;
    }
    if (!succeeded) {
        HandleConnected(link, false, callback);
        Error(link.get(), NetworkReason::ConnectError, true);
        return;
    }
    // Set before the receive thread starts, which would otherwise find the link unconnected and
    // close it.
    link->SetConnected(true);
    HandleConnected(link, true, callback);
}

void ProtocolChannel::HandleConnected(const std::shared_ptr<ChannelLink>& link, bool result,
                                      const ConnectCallback& callback) {
    if (result) {
        // The link must be fully prepared and marked as receiving before its thread starts, or the
        // thread's loop would end at once.
        OnChannelConnected(link.get());
        link->SetReceiving(true);
        try {
            std::thread(&ProtocolChannel::ThreadProcess, shared_from_this(), link).detach();
        } catch (const std::system_error&) {
            link->SetReceiving(false);  // no thread to spare: the connection cannot be served
            if (callback) {
                callback(false);
            }
            // The link already counts as connected here, so closing it runs disconnectCallback as
            // well.
            Error(link.get(), NetworkReason::ConnectError, true);
            return;
        }
        // The callers on the success path hold m_closeGuard, so a receive thread that fails at
        // once cannot close the link until this state is set and the callback has run. For the
        // same reason no message is delivered before callback(true).
        SetState(EnumState::kReady);
    }
    if (callback) {
        callback(result);
    }
}

void ProtocolChannel::ThreadProcess(const std::shared_ptr<ChannelLink>& link) {
    while (link->IsReceiving()) {
        if (!link->IsConnected()) {
            CloseLink(link.get());
            break;
        }
        OnThreadUpdate(link.get());
    }
}

void ProtocolChannel::Close() {
    std::lock_guard lock(m_closeGuard);
    std::shared_ptr<ChannelLink> link = CurrentLink();
    if (!link) {
        return;
    }
    SetState(EnumState::kNone);
    // Read before Shutdown, which clears the flag; a link that never connected closes without
    // disconnectCallback.
    bool wasConnected = link->IsConnected();
    link->Shutdown();
    {
        // Dropped before the handlers run, so that one of them may connect again.
        std::lock_guard socketLock(m_socketGuard);
        m_socket.reset();
    }
    if (wasConnected) {
        disconnectCallback();
    }
    OnChannelClosed();
}

void ProtocolChannel::CloseLink(ChannelLink* link) {
    std::lock_guard lock(m_closeGuard);
    // A thread still serving an old link must not close the connection that replaced it.
    if (link && CurrentLink().get() == link) {
        Close();
    }
}

void ProtocolChannel::Error(ChannelLink* link, NetworkReason reason, bool close) {
    {
        std::lock_guard lock(m_closeGuard);
        // Failures caused by closing, such as a woken read, are not reported. A null link passes,
        // so errors without a socket still reach the handlers.
        if (link && link->IsClosed()) {
            return;
        }
        errCallback(reason);
    }
    if (close) {
        CloseLink(link);
    }
}

Bytes ProtocolChannel::PackMessage(std::uint16_t msgId, const Bytes& msgData) {
    // Without this bound the sixteen-bit size below could wrap, and the receiver would lose track
    // of where frames begin.
    if (msgData.size() > static_cast<std::size_t>(kMaxPayload)) {
        throw std::length_error("a payload of " + std::to_string(msgData.size()) +
                                " bytes does not fit a frame");
    }
    // The size counts the message id and payload but not itself, low byte first. With a two-byte
    // id, 300 payload bytes give 302, written as 2E 01.
    auto size = static_cast<std::uint16_t>(msgData.size() + MSG_ID_LENGTH);
    Bytes frame;
    frame.reserve(msgData.size() + kFrameHeaderSize);
    frame.push_back(static_cast<std::uint8_t>(size));
    frame.push_back(static_cast<std::uint8_t>(size >> 8));
    frame.push_back(static_cast<std::uint8_t>(msgId));
    frame.push_back(static_cast<std::uint8_t>(msgId >> 8));
    frame.insert(frame.end(), msgData.begin(), msgData.end());
    return frame;
}

int ProtocolChannel::SendMessage(const std::uint8_t* data, int length) {
    std::shared_ptr<ChannelLink> link = CurrentLink();
    return SendOnLink(link.get(), data, length);
}

int ProtocolChannel::SendOnLink(ChannelLink* link, const std::uint8_t* data, int length) {
    if (!link || link->IsClosed()) {
        // Without a link the send is refused as a send error; a link that Close
        // has shut (a KCP flush racing it on the receive thread) reports nothing.
        Error(link, NetworkReason::SendError, false);
        return 0;
    }
    int sent = 0;
    while (sent < length) {
        // MSG_NOSIGNAL makes a send to a gone peer fail with an error instead of raising SIGPIPE,
        // which would by default end the process.
        ssize_t count =
            ::send(link->Descriptor(), data + sent, static_cast<std::size_t>(length - sent), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            // The link stays open after a send error, and the result is 0 even if part of the data
            // has gone out.
            Error(link, NetworkReason::SendError, false);
            return 0;
        }
        sent += static_cast<int>(count);
    }
    return sent;
}

void ProtocolChannel::ReadFrame(ChannelLink* link) {
    std::uint8_t* header = link->header.data();
    if (!RecvBuffer(link, header, kFrameHeaderSize)) {
        return;
    }
    int size = header[0] | (header[1] << 8);
    auto msgId = static_cast<std::uint16_t>(header[2] | (header[3] << 8));
    if (size == 1) {
        Error(link, NetworkReason::RecvError, true);  // too short to hold its own message id
        return;
    }
    // A size of 0 is accepted and gives an empty payload under the id already read; a size of 302
    // leaves 300 bytes to read.
    Bytes payload(static_cast<std::size_t>(size >= MSG_ID_LENGTH ? size - MSG_ID_LENGTH : 0));
    if (!payload.empty() && !RecvBuffer(link, payload.data(), static_cast<int>(payload.size()))) {
        return;
    }
    RecvMessage(link, msgId, std::move(payload));
}

void ProtocolChannel::RecvMessage(ChannelLink* link, std::uint16_t msgId, Bytes msgData) {
    if (recvCallback.Empty()) {
        return;
    }
    auto stream = std::make_shared<MessageStream>(std::move(msgData));
    // Holding the guard through the handlers makes a Close on another thread wait for them, so no
    // message arrives after that Close returns. A handler must not wait for a thread that is
    // itself closing this channel.
    std::lock_guard lock(m_closeGuard);
    if (!link->IsClosed()) {
        recvCallback(msgId, std::move(stream));
    }
}

std::shared_ptr<ChannelLink> ProtocolChannel::CurrentLink() const {
    std::lock_guard lock(m_socketGuard);
    // The returned copy keeps the link and its descriptor alive while the caller uses it, even if
    // Close drops m_socket meanwhile.
    return m_socket;
}

bool ProtocolChannel::IsConnected() const {
    std::shared_ptr<ChannelLink> link = CurrentLink();
    return link && link->IsConnected();
}

ProtocolChannel::EnumState ProtocolChannel::State() const {
    std::lock_guard lock(m_stateGuard);
    return m_state;
}

void ProtocolChannel::SetState(EnumState state) {
    std::lock_guard lock(m_stateGuard);
    m_state = state;
}

bool ProtocolChannel::IsThreadRunning() const {
    std::shared_ptr<ChannelLink> link = CurrentLink();
    return link && link->IsReceiving();
}

std::string ProtocolChannel::ToString() const {
    return std::string(Protocol() == kTcp ? "Tcp" : "Udp") + "协议通道";
}

// Protocol and Way together choose the socket that is made, so a subclass overriding one must keep
// the other in step.
int ProtocolChannel::Protocol() const {
    return kTcp;
}

int ProtocolChannel::Way() const {
    return SOCK_STREAM;
}

}  // namespace Net
