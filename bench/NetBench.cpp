#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/Registration.h"
#include "core/events/EventBuses.h"
#include "engine/scene/Node.h"
#include "net/channel/KcpChannel.h"
#include "net/kcp/Kcp.h"
#include "net/peer/NetworkPeer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int kBatch = 10000;
constexpr std::size_t kFramePayload = 60;  // 64 bytes with the header

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int PortOf(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

void WriteAll(int fd, const Bytes& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        ssize_t sent = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (sent <= 0) {
            return;
        }
        at += static_cast<std::size_t>(sent);
    }
}

bool ReadExactly(int fd, std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t got = recv(fd, data, size, 0);
        if (got <= 0) {
            return false;
        }
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

Bytes FrameBatch() {
    Bytes frame = Net::ProtocolChannel::PackMessage(1001, Bytes(kFramePayload, 7));
    Bytes batch;
    for (int i = 0; i < kBatch; ++i) {
        batch.insert(batch.end(), frame.begin(), frame.end());
    }
    return batch;
}

/// A listening socket on the loopback address.
struct Listener {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    Listener() {
        sockaddr_in address = Loopback(0);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd, 4);
    }
    ~Listener() { close(fd); }
};

/// 64-byte frames from a TCP server through a peer to the game-wide bus.
void TcpFrames(benchmark::State& state) {
    Folio::RegisterAllTypes();
    long published = 0;
    Oru::ObjEvtListener count([&published](const Engine::Value&) { ++published; });
    Oru::CrossCtxEvtManager::AddEvtListener("1001", count);
    Listener listener;
    auto* peer = Engine::Node::Create("bench peer")->AddComponent<Net::NetworkPeer>();
    peer->Connect("127.0.0.1", PortOf(listener.fd), {}, Net::NetworkProtocol::TCP);
    int server = accept(listener.fd, nullptr, nullptr);
    while (!peer->Valid()) {
        peer->Polling();
    }
    Bytes batch = FrameBatch();
    for (auto _ : state) {
        published = 0;
        std::thread writer([&] { WriteAll(server, batch); });
        while (published < kBatch) {
            peer->Polling();
        }
        writer.join();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    peer->Stop();
    close(server);
    Engine::Destroy(&peer->GetNode());
    Oru::CrossCtxEvtManager::RemoveEvtListener("1001", count);
}

/// The floor for the same frames: a loop with the same two reads per frame.
void TcpBareReads(benchmark::State& state) {
    Listener listener;
    int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(PortOf(listener.fd));
    connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int server = accept(listener.fd, nullptr, nullptr);
    Bytes batch = FrameBatch();
    std::uint8_t header[4];
    std::uint8_t payload[kFramePayload];
    for (auto _ : state) {
        std::thread writer([&] { WriteAll(server, batch); });
        for (int i = 0; i < kBatch; ++i) {
            ReadExactly(client, header, sizeof header);
            ReadExactly(client, payload, static_cast<std::size_t>(header[0] | (header[1] << 8)) - 2);
        }
        writer.join();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    close(client);
    close(server);
}

/// A loopback KCP server that echoes the stream of the first conversation.
struct KcpEcho {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    std::atomic<bool> stop{false};
    std::thread thread;

    KcpEcho() {
        sockaddr_in address = Loopback(0);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        thread = std::thread([this] { Run(); });
    }
    ~KcpEcho() {
        stop = true;
        thread.join();
        close(fd);
    }
    void Run() {
        std::unique_ptr<Net::Kcp> kcp;
        sockaddr_in client{};
        Bytes datagram(1 << 16);
        Bytes echo(1 << 17);
        while (!stop) {
            pollfd wait{fd, POLLIN, 0};
            if (poll(&wait, 1, 0) > 0) {
                socklen_t length = sizeof client;
                ssize_t size = recvfrom(fd, datagram.data(), datagram.size(), 0,
                                        reinterpret_cast<sockaddr*>(&client), &length);
                if (size >= Net::Kcp::kHeaderSize && !kcp) {
                    std::uint32_t conversation = datagram[0] | (datagram[1] << 8) | (datagram[2] << 16) |
                                                 (static_cast<std::uint32_t>(datagram[3]) << 24);
                    kcp = std::make_unique<Net::Kcp>(
                        conversation, [this, &client](const std::uint8_t* data, int n) {
                            sendto(fd, data, static_cast<std::size_t>(n), 0,
                                   reinterpret_cast<const sockaddr*>(&client), sizeof client);
                        });
                    kcp->SetNoDelay(true, 10, 2, true);
                    kcp->SetStreamMode(true);
                }
                if (kcp && size > 0) {
                    kcp->Input(datagram.data(), static_cast<int>(size), true, true);
                    for (int whole = kcp->PeekSize(); whole > 0; whole = kcp->PeekSize()) {
                        int got = kcp->Receive(echo.data(), static_cast<int>(echo.size()));
                        kcp->Send(echo.data(), got);
                        kcp->Flush();
                    }
                }
            }
            if (kcp) {
                kcp->Update(kcp->Now());
            }
        }
    }
};

/// One 64-byte frame to a KCP echo server on the loopback address and back.
void KcpRoundTrip(benchmark::State& state) {
    KcpEcho server;
    auto channel = std::make_shared<Net::KcpChannel>();
    channel->AckNoDelay = true;
    std::atomic<long> received{0};
    channel->recvCallback += [&received](std::uint32_t, std::shared_ptr<Net::MessageStream>) { ++received; };
    channel->Connect("127.0.0.1", PortOf(server.fd), nullptr);
    Bytes frame = Net::ProtocolChannel::PackMessage(1001, Bytes(kFramePayload, 7));
    long expected = 0;
    for (auto _ : state) {
        channel->SendMessage(frame);
        ++expected;
        while (received.load() < expected) {
        }
    }
    channel->Close();
}

}  // namespace

BENCHMARK(TcpFrames)->Name("Tcp/Frames")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TcpBareReads)->Name("Tcp/BareReads")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(KcpRoundTrip)->Name("Kcp/RoundTrip")->UseRealTime()->Unit(benchmark::kMicrosecond);
