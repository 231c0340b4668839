#include <gtest/gtest.h>

#include "engine/os/Network.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"
#include "net/Reachability.h"
#include "support/TestSupport.h"

using namespace Engine;
using Oru::Reachability;

namespace {

class ReachabilityTest : public testing::Test {
protected:
    void SetUp() override {
        Time::SetClock([this] { return m_now; });
        Reachability::SetSource([this] { return status; });
        Frame::Step();
        monitor = Reachability::Instance();
        monitor->Init(2);
        monitor->networkChangeCallback = [this](std::int32_t from, std::int32_t to) {
            changes.emplace_back(from, to);
        };
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        Reachability::SetSource(nullptr);
        Time::SetClock(nullptr);
        Time::SetTimeScale(1);
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            m_now += 0.1;
            Frame::Step();
        }
    }

    double m_now = 10;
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
    Run(1.0);
    EXPECT_LE(changes.size(), 1u);
    Run(10);
    EXPECT_EQ(changes, (Changes{{2, 1}}));
}

TEST_F(ReachabilityTest, APauseCountsAsUnreachable) {
    Frame::SendApplicationPause(true);
    Frame::SendApplicationPause(false);
    Run(2.5);
    EXPECT_EQ(changes, (Changes{{0, 2}}));
}

TEST_F(ReachabilityTest, NoPollsWhileTimeStands) {
    Time::SetTimeScale(0);
    status = Reachability::NotReachable;
    Run(10);
    EXPECT_TRUE(changes.empty());
    Time::SetTimeScale(1);
    Run(2.5);
    EXPECT_EQ(changes, (Changes{{2, 0}}));
}

TEST(ReachabilityMachineTest, ReadsTheMachinesInterfacesAndRoutes) {
    Reachability::SetSource(nullptr);
    Reachability* monitor = Reachability::Instance();
    EXPECT_EQ(monitor->GetNode().Name(), "SingletonObject");
    EXPECT_EQ(monitor->CurNetStatus(), static_cast<std::int32_t>(Engine::Network::Reachability()));
    TestSupport::ResetWorld();
}
