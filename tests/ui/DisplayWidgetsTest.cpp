/*
 * Checks the widgets that show progress, text, tabs, coins and markers by building them on a test
 * canvas, moving a simulated clock frame by frame and reading the nodes back. Widgets that set
 * themselves up on activation are built under an inactive host, which is switched on once their
 * fields are filled. Many tests then destroy or disable a widget in the middle of its run and
 * check that no tween, timer or callback survives it. Destruction takes effect at the end of a
 * frame, so a Step must come between the Destroy and such a check.
 */
#include <functional>

#include "WidgetFixture.h"
#include "engine/gui/graphics/RawImage.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Required.h"
#include "engine/scene/Template.h"
#include "support/TestSupport.h"
#include "ui/avatar/AvatarRenderTextureScript.h"
#include "ui/effects/PlayerHud.h"
#include "ui/effects/UICurrencyCollect.h"
#include "ui/widgets/RqImageWidgets.h"
#include "ui/widgets/RqProgress.h"
#include "ui/widgets/RqTabs.h"
#include "ui/widgets/RqTextEffects.h"
#include "ui/widgets/RqTimingWidgets.h"

namespace UiTest {
namespace {

using DisplayWidgetsTest = WidgetFixture;

TEST_F(DisplayWidgetsTest, ProgressBarClampsItsValue) {
    auto* bar = MakeWidget("bar")->AddComponent<RqProgressBar>();
    bar->forground = MakeImage(&bar->GetNode(), "fill", {0, 0}, {100, 10});
    bar->SetValue(-0.2f);
    EXPECT_EQ(bar->GetValue(), 0);
    bar->SetValue(1.5f);
    EXPECT_EQ(bar->GetValue(), 1);
    bar->SetValue(3, 4);
    EXPECT_EQ(bar->GetValue(), 0.75f);
    // A total of zero counts as full, so no division by zero reaches the bar.
    bar->SetValue(2, 0);
    EXPECT_EQ(bar->GetValue(), 1);

    // Scripts reach both forms under the one name, told apart by their arguments.
    const Engine::TypeInfo& type = Engine::Types::Of<RqProgressBar>();
    // The lookup goes by name and number of arguments: two integers are taken as part and whole, 1
    // / 4 = 0.25, while a single number is the share itself.
    std::vector<Engine::Value> fraction = {1, 4};
    type.FindMethod("SetValue", 2)->invoke(bar, fraction);
    EXPECT_EQ(bar->GetValue(), 0.25f);
    std::vector<Engine::Value> share = {0.5};
    type.FindMethod("SetValue", 1)->invoke(bar, share);
    EXPECT_EQ(bar->GetValue(), 0.5f);
}

TEST_F(DisplayWidgetsTest, CountdownShowsEachSecondThenCompletesOnce) {
    Node* node = MakeWidget("count");
    node->AddComponent<Text>();
    auto* circle = MakeImage(node, "circle", {0, 0}, {50, 50});
    auto* count = node->AddComponent<RqImageCountDown>();
    count->circleImg = circle;
    int done = 0;
    std::vector<std::string> shown;
    // Notes the label only when it is not empty and differs from the last one noted, so a second
    // that lasts many frames gives one entry.
    auto record = [&] {
        const std::string& text = node->GetComponent<Text>()->text;
        if (!text.empty() && (shown.empty() || shown.back() != text)) {
            shown.push_back(node->GetComponent<Text>()->text);
        }
    };
    for (int round = 0; round < 2; ++round) {  // a second countdown starts from the top again
        done = 0;
        shown.clear();
        // The label still holds the end of the previous round, which would otherwise risk being
        // noted as the first entry.
        node->GetComponent<Text>()->text.clear();
        count->CountDown(Action([&] { ++done; }), 3);
        // At thirty frames a second this covers about 3.3 s, enough for the three seconds and the
        // completion.
        for (int frame = 0; frame < 100; ++frame) {
            Step(kFrame);
            record();
            if (shown.size() == 2) {
                // The circle keeps step with the label: while "2" of 3 is shown, two thirds are
                // filled.
                EXPECT_NEAR(circle->fillAmount, 2.0f / 3, 1e-4);
            }
        }
        EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
        EXPECT_EQ(done, 1);
    }

    done = 0;
    count->CountDown(Action([&] { ++done; }), 3);
    Run(1.2);
    // Stopping at 1.2 s leaves the label as it stands, at "2", and drops the completion instead of
    // running it early.
    count->CountDownStop();
    Run(3);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(node->GetComponent<Text>()->text, "2");
    ExpectNothingScheduled();
}

TEST_F(DisplayWidgetsTest, TextCountsUpInEqualStepsAndEndsOnTheTarget) {
    Node* node = MakeWidget("counter");
    node->AddComponent<Text>();
    auto* change = node->AddComponent<RqTextChange>();
    change->changeSpeed = 2;
    change->changeTime = 0.1f;
    bool ended = false;
    change->UpdateTextValue(0, 7, Action([&] { ended = true; }));
    // The first step shows at once, before a frame has passed: 7 / 2 cut to 3. A second equal step
    // would end at 6, so the last one has to set the target itself.
    EXPECT_EQ(node->GetComponent<Text>()->text, "3");
    Run(0.3);
    EXPECT_EQ(node->GetComponent<Text>()->text, "7");
    EXPECT_TRUE(ended);
}

TEST_F(DisplayWidgetsTest, TypewriterShowsWholeCharactersAndFinishesWithTheLast) {
    Node* node = MakeWidget("typed");
    // The whole text must be in place before the writer starts, as the writer takes it from there
    // and then puts growing parts of it back. The é takes two bytes in UTF-8, so cutting by bytes
    // would show half a character.
    node->AddComponent<Text>()->text = "aé";
    auto* writer = node->AddComponent<RqTypewriterEffect>();
    writer->charsPerSecond = 10;
    int updates = 0;
    int ends = 0;
    writer->OnUpDate = Action([&] { ++updates; });
    writer->OnEffectEnd = Action([&] { ++ends; });
    Step(0.1);  // starts, and types nothing yet
    // At 10 characters per second a step of 0.1 s types exactly one.
    Step(0.1);
    EXPECT_EQ(node->GetComponent<Text>()->text, "a");
    EXPECT_EQ(updates, 1);
    Step(0.1);
    EXPECT_EQ(node->GetComponent<Text>()->text, "aé");
    // The end is reported in the same frame that shows the last character, not one frame later.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(writer->m_isActive);
}

TEST_F(DisplayWidgetsTest, TabListShowsThePanelOfTheClickedTab) {
    Node* host = MakeWidget("tabs", {0, 300}, {10, 10});
    // The lists and the start index are filled while the host is inactive, since activating it is
    // what applies initSelectIndex.
    host->SetActive(false);
    auto* tabs = host->AddComponent<RqTabListCtrl>();
    for (int i = 0; i < 3; ++i) {
        Node* button = MakeWidget("tab" + std::to_string(i), {-150.0f + 150 * i, 0});
        tabs->tabBtnList.emplace_back(button->AddComponent<Button>());
        tabs->selectTabList.emplace_back(Node::Create("panel" + std::to_string(i)));
    }
    tabs->initSelectIndex = 1;
    host->SetActive(true);
    // One digit per panel, so "010" means that only the middle one is active.
    auto shown = [&] {
        std::string out;
        for (auto& panel : tabs->selectTabList) {
            out += panel->ActiveSelf() ? '1' : '0';
        }
        return out;
    };
    EXPECT_EQ(shown(), "010");
    ClickAt({150, 0});
    EXPECT_EQ(shown(), "001");
    // Moves the clock on so that this is a separate click. Clicking the tab already selected must
    // leave its panel open.
    m_now += 1;
    ClickAt({150, 0});
    EXPECT_EQ(shown(), "001");
    // Copied because the list belongs to the component about to be destroyed, while the buttons
    // live on and must have lost its listeners.
    std::vector<Ref<Button>> buttons = tabs->tabBtnList;
    Destroy(tabs);
    Step(kFrame);
    for (const Ref<Button>& button : buttons) {
        EXPECT_EQ(button->onClick.ListenerCount(), 0) << "the tabs take their listeners with them";
    }
}

TEST_F(DisplayWidgetsTest, PageTabsBringTheClickedOneToTheTop) {
    Node* parent = MakeWidget("pages", {0, 0}, {600, 200});
    std::vector<Node*> pages;
    auto* switcher = parent->AddComponent<RqSwichPage>();
    for (const char* name : {"A", "B", "C"}) {
        pages.push_back(&MakeImage(parent, name, {0, 0}, {10, 10})->GetNode());
        switcher->PageButtonTab.emplace_back(pages.back()->AddComponent<Button>());
    }
    MakeImage(parent, "other", {0, 0}, {1, 1});
    switcher->SetPageBtnByIndex(1);
    std::string order;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        order += parent->Child(i)->Name() + " ";
    }
    // The chosen B goes last, which puts it on top. The other tabs end up in front of "other", a
    // child outside the tab list, with C before A, so the unchosen tabs don't keep their former
    // order.
    EXPECT_EQ(order, "C A other B ");
}

TEST_F(DisplayWidgetsTest, RingMarkerWindowIsGreenInsideAcrossTheSeam) {
    Node* ringNode = MakeWidget("ring");
    auto* ring = ringNode->AddComponent<RqRingMarker>();
    ring->marker = &MakeImage(ringNode, "marker", {0, 0}, {10, 10})->GetNode();
    ring->m_markerAngle = 20;
    struct Case {
        float target;
        float marker;
        bool inside;
    };
    // The angles are compared around the circle: -178 is the same as 182, only 7 degrees from 175,
    // though plain subtraction gives 353. The misses are 30 and 25 degrees off.
    for (Case c : {Case{10, 15, true}, Case{10, 40, false}, Case{175, -178, true}, Case{175, 150, false}}) {
        ring->m_destAngle = c.target;
        ring->marker->SetEulerAngles({0, 0, c.marker});
        EXPECT_EQ(ring->MarkerInWindow(), c.inside) << c.target << " " << c.marker;
    }
}

/// A content mistake: widgets whose nodes lack the RectTransform they measure.
/// Each is reported with the component, its node's path and what is missing,
/// and the frames go on.
TEST_F(DisplayWidgetsTest, WidgetsMissingARectTransformReportTheNodeAndTheFramesGoOn) {
    TestSupport::ExpectFaults faults;

    Node* host = MakeWidget("prog");
    host->SetActive(false);
    auto* bar = MakeWidget("bar")->AddComponent<RqProgressBar>();
    // A node made this way has no RectTransform, and adding an Image doesn't bring one, which is
    // the mistake the test needs.
    Node* fill = Node::Create("fill", &bar->GetNode());
    bar->forground = fill->AddComponent<Image>();
    host->AddComponent<RqDynamicNodeProg>()->nbProgressBar = bar;
    host->SetActive(true);
    EXPECT_TRUE(
        faults.Contains("RqDynamicNodeProg on Canvas/prog Awake: Canvas/bar/fill has no RectTransform"))
        << (faults.lines.empty() ? "" : faults.lines.back());

    auto* ring = MakeWidget("ring")->AddComponent<RqRingMarker>();
    ring->marker = Node::Create("marker", &ring->GetNode());
    // Init is called directly here, so the exception reaches the test instead of being reported by
    // the frame loop.
    EXPECT_THROW(ring->Init(), MissingComponent);

    Node* avatarScene = Node::Create("AvatarScene");
    Node::Create("RenderTextureCamera", avatarScene)->AddComponent<Camera>();
    Node* picture = Node::Create("picture");
    picture->AddComponent<RawImage>();
    picture->AddComponent<AvatarRenderTextureScript>()->AvatarRenderGO = avatarScene;
    Run(0.2);
    EXPECT_TRUE(faults.Contains("AvatarRenderTextureScript on picture Start: picture has no RectTransform"))
        << (faults.lines.empty() ? "" : faults.lines.back());
    // Two and not three: the ring's exception was caught above and is not among the reported
    // faults.
    EXPECT_EQ(faults.Count(), 2);
}

/// Each timed widget destroyed in the middle of its run: no tween, timer or
/// routine of it stays behind, and none of its callbacks runs afterwards.
TEST_F(DisplayWidgetsTest, TimedWidgetsDestroyedMidwayLeaveNothingBehind) {
    int calls = 0;
    Action count([&] { ++calls; });
    // The start function builds a widget on the given node and sets it going. The midway function
    // tells whether it is still running, so a case can't pass merely because its widget had
    // already finished.
    struct Case {
        const char* name;
        std::function<Component*(Node*)> start;
        std::function<bool(Node*)> midway;
    };
    auto shows = [](Node* node) { return node->GetComponent<Text>()->text; };
    const Case cases[] = {
        {"countdown",
         [&](Node* node) {
             node->AddComponent<Text>();
             auto* countdown = node->AddComponent<RqImageCountDown>();
             countdown->CountDown(count, 5);
             return countdown;
         },
         [&](Node*) { return PendingTimerCalls() > 0; }},
        {"count-up",
         [&](Node* node) {
             node->AddComponent<Text>();
             auto* change = node->AddComponent<RqTextChange>();
             change->changeSpeed = 20;
             change->changeTime = 0.1f;
             // Steps of 100 / 20 = 5 every 0.1 s take about two seconds, well beyond the half
             // second run before the check.
             change->UpdateTextValue(0, 100, count);
             return change;
         },
         [&](Node* node) { return shows(node) != "100"; }},
        {"typewriter",
         [&](Node* node) {
             node->AddComponent<Text>()->text = "a long line typed slowly";
             auto* writer = node->AddComponent<RqTypewriterEffect>();
             // The 24 characters need six seconds at this speed, so only a few are shown when the
             // widget is destroyed.
             writer->charsPerSecond = 4;
             writer->OnUpDate = count;
             writer->OnEffectEnd = count;
             return writer;
         },
         [&](Node* node) { return shows(node).size() < 10; }},
        {"ring marker",
         [&](Node* node) {
             auto* ring = node->AddComponent<RqRingMarker>();
             ring->marker = &MakeImage(node, "marker", {0, 0}, {10, 10})->GetNode();
             ring->activer = &MakeImage(node, "activer", {0, 0}, {10, 10})->GetNode();
             ring->ringer = &MakeImage(node, "ringer", {0, 0}, {10, 10})->GetNode();
             ring->Init();
             ring->StartRun(90);
             return ring;
         },
         [&](Node*) { return Tweens::ActiveCount() > 0; }},
    };
    for (const Case& c : cases) {
        Node* node = MakeWidget(c.name);
        Component* widget = c.start(node);
        Run(0.5);
        ASSERT_TRUE(c.midway(node)) << c.name << " is still running";
        // Calls made during the run are expected, for example the typewriter's updates; only those
        // after the destruction count.
        calls = 0;
        Destroy(widget);
        Step(kFrame);
        Step(kFrame);
        // Long enough for what was left of the longest cases, a countdown of 5 s and six seconds
        // of typing, to have shown itself.
        Run(6);
        EXPECT_EQ(calls, 0) << c.name;
        ExpectNothingScheduled();
        DestroyImmediate(node);
    }
}

// Sets up a purse and a starting point far enough apart to catch coins in flight, with flight
// times between 0.2 and 0.6 s. The number of coins is left to each test.
class CoinCollectTest : public WidgetFixture {
protected:
    void SetUp() override {
        // The base goes first, as it prepares what MakeWidget builds on.
        WidgetFixture::SetUp();
        Node* host = MakeWidget("coins");
        collect = host->AddComponent<UICurrencyCollect>();
        collect->prefab = MakeWidget("coin", {0, 0}, {20, 20});
        collect->startTarget = MakeWidget("start", {-200, 0}, {10, 10});
        collect->collectTarget = MakeWidget("purse", {200, 300}, {10, 10});
        collect->minTimeToCollect = 0.2f;
        collect->maxTimeToCollect = 0.6f;
        collect->range = 30;
        Step(kFrame);
    }
    UICurrencyCollect* collect = nullptr;
};

TEST_F(CoinCollectTest, CompletionRunsOnceWhenTheLastCoinLands) {
    collect->cnt = 3;
    int done = 0;
    collect->PlayCurrencyFly(Action([&] { ++done; }));
    EXPECT_TRUE(collect->isPlaying());
    Run(0.2);
    // isPlaying is false again while coins may still be flying, so it doesn't tell whether they
    // have landed; only the callback does.
    EXPECT_FALSE(collect->isPlaying());
    EXPECT_EQ(collect->parentOfCurrency->ChildCount(), 3);
    Run(0.4);
    // The slowest coin may take the full 0.6 s, so at this point the callback may or may not have
    // run. By 0.9 s it must have, and just once.
    EXPECT_LE(done, 1);
    Run(0.3);
    EXPECT_EQ(done, 1);
    for (int i = 0; i < collect->parentOfCurrency->ChildCount(); ++i) {
        EXPECT_FALSE(collect->parentOfCurrency->Child(i)->ActiveSelf()) << "landed coins are hidden";
    }
}

TEST_F(CoinCollectTest, NoCoinsNeverComplete) {
    int done = 0;
    // The coin count keeps its default here. The callback is not run for an empty flight, so a
    // caller waiting for it has to deal with zero coins itself, yet the container is still
    // created.
    collect->PlayCurrencyFly(Action([&] { ++done; }));
    EXPECT_FALSE(collect->isPlaying());
    Run(1);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(collect->GetNode().FindChild(UICurrencyCollect::kContainerName));
}

TEST_F(CoinCollectTest, DisablingMidFlightStopsEverything) {
    collect->cnt = 4;
    int done = 0;
    collect->PlayCurrencyFly(Action([&] { ++done; }));
    Run(0.25);
    // Disabling is a cancel: the container goes with its coins, the tweens end and the completion
    // is dropped.
    collect->SetEnabled(false);
    Step(kFrame);
    Run(1);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(collect->GetNode().FindChild(UICurrencyCollect::kContainerName));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(CoinCollectTest, DestroyedMidFlightLeavesNoTween) {
    collect->cnt = 4;
    collect->PlayCurrencyFly(Action());
    Run(0.25);
    // Destroys the whole node rather than the component, so collect dangles after the next frame
    // and is not used again.
    Destroy(&collect->GetNode());
    Step(kFrame);
    Step(kFrame);
    ExpectNothingScheduled();
}

TEST_F(DisplayWidgetsTest, HudKeepsOneMarkerPerNodeAndDropsThoseOfGoneNodes) {
    Node* cameraNode = Node::Create("camera");
    cameraNode->AddComponent<Camera>();
    cameraNode->SetPosition({0, 0, -10});
    auto* hud = Node::Create("hud")->AddComponent<PlayerHud>();
    hud->m_root = &canvas->GetNode();
    hud->m_uiCanvas = canvas;
    Node* plate = MakeWidget("plate", {0, 0}, {40, 20});
    Node* player = Node::Create("player");
    player->SetPosition({1, 2, 0});
    hud->AddPlayer(player, plate);
    RectTransform* marker = hud->MarkerOf(player);
    ASSERT_TRUE(marker);
    // Adding a known player again must keep the marker it has; a second one would be left
    // following the same node.
    hud->AddPlayer(player, plate);
    EXPECT_EQ(hud->MarkerOf(player), marker);
    EXPECT_EQ(hud->m_playerHook.size(), 1u);
    EXPECT_FALSE(marker->GetNode().ActiveSelf());
    Step(kFrame);
    // The conversion to Vector2 drops the depth and keeps the screen position, which the marker
    // uses unchanged as its anchored position.
    Vector2 screen(cameraNode->GetComponent<Camera>()->WorldToScreenPoint(player->Position()));
    EXPECT_EQ(marker->anchoredPosition(), screen) << "hidden markers follow too";
    // A node that was never added is an error here, not ignored: the plate served only as the
    // model for the marker.
    EXPECT_THROW(hud->ShowHub(plate, true), std::out_of_range);
    hud->ShowHub(player, true);
    EXPECT_TRUE(marker->GetNode().ActiveSelf());

    // Taken while the marker still exists, so that its removal can be seen later without touching
    // a dangling pointer.
    Ref<Node> markerNode(&marker->GetNode());
    Destroy(player);
    // The player goes at the end of the first frame; the second gives the hud a frame in which to
    // find it gone and drop its marker.
    Step(kFrame);
    Step(kFrame);
    EXPECT_TRUE(hud->m_playerHook.empty());
    EXPECT_FALSE(markerNode);
}

}  // namespace
}  // namespace UiTest

