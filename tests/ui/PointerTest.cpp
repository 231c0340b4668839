/*
 * Feeds made-up mouse, touch and wheel events into the engine and checks what the input queries
 * and the UI event relays make of them. Events are queued first and a frame step then makes them
 * visible, so the queries are read after a step. Relay tests collect callbacks as text in a shared
 * list, which is cleared between phases so that each comparison covers one gesture. The last test
 * goes through the script host, where a Lua function takes the place of the C++ callback.
 */
#include <string>
#include <vector>

#include "script/host/HotfixManager.h"
#include "script/lua/ModuleImage.h"
#include "ui/UiPointerFixture.h"
#include "ui/input/DynamicEventHelper.h"
#include "ui/input/EventListener.h"
#include "ui/input/EventTriggerListener.h"
#include "ui/input/GameInputManager.h"

using namespace UiTest;
using Oru::GameInputManager;

namespace {

/// The single-finger queries in one line, to compare a frame's answers at once.
std::string Answers() {
    // Names are added in a fixed order, which the expected strings must follow; an empty string
    // means that no query answered yes.
    std::string line;
    auto add = [&](const char* name, bool value) {
        if (value) {
            line += line.empty() ? name : std::string(" ") + name;
        }
    };
    add("begin", GameInputManager::IsTouchBegin());
    add("moving", GameInputManager::IsTouchMoveing());
    add("end", GameInputManager::IsTouchEnd());
    add("click", GameInputManager::IsClickTouch());
    add("single", GameInputManager::IsSingleDrag());
    add("double", GameInputManager::IsDoubleDrag());
    return line;
}

// Adds a call log to the pointer fixture, so a whole gesture can be compared as one ordered list.
class PointerTest : public UiPointerFixture {
protected:
    /// Each relay call as "node event".
    std::vector<std::string> calls;

