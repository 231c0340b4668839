/*
 * Drives the KCP engine with a virtual clock and an in-memory link, so time-outs of seconds run
 * without sleeping. An Endpoint joins one engine to a settable time and a list that collects what
 * it sends; a test moves datagrams by passing one side's list to the other side's Feed. What the
 * engine does on its own happens in Update, so the loops set `now`, call Update, carry the
 * datagrams over and clear the list. The cases go from exact bytes and refusals through resend
 * timing and window probing to a lossy link and random input.
 */
#include <algorithm>
#include <deque>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "net/kcp/Kcp.h"

using Net::Kcp;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Captured from an independent implementation: the frame of message 1001
// carrying "hi", and its acknowledgement.
const Bytes kCapturedData = {0x44, 0x33, 0x22, 0x11, 0x51, 0x00, 0x20, 0x00, 0x00, 0x00,
                             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                             0x06, 0x00, 0x00, 0x00, 0x04, 0x00, 0xe9, 0x03, 0x68, 0x69};
const Bytes kCapturedAck = {0x44, 0x33, 0x22, 0x11, 0x52, 0x00, 0x1f, 0x00, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
// What Send is given to produce kCapturedData, and what the server must hand back after reading
// that datagram.
const Bytes kFrame = {0x04, 0x00, 0xe9, 0x03, 0x68, 0x69};
constexpr std::uint32_t kConversation = 0x11223344;

/// An engine on a virtual clock whose datagrams are collected.
struct Endpoint {
    // The engine's callbacks capture `this` to reach `now` and `sent`. Both are declared before
    // `kcp` so that they outlive it, and an Endpoint must stay where it was built, since a copy's
    // callbacks would still use the original.
    std::uint32_t now = 0;
    std::vector<Bytes> sent;
    Kcp kcp;

    explicit Endpoint(std::uint32_t conversation = kConversation, bool fast = true)
        : kcp(
              conversation,
              [this](const std::uint8_t* data, int length) { sent.emplace_back(data, data + length); },
              [this] { return now; }) {
        if (fast) {
            kcp.SetNoDelay(true, 10, 2, true);
        }
        kcp.SetStreamMode(true);
    }
    // For datagrams that must be accepted. A failed ASSERT leaves only this function, so the test
    // is marked as failed but runs on.
    void Feed(const Bytes& datagram) {
        ASSERT_EQ(kcp.Input(datagram.data(), static_cast<int>(datagram.size()), true, false), 0);
    }
    // Sizes each buffer to exactly what PeekSize reports, and joins the pieces, so message
    // boundaries are not visible in the result. Reading also frees receive window, which the
    // window test relies on.
    Bytes ReceiveAll() {
        Bytes all;
        for (int size = kcp.PeekSize(); size > 0; size = kcp.PeekSize()) {
            Bytes piece(static_cast<std::size_t>(size));
            EXPECT_EQ(kcp.Receive(piece.data(), size), size);
            all.insert(all.end(), piece.begin(), piece.end());
        }
        return all;
    }
};

// The command byte follows the four conversation bytes. When several segments share a datagram,
// this is the command of the first.
std::uint8_t CommandOf(const Bytes& datagram) {
    return datagram.at(4);
}

}  // namespace

TEST(KcpTest, ProducesAndAcceptsTheCapturedDatagrams) {
    Endpoint client;
    client.kcp.Update(0);
    ASSERT_EQ(client.kcp.Send(kFrame.data(), static_cast<int>(kFrame.size())), 0);
    client.kcp.Flush();
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(client.sent[0], kCapturedData);

    // The order matters: Update emits the acknowledgement while the frame is still unread, so the
    // window it advertises is one segment short. That is the 31 the client sees below.
    Endpoint server;
    server.Feed(kCapturedData);
    server.kcp.Update(0);
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0], kCapturedAck);
    EXPECT_EQ(server.ReceiveAll(), kFrame);

    client.Feed(kCapturedAck);
    EXPECT_EQ(client.kcp.WaitSend(), 0);
    EXPECT_EQ(client.kcp.RemoteWindow(), 31u);
}

