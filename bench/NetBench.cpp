/*
 * Times message frames over loopback sockets. TcpFrames sends batches through a NetworkPeer to the
 * event bus, and TcpBareReads takes the same batches with plain socket reads, so the difference
 * between the two is the cost of the peer and the bus. KcpRoundTrip instead keeps a single frame
 * in flight and measures latency. All three connect before the loop, so connecting is not timed.
 */
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include "app/Registration.h"
#include "core/events/EventBuses.h"
#include "engine/scene/Node.h"
#include "net/NetTestSupport.h"
#include "net/channel/KcpChannel.h"
#include "net/peer/NetworkPeer.h"

namespace {

using NetTest::Bytes;
constexpr int kBatch = 10000;
constexpr std::size_t kFramePayload = 60;  // 64 bytes with the header

Bytes FrameBatch() {
    Bytes frame = Net::ProtocolChannel::PackMessage(1001, Bytes(kFramePayload, 7));
    Bytes batch;
    // Joins the frames into one block of 10,000 * 64 = 640,000 bytes, so the sender does not make
    // a call per frame.
    for (int i = 0; i < kBatch; ++i) {
        batch.insert(batch.end(), frame.begin(), frame.end());
    }
    return batch;
}

/// 64-byte frames from a TCP server through a peer to the game-wide bus.
void TcpFrames(benchmark::State& state) {
    Folio::RegisterAllTypes();
    long published = 0;
    // Kept in a variable because the same listener object is needed to remove it at the end. The
    // plain counter relies on the bus calling the listener on the thread that polls.
    Oru::ObjEvtListener count([&published](const Engine::Value&) { ++published; });
    Oru::CrossCtxEvtManager::AddEvtListener("1001", count);
    NetTest::TcpListener listener;
    auto* peer = Engine::Node::Create("bench peer")->AddComponent<Net::NetworkPeer>();
    peer->Connect("127.0.0.1", listener.Port(), {}, Net::NetworkProtocol::TCP);
    NetTest::Descriptor server = listener.Accept();
    // The connection is brought up by polling, so this has to finish before frames are sent and
    // timed.
    while (!peer->Valid()) {
        peer->Polling();
    }
    Bytes batch = FrameBatch();
    for (auto _ : state) {
        published = 0;
        // A second thread writes while this one reads; on a single thread the write could block
        // for good once the socket buffers were full. The count is reset before the thread starts,
        // so no frame of the batch is missed.
        std::thread writer([&] { NetTest::WriteAll(server.Get(), batch.data(), batch.size()); });
        while (published < kBatch) {
            peer->Polling();
        }
        writer.join();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    peer->Stop();
    Engine::Destroy(&peer->GetNode());
    Oru::CrossCtxEvtManager::RemoveEvtListener("1001", count);
}

/// The floor for the same frames: a loop with the same two reads per frame.
void TcpBareReads(benchmark::State& state) {
    NetTest::TcpListener listener;
    NetTest::Descriptor client = NetTest::TcpConnect(listener.Port());
    NetTest::Descriptor server = listener.Accept();
    Bytes batch = FrameBatch();
    std::uint8_t header[4];
    std::uint8_t payload[kFramePayload];
    for (auto _ : state) {
        std::thread writer([&] { NetTest::WriteAll(server.Get(), batch.data(), batch.size()); });
        for (int i = 0; i < kBatch; ++i) {
            recv(client.Get(), header, sizeof header, MSG_WAITALL);
            // The first two bytes are a length, low byte first, that also counts the other two
            // header bytes: 62 - 2 leaves the 60 payload bytes. MSG_WAITALL makes each call wait
            // for its full size, which keeps the reads aligned with the frames.
            recv(client.Get(), payload, static_cast<std::size_t>(header[0] | (header[1] << 8)) - 2,
                 MSG_WAITALL);
        }
        writer.join();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

/// One 64-byte frame to a KCP echo server on the loopback address and back.
void KcpRoundTrip(benchmark::State& state) {
    NetTest::KcpEchoServer server;
    auto channel = std::make_shared<Net::KcpChannel>();
    channel->AckNoDelay = true;
    // Atomic because the wait loop below does nothing but read it, so the callback has to raise it
    // from another thread.
    std::atomic<long> received{0};
    channel->recvCallback +=
        [&received](std::uint32_t, const std::shared_ptr<Net::MessageStream>&) { ++received; };
    channel->Connect("127.0.0.1", server.Port(), nullptr);
    Bytes frame = Net::ProtocolChannel::PackMessage(1001, Bytes(kFramePayload, 7));
    long expected = 0;
    for (auto _ : state) {
        channel->SendMessage(frame);
        ++expected;
        // Spins instead of sleeping, so that no wake-up delay is added to the round trip. Both
        // counts run on across iterations and need no reset.
        while (received.load() < expected) {
        }
    }
    channel->Close();
}

}  // namespace

// Wall time is used for all three because part of the work happens on other threads or in waiting,
// which this thread's processor time would not show.
BENCHMARK(TcpFrames)->Name("Tcp/Frames")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TcpBareReads)->Name("Tcp/BareReads")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(KcpRoundTrip)->Name("Kcp/RoundTrip")->UseRealTime()->Unit(benchmark::kMicrosecond);