namespace UiTest {
namespace {

TEST_F(DisplayWidgetsTest, NodeProgressPlacesMarkersOneAfterAnother) {
    Node* host = MakeWidget("prog");
    // The bar must be assigned before activation, because that is when its width is measured into
    // m_progWidth.
    host->SetActive(false);
    auto* bar = MakeWidget("bar", {0, 0}, {400, 20})->AddComponent<RqProgressBar>();
    bar->forground = MakeImage(&bar->GetNode(), "fill", {0, 0}, {400, 20});
    auto* prog = host->AddComponent<RqDynamicNodeProg>();
    prog->nbProgressBar = bar;
    prog->gap = 0.3f;
    prog->nodePrefab = Template::Parse("templates/mark.json",
                                       R"({"name": "Mark", "components": [{"type": "RectTransform"}]})");
    host->SetActive(true);
    EXPECT_EQ(prog->m_progWidth, 400);

    bool complete = false;
    // Markers come 0.3 s apart, starting with the last value. At 0.2 s there is one, at 0.4 s two,
    // and the completion follows one more gap later, between 0.4 and 0.7 s.
    prog->Init({0.25f, 1.0f}, true, Action([&] { complete = true; }));
    Node* fill = &bar->forground->GetNode();
    ASSERT_EQ(fill->ChildCount(), 1) << "the last value's marker starts at once";
    Run(0.2);
    ASSERT_EQ(fill->ChildCount(), 1);
    Run(0.2);
    ASSERT_EQ(fill->ChildCount(), 2);
    EXPECT_FALSE(complete);
    Run(0.3);
    EXPECT_TRUE(complete);
    Run(0.5);
    // Positions count from the middle of the 400 wide fill: 1.0 * 400 - 200 = 200 and 0.25 * 400 -
    // 200 = -100. Child 0 is the last value, as it was placed first.
    EXPECT_NEAR(fill->Child(0)->LocalPosition().x, 200, 1e-3);
    EXPECT_NEAR(fill->Child(1)->LocalPosition().x, -100, 1e-3);

    prog->Runing(1);
    Run(0.5);
    EXPECT_NEAR(prog->GetValue(), 0.5f, 0.05f);
    // Destroyed halfway through its one-second run, so there is still something in progress to
    // clean up.
    Destroy(prog);
    Step(kFrame);
    Step(kFrame);
    ExpectNothingScheduled();
}

TEST_F(DisplayWidgetsTest, FrameAnimationAndLoopShowStepByFrames) {
    Node* node = MakeWidget("frames");
    node->SetActive(false);
    auto* frames = node->AddComponent<RqFrameImg>();
    for (int i = 0; i < 4; ++i) {
        // The sprites are empty; the test tells them apart by pointer alone.
        frames->sprites.push_back(std::make_shared<Sprite>());
    }
    frames->playOnce = true;
    frames->playOnAwake = true;
    Step(0.03);  // a steady frame time from the first frame on
    node->SetActive(true);
    auto* image = node->GetComponent<Image>();
    std::vector<int> shown;
    for (int frame = 0; frame < 14; ++frame) {
        Step(0.03);
        for (int i = 0; i < 4; ++i) {
            if (image->sprite == frames->sprites[i]) {
                shown.push_back(i);
            }
        }
    }
    // Each sprite stays for three frames of 0.03 s. Playing once stops on the last sprite instead
    // of returning to the first, so the two frames left over show 3 again.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3}));
    EXPECT_FALSE(frames->m_isPlaying);

    auto* loop = MakeWidget("row")->AddComponent<RqObjLoopShow>();
    for (int i = 0; i < 3; ++i) {
        loop->objTab.emplace_back(Node::Create("dot" + std::to_string(i)));
    }
    auto visible = [&] {
        int count = 0;
        for (auto& dot : loop->objTab) {
            count += dot->ActiveSelf();
        }
        return count;
    };
    loop->StartPlayImg();
    std::vector<int> counts;
    for (int step = 0; step < 4; ++step) {
        // Counted before the frames run, so the first entry is the state right after the start.
        // Every 15 frames, half a second, one more dot appears, and after all three it begins
        // again with one.
        counts.push_back(visible());
        for (int frame = 0; frame < 15; ++frame) {
            Step(kFrame);
        }
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1}));
    loop->StopPlayImg();
    // Stopping shows all the dots, whatever point the loop had reached.
    EXPECT_EQ(visible(), 3);
}

}  // namespace
}  // namespace UiTest
