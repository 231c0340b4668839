#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/time/Runloop.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using Oru::Runloop;
using Oru::RunloopObserver;

std::vector<std::string> g_ran;
std::atomic<int> g_resets{0};

class Item : public RunloopObserver {
public:
    explicit Item(std::string name = "") : name(std::move(name)) {}
    void Operate() override {
        g_ran.push_back(name);
        if (then) {
            Runloop::Add(std::move(then));
        }
    }
    void Reset() override {
        ++g_resets;
        name.clear();
    }
    std::string name;
    std::unique_ptr<RunloopObserver> then;
};

class Other : public RunloopObserver {};

class Failing : public RunloopObserver {
public:
    void Operate() override { throw std::runtime_error("no"); }
};

class RunloopTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // Once a run loop has been destroyed the queue stays closed for the
        // process (see CoreFixture): these tests then pass only on their own.
        if (Runloop::Closed()) {
            GTEST_SKIP() << "an earlier test closed the run loop for this process";
        }
        g_ran.clear();
        g_resets = 0;
        ASSERT_NE(Runloop::Instance(), nullptr);
    }
};

TEST_F(RunloopTest, ItemsFromThreadsAllRunInTheNextFrameInAddOrder) {
    constexpr int kThreads = 3;
    constexpr int kItems = 50;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kItems; ++i) {
                Runloop::Add(std::make_unique<Item>(std::to_string(t) + ":" + std::to_string(i)));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_TRUE(g_ran.empty());  // nothing runs off the main thread
    Step();
    ASSERT_EQ(g_ran.size(), static_cast<std::size_t>(kThreads * kItems));
    std::vector<int> next(kThreads, 0);
    for (const std::string& name : g_ran) {
        int t = std::stoi(name.substr(0, name.find(':')));
        EXPECT_EQ(std::stoi(name.substr(name.find(':') + 1)), next[t]++);
    }
}

TEST_F(RunloopTest, AnItemAddedWhileDrainingRunsInTheSameFrameBehindTheQueuedOnes) {
    auto first = std::make_unique<Item>("first");
    first->then = std::make_unique<Item>("added");
    Runloop::Add(std::move(first));
    Runloop::Add(std::make_unique<Item>("second"));
    Step();
    EXPECT_EQ(g_ran, (std::vector<std::string>{"first", "second", "added"}));
}

TEST_F(RunloopTest, AFailingItemIsReportedAndTheRestStillRun) {
    TestSupport::ExpectFaults faults;
    Runloop::Add(std::make_unique<Failing>());
    Runloop::Add(std::make_unique<Item>("after"));
    Step();
    Step();
    EXPECT_EQ(faults.Count(), 1);
    EXPECT_EQ(g_ran, (std::vector<std::string>{"after"}));
}

TEST_F(RunloopTest, ReuseQueuesHoldSixtyFourItemsPerType) {
    for (std::size_t i = 0; i < Runloop::MaxRecycle + 1; ++i) {
        Runloop::Add(std::make_unique<Item>("x"));
    }
    Runloop::Add(std::make_unique<Other>());
    Step();
    EXPECT_EQ(Runloop::RecycledCount(typeid(Item)), Runloop::MaxRecycle);
    EXPECT_EQ(g_resets, static_cast<int>(Runloop::MaxRecycle));  // the 65th is dropped without Reset
    EXPECT_EQ(Runloop::RecycledCount(typeid(Other)), 1u);

    std::unique_ptr<Item> reused = Runloop::Create<Item>();
    EXPECT_TRUE(reused->name.empty());
    EXPECT_EQ(Runloop::RecycledCount(typeid(Item)), Runloop::MaxRecycle - 1);
    EXPECT_EQ(Runloop::CreateObserverFromRecycle(typeid(Failing)), nullptr);
}

TEST_F(RunloopTest, ThreadsRacingTheDestructionNeverRunTheirItemsLater) {
    std::atomic<bool> stop{false};
    std::atomic<int> added{0};
    std::thread worker([&] {
        while (!stop) {
            Runloop::Add(std::make_unique<Item>("raced"));
            ++added;
        }
    });
    while (added < 100) {
        std::this_thread::yield();
    }
    Engine::DestroyImmediate(Runloop::Instance());
    stop = true;
    worker.join();
    ASSERT_NE(Runloop::Instance(), nullptr);  // another run loop: Add stays closed
    Runloop::Add(std::make_unique<Item>("late"));
    Step();
    EXPECT_TRUE(g_ran.empty());
}

}  // namespace

TEST_F(RunloopTest, TheRunLoopItMakesOutlivesASceneLoad) {
    Runloop* made = Runloop::Instance();
    Engine::SceneManager::LoadSceneFromText("next", R"({"nodes": []})");
    Step();
    EXPECT_EQ(Runloop::Instance(), made) << "worker results still reach the main thread";
    Runloop::Add(std::make_unique<Item>("after"));
    Step();
    EXPECT_EQ(g_ran, std::vector<std::string>{"after"});
}