TEST(KcpTest, RejectsForeignShortAndMalformedDatagrams) {
    Endpoint engine;
    Bytes foreign = kCapturedData;
    foreign[0] ^= 1;
    // The header still announces six payload bytes but only five follow, which gives -2 rather
    // than the -1 of a datagram too short for a header.
    Bytes cut(kCapturedData.begin(), kCapturedData.end() - 1);
    Bytes unknown = kCapturedData;
    unknown[4] = 90;
    struct Case {
        // A reference member may bind to the temporary in the second case, because brace
        // initialisation of an aggregate extends its life to that of the array. That temporary has
        // 23 bytes, one less than a header.
        const Bytes& datagram;
        int result;
    } cases[] = {{foreign, -1},
                 {Bytes(kCapturedData.begin(), kCapturedData.begin() + 23), -1},
                 {cut, -2},
                 {unknown, -3}};
    for (const Case& c : cases) {
        EXPECT_EQ(engine.kcp.Input(c.datagram.data(), static_cast<int>(c.datagram.size()), true, false),
                  c.result);
    }
    EXPECT_EQ(engine.kcp.PeekSize(), -1);
}

// The retransmission time-out starts at 200 ms and grows by half in no-delay
// mode, doubles otherwise; the first resend of normal mode waits an eighth more.
TEST(KcpTest, TimeOutsBackOffPerMode) {
    // In no-delay mode the waits are 200, 300 and 450 ms, giving 200, 500 and 950; the next
    // resend, at 1625, is past the loop's end. In normal mode the first wait is 200 + 25 = 225,
    // noticed at the 10 ms tick 230, then 400 and 800 more give 630 and 1430.
    struct Case {
        bool noDelay;
        std::vector<std::uint32_t> sendTimes;
    } cases[] = {{true, {0, 200, 500, 950}}, {false, {0, 230, 630, 1430}}};
    for (const Case& c : cases) {
        Endpoint lonely;
        lonely.kcp.SetNoDelay(c.noDelay, 10, 0, true);
        lonely.kcp.Update(0);
        lonely.kcp.Send(kFrame.data(), static_cast<int>(kFrame.size()));
        lonely.kcp.Flush();
        std::vector<std::uint32_t> times;
        for (lonely.now = 0; lonely.now <= 1500; lonely.now += 10) {
            lonely.kcp.Update(lonely.now);
            // Stamps whatever was sent since the last tick with the current time. The datagram
            // flushed before the loop is picked up at tick 0.
            for (std::size_t i = times.size(); i < lonely.sent.size(); ++i) {
                times.push_back(lonely.now);
            }
        }
        EXPECT_EQ(times, c.sendTimes) << "no-delay " << c.noDelay;
    }
}

TEST(KcpTest, FastResendsASegmentOnceTwoLaterOnesAreAcknowledged) {
    Endpoint client;
    Endpoint server(kConversation, true);
    // Stream mode, set by Endpoint, would merge the four one-byte sends into one segment and leave
    // nothing to skip.
    client.kcp.SetStreamMode(false);
    server.kcp.SetStreamMode(false);
    client.kcp.Update(0);
    server.kcp.Update(0);
    for (std::uint8_t i = 0; i < 4; ++i) {
        client.kcp.Send(&i, 1);
    }
    client.kcp.Flush();
    ASSERT_EQ(client.sent.size(), 1u);  // all four segments share one datagram
    // Segment 0 is lost; 1 and 2 arrive (25 bytes each) and are acknowledged one by one.
    Bytes datagram = client.sent[0];
    client.sent.clear();
    for (std::size_t segment = 1; segment <= 2; ++segment) {
        // A segment here is a 24-byte header and one payload byte, so segment 1 is bytes 25 to 49
        // and segment 2 is bytes 50 to 74.
        server.Feed(Bytes(datagram.begin() + 25 * segment, datagram.begin() + 25 * (segment + 1)));
        server.kcp.Flush();
        ASSERT_EQ(server.sent.size(), 1u);
        client.Feed(server.sent[0]);
        server.sent.clear();
        client.kcp.Flush();
        // The first acknowledgement passes over segment 0 once, which is below the limit of 2 set
        // by SetNoDelay; the second reaches it and triggers the resend.
        EXPECT_EQ(client.sent.size(), segment == 1 ? 0u : 1u);  // long before the 200 ms time-out
    }
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(CommandOf(client.sent[0]), Kcp::kPush);
    EXPECT_EQ(client.sent[0].size(), 25u);
    // Segment 3 arrives before the resent segment 0, so the server has to hold 1, 2 and 3 until
    // the gap is filled.
    server.Feed(Bytes(datagram.begin() + 75, datagram.end()));
    server.Feed(client.sent[0]);
    EXPECT_EQ(server.ReceiveAll(), (Bytes{0, 1, 2, 3}));
}

