/*
 * Drives NetworkPeer and PeerMgr over loopback sockets and with directly posted entries, then
 * compares what came back: connect results in the watcher, bus events in `events`, and log lines.
 * The fixture replaces the clock with m_now and moves it one fixed step per frame, so delays are
 * measured in game time while socket work runs in real time. Waits on the network therefore keep
 * stepping frames until a condition holds. The script tests load Lua modules into the shared host,
 * call static functions in them and end with a Reload, because the host, the bus and the clock are
 * process-wide.
 */
#include <gtest/gtest.h>

#include "core/events/EventBuses.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "net/NetTestSupport.h"
#include "net/ScriptMessages.h"
#include "net/peer/NetworkPeer.h"
#include "net/peer/PeerMgr.h"
#include "net/sproto/Package.h"
#include "script/host/HotfixManager.h"
#include "script/lua/ModuleImage.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

using namespace Engine;
using namespace NetTest;
using Net::MessageStream;
using Net::NetworkPeer;
using Net::NetworkProtocol;

namespace {

// One bus event as a listener saw it. hasStream separates a notice from a message: id "2" may
// arrive bare after a failed connect, or with a stream when the server sends a frame of id 2.
struct Event {
    std::string id;
    bool hasStream = false;
    Bytes payload;
    // Compares id, hasStream and payload together, so one EXPECT_EQ covers all three.
    bool operator==(const Event&) const = default;
};

// gtest prints events through this when a comparison fails. The payload bytes are left out, so two
// events that differ only in bytes print alike.
std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << e.id << (e.hasStream ? "+stream" : "");
}

/// Collects connect results; a scene object, so the peer's delegate can point at it.
class ConnectWatcher : public Component {
public:
    // One entry per callback run, in order. Empty means that no result has come yet, which differs
    // from a recorded false.
    std::vector<bool> results;
    void OnResult(bool connected) { results.push_back(connected); }
};

/// The bus events the tests listen to: the notices and the message ids they send.
constexpr const char* kHeardIds[] = {"1", "2", "3", "4", "11", "12", "1001", "1002", "1003", "1004", "1005"};

