/*
 * Feeds simulated pointer input to the event system and compares the handler calls that follow
 * with exact, ordered lists. Recorder components write "node.event" strings to one shared log, and
 * Take() hands that log over and empties it, so a check sees only what happened since the previous
 * Take(). Input set through Pointer() or m_input takes effect at the next Step(), so expectations
 * are read after it; Click() covers a whole press and release. ClickRelay stands between a node
 * and its ancestors to show which events a trigger keeps and which it passes up.
 */
#include "UiFixture.h"
#include "engine/gui/core/CanvasGroup.h"
#include "engine/gui/events/EventTrigger.h"
#include "engine/gui/widgets/Button.h"

namespace UiTest {
namespace {

// One log for every Recorder, so that the order of events across different nodes can be compared
// and not just the order within a node.
std::vector<std::string> g_log;

/// Logs every pointer event it gets, with its node's name.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Log("enter"); }
    void OnPointerExit(PointerEventData&) override { Log("exit"); }
    void OnPointerDown(PointerEventData&) override { Log("down"); }
    void OnPointerUp(PointerEventData&) override { Log("up"); }
    // The click count becomes part of the entry, so a double click reads "click2" and cannot be
    // mistaken for two single ones.
    void OnPointerClick(PointerEventData& data) override { Log("click" + std::to_string(data.clickCount)); }
    void OnBeginDrag(PointerEventData&) override { Log("begin"); }
    void OnDrag(PointerEventData& data) override {
        lastDrag = data.delta;
        Log("drag");
    }
    void OnEndDrag(PointerEventData&) override { Log("end"); }
    // Dereferences pointerDrag, so a drop must arrive with a dragged node. The receiver comes
    // first in the entry and the dragged node last, as in "target.drop:source".
    void OnDrop(PointerEventData& data) override { Log("drop:" + data.pointerDrag->Name()); }
    // Overwritten by each OnDrag, so a test has to read it right after the step it is interested
    // in.
    Vector2 lastDrag{0.0f};

private:
    void Log(const std::string& what) { g_log.push_back(GetNode().Name() + "." + what); }
};

class EventTest : public UiFixture {
protected:
    // The log outlives a single test because it is a global; clearing it here keeps one test's
    // events out of the next one's lists.
    void SetUp() override {
        UiFixture::SetUp();
        g_log.clear();
        canvas = MakeCanvas();
    }
    // Copies before clearing, so the caller owns the entries and later events cannot change them.
    std::vector<std::string> Take() {
        auto log = g_log;
        g_log.clear();
        return log;
    }
    Canvas* canvas = nullptr;
};

TEST_F(EventTest, EventsBubbleToTheNearestHandler) {
    Image* outer = MakeImage(&canvas->GetNode(), "outer", {0, 0}, {300, 300});
    outer->GetNode().AddComponent<Recorder>();
    Image* panel = MakeImage(&outer->GetNode(), "panel", {0, 0}, {200, 200});
    panel->GetNode().AddComponent<Recorder>();
    MakeImage(&panel->GetNode(), "icon", {0, 0}, {50, 50});  // no handler of its own

    Click(OnScreen({0, 0}));
    // All three images lie under the centre. Enter reaches both ancestors with a handler, the
    // inner one first, while down, up and click stop at the panel, the nearest handler above the
    // icon.
    EXPECT_EQ(Take(), (std::vector<std::string>{"panel.enter", "outer.enter", "panel.down", "panel.up",
                                                "panel.click1"}));
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());

    // Moving onto the outer frame leaves the panel only; leaving the canvas leaves the frame.
    Pointer(OnScreen({140, 0}), false);
    // x = 140 is past the panel's edge at 100 but still inside the outer image's edge at 150.
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"panel.exit"}));
    // x = 300 is beyond the outer edge at 150 too, so no image is left under the pointer.
    Pointer(OnScreen({300, 0}), false);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"outer.exit"}));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(EventTest, QuickSecondClickCountsTwo) {
    MakeImage(&canvas->GetNode(), "target", {0, 0}, {100, 100})->GetNode().AddComponent<Recorder>();
    Click(OnScreen({0, 0}));
    Click(OnScreen({0, 0}));
    std::vector<std::string> log = Take();
    EXPECT_EQ(log.back(), "target.click2");
    // The two clicks above share the same m_now. Moving it on by 1 is enough for the next click to
    // start counting from one again.
    m_now += 1;
    Click(OnScreen({0, 0}));
    EXPECT_EQ(Take().back(), "target.click1");
}

