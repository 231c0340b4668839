#include <random>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include "net/NetTestSupport.h"
#include "net/channel/KcpChannel.h"
#include "net/channel/TcpChannel.h"

using namespace NetTest;
using Net::KcpChannel;
using Net::NetworkReason;
using Net::ProtocolChannel;
using Net::TcpChannel;

namespace {

/// What a channel's handlers saw, from whichever thread.
struct Recorder {
    std::mutex guard;
    std::vector<std::pair<std::uint32_t, Bytes>> frames;
    std::vector<NetworkReason> errors;
    std::vector<bool> connects;
    int disconnects = 0;

    void Attach(ProtocolChannel& channel) {
        channel.recvCallback += [this](std::uint32_t id, const std::shared_ptr<Net::MessageStream>& stream) {
            std::lock_guard lock(guard);
            frames.emplace_back(id, stream->ToArray());
        };
        channel.errCallback += [this](NetworkReason reason) {
            std::lock_guard lock(guard);
            errors.push_back(reason);
        };
        channel.disconnectCallback += [this] {
            std::lock_guard lock(guard);
            ++disconnects;
        };
    }
    ProtocolChannel::ConnectCallback OnConnect() {
        return [this](bool connected) {
            std::lock_guard lock(guard);
            connects.push_back(connected);
        };
    }
    std::size_t FrameCount() {
        std::lock_guard lock(guard);
        return frames.size();
    }
    int Disconnects() {
        std::lock_guard lock(guard);
        return disconnects;
    }
    std::vector<NetworkReason> Errors() {
        std::lock_guard lock(guard);
        return errors;
    }
    std::vector<bool> Connects() {
        std::lock_guard lock(guard);
        return connects;
    }
};

/// Closes a channel before the handlers' recorder goes, even when a test stops early.
struct ClosesAtEnd {
    std::shared_ptr<ProtocolChannel> channel;
    ~ClosesAtEnd() { channel->Close(); }
};

std::uint16_t IdOf(int i) {
    return static_cast<std::uint16_t>(i == 2 ? 65535 : i * 7919);
}

/// A UDP socket on the loopback address that answers the first datagram
/// with one whose conversation id is off by one.
struct ForeignConversationServer {
    int port = 0;  // before the socket, whose making sets it
    Descriptor socket = BoundUdp(port);
    std::thread thread;

    ForeignConversationServer() {
        thread = std::thread([this] {
            pollfd wait{socket.Get(), POLLIN, 0};
            if (poll(&wait, 1, 5000) <= 0) {
                return;
            }
            Bytes datagram(2048);
            sockaddr_in from{};
            socklen_t size = sizeof from;
            ssize_t got = recvfrom(socket.Get(), datagram.data(), datagram.size(), 0,
                                   reinterpret_cast<sockaddr*>(&from), &size);
            datagram.resize(static_cast<std::size_t>(std::max<ssize_t>(got, 24)));
            datagram[0] += 1;
            sendto(socket.Get(), datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from),
                   size);
        });
    }
    ~ForeignConversationServer() { thread.join(); }
};

}  // namespace

TEST(ChannelTest, PacksFramesUpToTheLargestPayload) {
    EXPECT_EQ(ProtocolChannel::PackMessage(1001, {'h', 'i'}), (Bytes{4, 0, 0xe9, 3, 'h', 'i'}));
    EXPECT_EQ(ProtocolChannel::PackMessage(9, {}), (Bytes{2, 0, 9, 0}));
    Bytes largest = ProtocolChannel::PackMessage(65535, Bytes(65533, 1));
    EXPECT_EQ(largest.size(), 65537u);
    EXPECT_EQ(largest[0], 0xff);
    EXPECT_EQ(largest[1], 0xff);
    EXPECT_THROW(ProtocolChannel::PackMessage(1, Bytes(65534)), std::length_error);
}