class PeerTest : public testing::Test {
protected:
    // The clock is replaced before the first frame, so that frame already runs at m_now. The
    // listeners are on the bus before a test can make a peer, so no early notice is lost.
    void SetUp() override {
        Time::SetClock([this] { return m_now; });
        for (const char* id : kHeardIds) {
            // `id` is a pointer into kHeardIds, which has static storage, so capturing it by value
            // is enough. `this` is captured too, which ties the listener's use to the fixture's
            // lifetime.
            m_listeners.emplace_back(id, Oru::ObjEvtListener([this, id](const Value& payload) {
                                         // hasStream tells only that some payload came. The bytes
                                         // are filled in below when that payload is a
                                         // MessageStream, so an empty stream gives true with an
                                         // empty payload.
                                         Event event{id, !payload.IsNone(), {}};
                                         if (auto stream = payload.AsRecord<MessageStream>()) {
                                             event.payload = stream->ToArray();
                                         }
                                         // The event is stored before onEvent runs, so a test's
                                         // handler already finds it at the back of `events`.
                                         events.push_back(event);
                                         if (onEvent) {
                                             onEvent(event);
                                         }
                                     }));
            // The listener stays in m_listeners as well, because removal takes the same id and
            // listener again.
            Oru::CrossCtxEvtManager::AddEvtListener(id, m_listeners.back().second);
        }
        Frame::Step();
        watcher = Node::Create("watcher")->AddComponent<ConnectWatcher>();
    }
    void TearDown() override {
        for (const auto& [id, listener] : m_listeners) {  // the bus outlives the test
            Oru::CrossCtxEvtManager::RemoveEvtListener(id, listener);
        }
        // Runs while the replaced clock is still set. The clock is cleared last because its lambda
        // reads m_now of this fixture.
        TestSupport::ResetWorld();
        Time::SetClock(nullptr);
    }
    /// One frame of a fixed step's length.
    void Step() {
        // Time moves before the frame runs, so after Step() m_now is the time that frame saw. The
        // delay tests rely on this when they store m_now as the moment an entry was moved or
        // published.
        m_now += Time::kFixedStep;
        Frame::Step();
    }
    /// Steps frames, giving the channel's threads real time, until `done`.
    bool StepUntil(const std::function<bool()>& done) {
        // The condition is tested after a frame and not before it, so game time moves on with each
        // try. Tests that measure m_now closely step by hand instead.
        return WaitFor([&] {
            Step();
            return done();
        });
    }
    NetworkPeer* MakePeer() { return Node::Create("peer")->AddComponent<NetworkPeer>(); }
    // Binds to the fixture's watcher, so peers made in the same test add to one results list.
    Delegate<void(bool)> Callback() { return Delegate<void(bool)>(watcher, &ConnectWatcher::OnResult); }
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const Event& e : events) {
            ids.push_back(e.id);
        }
        return ids;
    }

    // Game time in seconds; the delay tests multiply differences by 1000 to compare them with
    // milliseconds.
    double m_now = 10;
    // Ids with their listeners, kept from SetUp so that TearDown can take them off the bus.
    std::vector<std::pair<const char*, Oru::ObjEvtListener>> m_listeners;
    std::vector<Event> events;
    // Optional hook run inside the bus callback, while the peer is still publishing. Tests use it
    // to call back into the peer in the middle of a poll.
    std::function<void(const Event&)> onEvent;
    LogCapture log;
    using Line = std::pair<std::string, std::string>;
    /// The log lines as (channel, text).
    std::vector<Line> Logs() const {
        std::vector<Line> lines;
        for (const LogCapture::Line& line : log.Lines()) {
            // Other channels are dropped so that tests can compare the whole list exactly without
            // depending on unrelated log lines.
            if (line.channel == "DAK" || line.channel == "ERROR") {
                lines.emplace_back(line.channel, line.text);
            }
        }
        return lines;
    }
    ConnectWatcher* watcher = nullptr;
};

}  // namespace

TEST_F(PeerTest, ThreadPublishesFramesAndNoticesOnTheMainThread) {
    TcpListener listener;
    NetworkPeer* peer = MakePeer();
    peer->Connect("127.0.0.1", listener.Port(), Callback(), NetworkProtocol::TCP);
    EXPECT_EQ(peer->Protocol(), NetworkProtocol::TCP);
    EXPECT_EQ(peer->Port(), listener.Port());
    Descriptor server = listener.Accept();
    // The connection may exist at socket level before this, but the result is observed only by
    // stepping frames.
    ASSERT_TRUE(StepUntil([&] { return !watcher->results.empty(); }));
    EXPECT_EQ(watcher->results, (std::vector<bool>{true}));
    EXPECT_TRUE(peer->Valid());

    Bytes frames = NetTest::Frame(1001, {'h', 'i'});
    Bytes second = NetTest::Frame(2, {7});  // a server frame with a notice's id still carries its stream
    // Both frames go out in one write, so the peer has to cut them apart by their length fields
    // rather than treat one read as one message.
    frames.insert(frames.end(), second.begin(), second.end());
    WriteAll(server.Get(), frames.data(), frames.size());
    ASSERT_TRUE(StepUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events[0], (Event{"1001", true, {'h', 'i'}}));
    EXPECT_EQ(events[1], (Event{"2", true, {7}}));

    peer->SendMessage(9, Bytes{});  // an empty payload is not a missing one
    Bytes sent(4);
    ASSERT_TRUE(ReadExactly(server.Get(), sent.data(), sent.size()));
    // The first two bytes are the length, low byte first, and count the id and payload but not
    // themselves. An empty payload gives 2 + 0 = 2, then id 9 follows as 9, 0.
    EXPECT_EQ(sent, (Bytes{2, 0, 9, 0}));

    // Closing the server's end makes the peer publish notice "1" without a stream, and the peer
    // stops being valid.
    server.Reset();
    ASSERT_TRUE(StepUntil([&] { return events.size() == 3; }));
    EXPECT_EQ(events[2], (Event{"1", false, {}}));
    EXPECT_FALSE(peer->Valid());

    // The closed channel stays until Stop: a new Connect is refused.
    peer->Connect("127.0.0.1", listener.Port(), Callback(), NetworkProtocol::TCP);
    EXPECT_EQ(Logs(), (std::vector<Line>{{"DAK", "警告：已连接网络"}}));
    // Stop lets go of the closed channel, so the next Connect is accepted by the same listener and
    // gives a second result.
    peer->Stop();
    peer->Connect("127.0.0.1", listener.Port(), Callback(), NetworkProtocol::TCP);
    Descriptor again = listener.Accept();
    ASSERT_TRUE(StepUntil([&] { return watcher->results.size() == 2; }));
    EXPECT_TRUE(peer->Valid());
}

