/*
 * Checks when a Lua domain is freed: it has to go with its app on a reload unless something
 * outside still refers to it. Start loads a package and hands out only a weak handle, so expired()
 * tells whether the last owner has gone. The tests leave different things behind, such as dropped
 * messages, objects on scene nodes, a value held by the host and objects that hold themselves,
 * then reload and look at the handle. Two of them repeat the whole cycle a hundred times and also
 * compare the heap before and after.
 */
#include <functional>

#include <gtest/gtest.h>
#include <malloc.h>

#include "../net/ScriptMessages.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "script/host/HotfixManager.h"
#include "support/TestSupport.h"

using namespace Engine;
using namespace Script;

namespace {

/// Bytes the process has allocated and not freed.
std::size_t HeapInUse() {
    // glibc counts blocks that it maps on their own, by default from 128 KiB, in another field.
    // The strings of 100,000 bytes that the packages make stay below that size, so a domain that
    // is kept shows up in this figure.
    return mallinfo2().uordblks;
}

class LifetimeTest : public testing::Test {
protected:
    void SetUp() override {
        Time::SetClock([this] { return m_now; });
    }
    // Reload alone may leave a domain alive through objects in the scene, so the world is reset
    // after it. The clock reads m_now of this fixture and must not outlive it.
    void TearDown() override {
        HotfixManager::Instance().Reload();
        TestSupport::ResetWorld();
        Time::SetClock(nullptr);
    }
    /// Loads a fresh domain from the files and answers a weak handle on it.
    std::weak_ptr<LuaDomain> Start(std::initializer_list<ModuleImage::File> files) {
        ModuleImage image;
        for (const auto& file : files) {
            image.Add(file.name, file.source);
        }
        HotfixManager::Instance().Initialize();
        HotfixManager::Instance().InitApp(image.Serialize(), std::nullopt);
        // The strong pointer lasts only to the end of this statement. Handing it out as it is
        // would make the caller an owner, and no domain would ever look expired.
        return std::static_pointer_cast<HotfixApp_SCVM>(HotfixManager::Instance().GetApp())->Domain();
    }
    static Value Static(const std::string& type, const std::string& method, std::vector<Value> args = {}) {
        return HotfixManager::Instance().InvokeStatic(type, method, args);
    }
    void Step() {
        m_now += 1.0 / 30;
        Frame::Step();
    }
    /// Runs `cycle` (load a package, use it, reload; true when its domain went)
    /// a hundred times after warming up: every domain must go, and the heap stay flat.
    static void ExpectHundredCyclesFreeEveryDomain(const std::function<bool()>& cycle) {
        // The first runs may allocate things that stay for good, so the baseline is taken after
        // them. ASSERT_TRUE leaves only this helper, but the failure is still recorded for the
        // test that called it.
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(cycle());
        }
        std::size_t before = HeapInUse();
        int freed = 0;
        for (int i = 0; i < 100; ++i) {
            // Counted instead of asserted, so a failure shows how many of the hundred domains
            // went.
            freed += cycle() ? 1 : 0;
        }
        EXPECT_EQ(freed, 100);
        // 1 MiB is 1,048,576 bytes, so eleven kept domains with their strings of 100,000 bytes
        // already go over it.
        constexpr std::size_t kSlack =
            1u << 20;  // log lines and allocator noise; 100 kept domains would be 10 MB
        EXPECT_LT(HeapInUse(), before + kSlack);
    }
    double m_now = 10;
};

/// Script objects whose host halves the host held for a while, and host
/// objects that the script holds, all dropped: the domain must go with its app.
TEST_F(LifetimeTest, ReloadFreesADomainThatOnlyItsOwnGarbageRefersTo) {
    struct Case {
        const char* name;
        const char* body;
    };
    // Both bodies keep their objects in locals, so nothing in the script refers to them once Run
    // has returned. The second also checks that the dispatched message carries id 1, so a message
    // that was never made cannot pass for one that was freed.
    const Case cases[] = {
        {"a message sent and dropped", R"(
            local rpc = SprotoRpc.new(Game.Protocol())
            rpc:Attach(Game.Protocol()):Invoke(Game.Hello.Make(1, "x"), 7)
        )"},
        {"a message the host made, dropped", R"(
            local protocol = Game.Protocol()
            local rpc = SprotoRpc.new(protocol)
            local info = rpc:Dispatch(rpc:Attach(protocol):Invoke(Game.Hello.Make(1, "x"), nil), 0)
            assert(info.requestObj.id == 1)
        )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string source = std::string(R"(
            local Leak = class("Game.Leak")
            function Leak.Run()
        )") + c.body + R"(
            end
        )";
        std::weak_ptr<LuaDomain> domain =
            Start({{"Game/Messages.lua", NetTest::kScriptMessages}, {"Game/Leak.lua", source}});
        Static("Game.Leak", "Run");
        // No collection is asked for here: the reload itself has to get rid of the garbage.
        HotfixManager::Instance().Reload();
        EXPECT_TRUE(domain.expired());
    }
}