TEST(KcpTest, ProbesAClosedWindowAndResumesWhenTheReaderCatchesUp) {
    Endpoint client;
    Endpoint server;
    client.kcp.Update(0);
    server.kcp.Update(0);
    // 1376 bytes fill one segment: KCP's usual 1400-byte datagram less the 24-byte header. As the
    // server reads nothing in the first loop, 40 of them are more than its window takes.
    Bytes block(1376, 7);
    for (int i = 0; i < 40; ++i) {
        client.kcp.Send(block.data(), static_cast<int>(block.size()));
    }
    bool asked = false;
    std::uint32_t askedAt = 0;
    for (std::uint32_t t = 0; t <= 20000 && !asked; t += 10) {
        client.now = server.now = t;
        client.kcp.Update(t);
        for (const Bytes& d : client.sent) {
            if (CommandOf(d) == Kcp::kWindowAsk && !asked) {
                asked = true;
                askedAt = t;
            }
            server.Feed(d);
        }
        client.sent.clear();
        server.kcp.Update(t);
        for (const Bytes& d : server.sent) {
            client.Feed(d);
        }
        server.sent.clear();
    }
    ASSERT_TRUE(asked);
    EXPECT_EQ(client.kcp.RemoteWindow(), 0u);
    // KCP waits 7 seconds after learning of a zero window before it asks, so the probe cannot come
    // sooner; the upper bound leaves time for the window to fill first.
    EXPECT_GE(askedAt, 7000u);
    EXPECT_LT(askedAt, 11000u);
    // The reader drains its queue: the window reopens and the rest arrives.
    std::size_t received = server.ReceiveAll().size();
    // The server is updated first so that news of its reopened window can reach the client within
    // the same tick. Draining it on each tick keeps the window from closing again.
    for (std::uint32_t t = askedAt; t <= askedAt + 2000; t += 10) {
        client.now = server.now = t;
        server.kcp.Update(t);
        for (const Bytes& d : server.sent) {
            client.Feed(d);
        }
        server.sent.clear();
        client.kcp.Update(t);
        for (const Bytes& d : client.sent) {
            server.Feed(d);
        }
        client.sent.clear();
        received += server.ReceiveAll().size();
    }
    EXPECT_EQ(received, 40u * block.size());
}