TEST_F(PeerTest, ThreadFailedConnectRunsTheCallbackThenPublishesTwo) {
    int refused = 0;
    {
        // The listener lives only in this block. Leaving it closes the port, which gives a real
        // port number where a connection is refused.
        TcpListener closed;
        refused = closed.Port();
    }
    NetworkPeer* peer = MakePeer();
    std::vector<std::string> order;
    onEvent = [&](const Event& e) {
        // Notes whether the connect callback had already run when the notice came. "2 after" means
        // that the result was recorded first.
        order.push_back(e.id + (watcher->results.empty() ? " first" : " after"));
    };
    peer->Connect("127.0.0.1", refused, Callback(), NetworkProtocol::TCP);
    ASSERT_TRUE(StepUntil([&] { return !events.empty(); }));
    // Five more frames give a repeated callback or notice the chance to show up before the exact
    // comparisons.
    for (int i = 0; i < 5; ++i) {
        Step();
    }
    EXPECT_EQ(watcher->results, (std::vector<bool>{false}));
    EXPECT_EQ(order, (std::vector<std::string>{"2 after"}));
    EXPECT_EQ(events[0], (Event{"2", false, {}}));
}

TEST_F(PeerTest, ScriptsConnectAndSendThroughTheBindings) {
    Script::ModuleImage image;
    // The script passes a plain Lua function where the peer takes a callback, and the bare number
    // 1 as the transport. A TCP listener accepts the connection, which shows what 1 selects.
    image.Add("Game/Test.lua", R"(
        local Test = class("Game.Test")
        function Test.Connect(peer, port)
            peer:Connect("127.0.0.1", port, function(ok) Test.result = ok end, 1)
        end
        function Test.Send(peer, payload) peer:SendMessage(9, payload) end
        function Test.Result() return Test.result end
    )");
    Script::HotfixManager& host = Script::HotfixManager::Instance();
    auto call = [&host](const char* method, std::vector<Value> args) {
        return host.InvokeStatic("Game.Test", method, args);
    };
    host.Initialize();
    host.InitApp(image.Serialize(), std::nullopt);
    TcpListener listener;
    NetworkPeer* peer = MakePeer();
    call("Connect", {Value(peer), Value(listener.Port())});
    Descriptor server = listener.Accept();
    // Test.result is nil until the callback runs, and nil comes back as None. A false result would
    // end the wait as well, so the value is checked separately.
    ASSERT_TRUE(StepUntil([&] { return !call("Result", {}).IsNone(); }));
    EXPECT_TRUE(call("Result", {}).AsBool());

    call("Send", {Value(peer), ToValue(Bytes{5})});
    Bytes sent(5);
    ASSERT_TRUE(ReadExactly(server.Get(), sent.data(), sent.size()));
    // Length 3 is two id bytes plus one payload byte; then come id 9 and the payload 5.
    EXPECT_EQ(sent, (Bytes{3, 0, 9, 0, 5}));
    // An empty Value arrives as no payload at all. That is refused, unlike the zero-length payload
    // that ThreadPublishesFramesAndNoticesOnTheMainThread sends.
    call("Send", {Value(peer), Value()});
    EXPECT_EQ(Logs(), (std::vector<Line>{{"ERROR", "发送消息出错：消息id为0或者消息数据为空！"}}))
        << "a missing payload from a script is refused";
    peer->Stop();
    host.Reload();
}