TEST_F(LifetimeTest, ObjectsOnADestroyedNodeAreCollectedAndTheirDomainFreed) {
    // The table live has weak keys, so it counts objects without keeping them, and Live runs a
    // full collection before it counts. Update stores the object in its own field me; that loop
    // must not keep the object either.
    std::weak_ptr<LuaDomain> domain = Start({{"Game/Ticker.lua", R"(
        local Ticker = class("Game.Ticker", CompLikeEntity)
        local live = setmetatable({}, {__mode = "k"})
        function Ticker:Start() self.needUpdate = true; live[self] = true end
        function Ticker:OnDestroy() end
        function Ticker:Update() self.ticks = (self.ticks or 0) + 1; self.me = self end
        function Ticker.Put(node, count)
            for i = 1, count do SceneNodeExtension.AddHotFixComponent(node, Game.Ticker()) end
        end
        function Ticker.Live()
            collectgarbage()
            local count = 0
            for _ in pairs(live) do count = count + 1 end
            return count
        end
    )"}});
    Node* node = Node::Create("tickers");
    Static("Game.Ticker", "Put", {Value(node), 3});
    Step();
    EXPECT_EQ(Static("Game.Ticker", "Live").AsInt(), 3);
    // Destroy takes effect with the coming frame, hence the Step before the count.
    Destroy(node);
    Step();
    EXPECT_EQ(Static("Game.Ticker", "Live").AsInt(), 0);

    // The second half leaves an object in the scene over a reload. A frame still runs with it in
    // place, and DestroyImmediate then removes the last owner with no further Step.
    Node* kept = Node::Create("kept");
    Static("Game.Ticker", "Put", {Value(kept), 1});
    HotfixManager::Instance().Reload();
    EXPECT_FALSE(domain.expired()) << "an object in the scene keeps its domain";
    Step();
    DestroyImmediate(kept);
    EXPECT_TRUE(domain.expired());
}

/// Script objects stored in their own host halves (and so holding their
/// domain through a loop the collector cannot see) do not keep it after a reload.
TEST_F(LifetimeTest, HundredReloadsOfAPackageWhoseObjectsHoldThemselvesStayFlat) {
    // GameInit answers whether data reads back as the very same object; without that loop the test
    // would show nothing. The blob makes a domain large enough to stand out in the heap figure.
    const char* source = R"(
        local View = class("Game.SelfView", GameView)
        function View:ctor() self.data = self end
        local Game_ = class("Game.GameStart")
        function Game_.GameInit()
            Game_.views = {}
            for i = 1, 20 do Game_.views[i] = Game.SelfView() end
            Game_.blob = string.rep("x", 100000)
            return Game_.views[1].data == Game_.views[1]
        end
    )";
    auto cycle = [&] {
        std::weak_ptr<LuaDomain> domain = Start({{"Game/GameStart.lua", source}});
        EXPECT_TRUE(Static("Game.GameStart", "GameInit").AsBool());
        HotfixManager::Instance().Reload();
        return domain.expired();
    };
    ExpectHundredCyclesFreeEveryDomain(cycle);
}

/// The same loop is kept while something outside the domain holds one of its objects.
TEST_F(LifetimeTest, ALoopHeldFromOutsideKeepsItsDomain) {
    std::weak_ptr<LuaDomain> domain = Start({{"Game/SelfView.lua", R"(
        local View = class("Game.SelfView", GameView)
        function View:ctor() self.data = self end
        function View.Make() return Game.SelfView() end
    )"}});
    // held is an owner outside the domain, so the reload must leave the loop alone: breaking it
    // would take data away from an object still in use.
    Value held = Static("Game.SelfView", "Make");
    HotfixManager::Instance().Reload();
    EXPECT_FALSE(domain.expired());
    held = Value();
    EXPECT_FALSE(domain.expired()) << "the loop itself is only broken on a reload";
    // No app is loaded at this point. The call still matters, because a reload also deals with
    // domains that an earlier one had to leave alive.
    HotfixManager::Instance().Reload();
    EXPECT_TRUE(domain.expired()) << "the next reload frees the domain nothing outside holds any more";
}

TEST_F(LifetimeTest, HundredReloadsOfAPackageThatRemovesItsListenersStayFlat) {
    // heard and ping are locals of the module, so Quit passes the same function values that
    // GameInit added. A function written again with the same body would be another value in Lua.
    const char* source = R"(
        local Game_ = class("Game.GameStart")
        local function heard(value) Game_.heard = value end
        local function ping() Game_.pings = (Game_.pings or 0) + 1 end
        function Game_.GameInit()
            Oru.CrossCtxEvtManager.AddEvtListener("LifetimeEvent", heard)
            Oru.CrossCtxEvtManager.AddNoArgEvtListener("LifetimePing", ping)
            Game_.blob = string.rep("x", 100000)
        end
        function Game_.Quit()
            Oru.CrossCtxEvtManager.RemoveEvtListener("LifetimeEvent", heard)
            Oru.CrossCtxEvtManager.RemoveNoArgEvtListener("LifetimePing", ping)
        end
    )";
    auto cycle = [&] {
        std::weak_ptr<LuaDomain> domain = Start({{"Game/GameStart.lua", source}});
        Static("Game.GameStart", "GameInit");
        // Quit has to come before Reload: afterwards the package's classes can no longer be called
        // by name.
        Static("Game.GameStart", "Quit");
        HotfixManager::Instance().Reload();
        return domain.expired();
    };
    ExpectHundredCyclesFreeEveryDomain(cycle);
}

}  // namespace