    // A template because the relay types used here share these eight callback members, set by
    // name. The callbacks write to this fixture, so they must not run after it is gone.
    template <class Relay>
    void Record(Relay* relay) {
        // Calling log makes a callback with its event name baked in. The name is kept as a bare
        // pointer, which is fine for the string literals passed below.
        auto log = [this](const char* event) {
            return [this, event](Node* go, PointerEventData&) { calls.push_back(go->Name() + " " + event); };
        };
        relay->onClick = log("click");
        relay->onDown = log("down");
        relay->onEnter = log("enter");
        relay->onExit = log("exit");
        relay->onUp = log("up");
        relay->onDragBegin = log("dragBegin");
        relay->onDrag = log("drag");
        relay->onDragEnd = log("dragEnd");
    }
};

TEST_F(PointerTest, TouchQueriesLookAtTouchZeroAndItsPhase) {
    Input::SetSimulateMouseWithTouches(false);  // as on a phone: no mouse answers
    // What arrives before one frame, and the answers expected after it.
    struct Frame {
        std::vector<InputEvent> events;
        const char* answers;
    };
    auto touch = [](Kind kind, long finger, Vector2 at = {100, 100}) {
        InputEvent event;
        event.kind = kind;
        event.finger = finger;
        event.position = at;
        return event;
    };
    // The rows are one continuous story, and each starts with the fingers the rows above left
    // down. When finger 2 moves while finger 1 rests, the answer is "double" without "moving",
    // since touch zero stands still. Once finger 1 is gone, finger 2 becomes touch zero, and
    // lifting it is a click.
    const Frame frames[] = {
        {{touch(Kind::TouchDown, 1)}, "begin"},
        {{}, ""},  // resting: neither moving nor a drag
        {{touch(Kind::TouchMove, 1, {130, 100})}, "moving single"},
        {{touch(Kind::TouchDown, 2)}, ""},  // a second finger is no begin
        {{touch(Kind::TouchMove, 2, {140, 100})}, "double"},
        {{touch(Kind::TouchMove, 1, {150, 100})}, "moving double"},
        {{touch(Kind::TouchUp, 1)}, "end"},  // not a click with two fingers down
        {{touch(Kind::TouchUp, 2)}, "end click"},
        {{touch(Kind::TouchDown, 3)}, "begin"},
        {{touch(Kind::TouchCancel, 3)}, ""},  // cancelled is no end
    };
    for (const Frame& frame : frames) {
        // The row's events go in ahead of a single Step, so they count as one frame.
        for (const InputEvent& event : frame.events) {
            InputEvents::Dispatch(event);
        }
        Step();
        // The pointer difference is the row's index, counted from 0.
        EXPECT_EQ(Answers(), frame.answers) << "frame " << (&frame - frames);
    }
}

TEST_F(PointerTest, TheMouseAnswersFirstAndHasNoDoubleDrag) {
    Input::SetSimulateMouseWithTouches(false);
    Send(Kind::TouchDown, {100, 100}, 1);
    Step();
    Send(Kind::TouchMove, {130, 100}, 1);
    // The finger is already down and moves in the same frame as the mouse press, so "begin" can
    // come only from the mouse.
    Send(Kind::MouseDown, {300, 300});
    Step();
    EXPECT_EQ(Answers(), "begin moving single");
    Send(Kind::TouchUp, {130, 100}, 1);
    Step();
    EXPECT_EQ(Answers(), "moving end click single") << "held mouse, and the lifted finger";
    Step();
    EXPECT_EQ(Answers(), "moving single") << "held without moving still counts";
    // Two queries that differ: IsTouchMoveing is true for a held button, IsTouchMoved needs real
    // motion.
    EXPECT_FALSE(GameInputManager::IsTouchMoved());
    Send(Kind::MouseMove, {310, 295});
    Step();
    EXPECT_TRUE(GameInputManager::IsTouchMoved());
    // The axes are the pixels moved in this frame: from (300, 300) to (310, 295) is +10 and -5.
    EXPECT_FLOAT_EQ(GameInputManager::GetAxisX(), 10);
    EXPECT_FLOAT_EQ(GameInputManager::GetAxisY(), -5);
    EXPECT_EQ(GameInputManager::TouchPostion(), Vector3(310, 295, 0));
    Send(Kind::MouseUp, {310, 295});
    Step();
    EXPECT_EQ(Answers(), "end click");

    // Built by hand because a wheel event carries a delta instead of a position.
    InputEvent wheel;
    wheel.kind = Kind::MouseWheel;
    wheel.delta = {0, -1};
    InputEvents::Dispatch(wheel);
    Step();
    EXPECT_FLOAT_EQ(GameInputManager::GetMouseScrollWheel(), -1);
    // The wheel value lasts for one frame; a second step without an event brings it back to 0.
    Step();
    EXPECT_FLOAT_EQ(GameInputManager::GetMouseScrollWheel(), 0);
}

TEST_F(PointerTest, TouchedUiFollowsThePlatform) {
    EXPECT_FALSE(GameInputManager::IsTouchedUI()) << "no event system";
    MakeImage(MakeCanvas(), "panel", {375, 667});
    Step();
    Send(Kind::MouseMove, {375, 667});
    Step();
    EXPECT_TRUE(GameInputManager::IsTouchedUI());
    // Nothing moves here, yet the answer flips: on mobile a touch decides, and the mouse still
    // resting on the panel no longer counts.
    Application::SetMobile(true);
    EXPECT_FALSE(GameInputManager::IsTouchedUI()) << "a phone without a touch";
    EXPECT_EQ(GameInputManager::TouchPostion(), Vector3(0.0f));
    // Finger id 4 shows that the first touch is found by its place among the touches and not by
    // its id.
    Send(Kind::TouchDown, {375, 667}, 4);
    Step();
    EXPECT_TRUE(GameInputManager::IsTouchedUI());
    EXPECT_EQ(GameInputManager::TouchPostion(), Vector3(375, 667, 0));
    Send(Kind::TouchMove, {20, 20}, 4);
    Step();
    EXPECT_FALSE(GameInputManager::IsTouchedUI());
}

TEST_F(PointerTest, RelaysTurnPointerEventsIntoCallbacks) {
    Node* canvas = MakeCanvas();
    Node* listened = MakeImage(canvas, "listened", {200, 667});
    Node* helped = MakeImage(canvas, "helped", {550, 667});
    EventListener* listener = EventListener::Get(listened);
    // Get adds the relay on the first call and returns that same one afterwards, so callbacks set
    // earlier are not lost to a duplicate.
    EXPECT_EQ(EventListener::Get(listened), listener);
    EXPECT_EQ(listened->GetComponents<EventListener>().size(), 1u);
    Record(listener);
    Record(DynamicEventHelper::Get(helped));
    int sceneEvents = 0;
    listener->onPointerClick.AddListener([&](const Value&) { ++sceneEvents; });

    Click({200, 667});
    EXPECT_EQ(calls,
              (std::vector<std::string>{"listened enter", "listened down", "listened up", "listened click"}));
    EXPECT_EQ(sceneEvents, 0) << "the relay replaces the trigger's own event";

    calls.clear();
    Drag({550, 667}, {550, 717});
    // The pointer was left on the other node, hence the exit first. The gesture ends on the node
    // where it began, so a click is still reported, between up and dragEnd.
    EXPECT_EQ(calls, (std::vector<std::string>{"listened exit", "helped enter", "helped down",
                                               "helped dragBegin", "helped drag", "helped drag", "helped up",
                                               "helped click", "helped dragEnd"}));

    // Selection reaches only the trigger listener; a callback not set is skipped.
    Node* selected = MakeImage(canvas, "selected", {375, 300});
    auto* trigger = EventTriggerListener::Get(selected);
    std::vector<std::string> seen;
    trigger->onClick = [&](Node* go) { seen.push_back(go->Name() + " click"); };
    trigger->onSelect = [&](Node* go) { seen.push_back(go->Name() + " select"); };
    trigger->onUpdateSelect = [&](Node* go) { seen.push_back(go->Name() + " updateSelect"); };
    // Selecting raises the select event; the step after it gives the selected node a frame for its
    // update event.
    EventSystem::current()->SetSelectedGameObject(selected);
    Step();
    Click({375, 300});
    // Looks for single entries rather than a full list, since the number of updateSelect calls
    // depends on how many frames run.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "selected select"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "selected updateSelect"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "selected click"), seen.end());
}

TEST_F(PointerTest, PassEventHandsDragsToTheNearestHandlerAbove) {
    Node* canvas = MakeCanvas();
    Node* list = MakeImage(canvas, "list", {375, 667}, {600, 600});
    Node* holder = MakeImage(list, "holder", {375, 667}, {400, 400});  // handles nothing
    Node* item = MakeImage(holder, "item", {375, 667});
    Record(DynamicEventHelper::Get(list));
    EventListener* own = EventListener::Get(item);
    // The item handles the drag itself and then passes it on; go tells PassEvent where to start
    // climbing.
    own->onDrag = [&](Node* go, PointerEventData& data) {
        calls.push_back(go->Name() + " drag");
        EventListener::PassEvent<IDragHandler>(
            data, [](IDragHandler& handler, PointerEventData& d) { handler.OnDrag(d); }, go);
    };
    // Moves the pointer onto the item first, so that the enter calls are over before the log is
    // cleared.
    Send(Kind::MouseMove, {375, 667});
    Step();
    calls.clear();
    Drag({375, 667}, {375, 767});
    std::vector<std::string> drags;
    // The leading space in " drag" keeps the plain drag calls and leaves out dragBegin and
    // dragEnd. The gesture has two moves, so the pair of item and list appears twice.
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(drags),
                 [](const std::string& call) { return call.ends_with(" drag"); });
    EXPECT_EQ(drags, (std::vector<std::string>{"item drag", "list drag", "item drag", "list drag"}));