namespace {

// Neither id is in kHeardIds, so the answers reach the script's listener without being recorded in
// `events`.
constexpr std::uint16_t kTcpHelloId = 7;
constexpr std::uint16_t kKcpHelloId = 8;
// Start registers the listener before it connects, so an answer cannot come before someone hears
// it. The request is sent from the connect callback, with session 3, and Heard turns the
// dispatched answer into one string that Answer returns. Client.answer stays nil until then, which
// is what the test waits on.
constexpr const char* kClientScript = R"(
    local Client = class("Game.Client")
    function Client.Start(name, port, transport, id)
        Client.id = id
        local protocol = Game.Protocol()
        Client.rpc = SprotoRpc.new(protocol)
        Client.request = Client.rpc:Attach(protocol)
        Client.peer = PeerMgr.Instance():Get(name)
        Oru.CrossCtxEvtManager.AddEvtListener(tostring(id), function(stream) Client.Heard(stream) end)
        Client.peer:Connect("127.0.0.1", port, function(ok) Client.Connected(ok) end, transport)
    end
    function Client.Connected(ok)
        local hello = Game.Hello()
        hello.id = 41
        hello.text = "ping"
        Client.peer:SendMessage(Client.id, Client.request:Invoke(hello, 3))
    end
    function Client.Heard(stream)
        local info = Client.rpc:Dispatch(stream:ToArray(), 0)
        Client.answer = info.type .. " " .. info.session .. " " .. info.responseObj.id .. ":" ..
            info.responseObj.text
    end
    function Client.Answer() return Client.answer end
    -- A message's script half holds its domain until the collector takes it.
    function Client.Forget() collectgarbage() end
)";

/// The server's side of the request, in host code (it runs on the server's
/// thread): the request's header and fields, answered with its session, the
/// id plus one and the text with "-pong".
Bytes AnswerHello(std::uint16_t id, const Bytes& payload) {
    using namespace Sproto;
    SprotoPack packer;
    // Header and body were packed together as one block, so the payload is unpacked once before
    // either is read.
    Bytes plain = packer.unpack(payload);
    SprotoType::Package header;
    // init returns the position just after the header, which is where the request's own fields
    // begin.
    int offset = header.init(plain, 0);
    SprotoTypeDeserialize body(plain, static_cast<std::size_t>(offset));
    std::int64_t number = 0;
    std::string text;
    for (int tag = body.read_tag(); tag != -1; tag = body.read_tag()) {
        if (tag == 0) {
            number = body.read_integer();
        } else if (tag == 1) {
            text = body.read_string();
        } else {
            // An unexpected field still has to be read, so that the reader moves past its value
            // before the next read_tag.
            body.read_unknow_data();
        }
    }
    // Answers only tag 5, the tag of Game.Hello, and only with a session, since the client matches
    // the reply by it. An empty result adds no bytes to the answer.
    if ((id != kTcpHelloId && id != kKcpHelloId) || header.type() != 5 || !header.HasSession()) {
        return {};
    }
    SprotoType::Package reply;
    // The reply header has a session but no type. The client recognises a response by that and
    // looks up what it asked under the session.
    reply.set_session(header.session());
    Bytes answer = reply.encode();
    SprotoStream stream;
    SprotoTypeSerialize fields(2);
    fields.open(stream);
    fields.write_integer(0, number + 1);
    fields.write_string(1, text + "-pong");
    fields.close();
    Bytes written = stream.Written();
    answer.insert(answer.end(), written.begin(), written.end());
    // The joined header and body are packed as one block, then framed with the request's id so
    // that the listener on that id hears the answer.
    return NetTest::Frame(id, packer.pack(answer));
}

}  // namespace

