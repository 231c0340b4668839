/*
 * Checks that the reachability monitor polls its source on scaled game time and reports a change
 * through networkChangeCallback and the console. The fixture feeds it a settable status and a
 * hand-driven clock, and records the reported pairs as (from, to). Run moves time in steps of 0.1
 * seconds, so a test sets a status, runs past the two-second interval and looks at what was
 * reported. The last test reads the real machine instead.
 */
#include <gtest/gtest.h>

#include "core/log/Console.h"
#include "engine/os/Network.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"
#include "net/Reachability.h"
#include "script/host/HotfixManager.h"
#include "script/lua/ModuleImage.h"
#include "support/TestSupport.h"

using namespace Engine;
using Oru::Reachability;

namespace {

class ReachabilityTest : public testing::Test {
protected:
    void SetUp() override {
        Time::SetClock([this] { return m_now; });
        // The source reads `status` whenever the monitor asks, so a test changes the network by
        // assigning that field. The lambda refers to this fixture and is removed in TearDown.
        Reachability::SetSource([this] { return status; });
        Frame::Step();
        monitor = Reachability::Instance();
        // Sets the interval of two seconds that the run lengths in these tests are built around:
        // Run(2.5) reaches a poll, and Run(10) covers several.
        monitor->Init(2);
        monitor->networkChangeCallback = [this](std::int32_t from, std::int32_t to) {
            changes.emplace_back(from, to);
        };
    }
    void TearDown() override {
        // The world goes first, while the source and clock still point at a living fixture.
        TestSupport::ResetWorld();
        Reachability::SetSource(nullptr);
        Time::SetClock(nullptr);
        // The time scale is process-wide, so a test that set it to 0 must not pass that on to the
        // next one.
        Time::SetTimeScale(1);
    }
    void Run(double seconds) {
        // Run(0.1) is exactly one frame, which the interval test uses to find the reporting frame.
        // In longer runs the rounding of t can add a frame, so the tests do not count frames.
        for (double t = 0; t < seconds; t += 0.1) {
            m_now += 0.1;
            Frame::Step();
        }
    }

    double m_now = 10;
    // Starts as local area network, which the recorded pairs show as 2; carrier data is 1 and not
    // reachable is 0.
    std::int32_t status = Reachability::ReachableViaLocalAreaNetwork;
    Reachability* monitor = nullptr;
    std::vector<std::pair<std::int32_t, std::int32_t>> changes;
};

using Changes = std::vector<std::pair<std::int32_t, std::int32_t>>;

}  // namespace

TEST_F(ReachabilityTest, TellsEachChangeOnceAtTheNextPoll) {
    EXPECT_EQ(Reachability::Instance(), monitor);
    Run(10);
    EXPECT_TRUE(changes.empty());

    status = Reachability::ReachableViaCarrierDataNetwork;
    Run(10);
    // Several polls see the new status within ten seconds, but only the first reports it, because
    // later ones compare with the value already told.
    EXPECT_EQ(changes, (Changes{{2, 1}}));
}

// Polls come two seconds of game time apart, and each change is told on the
// console with the values' names.
TEST_F(ReachabilityTest, PollsEveryTwoSecondsOfGameTime) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it is taken off again before the test ends.
    Oru::Console::SetSink([&lines](Oru::Console::Level, std::string_view line) { lines.emplace_back(line); });
    std::vector<double> toldAt;
    monitor->networkChangeCallback = [&](std::int32_t, std::int32_t) { toldAt.push_back(m_now); };
    double start = m_now;
    for (std::int32_t next : {Reachability::ReachableViaCarrierDataNetwork, Reachability::NotReachable}) {
        status = next;
        std::size_t told = toldAt.size();
        // Single frames until the callback fires, with a limit of ten seconds from the start for
        // both changes together.
        while (toldAt.size() == told && m_now - start < 10) {
            Run(0.1);
        }
        ASSERT_EQ(toldAt.size(), told + 1);
        // The first change is timed from the start, the second from the previous report. The
        // tolerance is one 0.1 second frame plus a little rounding.
        EXPECT_NEAR(toldAt.back() - (told == 0 ? start : toldAt[told - 1]), 2.0, 0.11);
    }
    Oru::Console::SetSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(
                  "NetStatusChange! From ReachableViaLocalAreaNetwork to ReachableViaCarrierDataNetwork."),
              std::string::npos);
    EXPECT_NE(lines[1].find("NetStatusChange! From ReachableViaCarrierDataNetwork to NotReachable."),
              std::string::npos);
}

TEST_F(ReachabilityTest, ScriptsAssignTheChangeCallback) {
    Script::ModuleImage image;
    image.Add("Game/Watch.lua", R"(
        local Watch = class("Game.Watch")
        function Watch.Listen() Oru.Reachability.Instance().networkChangeCallback = function(from, to) Watch.seen = from .. ">" .. to end end
        function Watch.Stop() Oru.Reachability.Instance().networkChangeCallback = nil end
        function Watch.Seen() return Watch.seen end
    )");
    Script::HotfixManager& host = Script::HotfixManager::Instance();
    host.Initialize();
    host.InitApp(image.Serialize(), std::nullopt);
    host.InvokeStatic("Game.Watch", "Listen", {});
    status = Reachability::ReachableViaCarrierDataNetwork;
    Run(2.5);
    // The script sees the two values as numbers: 2 for local area network, 1 for carrier data.
    EXPECT_EQ(host.InvokeStatic("Game.Watch", "Seen", {}).AsString(), "2>1");
    host.InvokeStatic("Game.Watch", "Stop", {});
    // Assigning nil in Lua leaves the host's callback empty, so the monitor no longer holds a
    // function of the domain that is about to be reloaded.
    EXPECT_FALSE(monitor->networkChangeCallback);
    host.Reload();
}

TEST_F(ReachabilityTest, APauseCountsAsUnreachable) {
    Frame::SendApplicationPause(true);
    Frame::SendApplicationPause(false);
    Run(2.5);
    // The pause sets the remembered status to 0 without reporting {2, 0}. The next poll reads 2
    // again and reports the return.
    EXPECT_EQ(changes, (Changes{{0, 2}}));
}

TEST_F(ReachabilityTest, NoPollsWhileTimeStands) {
    // The clock still advances in Run, but scaled time does not, so ten seconds pass without a
    // poll. The change is reported once the scale is back at 1.
    Time::SetTimeScale(0);
    status = Reachability::NotReachable;
    Run(10);
    EXPECT_TRUE(changes.empty());
    Time::SetTimeScale(1);
    Run(2.5);
    EXPECT_EQ(changes, (Changes{{2, 0}}));
}

TEST(ReachabilityMachineTest, ReadsTheMachinesInterfacesAndRoutes) {
    // Without a source the monitor asks the machine itself. It is cleared here because this test
    // does not use the fixture, which is also why it resets the world itself.
    Reachability::SetSource(nullptr);
    Reachability* monitor = Reachability::Instance();
    EXPECT_EQ(monitor->GetNode().Name(), "SingletonObject");
    // Whatever the machine has, it answers one of the three values.
    std::int32_t status = monitor->CurNetStatus();
    EXPECT_GE(status, Reachability::NotReachable);
    EXPECT_LE(status, Reachability::ReachableViaLocalAreaNetwork);
    TestSupport::ResetWorld();
}
