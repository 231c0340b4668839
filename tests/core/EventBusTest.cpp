/*
 * Registers listeners on the event buses, publishes to them and checks who was called, in which
 * order, and what the calls return. Most tests collect the calls in a local vector that the
 * listeners capture by reference, so a whole sequence can be compared at once. The buses are used
 * through static calls and keep their listeners between those calls, so what a test adds stays
 * until it is removed, its target is gone or the script domain is reloaded. The last test drives
 * the same buses from Lua through the script host.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/character/EvtInfo.h"
#include "core/events/EventBuses.h"
#include "core/events/EventNames.h"
#include "engine/scene/Node.h"
#include "script/host/HotfixManager.h"
#include "script/lua/ModuleImage.h"

namespace {

using Engine::Value;
using Oru::CrossCtxEvtManager;
using Oru::EvtListener;
using Oru::MainCtxEvtManager;
using Oru::ObjEvtListener;

// A listener whose lifetime the engine controls, unlike the plain lambdas of the other tests. The
// log pointer must be set before the first event, because OnEvent uses it without a check.
class Listener : public Engine::Component {
public:
    std::vector<std::string>* log = nullptr;
    void OnEvent() { log->push_back("component"); }
};

class EventBusTest : public CoreFixture {};

TEST_F(EventBusTest, ListenersRunInOrderAndRemovalTakesTheLastEqualOne) {
    std::vector<std::string> calls;
    EvtListener a(nullptr, "a", [&] { calls.push_back("a"); });
    EvtListener b(nullptr, "b", [&] { calls.push_back("b"); });
    MainCtxEvtManager::AddEvtListener("e", a);
    MainCtxEvtManager::AddEvtListener("e", b);
    MainCtxEvtManager::AddEvtListener("e", a);
    // The return value tells whether the id had a listener to call. The same listener may be
    // stored twice under one id and then runs twice, each time at its own place in the order.
    EXPECT_TRUE(MainCtxEvtManager::PubEvt("e"));
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));

    calls.clear();
    // The listener passed here has a different, empty function, yet it removes a stored one
    // because the names match. From a, b, a the last a goes, which leaves a, b; taking the first
    // would leave b, a.
    EXPECT_TRUE(
        MainCtxEvtManager::RemoveEvtListener("e", EvtListener(nullptr, "a", [] {})));  // equal by name
    MainCtxEvtManager::PubEvt("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    EvtListener stranger(nullptr, "c", [] {});
    // True here does not mean that something was removed, only that the id was found. A caller
    // can't use the result to learn whether its own listener was registered.
    EXPECT_TRUE(MainCtxEvtManager::RemoveEvtListener("e", stranger));  // the id has listeners
    EXPECT_FALSE(MainCtxEvtManager::RemoveEvtListener("none", stranger));
    MainCtxEvtManager::RemoveEvtListener("e", a);
    MainCtxEvtManager::RemoveEvtListener("e", b);
    // Removing the last listener leaves nothing under the id, so the publish reports false just as
    // for an id that was never used.
    EXPECT_FALSE(MainCtxEvtManager::PubEvt("e"));
}

TEST_F(EventBusTest, ChangesDuringAPublishCountFromTheNextOne) {
    std::vector<std::string> calls;
    EvtListener late(nullptr, "late", [&] { calls.push_back("late"); });
    EvtListener second(nullptr, "second", [&] { calls.push_back("second"); });
    // Changes the list of the very event that is being published. The running publish goes on with
    // the listeners it started with: second is still called although it was just removed, and late
    // is not called although it was just added.
    EvtListener first(nullptr, "first", [&] {
        calls.push_back("first");
        MainCtxEvtManager::AddEvtListener("e", late);
        MainCtxEvtManager::RemoveEvtListener("e", second);
        MainCtxEvtManager::PubEvt("inner");  // nested publishes run to completion inside
    });
    MainCtxEvtManager::AddEvtListener("inner",
                                      EvtListener(nullptr, "inner", [&] { calls.push_back("inner"); }));
    MainCtxEvtManager::AddEvtListener("e", first);
    MainCtxEvtManager::AddEvtListener("e", second);
    MainCtxEvtManager::PubEvt("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "inner", "second"}));
    calls.clear();
    // After the first publish the list holds first and late. First has to go before the next
    // publish, or it would add late once more and publish inner again.
    MainCtxEvtManager::RemoveEvtListener("e", first);
    MainCtxEvtManager::PubEvt("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(EventBusTest, AThrowingListenerStopsThePublish) {
    std::vector<std::string> calls;
    MainCtxEvtManager::AddEvtListener("e", EvtListener([] { throw std::runtime_error("bad"); }));
    MainCtxEvtManager::AddEvtListener("e", EvtListener([&] { calls.push_back("after"); }));
    // The exception reaches the publisher unchanged, and the listeners behind the throwing one are
    // skipped. Code that publishes must expect both.
    EXPECT_THROW(MainCtxEvtManager::PubEvt("e"), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, TablesAndBusesAreSeparate) {
    std::vector<std::string> calls;
    // One id is registered twice on the same bus, once with a payload and once without. PubEvt
    // reaches only the first and PubNoArgEvt only the second, so each call adds exactly one entry;
    // the bool payload reads as "True".
    CrossCtxEvtManager::AddEvtListener(CommonConst::APPLICATION_PAUSE, ObjEvtListener([&](const Value& v) {
                                           calls.push_back(v.ToString());
                                       }));
    CrossCtxEvtManager::AddNoArgEvtListener(CommonConst::APPLICATION_PAUSE,
                                            EvtListener([&] { calls.push_back("plain"); }));
    EXPECT_TRUE(CrossCtxEvtManager::PubEvt(CommonConst::APPLICATION_PAUSE, true));
    EXPECT_TRUE(CrossCtxEvtManager::PubNoArgEvt(CommonConst::APPLICATION_PAUSE));
    EXPECT_EQ(calls, (std::vector<std::string>{"True", "plain"}));
    // The other buses know nothing of listeners added to the cross-context bus, even under the
    // same id.
    EXPECT_FALSE(MainCtxEvtManager::PubEvt(CommonConst::APPLICATION_PAUSE, true));
    EXPECT_FALSE(GameCtxEvtManager::DispatchEvt(CommonConst::APPLICATION_PAUSE));
}

TEST_F(EventBusTest, NullListenersStoreNothing) {
    // Adding an empty listener still returns true, so the result of an add does not prove that
    // something will be called later.
    EXPECT_TRUE(MainCtxEvtManager::AddEvtListener("e", EvtListener()));
    EXPECT_TRUE(MainCtxEvtManager::AddCheck("e", EvtListener()));
    EXPECT_FALSE(MainCtxEvtManager::TriggerCheck("e"));  // the empty entry is dropped
    EXPECT_FALSE(MainCtxEvtManager::PubEvt("e"));
}

TEST_F(EventBusTest, AListenerOfADestroyedComponentIsDroppedSafely) {
    std::vector<std::string> calls;
    Engine::Node* node = Engine::Node::Create("listener");
    auto* listener = node->AddComponent<Listener>();
    listener->log = &calls;
    MainCtxEvtManager::AddEvtListener("e", EvtListener(listener, &Listener::OnEvent));
    MainCtxEvtManager::PubEvt("e");
    EXPECT_EQ(calls.size(), 1u);
    // The listener is never removed by hand. After the node is destroyed and the step has run, the
    // publish must notice that the target is gone instead of calling into it, and the unchanged
    // count proves that OnEvent did not run again.
    Engine::Destroy(node);
    Step();
    EXPECT_FALSE(MainCtxEvtManager::PubEvt("e"));  // nobody left: the entry is gone
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EventBusTest, EnumerationBusesUseMemberNames) {
    std::vector<std::string> seen;
    ObjEvtListener record([&](const Value& v) { seen.push_back(v.ToString()); });
    RoleEditEventManager::AddEvtListener(RoleEditEventManager::kStopFrame, record);
    EXPECT_TRUE(RoleEditEventManager::DispatchEvt(RoleEditEventManager::kStopFrame, "hit"));
    // The text must be the enumerator's own name, including the leading k, to reach the listener
    // that was added by value.
    EXPECT_TRUE(RoleEditEventManager::TriggerEvent("kStopFrame", "by name"));
    EXPECT_EQ(seen, (std::vector<std::string>{"hit", "by name"}));
    // A value without an enumerator is given back as its number in text form, so Name has a usable
    // result for unknown ids as well.
    EXPECT_EQ(RoleEditEventManager::Name(42), "42");
    EXPECT_EQ(FXEventManager::Name(FXEventManager::kSpawn), "kSpawn");
    EXPECT_FALSE(FXEventManager::DispatchEvt(FXEventManager::kSpawn, Value()));
}

TEST_F(EventBusTest, CharacterEventsCarryTheEventAndItsNodes) {
    Engine::Node* parent = Engine::Node::Create("stage");
    Engine::Node* self = Engine::Node::Create("hero", parent);
    EvtInfo shake(7, EnumEvtType::kShakeScreen, Engine::Vector3(0.0f), Engine::Vector3(0.0f),
                  Engine::Vector3(1.0f), "", 0.4f, 0.1f, EnumFXPosType::kUnFollow, EnumShakeLevel::kLevel3);
    std::shared_ptr<RoleEditInfo> received;
    // The payload travels as a shared record inside a Value, and AsRecord gives typed access to
    // it. Keeping the pointer lets the test look at the record after the dispatch has ended.
    ObjEvtListener listener([&](const Value& v) { received = v.AsRecord<RoleEditInfo>(); });
    RoleEditEventManager::AddEvtListener(RoleEditEventManager::kShakeScreen, listener);
    RoleEditEventManager::DispatchEvt(RoleEditEventManager::kShakeScreen,
                                      std::make_shared<RoleEditInfo>(shake, parent, self));
    ASSERT_TRUE(received);
    EXPECT_EQ(received->info.skillId, 7);
    EXPECT_EQ(received->info.shakeLv, EnumShakeLevel::kLevel3);
    EXPECT_EQ(received->parent.Get(), parent);
    EXPECT_EQ(received->self.Get(), self);
    // Self is a child of parent, so destroying parent takes both nodes away. The record itself
    // lives on through the shared pointer, and its node reference then tests as false.
    Engine::Destroy(parent);
    Step();
    EXPECT_FALSE(received->self);  // the record does not keep the nodes alive
}

TEST(EventNamesTest, WireTextsAreKeptAsTheScriptsSpellThem) {
    // Name and text of a constant need not agree: LEVEL_RESULT holds "OpenResult". Listeners are
    // found by the text, so changing one here and in the header cuts off every script that still
    // uses the old spelling.
    EXPECT_EQ(CrossConst::TUTORIAL_SHOW_STEP, "tutorial_hide_step");
    EXPECT_EQ(CrossConst::LEVEL_RESULT, "OpenResult");
    EXPECT_EQ(CrossConst::FINISH_BTN_STATUS, "FinishBtnStates");
    EXPECT_EQ(CrossConst::SHOW_PRINTER_EVENT, "ShowPritnerEvent");
    EXPECT_EQ(CrossConst::FINISH_TEMPLATE_EVENT, "FinishTemplateEvent");
    EXPECT_EQ(CommonConst::SPLITTER_LAYER, "Splitter");
    EXPECT_EQ(CommonConst::RESUME_SOUND, "resumeSound");
}

TEST_F(EventBusTest, ScriptsListenWithFunctionsAndRemoveThemAgain) {
    Script::ModuleImage image;
    // Both handlers are local functions of the module, so Listen and Stop pass the same function
    // values. Removal depends on that, since a function written inline in Stop would be a
    // different value and match nothing.
    image.Add("Game/Ear.lua", R"(
        local Ear = class("Game.Ear")
        Ear.heard = {}
        local function withPayload(payload) Ear.heard[#Ear.heard + 1] = "cross " .. payload end
        local function plain() Ear.heard[#Ear.heard + 1] = "main" end
        function Ear.Listen()
            Oru.CrossCtxEvtManager.AddEvtListener("news", withPayload)
            Oru.MainCtxEvtManager.AddEvtListener("news", plain)
        end
        function Ear.Stop()
            Oru.CrossCtxEvtManager.RemoveEvtListener("news", withPayload)
            Oru.MainCtxEvtManager.RemoveEvtListener("news", plain)
        end
        function Ear.Heard() return table.concat(Ear.heard, ", ") end
    )");
    Script::HotfixManager& host = Script::HotfixManager::Instance();
    host.Initialize();
    host.InitApp(image.Serialize(), std::nullopt);
    host.InvokeStatic("Game.Ear", "Listen", {});
    // The same id is used on both buses, one with a payload and one without, so the two handlers
    // can be told apart by the words they store.
    EXPECT_TRUE(CrossCtxEvtManager::PubEvt("news", Value("one")));
    EXPECT_TRUE(MainCtxEvtManager::PubEvt("news"));
    host.InvokeStatic("Game.Ear", "Stop", {});
    EXPECT_FALSE(CrossCtxEvtManager::PubEvt("news", Value("two")));
    EXPECT_FALSE(MainCtxEvtManager::PubEvt("news"));
    // Only the first round was heard. This shows that the handlers were really not called after
    // Stop, beyond the false results of the two publishes.
    EXPECT_EQ(host.InvokeStatic("Game.Ear", "Heard", {}).AsString(), "cross one, main");

    // A listener goes dead with its domain.
    host.InvokeStatic("Game.Ear", "Listen", {});
    host.Reload();
    EXPECT_FALSE(CrossCtxEvtManager::PubEvt("news", Value("three")));
}

}  // namespace