TEST_F(PeerTest, ScriptsRequestAndHearTheAnswerOverTcpAndKcp) {
    Script::ModuleImage image;
    image.Add("Game/Messages.lua", kScriptMessages);
    image.Add("Game/Client.lua", kClientScript);
    Script::HotfixManager& host = Script::HotfixManager::Instance();
    host.Initialize();
    host.InitApp(image.Serialize(), std::nullopt);
    // The script gets its peer through PeerMgr.Instance(), so the manager is in the scene before
    // Start is called.
    Node::Create("Peers")->AddComponent<Net::PeerMgr>();
    auto answer = [&host] { return host.InvokeStatic("Game.Client", "Answer", {}); };
    auto start = [&host](const char* name, int port, NetworkProtocol transport, int id) {
        // The transport crosses into Lua as a plain integer, the form in which the script hands it
        // on to Connect.
        std::vector<Value> args{Value(name), Value(port), Value(static_cast<int>(transport)), Value(id)};
        host.InvokeStatic("Game.Client", "Start", args);
    };

    TcpAnswerServer tcp(&AnswerHello);
    start("tcp", tcp.Port(), NetworkProtocol::TCP, kTcpHelloId);
    ASSERT_TRUE(StepUntil([&] { return !answer().IsNone(); }));
    // The string is type, session, id and text: 2 for a response, session 3 from Invoke, 41 + 1 =
    // 42, and "ping" with "-pong" added.
    EXPECT_EQ(answer().AsString(), "2 3 42:ping-pong");
    host.InvokeStatic("Game.Client", "Forget", {});

    // KCP data reaches the handler in pieces that need not match frames. The cutter keeps what is
    // incomplete between calls, so one piece may yield no frame or several. Copies of the handler
    // share one cutter through the shared_ptr.
    auto cutter = std::make_shared<FrameCutter>();
    KcpEchoServer kcp([cutter](const Bytes& piece) {
        Bytes out;
        for (const auto& [id, payload] : cutter->Add(piece)) {
            Bytes frame = AnswerHello(id, payload);
            out.insert(out.end(), frame.begin(), frame.end());
        }
        return out;
    });
    // A fresh domain, as after an update. The first domain's listener stays
    // on the bus, so this one listens to an id of its own.
    host.Reload();
    host.Initialize();
    host.InitApp(image.Serialize(), std::nullopt);
    start("kcp", kcp.Port(), NetworkProtocol::KCP, kKcpHelloId);
    // The new domain starts with Client.answer unset, so the same wait works again and cannot pass
    // on the TCP answer.
    ASSERT_TRUE(StepUntil([&] { return !answer().IsNone(); }));
    EXPECT_EQ(answer().AsString(), "2 3 42:ping-pong");
    // Get returns the peer that the script made under this name, so this checks that the integer
    // transport arrived as KCP.
    EXPECT_EQ(Net::PeerMgr::Instance()->Get("kcp")->Protocol(), NetworkProtocol::KCP);
    host.InvokeStatic("Game.Client", "Forget", {});
    // The TCP peer was not stopped when the first domain was reloaded, so both peers are stopped
    // here before the final Reload.
    Net::PeerMgr::Instance()->Get("tcp")->Stop();
    Net::PeerMgr::Instance()->Get("kcp")->Stop();
    host.Reload();
}

TEST_F(PeerTest, RefusedSendsAndUnknownTransportsOnlyLog) {
    NetworkPeer* peer = MakePeer();
    // Three refusals with different causes: id 0, no payload, and then a valid id and payload on a
    // peer that has no channel. The first two share one log text.
    peer->SendMessage(0, Bytes{1});
    peer->SendMessage(5, std::nullopt);
    peer->SendMessage(5, Bytes{1});
    peer->Connect("127.0.0.1", 1, Callback(), static_cast<NetworkProtocol>(7));
    EXPECT_EQ(Logs(), (std::vector<Line>{{"ERROR", "发送消息出错：消息id为0或者消息数据为空！"},
                                         {"ERROR", "发送消息出错：消息id为0或者消息数据为空！"},
                                         {"ERROR", "发送消息出错：消息通道为空！"},
                                         {"ERROR", "创建通信管道失败：未找到对应协议的管道对象 7"}}));
    EXPECT_EQ(watcher->results, (std::vector<bool>{false}));  // at once, without a step
    EXPECT_FALSE(peer->Channel());
    Step();
    // An unknown transport reports only through the callback. No notice "2" follows on the bus,
    // unlike a TCP connection that was refused.
    EXPECT_TRUE(events.empty());
}

