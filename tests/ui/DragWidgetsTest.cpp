/*
 * Plays pointer presses, moves and releases over a joystick, a draggable node with a drop target,
 * a 3D drag and a spinning view, and checks what they move and which callbacks they run. A pointer
 * event is sent first and a frame is stepped after it, and the assertions read what that frame
 * left behind. Handlers record their calls in locals captured by reference. The first move of a
 * press may do no more than start the drag, so a second one can be needed before a position is
 * checked.
 */
#include "WidgetFixture.h"
#include "engine/scene/Template.h"
#include "ui/input/EventListener.h"
#include "ui/widgets/RqDragDrop.h"
#include "ui/widgets/RqJoystick.h"
#include "ui/widgets/RqRawImgRefObj.h"

namespace UiTest {
namespace {

using DragWidgetsTest = WidgetFixture;

// The ring is 200 across, so its rim lies 100 from the centre and the axis is the pointer's offset
// divided by 100: 50 gives 0.5, while 150 is cut to 1.
TEST_F(DragWidgetsTest, JoystickFollowsThePointerUpToItsRim) {
    Node* ring = MakeWidget("ring", {0, 0}, {200, 200});
    Node* handle = &MakeImage(ring, "handle", {0, 0}, {40, 40})->GetNode();
    auto* stick = handle->AddComponent<RqJoystick>();
    stick->dir = RqJoystick::JoystickDir::Both;
    stick->bg = ring->GetComponent<RectTransform>();
    std::vector<Vector2> moves;
    // Starts away from (0, 0), so the later comparison with it proves that the begin event ran.
    Vector2 began(-1.0f);
    int ends = 0;
    stick->OnJoyStickTouchBegin.Add(Delegate<void(Vector2)>([&](Vector2 axis) { began = axis; }));
    stick->OnJoyStickTouchMove.Add(Delegate<void(Vector2)>([&](Vector2 axis) { moves.push_back(axis); }));
    stick->OnJoyStickTouchEnd.Add(Action([&] { ++ends; }));
    Step(kFrame);

    Press({0, 0});
    Pointer(OnScreen({50, 0}), true);
    Step(kFrame);
    Pointer(OnScreen({50, 0}), true);  // the drag has begun: now it follows
    Step(kFrame);
    EXPECT_NEAR(stick->TouchedAxis().x, 0.5f, 1e-3);
    EXPECT_EQ(began, Vector2(0, 0));

    // Drops the moves of the first pull, so that moves.front() is the first report from beyond the
    // rim: it must already be cut to 1, with no overshoot.
    moves.clear();
    Pointer(OnScreen({150, 0}), true);
    Step(kFrame);
    EXPECT_NEAR(stick->TouchedAxis().x, 1, 1e-4);
    ASSERT_FALSE(moves.empty());
    EXPECT_NEAR(moves.front().x, 1, 1e-4);
    EXPECT_LE(handle->GetComponent<RectTransform>()->anchoredPosition().x, 100.0f);
    // Held still at the rim, it keeps reporting.
    std::size_t before = moves.size();
    // No pointer event is sent during this tenth of a second, yet exactly three more moves arrive.
    Run(0.1);
    EXPECT_EQ(moves.size(), before + 3);

    Release({150, 0});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(stick->TouchedAxis(), Vector2(0, 0));
    EXPECT_EQ(handle->GetComponent<RectTransform>()->anchoredPosition(), Vector2(0, 0));
}

TEST_F(DragWidgetsTest, VerticalJoystickKeepsItsX) {
    Node* ring = MakeWidget("ring", {0, 0}, {200, 200});
    Node* handle = &MakeImage(ring, "handle", {0, 0}, {40, 40})->GetNode();
    auto* stick = handle->AddComponent<RqJoystick>();
    stick->dir = RqJoystick::JoystickDir::Vertical;
    stick->bg = ring->GetComponent<RectTransform>();
    Step(kFrame);
    Press({0, 0});
    for (int i = 0; i < 2; ++i) {
        // The 30 sideways is ignored and the 40 upwards gives 40 / 100 = 0.4. The second pass is
        // needed because the first one only starts the drag.
        Pointer(OnScreen({30, 40}), true);
        Step(kFrame);
    }
    EXPECT_EQ(handle->GetComponent<RectTransform>()->anchoredPosition().x, 0);
    EXPECT_NEAR(stick->TouchedAxis().y, 0.4f, 0.01f);
}

TEST_F(DragWidgetsTest, DraggedCopyReachesTheDropTargetAndIsGoneAfterwards) {
    Node* source = MakeWidget("source", {-200, 0});
    auto* drag = source->AddComponent<RqDragable>();
    drag->copyPrefab = Template::Parse("templates/copy.json",
                                       R"({"name": "Copy", "components": [{"type": "RectTransform"},
                                           {"type": "Image"}]})");
    drag->container = &canvas->GetNode();
    auto* drop = MakeWidget("target", {200, 0})->AddComponent<RqDropable>();
    std::vector<std::string> log;
    // Reads as null once its node is destroyed, which lets the test ask later whether the copy
    // still exists.
    Ref<Node> copy;
    drag->beginHandler = RqDragable::VoidDelegate([&](Node* made) {
        copy = made;
        log.push_back("begin");
    });
    drag->endHandler =
        RqDragable::VoidDelegate([&](Node*) { log.push_back(copy ? "end with copy" : "end"); });
    // Both drop handlers are given the dragged source and not the copy under the pointer, which
    // would appear in the log as Copy.
    drop->enterHandler = RqDropable::VoidDelegate([&](Node* n) { log.push_back("enter " + n->Name()); });
    drop->dropHandler = RqDropable::VoidDelegate([&](Node* n) { log.push_back("drop " + n->Name()); });