TEST_F(EventTest, MovingPastTheThresholdDragsInsteadOfClicking) {
    // The source covers x from -150 to -50 and the target from 50 to 150, so the gap between them
    // keeps the two hits apart.
    Image* source = MakeImage(&canvas->GetNode(), "source", {-100, 0}, {100, 100});
    auto* recorder = source->GetNode().AddComponent<Recorder>();
    MakeImage(&canvas->GetNode(), "target", {100, 0}, {100, 100})->GetNode().AddComponent<Recorder>();

    // Five pixels is a wobble: still a click.
    Pointer(OnScreen({-100, 0}), true);
    Step();
    Pointer(OnScreen({-95, 0}), true);
    Step();
    Pointer(OnScreen({-95, 0}), false);
    Step();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"source.enter", "source.down", "source.up", "source.click1"}));

    // The pointer never left the source after the click, so the second list starts with
    // "source.down" and has no new enter.
    Pointer(OnScreen({-100, 0}), true);
    Step();
    Pointer(OnScreen({-80, 0}), true);
    Step();
    // The first drag event carries the full 20 units since the press; the travel needed to pass
    // the threshold is not lost.
    EXPECT_EQ(recorder->lastDrag, Vector2(20, 0));
    Pointer(OnScreen({100, 0}), true);
    Step();
    // The release happens at the position of the last step, so it adds no further drag.
    Pointer(OnScreen({100, 0}), false);
    Step();
    // Once a drag has begun, up still goes to the pressed source although the pointer is over the
    // target. Drop then goes to the target, end closes the sequence on the source, and no click is
    // logged.
    EXPECT_EQ(Take(), (std::vector<std::string>{"source.down", "source.begin", "source.drag", "source.exit",
                                                "target.enter", "source.drag", "source.up",
                                                "target.drop:source", "source.end"}));
}

TEST_F(EventTest, GroupsThatDoNotBlockAndHigherCanvasesDecideTheHit) {
    MakeImage(&canvas->GetNode(), "behind", {0, 0}, {100, 100})->GetNode().AddComponent<Recorder>();
    // Same place and size as "behind" but a later sibling, so it lies on top and would take the
    // click if its group let it.
    Image* glass = MakeImage(&canvas->GetNode(), "glass", {0, 0}, {100, 100});
    glass->GetNode().AddComponent<Recorder>();
    auto* group = glass->GetNode().AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Click(OnScreen({0, 0}));
    EXPECT_EQ(Take().back(), "behind.click1");

    Canvas* popup = MakeCanvas("popup", 100);
    MakeImage(&popup->GetNode(), "dialog", {0, 0}, {100, 100})->GetNode().AddComponent<Recorder>();
    Click(OnScreen({0, 0}));
    EXPECT_EQ(Take().back(), "dialog.click1");

    Canvas* later = MakeCanvas("later", 100);  // same order, drawn after the popup
    MakeImage(&later->GetNode(), "toast", {0, 0}, {100, 100})->GetNode().AddComponent<Recorder>();
    Click(OnScreen({0, 0}));
    EXPECT_EQ(Take().back(), "toast.click1");

    // With both upper canvases inactive and the group blocking again, raycastTarget = false is the
    // one thing left that lets the click through the glass.
    later->GetNode().SetActive(false);
    glass->raycastTarget = false;
    popup->GetNode().SetActive(false);
    group->blocksRaycasts = true;
    Click(OnScreen({0, 0}));
    EXPECT_EQ(Take().back(), "behind.click1");
}

/// A relay in the way of the game's: clicks become a callback, drags go on to the handler above.
class ClickRelay : public EventTrigger {
public:
    int clicks = 0;
    // Does not call the base handler, which is why listeners on onPointerClick stay silent for
    // this class.
    void OnPointerClick(PointerEventData&) override { ++clicks; }
    void OnBeginDrag(PointerEventData& data) override {
        Pass<IBeginDragHandler>(data, &IBeginDragHandler::OnBeginDrag);
    }
    void OnDrag(PointerEventData& data) override { Pass<IDragHandler>(data, &IDragHandler::OnDrag); }

private:
    // Starts the search at the parent. Starting at the relay's own node would find the relay
    // itself as the handler and call it again without end. The member pointer picks which method
    // of the found handler runs.
    template <class Handler>
    void Pass(PointerEventData& data, void (Handler::*call)(PointerEventData&)) {
        ExecuteEvents::ExecuteHierarchy<Handler>(GetNode().Parent(), data,
                                                 [call](Handler& h, PointerEventData& d) { (h.*call)(d); });
    }
};

