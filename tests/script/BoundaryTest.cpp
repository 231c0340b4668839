/*
 * Checks that values and calls at the edge of what the script host takes end as a script error or
 * a plain answer, not as a crash, a hang or a changed Lua stack. The fixture loads one Lua class
 * for each test; its named cases run inside pcall and hand back "ok" or the error text, which the
 * C++ side compares. Conversions are tried in both directions, since a nested list may come from
 * JSON, from a script's return value or from a host argument. The last test calls no script
 * function and drives the frame clock by hand.
 */
#include <gtest/gtest.h>
#include <lua.hpp>

#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"
#include "script/host/HotfixManager.h"
#include "support/TestSupport.h"

using namespace Engine;
using namespace Script;

namespace {

/// Values that scripts hand to the host, and JSON they map, at depths and in
/// shapes that no real data has. Each case answers "ok" when the call worked,
/// else the error its pcall caught.
constexpr const char* kBoundary = R"(
    local Test = class("Game.Test")
    local Tree = class("Game.Tree", {fields = {{"child", "Game.Tree"}, {"n", "int"}}})

    local function nest(depth)
        local t = {}
        for _ = 2, depth do t = {t} end
        return t
    end
    local function depthOf(t)
        local depth = 0
        while type(t) == "table" do depth, t = depth + 1, t[1] end
        return depth
    end
    local function brackets(depth) return string.rep("[", depth) .. string.rep("]", depth) end
    local function trees(depth) return string.rep('{"child":', depth) .. "{}" .. string.rep("}", depth) end
    local function try(f, ...)
        local ok, message = pcall(f, ...)
        return ok and "ok" or tostring(message)
    end

    local cases = {}
    cases.JsonNested45 = function()
        local value = Json.ToObject(brackets(45))
        assert(depthOf(value) == 45, "depth " .. depthOf(value))
    end
    cases.JsonNested200 = function() assert(depthOf(Json.ToObject(brackets(200))) == 200) end
    cases.JsonNested201 = function() Json.ToObject(brackets(201)) end
    cases.JsonNested100000 = function() Json.ToObject(brackets(100000)) end
    cases.JsonObjectsNested5000 = function() Json.ToObject(string.rep('{"a":', 5000) .. "1" .. string.rep("}", 5000)) end
    cases.JsonClassNested30 = function()
        local tree, depth = Json.ToObject(trees(30), Game.Tree), 0
        while tree do depth, tree = depth + 1, tree.child end
        assert(depth == 31, "depth " .. depth)
    end
    cases.JsonClassNested5000 = function() Json.ToObject(trees(5000), Game.Tree) end
    cases.ListNested60 = function() Log.Info("nested", nest(60)) end
    cases.ListNested200 = function() Log.Info("nested", nest(200)) end
    cases.ListNested201 = function() Log.Info("nested", nest(201)) end
    cases.ListNested100000 = function() Log.Info("nested", nest(100000)) end
    cases.SelfHolding = function()
        local t = {}
        t[1] = t
        Log.Info("x", t)
    end
    cases.HoldingItsParent = function()
        local outer = {}
        outer[1] = {{outer}}
        Log.Info("x", outer)
    end
    cases.SharedTwice = function()
        local shared = {1, 2}
        Log.Info("x", {shared, shared, {shared}})
    end

    function Test.Run(name) return try(cases[name]) end
    function Test.SelfHolding()
        local t = {}
        t[1] = t
        return t
    end
    function Test.Depth(value) return depthOf(value) end

    -- Calls the host-surface fuzzer found taking the process down: each is a Lua error now.
    local function componentOn(name, typeName) return Node.Create(name):AddComponent(typeName) end
    local found = {}
    found.ListenerOfNil = function() EventListener.Get(nil) end
    found.TapeWithoutASelection = function() componentOn("tape", "TapeCtrl"):CreateTape() end
    found.PendantWithoutATemplate = function() componentOn("book", "BookAniCtrl"):UpdatePendant("x") end
    function Test.Found(name) return try(found[name]) end
)";

// Each test gets its own domain: SetUp builds a module image in memory and starts an app from it,
// and TearDown drops that app. Call and State go through the process-wide HotfixManager, so both
// need the app that SetUp started.
class BoundaryTest : public testing::Test {
protected:
    void SetUp() override {
        ModuleImage image;
        image.Add("Game/Test.lua", kBoundary);
        HotfixManager::Instance().Initialize();
        HotfixManager::Instance().InitApp(image.Serialize(), std::nullopt);
    }
    void TearDown() override { HotfixManager::Instance().Reload(); }
    static Value Call(const std::string& method, std::vector<Value> args = {}) {
        return HotfixManager::Instance().InvokeStatic("Game.Test", method, args);
    }
    // The cast is unchecked, so the current app has to be a HotfixApp_SCVM. The tests ask for the
    // raw state anew at each use and do not keep it past a Reload.
    static lua_State* State() {
        return std::static_pointer_cast<HotfixApp_SCVM>(HotfixManager::Instance().GetApp())
            ->Domain()
            ->State();
    }
};

