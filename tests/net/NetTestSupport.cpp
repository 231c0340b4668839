/*
 * Supplies the network tests with loopback peers, framing helpers and counts of the process's
 * descriptors and threads. The servers and the relay run on threads of their own, which start once
 * the sockets they use exist. Their loops wait in short polls so that they notice m_stop, and the
 * destructors set it and join before the members, sockets included, are destroyed. Failed socket
 * set-up throws nothing: it shows as a descriptor of -1 and, where a port is reported, port 0.
 * Frames made by Frame are taken apart again by FrameCutter.
 */
#include "net/NetTestSupport.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <random>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/kcp/Kcp.h"

namespace NetTest {
namespace {

// The 16-bit size field also counts the two id bytes, so the largest payload is 65535 - 2.
constexpr int kLargest = 65533;

// With port 0, bind lets the kernel pick a free port, which BoundPort then reads back.
sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// If getsockname fails, as it does for a descriptor of -1, the address stays zeroed and the result
// is 0.
int BoundPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// Also true on a hang-up or socket error, so the read that follows must cope with 0 or -1. poll
// skips a negative descriptor, so an invalid one just waits out the time-out and gives false.
bool Readable(int fd, int timeoutMs) {
    pollfd wait{fd, POLLIN, 0};
    return poll(&wait, 1, timeoutMs) > 0;
}

int CountEntries(const char* folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

}  // namespace

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            // Asks once more, as the condition may have come true during the last sleep.
            return done();
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

int OpenDescriptors() {
    return CountEntries("/proc/self/fd") - 1;
}  // less the listing's own

int Threads() {
    return CountEntries("/proc/self/task");
}

// Both fields are little-endian, and the size leaves out its own two bytes: a payload of 2 gives
// size 4 in a frame of 6. The payload must not exceed kLargest, or the size no longer fits 16
// bits.
Bytes Frame(std::uint16_t id, const Bytes& payload) {
    auto size = static_cast<std::uint16_t>(payload.size() + 2);
    Bytes frame(payload.size() + 4);
    frame[0] = static_cast<std::uint8_t>(size);
    frame[1] = static_cast<std::uint8_t>(size >> 8);
    frame[2] = static_cast<std::uint8_t>(id);
    frame[3] = static_cast<std::uint8_t>(id >> 8);
    std::copy(payload.begin(), payload.end(), frame.begin() + 4);
    return frame;
}

std::vector<Bytes> MixedPayloads(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Bytes> payloads;
    for (int i = 0; i < count; ++i) {
        std::size_t size = random() % 300;
        // Index 0 has to be tested first, because it is also a multiple of 50 and would otherwise
        // become a large payload. Indexes 1, 1001, 2001 and so on get the largest size; 50, 100
        // and so on get 1000 to 7999 bytes.
        if (i == 0) {
            size = 0;
        } else if (i % 1000 == 1) {
            size = kLargest;
        } else if (i % 50 == 0) {
            size = 1000 + random() % 7000;
        }
        Bytes payload(size);
        for (auto& b : payload) {
            b = static_cast<std::uint8_t>(random());
        }
        payloads.push_back(std::move(payload));
    }
    return payloads;
}

Descriptor::~Descriptor() {
    Reset();
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    // Without this check, moving a descriptor onto itself would close it and lose its number.
    if (this != &other) {
        Reset();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

void Descriptor::Reset() {
    if (m_fd >= 0) {
        close(m_fd);
        // Forgetting the number makes a second Reset harmless; the kernel may by then have given
        // the same number to another file.
        m_fd = -1;
    }
}

TcpListener::TcpListener() : m_socket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address = Loopback(0);
    if (bind(m_socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_socket.Get(), 64) != 0) {
        m_socket.Reset();
    }
    m_port = BoundPort(m_socket.Get());
}

Descriptor TcpListener::Accept(std::chrono::milliseconds timeout) {
    if (!Readable(m_socket.Get(), static_cast<int>(timeout.count()))) {
        return Descriptor();
    }
    // The close-on-exec flag is not inherited from the listening socket, so it is asked for again.
    // A failed accept yields -1, the same invalid descriptor as a time-out.
    return Descriptor(accept4(m_socket.Get(), nullptr, nullptr, SOCK_CLOEXEC));
}

Descriptor BoundUdp(int& port) {
    Descriptor fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    sockaddr_in address = Loopback(0);
    if (bind(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        fd.Reset();
    }
    port = BoundPort(fd.Get());
    return fd;
}

Descriptor TcpConnect(int port) {
    Descriptor fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address = Loopback(port);
    if (connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        fd.Reset();
    }
    return fd;
}

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a closed
// connection into an error instead of a SIGPIPE that would end the test process. A size of 0
// succeeds without touching the socket.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// The time-out covers each wait for more data, not the whole read. On false, bytes that did arrive
// have already been taken from the socket.
bool ReadExactly(int fd, std::uint8_t* data, std::size_t size, std::chrono::milliseconds timeout) {
    while (size > 0) {
        if (!Readable(fd, static_cast<int>(timeout.count()))) {
            return false;
        }
        ssize_t got = recv(fd, data, size, 0);
        if (got <= 0) {
            return false;
        }
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

FloodServer::FloodServer() {
    m_acceptor = std::thread([this] {
        while (!m_stop) {
            Descriptor connection = m_listener.Accept(10ms);
            if (connection.Get() >= 0) {
                std::lock_guard lock(m_guard);
                // The connection moves into the thread and closes when Serve returns. The finished
                // thread stays in the list until the destructor joins it.
                m_threads.emplace_back(&FloodServer::Serve, this, std::move(connection));
            }
        }
    });
}

FloodServer::~FloodServer() {
    m_stop = true;
    // The acceptor has to end first: it is the one that adds to m_threads, so afterwards the list
    // can be walked without the lock.
    m_acceptor.join();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

void FloodServer::Serve(Descriptor connection) {
    Bytes frame = Frame(7, Bytes(60, 1));
    Bytes sink(4096);
    while (!m_stop) {
        pollfd wait{connection.Get(), POLLIN | POLLOUT, 0};
        if (poll(&wait, 1, 10) <= 0) {
            continue;
        }
        if (wait.revents & (POLLERR | POLLHUP)) {
            return;
        }
        // poll reported input, so a result of 0 means that the client closed its side.
        if ((wait.revents & POLLIN) && recv(connection.Get(), sink.data(), sink.size(), MSG_DONTWAIT) <= 0) {
            return;
        }
        // The socket itself is blocking, so MSG_DONTWAIT keeps a full send buffer from stalling
        // the loop. EAGAIN only means the client reads slowly, and the connection goes on.
        if ((wait.revents & POLLOUT) &&
            send(connection.Get(), frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 &&
            errno != EAGAIN) {
            return;
        }
    }
}

KcpEchoServer::KcpEchoServer(Answer answer) : m_answer(std::move(answer)), m_socket(BoundUdp(m_port)) {
    m_thread = std::thread(&KcpEchoServer::Run, this);
}

KcpEchoServer::~KcpEchoServer() {
    m_stop = true;
    m_thread.join();
}

// The engine is created, fed and updated on this thread alone, so it needs no lock.
void KcpEchoServer::Run() {
    std::unique_ptr<Net::Kcp> kcp;
    sockaddr_in client{};
    Bytes datagram(1 << 16);
    Bytes echo(1 << 17);
    int fd = m_socket.Get();
    while (!m_stop) {
        if (Readable(fd, 1)) {
            socklen_t length = sizeof client;
            sockaddr_in from{};
            ssize_t size = recvfrom(fd, datagram.data(), datagram.size(), 0,
                                    reinterpret_cast<sockaddr*>(&from), &length);
            // Drops failed reads and datagrams too short for a header, so the four conversation
            // bytes can be read below.
            if (size >= Net::Kcp::kHeaderSize) {
                // Little-endian: 44 33 22 11 gives 0x11223344. The top byte is widened to unsigned
                // first, because shifting 128 or more by 24 would not fit a signed int.
                std::uint32_t conversation = datagram[0] | (datagram[1] << 8) | (datagram[2] << 16) |
                                             (static_cast<std::uint32_t>(datagram[3]) << 24);
                if (!kcp || kcp->Conversation() != conversation) {
                    // The reply address is taken only when a conversation starts. The output
                    // callback refers to this variable, so later datagrams of the same
                    // conversation do not redirect the replies.
                    client = from;
                    kcp = std::make_unique<Net::Kcp>(
                        conversation, [fd, &client](const std::uint8_t* data, int size) {
                            sendto(fd, data, static_cast<std::size_t>(size), 0,
                                   reinterpret_cast<const sockaddr*>(&client), sizeof client);
                        });
                    kcp->SetNoDelay(true, 10, 2, true);
                    kcp->SetStreamMode(true);
                }
                kcp->Input(datagram.data(), static_cast<int>(size), true, true);
                // One datagram can complete several pieces, so reading goes on until none is left.
                // In stream mode a piece need not match one Send of the peer.
                for (int whole = kcp->PeekSize(); whole > 0; whole = kcp->PeekSize()) {
                    int got = kcp->Receive(echo.data(), static_cast<int>(echo.size()));
                    Bytes answer = m_answer ? m_answer(Bytes(echo.begin(), echo.begin() + got))
                                            : Bytes(echo.begin(), echo.begin() + got);
                    if (!answer.empty()) {
                        kcp->Send(answer.data(), static_cast<int>(answer.size()));
                        kcp->Flush();  // at once, not at the next update: round trips are timed
                    }
                }
            }
        }
        // Runs on each turn, with or without input, and the wait above lasts at most about 1 ms,
        // so resends and acknowledgements stay on time.
        if (kcp) {
            kcp->Update(kcp->Now());
        }
    }
}

std::vector<std::pair<std::uint16_t, Bytes>> FrameCutter::Add(const Bytes& piece) {
    m_pending.insert(m_pending.end(), piece.begin(), piece.end());
    std::vector<std::pair<std::uint16_t, Bytes>> frames;
    while (m_pending.size() >= 4) {
        std::size_t size = m_pending[0] | (m_pending[1] << 8);  // payload + 2
        // Waits for the rest of a frame: its size field of 4 means 6 bytes in all. A size below 2
        // could not even hold the id; the bytes then stay pending and nothing behind them is cut.
        if (size < 2 || m_pending.size() < size + 2) {
            break;
        }
        auto id = static_cast<std::uint16_t>(m_pending[2] | (m_pending[3] << 8));
        frames.emplace_back(id, Bytes(m_pending.begin() + 4, m_pending.begin() + 2 + size));
        m_pending.erase(m_pending.begin(), m_pending.begin() + 2 + size);
    }
    return frames;
}

TcpAnswerServer::TcpAnswerServer(Answer answer) : m_answer(std::move(answer)) {
    m_thread = std::thread(&TcpAnswerServer::Serve, this);
}

TcpAnswerServer::~TcpAnswerServer() {
    m_stop = true;
    m_thread.join();
}

void TcpAnswerServer::Serve() {
    Descriptor connection;
    // Waits in steps of 100 ms, which bounds how long the destructor can block when nobody
    // connects.
    while (!m_stop && connection.Get() < 0) {
        connection = m_listener.Accept(100ms);
    }
    FrameCutter cutter;
    Bytes piece(4096);
    while (!m_stop) {
        if (!Readable(connection.Get(), 1)) {
            continue;
        }
        ssize_t got = read(connection.Get(), piece.data(), piece.size());
        if (got <= 0) {
            return;
        }
        // One read may complete no frame or several; the answers go out in the order of the
        // frames, and an empty one writes nothing.
        for (const auto& [id, payload] : cutter.Add(Bytes(piece.begin(), piece.begin() + got))) {
            Bytes answer = m_answer(id, payload);
            WriteAll(connection.Get(), answer.data(), answer.size());
        }
    }
}

LossyRelay::LossyRelay(int serverPort, double dropShare, unsigned seed) : m_front(BoundUdp(m_port)) {
    m_back = Descriptor(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    sockaddr_in server = Loopback(serverPort);
    // Connecting a UDP socket fixes its peer: send then needs no address, and only datagrams from
    // the server are received.
    if (connect(m_back.Get(), reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        m_back.Reset();
    }
    m_thread = std::thread(&LossyRelay::Run, this, dropShare, seed);
}

LossyRelay::~LossyRelay() {
    m_stop = true;
    m_thread.join();
}

void LossyRelay::Run(double dropShare, unsigned seed) {
    using Clock = std::chrono::steady_clock;
    struct Held {
        Clock::time_point due;
        bool toServer;
        Bytes datagram;
    };
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> chance(0, 1);
    std::deque<Held> held;
    sockaddr_in client{};
    bool haveClient = false;
    Bytes datagram(1 << 16);
    auto pass = [&](bool toServer, std::size_t size) {
        // The draw lies in [0, 1), so a share of 0 drops nothing and a share of 1 drops
        // everything.
        if (chance(random) < dropShare) {
            return;
        }
        // The buffer is reused by the next receive, so a held datagram needs its own copy.
        Bytes copy(datagram.begin(), datagram.begin() + static_cast<std::ptrdiff_t>(size));
        double fate = chance(random);
        auto now = Clock::now();
        if (fate < 0.1) {
            held.push_back({now, toServer, copy});  // duplicated
        }
        // A fifth wait a little, so that later ones overtake them.
        auto delay = fate > 0.8 ? std::chrono::microseconds(random() % 3000) : std::chrono::microseconds(0);
        // Fates below 0.1 and above 0.8 exclude each other, so a duplicated datagram is never also
        // delayed. A delay is under 3 ms.
        held.push_back({now + delay, toServer, std::move(copy)});
    };
    while (!m_stop) {
        pollfd wait[2] = {{m_front.Get(), POLLIN, 0}, {m_back.Get(), POLLIN, 0}};
        // The 1 ms limit lets held datagrams leave close to their due time even when nothing new
        // arrives.
        if (poll(wait, 2, 1) > 0) {
            if (wait[0].revents & POLLIN) {
                // Each datagram at the front overwrites the client address, so replies, held ones
                // included, go to whoever sent last.
                socklen_t length = sizeof client;
                ssize_t size = recvfrom(m_front.Get(), datagram.data(), datagram.size(), 0,
                                        reinterpret_cast<sockaddr*>(&client), &length);
                haveClient = true;
                if (size > 0) {
                    pass(true, static_cast<std::size_t>(size));
                }
            }
            if (wait[1].revents & POLLIN) {
                ssize_t size = recv(m_back.Get(), datagram.data(), datagram.size(), 0);
                if (size > 0 && haveClient) {
                    pass(false, static_cast<std::size_t>(size));
                }
            }
        }
        auto now = Clock::now();
        // Due times are not sorted, so the whole queue is checked; a datagram that is not yet due
        // is stepped over and later ones overtake it.
        for (auto it = held.begin(); it != held.end();) {
            if (it->due > now) {
                ++it;
                continue;
            }
            if (it->toServer) {
                send(m_back.Get(), it->datagram.data(), it->datagram.size(), 0);
            } else {
                sendto(m_front.Get(), it->datagram.data(), it->datagram.size(), 0,
                       reinterpret_cast<sockaddr*>(&client), sizeof client);
            }
            it = held.erase(it);
        }
    }
}

}  // namespace NetTest