    Press({-200, 0});
    Pointer(OnScreen({-100, 0}), true);
    Step(kFrame);
    ASSERT_TRUE(copy);
    EXPECT_NEAR(copy->Position().x, OnScreen({-100, 0}).x, 1e-3) << "the copy is under the pointer";
    Pointer(OnScreen({200, 0}), true);
    Step(kFrame);
    Release({200, 0});
    // The end handler runs last and still finds the copy alive; it is gone after the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "enter source", "drop source", "end with copy"}));
    Step(kFrame);
    EXPECT_FALSE(copy);
}

TEST_F(DragWidgetsTest, ThreeDimensionalDragHoldsTheLockedAxis) {
    Node* cameraNode = Node::Create("camera");
    auto* camera = cameraNode->AddComponent<Camera>();
    cameraNode->SetPosition({0, 0, -10});
    Node* item = MakeWidget("item");
    auto* drag = item->AddComponent<RqDragable3d>();
    drag->renderCam = camera;
    drag->lockAxis = EAxis::kY;
    // Read before the press: the locked height must match it exactly after each move, although the
    // pointer climbs to 30 and then 90.
    float height = item->Position().y;
    std::vector<Vector3> seen;
    drag->draggingAction = RqDragable3d::PointerAction([&](Vector3 p) { seen.push_back(p); });
    Press({0, 0});
    std::vector<Vector3> placed = {item->Position()};
    for (Vector2 at : {Vector2(40, 30), Vector2(80, 90)}) {
        Pointer(OnScreen(at), true);
        Step(kFrame);
        EXPECT_EQ(item->Position().y, height);
        placed.push_back(item->Position());
    }
    // The free axes follow the pointer: rightwards on screen is rightwards here.
    EXPECT_GT(placed[2].x, placed[1].x);
    EXPECT_NE(placed[1], placed[0]) << "the first drag step moved it";
    ASSERT_EQ(seen.size(), 2u);
    // The action is given the pointer's screen position with z set to 0, not the item's place in
    // the world.
    EXPECT_EQ(seen.back(), Vector3(OnScreen({80, 90}), 0));
}

TEST_F(DragWidgetsTest, SpinViewTurnsItsObjectByTheDragAndStillClicks) {
    Node* viewNode = MakeWidget("view");
    int stale = 0;  // set on the node's relay before the view starts: replaced
    EventListener::Get(viewNode)->onClick =
        EventListener::VoidDelegate::Target([&](Node*, PointerEventData&) { ++stale; });
    auto* view = viewNode->AddComponent<RqRawImgRefObj>();
    Node* model = Node::Create("model");
    view->bindObj = model;
    int clicks = 0;
    // Adds 1 only if the callback is handed the bound model, so a call with the view's own node
    // would leave the count at 0.
    view->clickCallback = RqRawImgRefObj::ClickCallback([&](Node* n) { clicks += n == model; });
    Step(kFrame);
    ASSERT_TRUE(viewNode->GetComponent<EventListener>()->onDrag) << "the view listens through the relay";
    Press({0, 0});
    Pointer(OnScreen({20, 0}), true);
    Step(kFrame);
    Pointer(OnScreen({30, 0}), true);
    Step(kFrame);
    Release({30, 0});
    // The moves of 20 and then 10 add up to a turn of -30 degrees, which reads back as 360 - 30 =
    // 330.
    EXPECT_NEAR(model->EulerAngles().y, 330, 1e-3);
    EXPECT_EQ(clicks, 0);
    m_now += 1;
    ClickAt({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(stale, 0);
}

}  // namespace
}  // namespace UiTest