TEST_F(PeerTest, EmulatedDelayHoldsEntriesBackInOrder) {
    NetworkPeer* peer = MakePeer();
    peer->SetEmulateDelayMS(100);
    peer->PostStream(1001, std::make_shared<MessageStream>(Bytes{1}));
    peer->PostStream(1002, nullptr);
    Step();  // moved to the delay queue at this step's time
    double movedAt = m_now;
    // Posted after the step, so this entry enters the delay queue one frame later than the first
    // two and must come out later as well.
    peer->PostStream(1003, nullptr);
    while (events.empty()) {
        Step();
        // Bounds the loop in game time, so entries that are never released fail the test instead
        // of hanging it.
        ASSERT_LT(m_now - movedAt, 1.0);
    }
    // More than 100 whole milliseconds must have passed. With a step of 20 ms, for example, the
    // entries would still be held at 100 and released at 120, which is just within the upper bound
    // below; 1e-9 absorbs rounding.
    EXPECT_GT(std::floor((m_now - movedAt) * 1000), 100);
    EXPECT_LE(m_now - movedAt, 0.1 + Time::kFixedStep + 1e-9);
    // The first two were moved in the same frame and so come out together and in order, while 1003
    // is still held.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"1001", "1002"}));
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    EXPECT_EQ(Ids(), (std::vector<std::string>{"1001", "1002", "1003"}));

    // Switched off, what is held stays held; new entries pass at once.
    peer->PostStream(1004, nullptr);
    // Puts 1004 into the delay queue while the delay is still on.
    Step();
    peer->SetEmulateDelayMS(0);
    peer->PostStream(1005, nullptr);
    Step();
    EXPECT_EQ(events.back().id, "1005");
    // The four are 1001, 1002, 1003 and 1005; the held 1004 is the one not published.
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(PeerTest, DelaySwitchedOnInsideAHandlerHoldsTheRestOfThatPoll) {
    NetworkPeer* peer = MakePeer();
    onEvent = [peer](const Event& event) {
        if (event.id == "1001") {
            // Runs while 1001 is being published and 1002 is already posted behind it. The new
            // delay applies at once, so 1002 is held rather than published in the same poll.
            peer->SetEmulateDelayMS(100);
        }
    };
    peer->PostStream(1001, nullptr);
    peer->PostStream(1002, nullptr);
    Step();
    // The frame in which 1002 was moved to the delay queue, so its delay counts from here.
    double heldAt = m_now;
    EXPECT_EQ(Ids(), (std::vector<std::string>{"1001"}));
    while (events.size() < 2) {
        Step();
        ASSERT_LT(m_now - heldAt, 1.0);
    }
    EXPECT_GT(std::floor((m_now - heldAt) * 1000), 100);  // held for the delay, not one step
}

TEST_F(PeerTest, ThreadStopInsideAHandlerFinishesTheStepAndTellsOneNext) {
    TcpListener listener;
    NetworkPeer* peer = MakePeer();
    peer->Connect("127.0.0.1", listener.Port(), Callback(), NetworkProtocol::TCP);
    Descriptor server = listener.Accept();
    ASSERT_TRUE(StepUntil([&] { return peer->Valid(); }));
    onEvent = [&](const Event& e) {
        if (e.id == "11") {
            // Stops the peer from inside its own publishing loop, with "12" still waiting behind
            // the current entry.
            peer->Stop();
        }
    };
    peer->PostStream(11, nullptr);
    peer->PostStream(12, nullptr);
    Step();
    // "12" is still published in this frame although the channel is already gone, so Stop does not
    // drop entries that were posted before it.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"11", "12"}));
    EXPECT_FALSE(peer->Channel());
    Step();
    // Stopping a connected channel gives one notice "1", and it comes in the next frame, not in
    // the one where Stop was called.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"11", "12", "1"}));
}

TEST_F(PeerTest, PeerMgrMakesEachNamedPeerOnce) {
    auto* manager = Node::Create("peers")->AddComponent<Net::PeerMgr>();
    EXPECT_EQ(Net::PeerMgr::Instance(), manager);
    // The first Get for a name creates a node of that name under the manager's node and puts the
    // peer on it; later calls return the same peer.
    NetworkPeer* game = manager->Get("game");
    EXPECT_EQ(manager->Get("game"), game);
    EXPECT_NE(manager->Get("chat"), game);
    EXPECT_EQ(game->GetNode().Name(), "game");
    EXPECT_EQ(game->Name(), "game");
    EXPECT_EQ(game->GetNode().Parent(), &manager->GetNode());
    Node* more = Node::Create("more");
    more->AddComponent<Net::PeerMgr>();  // a second one removes itself
    Step();
    EXPECT_EQ(more->GetComponent<Net::PeerMgr>(), nullptr);
    EXPECT_EQ(Net::PeerMgr::Instance(), manager);
}

// Peers of both transports connect, are stopped, disabled or destroyed while
// frames flow; nothing of theirs is left afterwards.
TEST_F(PeerTest, ThreadStopDisableAndDestroyRacedAgainstTraffic) {
    FloodServer tcpServer;
    KcpEchoServer kcpServer;
    // Counted after both servers have started, so that their own threads and sockets belong to the
    // baseline.
    int descriptors = OpenDescriptors();
    int threads = Threads();
    // The remainders mix transport, traffic and ending. Over 24 rounds each pairing of transport
    // and ending comes four times. Round 5, for example, uses KCP, sends and steps five times,
    // then destroys the node; round 0 stops a TCP peer before any frame has run.
    for (int round = 0; round < 24; ++round) {
        bool kcp = round % 2 == 1;
        NetworkPeer* peer = MakePeer();
        peer->Connect("127.0.0.1", kcp ? kcpServer.Port() : tcpServer.Port(), Callback(),
                      kcp ? NetworkProtocol::KCP : NetworkProtocol::TCP);
        for (int i = 0; i < round % 7; ++i) {
            peer->SendMessage(5, Bytes(40, 1));
            Step();
        }
        switch (round % 3) {
            case 0:
                peer->Stop();
                break;
            case 1:
                peer->SetEnabled(false);
                break;
            default:
                Destroy(&peer->GetNode());
                break;
        }
        Step();
    }
    // Stopped and disabled peers still have their nodes, so the world is cleared before anything
    // is counted.
    TestSupport::ResetWorld();
    // Threads and sockets may take real time to go away, so the counts are polled. Ending below
    // the baseline is accepted too.
    EXPECT_TRUE(WaitFor([&] { return Threads() <= threads; })) << Threads() << " threads, were " << threads;
    EXPECT_TRUE(WaitFor([&] { return OpenDescriptors() <= descriptors; }))
        << OpenDescriptors() << " descriptors, were " << descriptors;
}

TEST_F(PeerTest, AnUnresolvableHostIsRaisedAndTheChannelKeptUntilStop) {
    NetworkPeer* peer = MakePeer();
    // The error leaves Connect as an exception, not through the callback, and the channel is
    // already in place by then.
    EXPECT_THROW(peer->Connect("", 80, Callback(), NetworkProtocol::KCP), Net::ResolveError);
    EXPECT_TRUE(peer->Channel());
    EXPECT_FALSE(peer->Valid());
    peer->Connect("127.0.0.1", 80, Callback(), NetworkProtocol::KCP);
    EXPECT_EQ(Logs().size(), 1u);  // refused: the peer still has that channel
    peer->Stop();
    EXPECT_FALSE(peer->Channel());
    Step();
    // Neither the raised nor the refused Connect ran the callback, and stopping a channel that
    // never connected publishes no notice "1".
    EXPECT_TRUE(watcher->results.empty());
    EXPECT_TRUE(events.empty());
}
