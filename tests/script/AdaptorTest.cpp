/*
 * Runs small Lua classes that extend host base types and checks, from C++, how calls cross between
 * the script half and the host half of one object. A test loads its module with Load, builds
 * script-backed objects with Make or attaches them to nodes, drives them directly or by stepping
 * frames, and reads back through Call what the script recorded. The hotfix manager, the world and
 * the clock are shared by the whole process, so the fixture resets them after each test. Load has
 * to come before Call and Make, because both go through the manager that it starts.
 */
#include <gtest/gtest.h>

#include "data/tables/IConfig.h"
#include "engine/os/Window.h"
#include "engine/render/Material.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/camera/RenderSystem.h"
#include "engine/render/camera/RenderTexture.h"
#include "engine/render/content/Primitives.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "script/adaptors/CollectionAdaptors.h"
#include "script/adaptors/MessageAdaptor.h"
#include "script/bases/BaseCreature.h"
#include "script/bases/BehaviourBinder.h"
#include "script/bases/SceneNodeExtension.h"
#include "script/host/HotfixManager.h"
#include "script/host/ScriptCallbacks.h"
#include "support/PackedContent.h"
#include "support/TestSupport.h"

using namespace Engine;
using namespace Script;

namespace {

// Replaces the engine clock with a hand-driven one, so frame times depend on how often Step is
// called and not on how fast the machine runs.
class AdaptorTest : public testing::Test {
protected:
    void SetUp() override {
        // The lambda captures this, so the clock must not outlive the fixture. TearDown clears it
        // while m_now still exists.
        Time::SetClock([this] { return m_now; });
    }
    void TearDown() override {
        HotfixManager::Instance().Reload();
        TestSupport::ResetWorld();
        Time::SetClock(nullptr);
    }
    // Packs the source as the single module of an image and starts the manager on it. The classes
    // carry their full names in their own class(...) calls, which is why one module can define
    // several of them.
    void Load(const std::string& source) {
        ModuleImage image;
        image.Add("Game/Test.lua", source);
        HotfixManager::Instance().Initialize();
        HotfixManager::Instance().InitApp(image.Serialize(), std::nullopt);
    }
    // The class name is fixed, so a script used with this helper has to define Game.Test and keep
    // on it whatever the test wants to read back.
    Value Call(const std::string& method, std::vector<Value> args = {}) {
        return HotfixManager::Instance().InvokeStatic("Game.Test", method, args);
    }
    // T is the host interface the test sees, while type is the full name of the script class
    // behind it. The two have to agree: the script class names T as its base.
    template <class T>
    std::shared_ptr<T> Make(const std::string& type) {
        return HotfixManager::Instance().Instantiate<T>(type, {});
    }
    void Step() {
        // The clock moves before the frame runs, so the frame already sees the new time. The first
        // step of a test runs at about 5.033 seconds.
        m_now += 1.0 / 30;
        Frame::Step();
    }
    // Current time in seconds as the engine sees it. Only Step advances it.
    double m_now = 5;
};

// Game.Plain overrides nothing, so its updateCallback is driven purely by the host's tick.
// Game.Starter overrides Start and has to call the base version itself for startCallback to fire.
TEST_F(AdaptorTest, BinderWithoutOverridesRunsTheHostTicks) {
    Load(R"(
        local Test = class("Game.Test")
        Test.log = {}
        local Plain = class("Game.Plain", BehaviourBinder)
        local Starter = class("Game.Starter", BehaviourBinder)
        function Starter:Start()
            Test.log[#Test.log + 1] = "script start"
            self.super.Start(self)
        end
        function Test.Attach(node)
            local plain = node:AddComponent(Game.Plain)
            plain.updateCallback = function() Test.log[#Test.log + 1] = "tick" end
            local starter = node:AddComponent(Game.Starter)
            starter.startCallback = function() Test.log[#Test.log + 1] = "start callback" end
            return node:GetComponent(Game.Starter) == starter
        end
        function Test.Log() return table.concat(Test.log, ", ") end
    )");
    Node* node = Node::Create("n");
    // The script returns whether GetComponent hands back the very object that AddComponent made,
    // so true means that identity survives the trip through the host.
    EXPECT_TRUE(Call("Attach", {Value(node)}).AsBool());
    Step();
    Step();
    // startCallback is assigned after AddComponent and is still heard, so Start does not run
    // during the attach. Plain was added first, yet its tick follows Starter's lines: starts come
    // before updates. Two steps give two ticks but only one start.
    EXPECT_EQ(Call("Log").AsString(), "script start, start callback, tick, tick");
}

// A script override that calls self.super lands in the host half, whose normal job is to forward
// to the script. The host half must notice that it is already inside that call and run the base's
// code, or the two would call each other without end.
TEST_F(AdaptorTest, EachBaseRunsItsOwnVersionWhenTheScriptCallsIt) {
    Load(R"(
        local Test = class("Game.Test")
        Test.calls = 0
        local function counted(cls, name)
            cls[name] = function(self, ...)
                Test.calls = Test.calls + 1
                return self.super[name](self, ...)  -- re-enters the host half, which runs the base's own
            end
        end
        local Entity = class("Game.Entity", CompLikeEntity)
        function Entity:Start() end
        function Entity:OnDestroy() end
        counted(Entity, "Update")
        local View = class("Game.View", GameView)
        counted(View, "Start")
        local Creature = class("Game.Creature", BaseCreature)
        counted(Creature, "FixedUpdate")
        function Test.Calls() return Test.calls end
    )");
    Make<CompLikeEntity>("Game.Entity")->Update();
    Make<GameView>("Game.View")->Start();
    Make<BaseCreature>("Game.Creature")->FixedUpdate();
    // One count for each of the three objects. A larger number would mean that a host half had
    // gone back into the script override.
    EXPECT_EQ(Call("Calls").AsInt(), 3);
}

// The first Update marks the call as in progress, enters the script and leaves by an exception,
// with the mark still set. Later calls on that object therefore look nested and go straight to the
// base.
TEST_F(AdaptorTest, GuardStaysSetAfterAScriptError) {
    Load(R"(
        local Test = class("Game.Test")
        Test.calls = 0
        local Fragile = class("Game.Fragile", CompLikeEntity)
        function Fragile:Start() end
        function Fragile:OnDestroy() end
        function Fragile:Update() Test.calls = Test.calls + 1; error("broken") end
        function Test.Calls() return Test.calls end
    )");
    auto entity = Make<CompLikeEntity>("Game.Fragile");
    ASSERT_NE(entity, nullptr);
    EXPECT_THROW(entity->Update(), ScriptError);
    entity->Update();  // takes the fallback from now on
    // The script counts before it raises the error, so 1 shows that the second Update never
    // reached it. Clearing the mark on errors would make that second call throw as well.
    EXPECT_EQ(Call("Calls").AsInt(), 1);
}

// Only a lookup that succeeds may be remembered. If a miss were cached, an object that was called
// before the method existed would stay deaf to it.
TEST_F(AdaptorTest, MissingMethodsAreLookedUpAgainPerObject) {
    Load(R"(
        local Test = class("Game.Test")
        local Late = class("Game.Late", CompLikeEntity)
        function Late:Start() end
        function Late:OnDestroy() end
        function Test.Teach() function Game.Late:OnEnable() Test.taught = (Test.taught or 0) + 1 end end
        function Test.Taught() return Test.taught or 0 end
    )");
    auto first = Make<CompLikeEntity>("Game.Late");
    first->OnEnable();  // nothing yet
    Call("Teach");
    first->OnEnable();  // a failed lookup is repeated
    Make<CompLikeEntity>("Game.Late")->OnEnable();
    // The call before Teach counts nothing. The same object afterwards and a new object count one
    // each, giving 2; a cached miss would give 1.
    EXPECT_EQ(Call("Taught").AsInt(), 2);
}

// Host halves cache the method they found; redefining a method that already
// exists must reach objects made before and after, ticked by a binder or called directly.
TEST_F(AdaptorTest, RedefinedMethodsReachHostHalves) {
    Load(R"(
        local Test = class("Game.Test")
        Test.log = ""
        local Ticker = class("Game.Ticker", CompLikeEntity)
        function Ticker:Start() self.needUpdate = true end
        function Ticker:OnDestroy() end
        function Ticker:Update() Test.log = Test.log .. "A" end
        function Test.Attach(node) SceneNodeExtension.AddHotFixComponent(node, Game.Ticker()) end
        function Test.Redefine() function Game.Ticker:Update() Test.log = Test.log .. "B" end end
        function Test.Log() return Test.log end
    )");
    Node* node = Node::Create("n");
    Call("Attach", {Value(node)});
    // This one is not attached to a node, so Step does not tick it and it logs only when Update is
    // called here.
    auto direct = Make<CompLikeEntity>("Game.Ticker");
    Step();
    direct->Update();
    Call("Redefine");
    Call("Attach", {Value(node)});
    Step();  // both ticked objects run the new method
    direct->Update();
    Make<CompLikeEntity>("Game.Ticker")->Update();
    // Before the redefinition, the step logs A for the attached object and the direct call logs a
    // second A. Afterwards the step logs B for each of the two attached objects, then direct and a
    // new object add one B each: AA, then BBBB.
    EXPECT_EQ(Call("Log").AsString(), "AABBBB");
}

// Covers two ways of handling an incomplete script class: a missing GetHashCode gets a default,
// while a GetEnumerator that returns the wrong kind of value is an error.
TEST_F(AdaptorTest, ComparerAndEnumeratorDefaults) {
    Load(R"(
        local Test = class("Game.Test")
        local ByName = class("Game.ByName", IEqualityComparer)
        function ByName:Equals(x, y) return x.name == y.name end
        local Countdown = class("Game.Countdown", IEnumerable)
        function Countdown:GetEnumerator() return 42 end
    )");
    auto comparer = Make<IEqualityComparer>("Game.ByName");
    ASSERT_NE(comparer, nullptr);
    Node* a = Node::Create("same");
    Node* b = Node::Create("same");
    // The two nodes are different objects with the same name, so true can only come from the
    // script's Equals and not from comparing identity.
    EXPECT_TRUE(comparer->Equals(Value(a), Value(b)));
    // A constant hash keeps the comparer valid, since items that compare equal must have equal
    // hashes. The price is that a hash container finds everything in one bucket.
    EXPECT_EQ(comparer->GetHashCode(Value(a)), 0);  // no GetHashCode: everything hashes to 0
    auto enumerable = Make<IEnumerable>("Game.Countdown");
    EXPECT_THROW(enumerable->GetEnumerator(), ScriptError);  // 42 is not an enumerator
}

TEST_F(AdaptorTest, EnumeratorAdaptorsTryThePlainNameThenTheQualifiedOne) {
    Load(R"(
        local Test = class("Game.Test")
        local Steps = class("Game.Steps", IEnumerator)
        function Steps:ctor() self.at = 0 end
        function Steps:MoveNext() self.at = self.at + 1; return self.at <= 2 end
        Steps["System.Collections.IEnumerator.get_Current"] = function(self) return self.at * 10 end
        Steps["System.IDisposable.Dispose"] = function(self) Test.disposed = true end
        local Floats = class("Game.Floats", IFloatEnumerator)
        function Floats:get_Current() return 0.5 end
        function Test.Disposed() return Test.disposed == true end
    )");
    // Scripts cannot use these adaptors unless a domain registers them, as this one does.
    auto domain = std::static_pointer_cast<HotfixApp_SCVM>(HotfixManager::Instance().GetApp())->Domain();
    // Registration needs the domain that Load created, and it has to be done before the first Make
    // of a class built on these adaptors.
    domain->RegisterAdaptor(FiberAdapter::Create());
    domain->RegisterAdaptor(SingleAdapter::Create());
    auto steps = Make<IEnumerator>("Game.Steps");
    std::vector<std::int64_t> seen;
    // MoveNext raises at to 1 and then 2, where Current answers 10 and 20. On the third call at is
    // 3, the script returns false and the loop ends.
    while (steps->MoveNext()) {
        seen.push_back(steps->Current().AsInt());
    }
    EXPECT_EQ(seen, (std::vector<std::int64_t>{10, 20}));
    // Disposal is a separate interface of the same object. The cast to a reference throws
    // std::bad_cast if the adaptor lacks it, so the test fails there and does not go on with a
    // null pointer.
    dynamic_cast<IDisposable&>(*steps).Dispose();
    EXPECT_TRUE(Call("Disposed").AsBool());
    auto floats = Make<IFloatEnumerator>("Game.Floats");
    EXPECT_FLOAT_EQ(floats->CurrentFloat(), 0.5f);
    EXPECT_TRUE(floats->Current().IsNone());  // the untyped form answers none
    EXPECT_FALSE(floats->MoveNext());         // no MoveNext: false
}

// The script class implements reading and writing but no CalculateSize. A message has no default
// to fall back on here, so calling the missing operation has to raise an error that names it.
TEST_F(AdaptorTest, MessageWithoutAMethodRaisesTheLookupError) {
    Load(R"(
        local Test = class("Game.Test")
        local Ping = class("Game.Ping", IMessage)
        function Ping:ctor() self.value = 0 end
        function Ping:WriteTo(out) out:WriteTag(1, 0); out:WriteInt32(self.value) end
        function Ping:MergeFrom(input)
            local tag = input:ReadTag()
            while tag ~= 0 do
                if tag == 8 then self.value = input:ReadInt32() else input:SkipField(tag) end
                tag = input:ReadTag()
            end
        end
        function Test.Value(m) return m.value end
    )");
    auto ping = Make<IMessage>("Game.Ping");
    ASSERT_NE(ping, nullptr);
    // The script skips tag 0x12 together with its one-byte payload. Tag 8 is field 1 with wire
    // type 0, and the varint 0x96 0x01 gives 22 + 1 * 128 = 150.
    ping->MergeFromBytes(Bytes{0x12, 0x01, 0x41, 0x08, 0x96, 0x01});  // an unknown field 2, then 1 = 150
    // Only field 1 is written back, because the script kept nothing of the field it skipped.
    EXPECT_EQ(ping->ToByteArray(), (Bytes{0x08, 0x96, 0x01}));
    // The exact text matters here, so the exception is caught by hand. FAIL covers the case where
    // nothing is thrown.
    try {
        ping->CalculateSize();
        FAIL() << "CalculateSize found";
    } catch (const ScriptError& e) {
        EXPECT_STREQ(e.what(), "can't find the method: Game.Ping.CalculateSize:IMessage, paramCount=0");
    }
}

// Arguments of several kinds cross into the script here: a double, a string, an object, an enum
// and an int. The script formats them into its log, so the final string shows what arrived.
TEST_F(AdaptorTest, CreatureAndViewForwardTheirOperations) {
    Load(R"(
        local Test = class("Game.Test")
        Test.log = {}
        local Goblin = class("Game.Goblin", BaseCreature)
        function Goblin:OnEnable()
            Test.log[#Test.log + 1] = "enable"
            self.super.OnEnable(self)  -- the host's, which does nothing
        end
        function Goblin:HandleDamage(damage, desc, attack, damageType, skillType)
            Test.log[#Test.log + 1] = string.format("%.1f %s %s %d %d", damage, desc, tostring(attack), damageType,
                skillType)
            self.IsAlive = false
        end
        local Panel = class("Game.Panel", GameView)
        function Panel:BindSingleUI(node) Test.log[#Test.log + 1] = "bind " .. node.name end
        function Test.Log() return table.concat(Test.log, ", ") end
    )");
    auto goblin = Make<BaseCreature>("Game.Goblin");
    ASSERT_NE(goblin, nullptr);
    goblin->OnEnable();
    EXPECT_TRUE(goblin->IsAlive());
    // The goblin is its own attacker, and tostring in the script yields its class name. The enum
    // arrives as a plain number, 0 for KNormal.
    goblin->HandleDamage(2.5, "slash", goblin.get(), EnumDamageType::KNormal, 3);
    // The script assigned self.IsAlive as a property, and the host getter sees the change.
    EXPECT_FALSE(goblin->IsAlive());
    // A creature written purely in C++ with no script class behind it. Its ToString is what the
    // script's tostring shows in the log.
    struct Troll : BaseCreature {
        void RemoveSelf() override {}
        void KillSelf() override {}
        void HandleDamage(double, const std::string&, IAttackable*, EnumDamageType, int) override {}
        void Death() override {}
        void Rec() override {}
        std::string ToString() const override { return "Troll"; }
    };
    auto troll = std::make_shared<Troll>();  // a host attacker reaches the script as it is
    // The goblin is no longer alive, yet the call is still forwarded: the host half does not
    // filter on IsAlive.
    goblin->HandleDamage(1, "club", troll.get(), EnumDamageType::KNormal, 0);
    auto panel = Make<GameView>("Game.Panel");
    panel->BindSingleUI(Node::Create("button"));
    EXPECT_EQ(Call("Log").AsString(), "enable, 2.5 slash Game.Goblin 0 3, 1.0 club Troll 0 0, bind button");
}

TEST_F(AdaptorTest, ScriptBinderHearsItsRendererComeIntoViewAndLeaveIt) {
    TestSupport::MountPackedContent();
    WindowOptions options;
    options.size = {32, 32};
    options.headless = true;
    Window window(options);
    // Makes Step draw as well as tick, which this test needs because visibility is decided by what
    // the camera sees. The id is kept so that the hook can be removed at the end.
    Frame::HookId drawing = Frame::AddHook(Phase::Render, [] { RenderSystem::RenderFrame(); });
    Load(R"(
        local Test = class("Game.Test")
        Test.log = {}
        local Watcher = class("Game.Watcher", BehaviourBinder)
        function Watcher:OnBecameVisible() Test.log[#Test.log + 1] = "visible" end
        function Watcher:OnBecameInvisible() Test.log[#Test.log + 1] = "invisible" end
        function Test.Attach(node) node:AddComponent(Game.Watcher) end
        function Test.Log() return table.concat(Test.log, " ") end
    )");
    Node* eye = Node::Create("Camera");
    eye->SetPosition({0, 0, -5});
    eye->AddComponent<Camera>()->targetTexture = std::make_shared<RenderTexture>(32, 32);
    Node* cube = Node::Create("Cube");
    cube->AddComponent<MeshFilter>()->sharedMesh = Primitives::Cube();
    cube->AddComponent<MeshRenderer>()->SetSharedMaterial(
        std::make_shared<Material>(Resources::Load<Shader>("shaders/unlit.shader")));
    // The watcher goes on the same node as the MeshRenderer, since it is told about the renderer
    // beside it.
    Call("Attach", {Value(cube)});

    Step();
    Step();
    EXPECT_EQ(Call("Log").AsString(), "visible") << "once, not every frame it is seen";
    cube->SetPosition({0, 0, -10});  // behind the camera
    Step();
    Step();
    EXPECT_EQ(Call("Log").AsString(), "visible invisible");
    // Back at the origin the cube is 5 units in front of the camera. The second "visible" shows
    // that the message follows every change of state and is not limited to the first sighting.
    cube->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(Call("Log").AsString(), "visible invisible visible");
    // The hook goes first so that no later frame draws. The world is then reset here and not left
    // to TearDown, because the window is destroyed when this function returns and the camera,
    // texture and material should be gone before it. The content is unmounted last.
    Frame::RemoveHook(drawing);
    TestSupport::ResetWorld();
    Resources::UnmountAll();
}

TEST_F(AdaptorTest, CallbackTableHoldsTwentyFourSignaturesAndEighteenConverters) {
    int signatures = 0;
    int converters = 0;
    // Whatever is not a Signature is counted as a converter, so the two totals together cover the
    // whole table: 24 + 18 = 42, which is also the number of the last row.
    for (const auto& row : ScriptCallbacks::Table()) {
        (row.shape->GetKind() == CallbackShape::Kind::Signature ? signatures : converters)++;
    }
    EXPECT_EQ(signatures, 24);
    EXPECT_EQ(converters, 18);
    EXPECT_EQ(ScriptCallbacks::Table().back().number, 42);
    // Rows share a callback type only where they name the same shape: the list
    // view and the staggered grid, the HTTP package and the list view's pair,
    // script objects and configuration rows stay apart.
    const auto& rows = ScriptCallbacks::Table();
    // Starting b after a visits each pair once and never compares a row with itself. For 42 rows
    // that makes 861 pairs.
    for (std::size_t a = 0; a < rows.size(); ++a) {
        for (std::size_t b = a + 1; b < rows.size(); ++b) {
            if (rows[a].shape->Type() == rows[b].shape->Type()) {
                EXPECT_EQ(rows[a].shape->Shape(), rows[b].shape->Shape())
                    << "rows " << rows[a].number << " and " << rows[b].number << " share a callback type";
            }
        }
    }
}

// The search yields one entry per binder it reaches, null where that binder holds no object of the
// wanted class. Callers therefore have to check the entries and not just the size.
TEST_F(AdaptorTest, ObjectsFoundInChildrenSkipInactiveNodes) {
    Load(R"(
        local Test = class("Game.Test")
        local Tag = class("Game.Tag", CompLikeEntity)
        function Tag:Start() end
        function Tag:OnDestroy() end
        function Test.Put(node) SceneNodeExtension.AddHotFixComponent(node, Game.Tag()) end
    )");
    Node* root = Node::Create("root");
    Node* a = Node::Create("a", root);
    Node* hidden = Node::Create("hidden", root);
    Node* below = Node::Create("below", hidden);
    for (Node* node : {a, below}) {
        Call("Put", {Value(node)});
    }
    root->AddComponent<BehaviourBinder>();
    // The object on below is already in place at this point. It is left out because its parent is
    // inactive, although below itself was never switched off.
    hidden->SetActive(false);
    // The class is asked for by its short name, without the "Game." prefix it was defined with.
    auto found = SceneNodeExtension::GetHotFixComponentInChildren(root, "Tag");
    ASSERT_EQ(found.size(), 2u);  // root's binder (none matches) and a's
    EXPECT_EQ(found[0], nullptr);
    EXPECT_NE(found[1], nullptr);
    SceneNodeExtension::DestroyChildren(root);
    // Children are counted after a full frame, so the check does not depend on the nodes vanishing
    // at the moment of the call. The inactive child has to be gone too.
    Step();
    EXPECT_EQ(root->ChildCount(), 0);
}

}  // namespace

// Unlike a message, a table that lacks the hook is no error: the call on Game.Bare simply does
// nothing.
TEST_F(AdaptorTest, ConfigTablesWrittenAsScriptsReachTheirCacheHook) {
    Load(R"(
        local Test = class("Game.Test")
        Test.cached = 0
        local Table = class("Game.Table", IConfig)
        function Table:JustForCahche() Test.cached = Test.cached + 1 end
        local Bare = class("Game.Bare", IConfig)
        function Test.Cached() return Test.cached end
    )");
    // The table interface lives below the host records, so it is read by a cross-cast.
    auto makeTable = [](const char* type) {
        return HostRecords::Unbox<Oru::IConfig>(
            HotfixManager::Instance().GetApp()->InstantiateHost(type, {}));
    };
    auto table = makeTable("Game.Table");
    ASSERT_NE(table, nullptr);
    // The method is found by name, so the spelling in the script and in the interface must stay
    // identical. A mismatch would not raise anything; the count would just stay at 0.
    table->JustForCahche();
    EXPECT_EQ(Call("Cached").AsInt(), 1);
    auto bare = makeTable("Game.Bare");
    ASSERT_NE(bare, nullptr);
    bare->JustForCahche();  // no script method: nothing happens
    EXPECT_EQ(Call("Cached").AsInt(), 1);
}