    // Nobody above: nothing happens, also for a node without a parent.
    PointerEventData data;
    int passed = 0;
    auto count = [&](IDragHandler&, PointerEventData&) { ++passed; };
    // The search starts at the parent: list has a handler of its own, but it is not offered the
    // event. Starting from holder finds list, which gives the single call.
    EventListener::PassEvent<IDragHandler>(data, count, list);
    EventListener::PassEvent<IDragHandler>(data, count, canvas);
    EXPECT_EQ(passed, 0);
    EventListener::PassEvent<IDragHandler>(data, count, holder);
    EXPECT_EQ(passed, 1);
}

TEST_F(PointerTest, ARelayDestroyedMidDragLeavesNothingBehind) {
    Node* canvas = MakeCanvas();
    Node* item = MakeImage(canvas, "item", {375, 667});
    Record(EventListener::Get(item));
    Send(Kind::MouseMove, {375, 667});
    Send(Kind::MouseDown, {375, 667});
    Step();
    Send(Kind::MouseMove, {375, 717});
    Step();
    // Destroyed while the button is down and the drag is under way; the step lets the removal take
    // effect. The log is cleared after that, so what is checked is the move and the release that
    // follow.
    Destroy(item);
    Step();
    calls.clear();
    Send(Kind::MouseMove, {375, 767});
    Step();
    Send(Kind::MouseUp, {375, 767});
    Step();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(canvas->ChildCount(), 0);
}

TEST_F(PointerTest, ScriptsAssignRelayCallbacksThatGetTheNodeAndThePointer) {
    Node* canvas = MakeCanvas();
    MakeImage(canvas, "button", {200, 667});
    Script::ModuleImage image;
    image.Add("Game/Test.lua", R"(
        local Test = class("Game.Test")
        Test.heard = ""
        function Test.Listen(node)
            EventListener.Get(node).onClick = function(clicked, position)
                Test.heard = clicked.name .. " at " .. position.x .. "," .. position.y
            end
        end
        function Test.Heard() return Test.heard end
    )");
    auto& host = Script::HotfixManager::Instance();
    // The order matters: the host is initialised, then given the serialized modules, and only then
    // can a static function be called by class and name.
    host.Initialize();
    host.InitApp(image.Serialize(), std::nullopt);
    std::vector<Value> button{Value(FindNode("Canvas/button"))};
    host.InvokeStatic("Game.Test", "Listen", button);
    Click({200, 667});
    // The script callback receives the node and a position, not the event data. The coordinates
    // are floats, which Lua writes with a decimal part: 200.0.
    EXPECT_EQ(host.InvokeStatic("Game.Test", "Heard", {}).AsString(), "button at 200.0,667.0");

    // A callback that outlives its domain is dropped, not called.
    host.Reload();
    // The node still has the callback from before the reload; this click has to return without
    // running it or failing.
    Click({200, 667});
}

}  // namespace