TEST_F(BoundaryTest, DeepOrSelfHoldingValuesEndAsScriptErrors) {
    // The limit counts the outermost table as level 1: nest(200) makes one table, wraps it 199
    // times and passes, while 201 is refused. trees(30) puts 30 objects around a last {}, hence
    // the depth of 31. A self-reference is reported also when it closes further down, as outer
    // does two tables below itself. SharedTwice passes because meeting a table again is no loop
    // unless that table is still being walked.
    const std::pair<const char*, const char*> cases[] = {
        {"JsonNested45", "ok"},
        {"JsonNested200", "ok"},
        {"JsonNested201", "nested deeper than 200 levels"},
        {"JsonNested100000", "nested deeper than 200 levels"},
        {"JsonObjectsNested5000", "nested deeper than 200 levels"},
        {"JsonClassNested30", "ok"},
        {"JsonClassNested5000", "nested deeper than 200 levels"},
        {"ListNested60", "ok"},
        {"ListNested200", "ok"},
        {"ListNested201", "nested deeper than 200 levels"},
        {"ListNested100000", "nested deeper than 200 levels"},
        {"SelfHolding", "a table that holds itself"},
        {"HoldingItsParent", "a table that holds itself"},
        {"SharedTwice", "ok"},
    };
    // Taken before the loop, while no call is running: a conversion that stops deep inside a value
    // must also take back what it pushed.
    int height = lua_gettop(State());
    for (const auto& [name, expected] : cases) {
        std::string answer = Call("Run", {Value(name)}).AsString();
        // Only a part of the answer has to match, so text around the expected words does not
        // matter.
        EXPECT_NE(answer.find(expected), std::string::npos) << name << ": " << answer;
        EXPECT_EQ(lua_gettop(State()), height) << name;
    }
}

TEST_F(BoundaryTest, AResultOrArgumentThatCannotPassFailsTheHostsCallAndLeavesTheStack) {
    int height = lua_gettop(State());
    // The conversion that fails is that of the return value, after the Lua function has finished,
    // so it reaches the host as a ScriptError and no script gets to handle it.
    EXPECT_THROW(Call("SelfHolding"), ScriptError);
    EXPECT_EQ(lua_gettop(State()), height);

    // The start value is already one list deep, so 200 turns of the loop give 201 levels, one
    // above the limit.
    Value deep(ValueList{});
    for (int depth = 1; depth < 201; ++depth) {
        deep = Value(ValueList{deep});
    }
    EXPECT_THROW(Call("Depth", {deep}), ScriptError);
    EXPECT_EQ(lua_gettop(State()), height);

    // Here 199 turns around the first list give exactly 200 levels, which Test.Depth counts back.
    // So the refusal above came from the depth alone.
    Value fine(ValueList{});
    for (int depth = 1; depth < 200; ++depth) {
        fine = Value(ValueList{fine});
    }
    EXPECT_EQ(Call("Depth", {fine}).AsInt(), 200);
    EXPECT_EQ(lua_gettop(State()), height);
}

TEST_F(BoundaryTest, CallsTheFuzzerFoundFailAsScriptErrors) {
    TestSupport::ExpectFaults faults;  // components woken without their scene report what they lack
    for (const char* name : {"ListenerOfNil", "TapeWithoutASelection", "PendantWithoutATemplate"}) {
        std::string answer = Call("Found", {Value(name)}).AsString();
        EXPECT_NE(answer, "ok") << name;
        // Any error would satisfy the check before. This one asks for the message about an empty
        // value, so an unrelated failure, such as calling a case name that does not exist, does
        // not pass.
        EXPECT_NE(answer.find("is empty"), std::string::npos) << name << ": " << answer;
    }
}

// There is no expectation in here: the test passes by coming back. At a scale of 1e30 a quarter
// second becomes 2.5e29 seconds of game time, and infinity can never be used up by subtracting
// steps.
TEST_F(BoundaryTest, AFrameEndsWhateverTimeScaleOrFixedStepAScriptSets) {
    Time::SetClock([] { return 0.0; });
    // This frame runs at time 0, so the later ones measure their 0.25 seconds from a known start.
    Frame::Step();
    double now = 0;
    // The clock refers to the local now, so it has to be taken off again before the function
    // returns.
    Time::SetClock([&now] { return now; });
    for (float scale : {1e30f, INFINITY}) {
        Time::SetTimeScale(scale);
        now += 0.25;
        Frame::Step();  // a bounded number of fixed steps, then the frame goes on
    }
    // The scale goes back to 1 first, so only the tiny step is under test: 0.25 seconds hold
    // 2.5e29 steps of 1e-30.
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(1e-30f);
    now += 0.25;
    Frame::Step();
    // Time is shared by the whole process; a step or a clock left behind would reach the next
    // test.
    Time::SetFixedDeltaTime(Time::kFixedStep);
    Time::SetClock(nullptr);
}

}  // namespace