TEST_F(EventTest, TriggersRaiseSceneEventsAndRelaysOverrideThem) {
    Image* list = MakeImage(&canvas->GetNode(), "list", {0, 0}, {300, 300});
    list->GetNode().AddComponent<Recorder>();
    Image* item = MakeImage(&list->GetNode(), "item", {0, 0}, {100, 100});
    auto* relay = item->GetNode().AddComponent<ClickRelay>();
    int downs = 0;
    relay->onPointerDown.AddListener([&](const Value&) { ++downs; });
    // Fails the test if the click reaches the scene event in spite of the override.
    relay->onPointerClick.AddListener(
        [&](const Value&) { ADD_FAILURE() << "the relay's own handler runs instead"; });
    Click(OnScreen({0, 0}));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(relay->clicks, 1);
    // Throws away what the first click logged on the list, so the next comparison holds drag
    // events only.
    Take();
    Pointer(OnScreen({0, 0}), true);
    Step();
    // 30 units up starts a drag but stays inside the item, whose edge is at 50, so press and
    // release hit the same node.
    Pointer(OnScreen({0, 30}), true);
    Step();
    Pointer(OnScreen({0, 30}), false);
    Step();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"list.begin", "list.drag"}));  // the drag itself stays with the relay
    // A node that takes both the press and the drag is still clicked on release; its handlers tell them
    // apart.
    EXPECT_EQ(relay->clicks, 2);
}

TEST_F(EventTest, ButtonDestroyedByItsOwnClickIsSafe) {
    Image* image = MakeImage(&canvas->GetNode(), "ok", {0, 0}, {100, 100});
    auto* button = image->GetNode().AddComponent<Button>();
    // Turns false once the node is gone, which lets the test ask about it without touching a dead
    // object.
    Ref<Node> node(&image->GetNode());
    int clicks = 0;
    button->onClick.AddListener([&](const Value&) {
        ++clicks;
        // Runs while the button is still calling its listeners. The second call checks that
        // destroying a node twice in one handler does no harm.
        Destroy(node.Get());
        Destroy(node.Get());
    });
    Pointer(OnScreen({0, 0}), true);
    Step();
    Pointer(OnScreen({0, 0}), false);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(node);
    Click(OnScreen({0, 0}));  // nothing left to hit
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(EventTest, HandlerThatThrowsIsReportedAndTheRestRun) {
    Image* image = MakeImage(&canvas->GetNode(), "faulty", {0, 0}, {100, 100});
    auto* button = image->GetNode().AddComponent<Button>();
    int later = 0;
    button->onClick.AddListener([](const Value&) { throw std::runtime_error("boom"); });
    // Added after the throwing listener, so it stays at 0 if the exception ends the round of
    // calls.
    button->onClick.AddListener([&](const Value&) { ++later; });
    // Has to exist before the click, because the fault is reported during it.
    TestSupport::ExpectFaults faults;
    Click(OnScreen({0, 0}));
    EXPECT_TRUE(faults.Contains("boom"));
    EXPECT_EQ(later, 1);
}

TEST_F(EventTest, FingersAreTrackedApartAndLeaveWhenLifted) {
    MakeImage(&canvas->GetNode(), "left", {-200, 0}, {100, 100})->GetNode().AddComponent<Recorder>();
    MakeImage(&canvas->GetNode(), "right", {200, 0}, {100, 100})->GetNode().AddComponent<Recorder>();
    // Each entry starts with the finger's id, its position and whether it is down; the id is what
    // IsPointerOverGameObject() is asked with.
    m_input.pointers = {{0, OnScreen({-200, 0}), true, {}}, {1, OnScreen({200, 0}), true, {}}};
    Step();
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(0));
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(1));
    m_input.pointers = {{1, OnScreen({200, 0}), true, {}}};  // finger 0 lifted without a last sample
    Step();
    m_input.pointers = {};
    Step();
    // Fingers are handled in list order, each finishing its events before the next. A finger that
    // merely vanishes from the list is released at its last known position and so still clicks.
    // Finger 1, held still in the middle step, logs nothing there.
    EXPECT_EQ(Take(), (std::vector<std::string>{"left.enter", "left.down", "right.enter", "right.down",
                                                "left.up", "left.click1", "left.exit", "right.up",
                                                "right.click1", "right.exit"}));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(0));

    // A finger the system cancels lifts without a click.
    m_input.pointers = {{3, OnScreen({-200, 0}), true, {}}};
    Step();
    // The last field marks the cancel. Position and release equal those of a normal lift, so the
    // missing "left.click1" is due to that flag alone.
    m_input.pointers = {{3, OnScreen({-200, 0}), false, {}, true}};
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"left.enter", "left.down", "left.up", "left.exit"}));
}

}  // namespace
}  // namespace UiTest
