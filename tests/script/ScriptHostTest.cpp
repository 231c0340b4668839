/*
 * Exercises the border between host and scripts with small Lua packages written into the tests.
 * Start packs the sources into a module image and starts an app; Static then calls class functions
 * by name through the HotfixManager, and Step runs one frame. The tests cover lookup, the sandbox,
 * module images, script classes built on host types, delegates made from Lua functions, and what a
 * reload leaves alive. The manager, the world and the clock are shared by the whole process, so
 * the fixture's TearDown puts them back after each of its tests.
 */
#include <gtest/gtest.h>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "script/bases/BaseCreature.h"
#include "script/bases/BehaviourBinder.h"
#include "script/bases/SceneNodeExtension.h"
#include "script/host/CallbackShape.h"
#include "script/host/HotfixManager.h"
#include "script/host/ScriptCallbacks.h"
#include "support/TestSupport.h"

using namespace Engine;
using namespace Script;

namespace {

/// Host code that takes callbacks from scripts.
class CallbackProbe {
public:
    // Feeding the first result back in shows that values cross both ways: the second call can be
    // right only if the first one's result came back as an int.
    static int Twice(const Delegate<int(int)>& f, int x) { return f(f(x)); }
    static void Say(const Delegate<void(std::string)>& f, std::string text) { f(std::move(text)); }
    // The names given here are the ones scripts use, as in CallbackProbe.Twice.
    static void Describe(TypeBuilder<CallbackProbe>& type) {
        type.Static("Twice", &CallbackProbe::Twice).Static("Say", &CallbackProbe::Say);
    }
};

class ScriptHostTest : public testing::Test {
protected:
    void SetUp() override {
        // This runs for each test, so the same name is registered many times in one process. It
        // comes before Start, so the type is known by the time a domain is set up.
        Types::Register<CallbackProbe>("CallbackProbe");
        Time::SetClock([this] { return m_now; });
    }
    // The app is dropped before the world it works on. The clock reads m_now of this fixture, so
    // it may not stay set after the test.
    void TearDown() override {
        HotfixManager::Instance().Reload();
        TestSupport::ResetWorld();
        Time::SetClock(nullptr);
    }
    // The result shares ownership of the app. A test that keeps it also keeps the app over a
    // Reload, which is why CallbacksGoDeadWithTheirDomain resets its copy before it looks at the
    // callback.
    std::shared_ptr<HotfixApp_SCVM> Start(std::initializer_list<ModuleImage::File> files) {
        ModuleImage image;
        for (const auto& file : files) {
            image.Add(file.name, file.source);
        }
        HotfixManager::Instance().Initialize();
        HotfixManager::Instance().InitApp(image.Serialize(), std::nullopt);
        return std::static_pointer_cast<HotfixApp_SCVM>(HotfixManager::Instance().GetApp());
    }
    void Step() {
        m_now += 1.0 / 30;
        Frame::Step();
    }
    static Value Static(const std::string& type, const std::string& method, std::vector<Value> args = {}) {
        return HotfixManager::Instance().InvokeStatic(type, method, args);
    }
    // In seconds. Only Step changes it, so frame times do not depend on how fast the test runs.
    double m_now = 10;
};

TEST_F(ScriptHostTest, EntryIsFoundByNameAndArity) {
    Start({{"Game/GameStart.lua", R"(
        local GameStart = class("Game.GameStart")
        GameStart.entered = 0
        function GameStart.GameInit() GameStart.entered = GameStart.entered + 1; return "in" end
        function GameStart.Add(a, b) return a + b end
        function GameStart.Entered() return GameStart.entered end
    )"}});
    EXPECT_EQ(Static("Game.GameStart", "GameInit").AsString(), "in");
    EXPECT_EQ(Static("Game.GameStart", "Add", {2, 3}).AsInt(), 5);
    EXPECT_TRUE(Static("Game.GameStart", "Add", {2}).IsNone());  // no Add of one parameter
    // An unknown class gives the same empty answer as an unknown arity: a lookup that fails is no
    // exception, unlike an error inside a script that was found.
    EXPECT_TRUE(Static("Game.Nope", "GameInit").IsNone());
    EXPECT_EQ(Static("Game.GameStart", "Entered").AsInt(), 1);
}

TEST_F(ScriptHostTest, SandboxHasNoFilesProcessesDebugOrNativeModules) {
    // Check collects the names of what is still within reach, so a failure says which one it is,
    // and the wanted answer is an empty text. _ENV[name] reads a global whose name is held in a
    // variable. Byte 27 followed by "Lua" is the signature of precompiled chunks, which load has
    // to refuse with nil, while require of a native module has to raise.
    Start({{"Game/Probe.lua", R"(
        local Probe = class("Game.Probe")
        function Probe.Check()
            local missing = {}
            for _, name in ipairs({"io", "debug", "package", "dofile", "loadfile"}) do
                if _ENV[name] ~= nil then missing[#missing + 1] = name end
            end
            if os.execute ~= nil or os.getenv ~= nil or os.remove ~= nil then missing[#missing + 1] = "os" end
            if string.dump ~= nil then missing[#missing + 1] = "string.dump" end
            local chunk, err = load("\27Lua binary")
            if chunk ~= nil then missing[#missing + 1] = "binary load" end
            if pcall(require, "socket.core") then missing[#missing + 1] = "native module" end
            return table.concat(missing, ",")
        end
    )"}});
    EXPECT_EQ(Static("Game.Probe", "Check").AsString(), "");
}

TEST_F(ScriptHostTest, SyntaxErrorNamesFileAndLine) {
    ModuleImage image;
    // The good source comes first, so the error has to tell the two apart. The doubled = stands in
    // the third row of the bad one, hence the 3 in the expected position.
    image.Add("Game/Good.lua", "local x = 1\n");
    image.Add("Game/Bad.lua", "local x = 1\nlocal y = 2\nlocal z = = 3\n");
    try {
        image.CheckSyntax();
        FAIL() << "no syntax error";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("Game/Bad.lua:3:"), std::string::npos) << e.what();
    }
    // CheckSyntax is a separate step. A domain that is given the image without it has to refuse
    // the broken source by itself.
    auto domain = LuaDomain::Create();
    EXPECT_THROW(domain->Load(ModuleImage::Parse(image.Serialize())), ScriptError);
}

TEST_F(ScriptHostTest, ModuleImageRoundTripsAndRejectsOtherBytes) {
    ModuleImage image;
    image.Add("Game/A.lua", "return 1");
    // The length is given because the source holds a zero byte: it is seven characters long, and
    // without the count the string would end after five.
    image.Add("Game/Sub/B.lua", std::string("x = '\0'", 7));
    Bytes bytes = image.Serialize();
    EXPECT_TRUE(ModuleImage::IsPlain(bytes));
    ModuleImage back = ModuleImage::Parse(bytes);
    ASSERT_EQ(back.files.size(), 2u);
    EXPECT_EQ(back.files[1].source, image.files[1].source);
    // One byte less is enough: the parser has to notice that the data ends early.
    bytes.pop_back();
    EXPECT_THROW(ModuleImage::Parse(bytes), ScriptError);
    // These bytes do not begin as a module does, so they are refused as well.
    EXPECT_THROW(ModuleImage::Parse(Bytes{'P', 'K', 1, 0}), ScriptError);
}

TEST_F(ScriptHostTest, ScriptBinderCallsItsBaseAndIsCalledByTheHost) {
    // Update is overridden in Lua and calls the host's version through super, which runs
    // updateCallback. Reached that way, the host's Update must not go back to the override, or the
    // two would call each other without end.
    Start({{"Game/Binder.lua", R"(
        local Binder = class("Game.Binder", BehaviourBinder)
        Binder.log = {}
        function Binder:Update()
            Binder.log[#Binder.log + 1] = "script"
            self.super.Update(self)   -- the host's frame tick, from inside
        end
        function Binder.Attach(node)
            local binder = node:AddComponent(Game.Binder)
            binder.updateCallback = function() Binder.log[#Binder.log + 1] = "callback" end
            return binder
        end
        function Binder.Log() return table.concat(Binder.log, " ") end
    )"}});
    Node* node = Node::Create("window");
    Static("Game.Binder", "Attach", {Value(node)});
    // The lookup by host type finds the component although a script class made it.
    auto* binder = node->GetComponent<BehaviourBinder>();
    ASSERT_NE(binder, nullptr);
    Step();
    // One frame gives one entry of each: the host ticked the override, and the override ran the
    // callback.
    EXPECT_EQ(Static("Game.Binder", "Log").AsString(), "script callback");
}

TEST_F(ScriptHostTest, BehaviourObjectsAreTickedAndFoundByTextForm) {
    // Update moves the node by speed on each call, so the position counts the calls as well as the
    // log does. needUpdate is set in Start, as an object without it is not updated. note is a
    // local of the module, so Named's OnDestroy writes into Mover's log too.
    Start({{"Game/Mover.lua", R"(
        local Mover = class("Game.Mover", CompLikeEntity)
        Mover.calls = {}
        local function note(text) Mover.calls[#Mover.calls + 1] = text end
        function Mover:ctor(speed) self.speed = speed end
        function Mover:OnEnable() note("enable") end
        function Mover:Start() note("start"); self.needUpdate = true end
        function Mover:Update()
            note("update")
            local p = self.transform.localPosition
            self.transform.localPosition = p + Vector3(self.speed, 0, 0)
        end
        local Named = class("Game.Named", CompLikeEntity)
        function Named:Start() end
        function Named:OnDestroy() note("destroyed") end
        function Named:ToString() return "Other.Alias" end
        function Mover.Place(node)
            SceneNodeExtension.AddHotFixComponent(node, Game.Mover(2))
            SceneNodeExtension.AddHotFixComponent(node, Game.Named())
        end
        function Mover.Calls() return table.concat(Mover.calls, " ") end
    )"}});
    Node* node = Node::Create("mover");
    Static("Game.Mover", "Place", {Value(node)});
    Step();
    Step();
    EXPECT_EQ(Static("Game.Mover", "Calls").AsString(), "enable start update update");
    // Two updates of 2 each take x from 0 to 4.
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 4.0f);
    // Named answers "Other.Alias" from ToString, and the part after the last dot is enough to find
    // it; its class name plays no part. Mover has no ToString of its own and goes by its full
    // class name.
    auto named = SceneNodeExtension::GetHotFixComponent(node, "Alias");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(SceneNodeExtension::GetHotFixComponent(node, "Game.Mover")->ToString(), "Game.Mover");
    // Removal calls OnDestroy at once: no Step lies between it and the check.
    SceneNodeExtension::RemoveHotFixComponent(node, named);
    EXPECT_EQ(Static("Game.Mover", "Calls").AsString(), "enable start update update destroyed");
}

// The walk of one pass: the callback first; an object added during the pass
// is reached in it; the one that moves into a removed object's place is passed
// over; needUpdate false is skipped. A late pass that nobody answered starts
// running once a class gains the method.
TEST_F(ScriptHostTest, BinderWalkKeepsItsOrderAndRules) {
    // Place fills the list with a, b, c and idle. An onTick runs once, since Update clears it
    // afterwards: the one of a adds d, the one of b removes b itself. Log empties the log as it
    // reads it, so each check sees the entries since the last one.
    Start({{"Game/Walk.lua", R"(
        local Walk = class("Game.Walk", CompLikeEntity)
        Walk.log = {}
        local function note(text) Walk.log[#Walk.log + 1] = text end
        function Walk:ctor(name, run, onTick) self.name, self.run, self.onTick = name, run, onTick end
        function Walk:Start() self.needUpdate = self.run end
        function Walk:OnDestroy() note("destroy " .. self.name) end
        function Walk:Update()
            note(self.name)
            if self.onTick then self.onTick(self); self.onTick = nil end
        end
        function Walk.Place(node)
            local add = function(w) SceneNodeExtension.AddHotFixComponent(node, w) end
            add(Game.Walk("a", true, function() add(Game.Walk("d", true)) end))
            add(Game.Walk("b", true, function(self) SceneNodeExtension.RemoveHotFixComponent(node, self) end))
            add(Game.Walk("c", true))
            add(Game.Walk("idle", false))
            node:GetComponent("BehaviourBinder").updateCallback = function() note("|") end
        end
        function Walk.TeachLate() function Game.Walk:LateUpdate() note("late " .. self.name) end end
        function Walk.Log() local text = table.concat(Walk.log, " "); Walk.log = {}; return text end
    )"}});
    Node* node = Node::Create("walk");
    Static("Game.Walk", "Place", {Value(node)});
    Step();
    // Counted from 0, b stands at position 1 when it removes itself. c moves there, the walk goes
    // on to position 2, now idle, and so c misses this frame. d was added at the end and is still
    // reached.
    EXPECT_EQ(Static("Game.Walk", "Log").AsString(), "| a b destroy b d");
    Step();
    // No object is added or removed in this frame, so c is back in its turn between a and d.
    EXPECT_EQ(Static("Game.Walk", "Log").AsString(), "| a c d");
    // LateUpdate joins the class after its objects were made and after two frames without it, so
    // what those frames found out must not block it. idle stays silent in the late pass too, as
    // its needUpdate is false.
    Static("Game.Walk", "TeachLate");
    Step();
    EXPECT_EQ(Static("Game.Walk", "Log").AsString(), "| a c d late a late c late d");
}

TEST_F(ScriptHostTest, AttachedObjectsKeepTheirDomainAcrossAReload) {
    // Update adds a plus sign to the node's name. That lets the test count ticks from C++ after
    // the reload, when the manager can no longer call the old package.
    Start({{"Game/Ticker.lua", R"(
        local Ticker = class("Game.Ticker", CompLikeEntity)
        function Ticker:Start() self.needUpdate = true end
        function Ticker:OnDestroy() end
        function Ticker:Update() self.transform.name = self.transform.name .. "+" end
        function Ticker.Put(node) SceneNodeExtension.AddHotFixComponent(node, Game.Ticker()) end
    )"}});
    Node* node = Node::Create("t");
    Static("Game.Ticker", "Put", {Value(node)});
    HotfixManager::Instance().Reload();  // the old package's objects stay in place, and keep running
    Step();
    Step();
    EXPECT_EQ(node->Name(), "t++");
}

TEST_F(ScriptHostTest, InvokeParentRunsTheNamedClassesVersion) {
    // Both classes have a Name, and Derived reaches the lower one through super. Sum is written
    // without self, to check what a static call passes.
    Start({{"Game/Classes.lua", R"(
        local Base = class("Game.Base")
        function Base:Name() return "base" end
        local Derived = class("Game.Derived", Game.Base)
        function Derived:Name() return "derived+" .. self.super.Name(self) end
        function Derived.Sum(a, b) return a + b end
    )"}});
    auto handle = HotfixManager::Instance().Instantiate("Game.Derived", {});
    ASSERT_TRUE(handle->Object);
    EXPECT_EQ(handle->Invoke("Name", {}).AsString(), "derived+base");
    // The search starts at Game.Base, so the override is passed over although the object is a
    // Derived.
    EXPECT_EQ(handle->InvokeParent("Game.Base", "Name", {}).AsString(), "base");
    // If the object were passed along as self, it would land in a, with 20 in b, and the sum would
    // not come out as 42.
    std::vector<Value> two = {20, 22};
    EXPECT_EQ(handle->InvokeStatic("Sum", two).AsInt(), 42);  // both arguments arrive as they are
    // An unknown class still gives a handle, only with an empty Object, so a caller may invoke on
    // it and gets None.
    auto missing = HotfixManager::Instance().Instantiate("Game.Missing", {});
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->Object);
    EXPECT_TRUE(missing->Invoke("Name", {}).IsNone());
}

TEST(SimpleName, CutsAfterTheLastDotUnlessItComesFirst) {
    // In ".Mover" the only dot stands at position 0, and the text comes back whole. A dot at the
    // end is cut after like any later one, which leaves an empty name.
    const std::pair<const char*, const char*> cases[] = {{"Mover", "Mover"},
                                                         {"Game.Mover", "Mover"},
                                                         {"A.B.Mover", "Mover"},
                                                         {".Mover", ".Mover"},
                                                         {"Mover.", ""}};
    for (const auto& [text, simple] : cases) {
        EXPECT_EQ(SimpleName(text), simple) << text;
    }
}

TEST_F(ScriptHostTest, SignatureAcceptsOnlyItsShape) {
    // Square turns 3 into 9 and 9 into 81. Pair differs from the wanted shape only in its number
    // of parameters.
    Start({{"Game/Calls.lua", R"(
        local Calls = class("Game.Calls")
        function Calls.Square() return CallbackProbe.Twice(function(x) return x * x end, 3) end
        function Calls.Pair() return CallbackProbe.Twice(function(x, y) return x + y end, 3) end
    )"}});
    EXPECT_EQ(Static("Game.Calls", "Square").AsInt(), 81);
    try {
        Static("Game.Calls", "Pair");
        FAIL() << "a function of two parameters passed as (int) -> int";
    } catch (const ScriptError& e) {
        // Adding y would fail as well, since it would be nil, but with Lua's own message. Asking
        // for "handed" makes sure that the error came from the shape check.
        EXPECT_NE(std::string(e.what()).find("handed"), std::string::npos) << e.what();
    }
}

TEST_F(ScriptHostTest, HostCallsBackIntoScriptsFromInsideACoroutine) {
    // The first resume sets x to 10: 1 becomes 11, then 21, which is yielded. The second sets y to
    // 3: 1 becomes 3, then 9. Both times the host calls a Lua function while the coroutine is the
    // running thread, and the coroutine must still be able to yield and finish afterwards.
    Start({{"Game/Co.lua", R"(
        local Co = class("Game.Co")
        function Co.Run()
            local co = coroutine.create(function(x)
                local y = coroutine.yield(CallbackProbe.Twice(function(v) return v + x end, 1))
                return CallbackProbe.Twice(function(v) return v * y end, 1)
            end)
            local _, first = coroutine.resume(co, 10)
            local _, second = coroutine.resume(co, 3)
            return first * 100 + second
        end
    )"}});
    // The factor 100 keeps the two results apart in one number, here 2109.
    EXPECT_EQ(Static("Game.Co", "Run").AsInt(), 21 * 100 + 9);
}

TEST_F(ScriptHostTest, ConverterChecksTheShapeWhenCalledNotWhenMade) {
    auto app = Start({{"Game/Text.lua", R"(
        local Text = class("Game.Text")
        Text.said = ""
        function Text.Good(s) Text.said = s end
        function Text.Bad(a, b) Text.said = "bad" end
    )"}});
    auto domain = app->Domain();
    // Fn joins the class after loading and answers any entry of it by name, so the test can fetch
    // the functions and also read the field said.
    domain->Run("expose", "function Game.Text.Fn(name) return Game.Text[name] end");
    // The result of Invoke is dereferenced without a check, so the class and an Fn with one
    // parameter have to exist.
    Value goodFn = *domain->Invoke("Game.Text", "Fn", nullptr, std::vector<Value>{"Good"});
    Value badFn = *domain->Invoke("Game.Text", "Fn", nullptr, std::vector<Value>{"Bad"});
    auto say = ValueTraits<Delegate<void(std::string)>>::From(goodFn);
    say("hello");
    EXPECT_EQ(domain->Invoke("Game.Text", "Fn", nullptr, std::vector<Value>{"said"})->AsString(), "hello");
    Delegate<void(std::string)> wrong;
    // A function of two parameters can be stored in the delegate without complaint; the mismatch
    // shows only when it is called, in the next check.
    ASSERT_NO_THROW(wrong = ValueTraits<Delegate<void(std::string)>>::From(badFn));
    EXPECT_THROW(wrong("x"), ScriptError);
}

TEST_F(ScriptHostTest, ConvertersPassTheHostsArguments) {
    // Pointer, Video and Loaded each write their two arguments joined by a slash, so the log shows
    // whether both arrived and in which order.
    auto app = Start({{"Game/Args.lua", R"(
        local Args = class("Game.Args")
        Args.seen = {}
        function Args.Pointer(node, event) Args.seen[#Args.seen + 1] = node.name .. "/" .. event end
        function Args.Video(ok, again) Args.seen[#Args.seen + 1] = tostring(ok) .. "/" .. tostring(again) end
        function Args.Loaded(scene, mode) Args.seen[#Args.seen + 1] = scene .. "/" .. mode end
        function Args.Fn(name) return Args[name] end
        function Args.Seen() return table.concat(Args.seen, " ") end
    )"}});
    // Fetches one of these functions as a Value, which is then turned into a delegate of the
    // signature under test.
    auto function = [&](const char* name) {
        return *app->Domain()->Invoke("Game.Args", "Fn", nullptr, std::vector<Value>{name});
    };
    Node* button = Node::Create("button");
    // The event is wrapped in a PointerEvent here, while the script sees the text inside it.
    ValueTraits<Delegate<void(Node*, PointerEvent)>>::From(function("Pointer"))(button,
                                                                                PointerEvent{Value("down")});
    // The two flags differ, so arguments that changed places would show.
    ValueTraits<Delegate<void(bool, bool)>>::From(function("Video"))(true, false);
    Scene& scene = SceneManager::CreateScene("shop");
    // The mode reaches the script as its number: Additive prints as 1.
    ValueTraits<Delegate<void(Scene&, LoadSceneMode)>>::From(function("Loaded"))(scene,
                                                                                 LoadSceneMode::Additive);
    EXPECT_EQ(Static("Game.Args", "Seen").AsString(), "button/down true/false shop/1");
}

TEST_F(ScriptHostTest, CallbacksGoDeadWithTheirDomain) {
    auto app = Start({{"Game/Keep.lua", R"(
        local Keep = class("Game.Keep")
        function Keep.Fn() return function(x) return x + 1 end end
    )"}});
    Value fn = *app->Domain()->Invoke("Game.Keep", "Fn", nullptr, {});
    auto callback = ValueTraits<Delegate<int(int)>>::From(fn);
    // The delegate does not keep its domain alive, but a Value and the app do. So fn, the
    // manager's app and the test's own copy all have to go before the callback can be seen dead.
    fn = Value();
    EXPECT_EQ(callback(1), 2);
    HotfixManager::Instance().Reload();
    app.reset();
    // A dead callback tests false. When it is called all the same, it answers 0, the default of
    // its result type, and does not throw.
    EXPECT_FALSE(callback);
    EXPECT_EQ(callback(1), 0);
}

/// Host code a script may call to drop its own app, as a reload does.
struct Reloader {
    static void Now() { HotfixManager::Instance().Reload(); }
    static void Describe(TypeBuilder<Reloader>& type) { type.Static("Now", &Reloader::Now); }
};

TEST_F(ScriptHostTest, ScriptDroppingItsOwnAppFinishesItsCall) {
    // Registered before Start, like the fixture's own type, so that the script finds it.
    Types::Register<Reloader>("Reloader");
    Start({{"Game/Drop.lua", R"(
        local Drop = class("Game.Drop")
        function Drop.Go() Reloader.Now(); return "still running" end
    )"}});
    // The manager gives up the app in the middle of Go, and no other owner is kept here, so the
    // running call itself has to hold on to the domain until its text is returned.
    EXPECT_EQ(Static("Game.Drop", "Go").AsString(), "still running");
    EXPECT_EQ(HotfixManager::Instance().GetApp(), nullptr);
}

TEST_F(ScriptHostTest, DestroyedObjectRaisesAScriptError) {
    // Take keeps the node both as a value and as a table key. Lua finds such a key by identity, so
    // Seen can answer true only if the host passes the same userdata for the same node.
    Start({{"Game/Hold.lua", R"(
        local Hold = class("Game.Hold")
        function Hold.Take(node) Hold.node = node; Hold.seen = {[node] = true} end
        function Hold.Seen(node) return Hold.seen[node] == true end
        function Hold.Name() return Hold.node.name end
        function Hold.Alive() return IsAlive(Hold.node) end
    )"}});
    Node* node = Node::Create("held");
    Static("Game.Hold", "Take", {Value(node)});
    EXPECT_EQ(Static("Game.Hold", "Name").AsString(), "held");
    EXPECT_TRUE(Static("Game.Hold", "Seen", {Value(node)}).AsBool());  // one userdata per object: a table key
    // Destroy is carried out by the frame that follows.
    Destroy(node);
    Step();
    // IsAlive may be asked about a destroyed object and answers false; reading a property of that
    // object raises.
    EXPECT_FALSE(Static("Game.Hold", "Alive").AsBool());
    EXPECT_THROW(Static("Game.Hold", "Name"), ScriptError);
}

TEST_F(ScriptHostTest, ReloadMakesAFreshDomainAndOldHandlesKeepTheirs) {
    // count lives in the class table, so it belongs to the domain, not to an object. Count is
    // called on an object but returns this shared number.
    Start({{"Game/GameStart.lua", R"(
        local GameStart = class("Game.GameStart")
        GameStart.count = 0
        function GameStart.GameInit() GameStart.count = GameStart.count + 1 end
        function GameStart:Count() return GameStart.count end
    )"}});
    Static("Game.GameStart", "GameInit");
    auto old = HotfixManager::Instance().Instantiate("Game.GameStart", {});
    // Holding the old app also keeps its address in use, so the comparison further down cannot
    // take a new app at the same place for the old one.
    auto oldApp = HotfixManager::Instance().GetApp();
    HotfixManager::Instance().Reload();
    EXPECT_EQ(HotfixManager::Instance().GetApp(), nullptr);
    // With no app at all a static call still answers None.
    EXPECT_TRUE(Static("Game.GameStart", "GameInit").IsNone());
    // The second package has no Count, so an answer of 1 from here on can come only from the old
    // domain.
    Start({{"Game/GameStart.lua", R"(
        local GameStart = class("Game.GameStart")
        function GameStart.GameInit() return "fresh" end
    )"}});
    EXPECT_EQ(Static("Game.GameStart", "GameInit").AsString(), "fresh");
    EXPECT_NE(HotfixManager::Instance().GetApp(), oldApp);
    EXPECT_EQ(old->App, oldApp);
    EXPECT_EQ(old->Invoke("Count", {}).AsInt(), 1);
    // Through the manager too the old handle reaches its own domain, not the
    // new domain's object that happens to sit in the same registry slot.
    EXPECT_EQ(HotfixManager::Instance().Invoke(old, "Count", {}).AsInt(), 1);
    // InvokeParent has to follow the handle as well: a class named Game.GameStart exists in both
    // domains, but only the old one has this method.
    EXPECT_EQ(HotfixManager::Instance().InvokeParent(old, "Game.GameStart", "Count", {}).AsInt(), 1);
}

TEST_F(ScriptHostTest, InstantiateAsAHostTypeAnswersNullForAnotherBase) {
    Start({{"Game/Kinds.lua", R"(
        local Entity = class("Game.Entity", CompLikeEntity)
        function Entity:Start() end
        function Entity:OnDestroy() end
        class("Game.Plain")
    )"}});
    // Only the first request matches. Game.Entity is no BaseCreature, Game.Plain has no host type
    // behind it, and Game.Missing does not exist; a caller gets null in these three cases and
    // cannot tell them apart.
    EXPECT_NE(HotfixManager::Instance().Instantiate<CompLikeEntity>("Game.Entity", {}), nullptr);
    EXPECT_EQ(HotfixManager::Instance().Instantiate<BaseCreature>("Game.Entity", {}), nullptr);
    EXPECT_EQ(HotfixManager::Instance().Instantiate<CompLikeEntity>("Game.Plain", {}), nullptr);
    EXPECT_EQ(HotfixManager::Instance().Instantiate<CompLikeEntity>("Game.Missing", {}), nullptr);
}

}  // namespace

namespace {

/// A listener a script added comes off every bus when the script removes the
/// same function, with and without a payload.
TEST_F(ScriptHostTest, ScriptListenersAreRemovedByTheSameFunction) {
    // Method names are put together from Add or Remove and a shared ending, so adding and removing
    // go through the same four entries. hear and hearValue are locals of the module, so both times
    // the same function values are passed.
    Start({{"Game/Ears.lua", R"(
        local Ears = class("Game.Ears")
        Ears.heard = 0
        local function hear() Ears.heard = Ears.heard + 1 end
        local function hearValue(value) Ears.heard = Ears.heard + value end
        function Ears.Listen(on)
            local add = on and "Add" or "Remove"
            Oru.CrossCtxEvtManager[add .. "EvtListener"]("EarsValue", hearValue)
            Oru.CrossCtxEvtManager[add .. "NoArgEvtListener"]("EarsPing", hear)
            GameCtxEvtManager[add .. "EvtListener"]("EarsPing", hear)
            GameCtxEvtManager[add .. "ObjEvtListener"]("EarsValue", hearValue)
        end
        function Ears.Publish()
            Oru.CrossCtxEvtManager.PubEvt("EarsValue", 10)
            Oru.CrossCtxEvtManager.PubNoArgEvt("EarsPing")
            GameCtxEvtManager.DispatchEvt("EarsPing")
            GameCtxEvtManager.PubEvt("EarsValue", 100)
            return Ears.heard
        end
    )"}});
    Static("Game.Ears", "Listen", {true});
    // The first manager brings 10 and 1, the second 1 and 100, which makes 112 if each listener
    // hears its event once.
    EXPECT_EQ(Static("Game.Ears", "Publish").AsInt(), 112);
    Static("Game.Ears", "Listen", {false});
    // The total is never reset, so an unchanged 112 means that nobody heard the second round. A
    // listener left for the 10 would give 122, one left for the 100 would give 212.
    EXPECT_EQ(Static("Game.Ears", "Publish").AsInt(), 112);
}

}  // namespace