TEST(ChannelTest, TcpThreadDeliversTenThousandMixedFramesCutIntoPieces) {
    TcpListener listener;
    Recorder seen;
    auto channel = std::make_shared<TcpChannel>();
    ClosesAtEnd closer{channel};
    seen.Attach(*channel);
    channel->Connect("127.0.0.1", listener.Port(), seen.OnConnect());
    Descriptor server = listener.Accept();
    ASSERT_GE(server.Get(), 0);

    std::vector<Bytes> payloads = MixedPayloads(10000, 1);
    Bytes stream;
    for (std::size_t i = 0; i < payloads.size(); ++i) {
        Bytes frame = Frame(IdOf(static_cast<int>(i)), payloads[i]);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    std::mt19937 random(5);
    for (std::size_t at = 0; at < stream.size();) {
        std::size_t piece = std::min<std::size_t>(stream.size() - at, 1 + random() % 3000);
        ASSERT_TRUE(WriteAll(server.Get(), stream.data() + at, piece));
        at += piece;
        if (random() % 8 == 0) {
            std::this_thread::yield();  // lets the reader see a partial frame
        }
    }
    ASSERT_TRUE(WaitFor([&] { return seen.FrameCount() == payloads.size(); }, 60s));
    channel->Close();
    for (std::size_t i = 0; i < payloads.size(); ++i) {
        ASSERT_EQ(seen.frames[i].first, IdOf(static_cast<int>(i))) << i;
        ASSERT_EQ(seen.frames[i].second, payloads[i]) << i;
    }
    EXPECT_EQ(seen.connects, (std::vector<bool>{true}));
    EXPECT_TRUE(seen.errors.empty());
}

// What the server sends before it closes, and what the channel reports.
TEST(ChannelTest, TcpThreadHandlesOddSizeFieldsAndCutFrames) {
    struct Case {
        const char* name;
        Bytes sent;
        std::vector<std::pair<std::uint32_t, Bytes>> frames;
        std::vector<NetworkReason> errors;
    } cases[] = {
        {"size 2", {2, 0, 5, 0}, {{5, {}}}, {}},
        {"size 0", {0, 0, 6, 0}, {{6, {}}}, {}},
        {"size 1", {1, 0, 7, 0, 9, 9}, {}, {NetworkReason::RecvError}},
        {"cut header", {4, 0, 8}, {}, {}},
        {"cut payload", {5, 0, 8, 0, 1, 2}, {}, {}},
        {"closed between frames", {3, 0, 9, 0, 42}, {{9, {42}}}, {}},
    };
    for (const Case& c : cases) {
        TcpListener listener;
        auto channel = std::make_shared<TcpChannel>();
        Recorder seen;
        seen.Attach(*channel);
        ClosesAtEnd channelCloser{channel};
        channel->Connect("127.0.0.1", listener.Port(), nullptr);
        Descriptor server = listener.Accept();
        ASSERT_TRUE(WaitFor([&] { return channel->State() == ProtocolChannel::EnumState::kReady; }));
        WriteAll(server.Get(), c.sent.data(), c.sent.size());
        if (c.errors.empty()) {
            server.Reset();
        }
        ASSERT_TRUE(WaitFor([&] { return seen.Disconnects() == 1; })) << c.name;
        EXPECT_EQ(seen.frames, c.frames) << c.name;
        EXPECT_EQ(seen.errors, c.errors) << c.name;
        EXPECT_FALSE(channel->IsConnected());
        EXPECT_EQ(channel->State(), ProtocolChannel::EnumState::kNone);
    }
}

TEST(ChannelTest, TcpThreadConnectRulesCloseAndReconnect) {
    int refusedPort = 0;
    {
        TcpListener closed;
        refusedPort = closed.Port();
    }
    auto channel = std::make_shared<TcpChannel>();
    Recorder seen;
    seen.Attach(*channel);
    ClosesAtEnd channelCloser{channel};
    channel->Connect("127.0.0.1", refusedPort, seen.OnConnect());
    ASSERT_TRUE(WaitFor([&] { return !seen.Errors().empty(); }));
    EXPECT_EQ(seen.Connects(), (std::vector<bool>{false}));
    EXPECT_EQ(seen.Errors(), (std::vector<NetworkReason>{NetworkReason::ConnectError}));
    EXPECT_EQ(channel->State(), ProtocolChannel::EnumState::kNone);
    channel->Close();  // nothing left to close: no disconnect
    EXPECT_EQ(seen.Disconnects(), 0);

    TcpListener listener;
    channel->Connect("127.0.0.1", listener.Port(), seen.OnConnect());
    channel->Connect("127.0.0.1", listener.Port(), seen.OnConnect());  // ignored: connecting
    Descriptor first = listener.Accept();
    ASSERT_TRUE(WaitFor([&] { return seen.Connects().size() == 2; }));
    channel->Connect("127.0.0.1", listener.Port(), seen.OnConnect());  // ignored: connected
    EXPECT_TRUE(channel->IsConnected());
    EXPECT_TRUE(channel->IsThreadRunning());
    EXPECT_EQ(channel->ToString(), "Tcp协议通道");

    channel->Close();
    channel->Close();
    EXPECT_EQ(seen.Disconnects(), 1);
    EXPECT_FALSE(channel->IsThreadRunning());

    channel->Connect("localhost", listener.Port(), seen.OnConnect());
    Descriptor second = listener.Accept();
    ASSERT_GE(second.Get(), 0);
    ASSERT_TRUE(WaitFor([&] { return seen.Connects().size() == 3; }));
    Bytes frame = ProtocolChannel::PackMessage(3, {1, 2, 3});
    EXPECT_EQ(channel->SendMessage(frame), 7);
    Bytes got(7);
    ASSERT_TRUE(ReadExactly(second.Get(), got.data(), got.size()));
    EXPECT_EQ(got, frame);
    EXPECT_EQ(seen.Connects(), (std::vector<bool>{false, true, true}));
    channel->Close();
}

TEST(ChannelTest, UnresolvableHostIsRaisedAndLeavesTheChannelResolving) {
    auto channel = std::make_shared<TcpChannel>();
    bool called = false;
    EXPECT_THROW(channel->Connect("", 80, [&](bool) { called = true; }), Net::ResolveError);
    EXPECT_EQ(channel->State(), ProtocolChannel::EnumState::kGettingHostEntry);
    channel->Connect("127.0.0.1", 80, [&](bool) { called = true; });
    EXPECT_FALSE(called);
}

TEST(ChannelTest, TcpThreadSendOnABrokenConnectionIsASendError) {
    TcpListener listener;
    auto channel = std::make_shared<TcpChannel>();
    Recorder seen;
    seen.Attach(*channel);
    ClosesAtEnd channelCloser{channel};
    channel->Connect("127.0.0.1", listener.Port(), nullptr);
    {
        Descriptor server = listener.Accept();
        ASSERT_TRUE(WaitFor([&] { return channel->IsConnected(); }));
    }
    Bytes frame = ProtocolChannel::PackMessage(1, Bytes(1000));
    // The first sends may still be taken; once the reset arrives they fail, without a signal.
    ASSERT_TRUE(WaitFor([&] {
        channel->SendMessage(frame);
        auto errors = seen.Errors();
        return std::find(errors.begin(), errors.end(), NetworkReason::SendError) != errors.end();
    }));
    channel->Close();
    std::shared_ptr<TcpChannel> idle = std::make_shared<TcpChannel>();
    Recorder idleSeen;
    idleSeen.Attach(*idle);
    ClosesAtEnd idleCloser{idle};
    EXPECT_EQ(idle->SendMessage(frame), 0);
    EXPECT_EQ(idleSeen.Errors(), (std::vector<NetworkReason>{NetworkReason::SendError}));
}

TEST(ChannelTest, KcpThreadDeliversTenThousandFramesThroughALossyRelay) {
    KcpEchoServer server;
    LossyRelay relay(server.Port(), 0.2, 3);
    Recorder seen;
    auto channel = std::make_shared<KcpChannel>();
    ClosesAtEnd closer{channel};
    seen.Attach(*channel);
    std::vector<Bytes> payloads = MixedPayloads(10000, 2);
    // Queued before the connect: they go out once it is made.
    for (std::size_t i = 0; i < 10; ++i) {
        channel->SendMessage(ProtocolChannel::PackMessage(IdOf(static_cast<int>(i)), payloads[i]));
    }
    channel->Connect("127.0.0.1", relay.Port(), seen.OnConnect());
    EXPECT_EQ(seen.Connects(), (std::vector<bool>{true}));  // a datagram connect completes at once
    EXPECT_EQ(channel->ToString(), "Udp协议通道");
    for (std::size_t i = 10; i < payloads.size(); ++i) {
        channel->SendMessage(ProtocolChannel::PackMessage(IdOf(static_cast<int>(i)), payloads[i]));
    }
    ASSERT_TRUE(WaitFor([&] { return seen.FrameCount() == payloads.size(); }, 240s)) << seen.FrameCount();
    channel->Close();
    for (std::size_t i = 0; i < payloads.size(); ++i) {
        ASSERT_EQ(seen.frames[i].first, IdOf(static_cast<int>(i))) << i;
        ASSERT_EQ(seen.frames[i].second, payloads[i]) << i;
    }
    EXPECT_TRUE(seen.errors.empty());
}

TEST(ChannelTest, KcpThreadForeignConversationClosesWithoutError) {
    ForeignConversationServer server;
    auto channel = std::make_shared<KcpChannel>();
    Recorder seen;
    seen.Attach(*channel);
    ClosesAtEnd channelCloser{channel};
    channel->SendMessage(ProtocolChannel::PackMessage(1, {1}));
    channel->Connect("127.0.0.1", server.port, nullptr);
    ASSERT_TRUE(WaitFor([&] { return seen.Disconnects() == 1; }));
    EXPECT_TRUE(seen.Errors().empty());
    EXPECT_FALSE(channel->IsConnected());
}

// Connects, closes (from the owner, from another thread and from inside a
// handler) and drops channels of both transports while frames flow; at the
// end no thread or descriptor of theirs is left.
TEST(ChannelTest, ThreadRacesOfConnectAndCloseAgainstTrafficLeaveNothingBehind) {
    FloodServer tcpServer;
    KcpEchoServer kcpServer;
    int descriptors = OpenDescriptors();
    int threads = Threads();
    std::mt19937 random(9);
    // Once Close has returned, no frame and no error reaches a handler, on
    // either transport (a KCP flush on the receive thread may still be under way).
    auto lateCalls = std::make_shared<std::atomic<int>>(0);
    for (int round = 0; round < 40; ++round) {
        bool kcp = round % 2 == 1;
        std::shared_ptr<ProtocolChannel> channel;
        if (kcp) {
            channel = std::make_shared<KcpChannel>();
        } else {
            channel = std::make_shared<TcpChannel>();
        }
        auto received = std::make_shared<std::atomic<int>>(0);
        auto closed = std::make_shared<std::atomic<bool>>(false);
        std::weak_ptr<ProtocolChannel> weak = channel;
        int closeAfter = round % 3 == 0 ? static_cast<int>(random() % 50) : -1;
        channel->recvCallback += [received, weak, closeAfter, closed, lateCalls](
                                     std::uint32_t, const std::shared_ptr<Net::MessageStream>&) {
            if (*closed) {
                ++*lateCalls;
            }
            if (++*received == closeAfter) {
                if (auto self = weak.lock()) {
                    self->Close();  // from the receive thread, inside a handler
                }
            }
        };
        channel->errCallback += [closed, lateCalls](NetworkReason) {
            if (*closed) {
                ++*lateCalls;
            }
        };
        channel->disconnectCallback += [] {};
        channel->Connect("127.0.0.1", kcp ? kcpServer.Port() : tcpServer.Port(), nullptr);
        Bytes frame = ProtocolChannel::PackMessage(5, Bytes(random() % 200));
        int sends = static_cast<int>(random() % 30);
        for (int i = 0; i < sends; ++i) {
            channel->SendMessage(frame);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        if (round % 4 == 2) {
            std::thread closer([channel] { channel->Close(); });
            channel->Close();
            closer.join();
        } else if (round % 5 != 4) {
            channel->Close();
        }  // else dropped while open: its threads end when it is closed below
        if (round % 5 == 4) {
            std::thread([channel] { channel->Close(); }).join();
        }
        *closed = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // time for anything late to show
    }
    EXPECT_EQ(*lateCalls, 0);
    EXPECT_TRUE(WaitFor([&] { return Threads() <= threads; })) << Threads() << " threads, were " << threads;
    EXPECT_TRUE(WaitFor([&] { return OpenDescriptors() <= descriptors; }))
        << OpenDescriptors() << " descriptors, were " << descriptors;
}

// Random byte streams and random datagrams (in the right conversation, so
// the engine parses them) end in a delivered frame or a closed channel,
// never in a crash or a hang.
TEST(ChannelTest, ThreadSurvivesRandomStreamsAndDatagrams) {
    std::mt19937 random(77);
    for (int round = 0; round < 20; ++round) {
        TcpListener listener;
        Recorder seen;
        auto channel = std::make_shared<TcpChannel>();
        ClosesAtEnd closer{channel};
        seen.Attach(*channel);
        channel->Connect("127.0.0.1", listener.Port(), nullptr);
        Descriptor server = listener.Accept();
        Bytes noise(1 + random() % 20000);
        for (auto& b : noise) {
            b = static_cast<std::uint8_t>(random());
        }
        WriteAll(server.Get(), noise.data(), noise.size());
        server.Reset();
        EXPECT_TRUE(WaitFor([&] { return seen.Disconnects() == 1; }));
    }
    for (int round = 0; round < 20; ++round) {
        int port = 0;
        Descriptor udp = BoundUdp(port);
        Recorder seen;
        auto channel = std::make_shared<KcpChannel>();
        ClosesAtEnd closer{channel};
        seen.Attach(*channel);
        channel->SendMessage(ProtocolChannel::PackMessage(1, {1}));
        channel->Connect("127.0.0.1", port, nullptr);
        Bytes first(2048);
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        pollfd wait{udp.Get(), POLLIN, 0};
        ASSERT_GT(poll(&wait, 1, 5000), 0);
        recvfrom(udp.Get(), first.data(), first.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        for (int i = 0; i < 200 && channel->IsConnected(); ++i) {
            Bytes datagram(24 + random() % 100);
            for (auto& b : datagram) {
                b = static_cast<std::uint8_t>(random());
            }
            std::copy(first.begin(), first.begin() + 4, datagram.begin());  // the conversation
            datagram[4] = static_cast<std::uint8_t>(81 + random() % 4);
            sendto(udp.Get(), datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from),
                   fromLength);
        }
        channel->Close();
        EXPECT_FALSE(channel->IsConnected());
    }
}

// Five frames queued before the connect: flushed one by one, or, with the
// write delay, sent together at the engine's next update.
TEST(ChannelTest, KcpThreadWriteDelayGathersFramesUntilTheUpdate) {
    for (bool delay : {false, true}) {
        int port = 0;
        Descriptor udp = BoundUdp(port);
        auto channel = std::make_shared<KcpChannel>();
        ClosesAtEnd closer{channel};
        channel->WriteDelay = delay;
        for (std::uint16_t id = 1; id <= 5; ++id) {
            channel->SendMessage(ProtocolChannel::PackMessage(id, {1, 2}));
        }
        channel->Connect("127.0.0.1", port, nullptr);
        std::vector<int> segmentsPerDatagram;
        std::size_t bytes = 0;
        Bytes datagram(2048);
        pollfd wait{udp.Get(), POLLIN, 0};
        while (bytes < 5 * 6 && poll(&wait, 1, 1000) > 0) {
            ssize_t got = recv(udp.Get(), datagram.data(), datagram.size(), 0);
            ASSERT_GE(got, 24);
            int segments = 0;
            for (std::size_t at = 0; at + 24 <= static_cast<std::size_t>(got); ++segments) {
                std::size_t data = datagram[at + 20] | (datagram[at + 21] << 8);
                bytes += data;
                at += 24 + data;
            }
            segmentsPerDatagram.push_back(segments);
        }
        EXPECT_EQ(bytes, 30u);
        std::vector<int> expected = delay ? std::vector<int>(1, 1) : std::vector<int>(5, 1);
        EXPECT_EQ(segmentsPerDatagram, expected) << delay;
    }
}
