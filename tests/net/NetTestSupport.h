#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <netinet/in.h>

namespace NetTest {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

/// Polls `done` until it holds or `timeout` passes; its last answer.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s);

/// Open descriptors and threads of this process.
int OpenDescriptors();
int Threads();

/// A frame as the wire carries it.
Bytes Frame(std::uint16_t id, const Bytes& payload);
/// `count` payloads of mixed sizes: the first is empty, the second the
/// largest (65,533 bytes), a few more are large, most are small.
std::vector<Bytes> MixedPayloads(int count, unsigned seed);

/// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor();
    Descriptor(Descriptor&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept;
    int Get() const { return m_fd; }
    void Reset();

private:
    int m_fd;
};

/// A listening TCP socket on the loopback address.
class TcpListener {
public:
    TcpListener();
    int Port() const { return m_port; }
    /// The next connection, or an invalid descriptor after `timeout`.
    Descriptor Accept(std::chrono::milliseconds timeout = 5s);

private:
    Descriptor m_socket;
    int m_port = 0;
};

/// A UDP socket bound to a free port of the loopback address, which `port`
/// receives; an invalid descriptor when none could be bound.
Descriptor BoundUdp(int& port);
/// A blocking TCP connection to `port` on the loopback address.
Descriptor TcpConnect(int port);

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size);
/// Reads exactly `size` bytes; false on end, error or time-out.
bool ReadExactly(int fd, std::uint8_t* data, std::size_t size, std::chrono::milliseconds timeout = 10s);

/// Accepts every connection and, on each, writes frames without pause while
/// discarding what it reads, until the client goes or the server stops.
class FloodServer {
public:
    FloodServer();
    ~FloodServer();
    int Port() const { return m_listener.Port(); }

private:
    void Serve(Descriptor connection);

    TcpListener m_listener;
    std::atomic<bool> m_stop{false};
    std::mutex m_guard;
    std::vector<std::thread> m_threads;
    std::thread m_acceptor;
};

/// A KCP server on the loopback address that echoes the byte stream of the
/// conversation that reaches it first (a new conversation replaces it), or
/// sends what `answer` makes of each received piece of it.
class KcpEchoServer {
public:
    using Answer = std::function<Bytes(const Bytes& received)>;

    explicit KcpEchoServer(Answer answer = nullptr);
    ~KcpEchoServer();
    int Port() const { return m_port; }

private:
    void Run();

    Answer m_answer;
    int m_port = 0;  // before the socket, whose making sets it
    Descriptor m_socket;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

/// Cuts a byte stream into whole frames (id and payload), however it arrives.
class FrameCutter {
public:
    /// The frames completed by `piece`.
    std::vector<std::pair<std::uint16_t, Bytes>> Add(const Bytes& piece);

private:
    Bytes m_pending;
};

/// A TCP server for one connection that answers each whole frame it reads
/// with what `answer` makes of it (nothing for an empty answer).
class TcpAnswerServer {
public:
    using Answer = std::function<Bytes(std::uint16_t id, const Bytes& payload)>;

    explicit TcpAnswerServer(Answer answer);
    ~TcpAnswerServer();
    int Port() const { return m_listener.Port(); }

private:
    void Serve();

    Answer m_answer;
    TcpListener m_listener;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

/// A UDP relay between clients and one server that drops a share of the
/// datagrams both ways and duplicates and reorders others.
class LossyRelay {
public:
    LossyRelay(int serverPort, double dropShare, unsigned seed);
    ~LossyRelay();
    int Port() const { return m_port; }

private:
    void Run(double dropShare, unsigned seed);

    int m_port = 0;  // before the socket, whose making sets it
    Descriptor m_front;
    Descriptor m_back;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace NetTest