// Both directions lose a fifth of their datagrams and duplicate and reorder
// others; messages still arrive whole and in order, in both modes.
TEST(KcpTest, DeliversInOrderOverALossyReorderingLink) {
    for (bool stream : {true, false}) {
        Endpoint client;
        Endpoint server;
        client.kcp.SetStreamMode(stream);
        server.kcp.SetStreamMode(stream);
        std::mt19937 random(stream ? 7 : 11);
        Bytes expected;
        std::vector<Bytes> messages;
        for (int i = 0; i < 300; ++i) {
            // Sizes run from 1 to 3000 bytes, so a message can need up to three segments.
            Bytes message(random() % 3000 + 1);
            for (auto& b : message) {
                b = static_cast<std::uint8_t>(random());
            }
            expected.insert(expected.end(), message.begin(), message.end());
            messages.push_back(message);
        }
        std::size_t next = 0;
        std::deque<std::pair<std::uint32_t, Bytes>> toServer, toClient;
        auto carry = [&](std::vector<Bytes>& sent, std::deque<std::pair<std::uint32_t, Bytes>>& wire,
                         std::uint32_t t) {
            for (Bytes& d : sent) {
                int fate = static_cast<int>(random() % 10);
                if (fate < 2) {
                    continue;  // dropped
                }
                // Delays of 5 to 34 ms exceed or equal the 5 ms step, so nothing arrives in the
                // tick that sent it.
                std::uint32_t delay = 5 + random() % 30;  // reorders
                wire.emplace_back(t + delay, d);
                if (fate == 9) {
                    wire.emplace_back(t + delay + 3, d);  // duplicated
                }
            }
            sent.clear();
        };
        auto deliver = [](std::deque<std::pair<std::uint32_t, Bytes>>& wire, Endpoint& to, std::uint32_t t) {
            // Entries lie in sending order, not arrival order, so the whole queue is searched
            // rather than just its front.
            for (auto it = wire.begin(); it != wire.end();) {
                if (it->first <= t) {
                    to.Feed(it->second);
                    it = wire.erase(it);
                } else {
                    ++it;
                }
            }
        };
        Bytes got;
        // Ten minutes of virtual time bound the loop, so a stalled transfer fails the comparison
        // below instead of hanging.
        for (std::uint32_t t = 0; t < 600000 && got.size() < expected.size(); t += 5) {
            client.now = server.now = t;
            // Feeds the engine gradually: new messages are added only while fewer than 64 segments
            // await acknowledgement.
            while (next < messages.size() && client.kcp.WaitSend() < 64) {
                ASSERT_EQ(client.kcp.Send(messages[next].data(), static_cast<int>(messages[next].size())), 0);
                ++next;
            }
            client.kcp.Update(t);
            server.kcp.Update(t);
            carry(client.sent, toServer, t);
            carry(server.sent, toClient, t);
            deliver(toServer, server, t);
            deliver(toClient, client, t);
            Bytes piece = server.ReceiveAll();
            got.insert(got.end(), piece.begin(), piece.end());
        }
        EXPECT_TRUE(got == expected) << "stream " << stream << ": " << got.size() << " of "
                                     << expected.size();
    }
}

// Random and mutated datagrams are refused or absorbed, never a crash.
TEST(KcpTest, SurvivesRandomDatagrams) {
    std::mt19937 random(2024);
    Endpoint engine;
    engine.kcp.Update(0);
    for (int i = 0; i < 20000; ++i) {
        Bytes datagram;
        if (i % 2 == 0) {
            datagram.resize(random() % 200);
            for (auto& b : datagram) {
                b = static_cast<std::uint8_t>(random());
            }
        } else {
            datagram = i % 4 == 1 ? kCapturedData : kCapturedAck;
            // Counting down to 0 inclusive gives one to four tries. Those that hit the first four
            // bytes change nothing, so some captured datagrams go in intact.
            for (int flips = static_cast<int>(random() % 4); flips >= 0; --flips) {
                std::size_t at = random() % datagram.size();
                if (at >= 4) {  // keep the conversation, so the rest gets parsed
                    datagram[at] = static_cast<std::uint8_t>(random());
                }
            }
        }
        // The result is ignored because refusal and acceptance are both fine here. Sizes start at
        // 0, so an empty datagram is tried as well.
        engine.kcp.Input(datagram.data(), static_cast<int>(datagram.size()), true, random() % 2 == 0);
        engine.now += 10;
        engine.kcp.Update(engine.now);
        Bytes sink(1 << 16);
        while (engine.kcp.PeekSize() > 0) {
            ASSERT_GT(engine.kcp.Receive(sink.data(), static_cast<int>(sink.size())), -1);
        }
        engine.sent.clear();
    }
}
