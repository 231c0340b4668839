/*
 * Checks the component that ties a window node to its sorting order, its hosted script views, its
 * opening animation and its callbacks, together with the renderer order component and the screen
 * queue. A window takes an order from its layer's list when it opens, puts it on its own canvas,
 * and gives it back when its node is destroyed. The fixture builds a UI root with four layers, and
 * the tests read the lists after a frame has run, by which time the destruction has been carried
 * out.
 */
#include <memory>

#include "core/ui/CRendererOrder.h"
#include "core/ui/UIRoot2d.h"
#include "engine/gui/UiFixture.h"
#include "engine/gui/events/GraphicRaycaster.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "script/host/HotfixManager.h"
#include "script/lua/ModuleImage.h"
#include "ui/view/QueueManager.h"
#include "ui/view/ViewBinder.h"

namespace UiTest {
namespace {

using Oru::UILayer;
using Oru::UIRoot2d;
using Oru::ViewBinder;

/// A script view whose text form the test chooses.
class NamedView : public Script::GameView {
public:
    explicit NamedView(std::string name) : m_name(std::move(name)) {}
    std::string ToString() const override { return m_name; }

private:
    std::string m_name;
};

class ViewBinderTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Canvas* canvas = MakeCanvas("UIRoot");
        for (const char* layer : {"LowLayer", "MidLayer", "HighLayer", "HighestLayer"}) {
            MakeRect(&canvas->GetNode(), layer, {0, 0}, {750, 1334});
        }
        // The layer nodes are made first because FindLayers has to find them, and the order lists
        // are generated before any window asks for an order.
        root = canvas->GetNode().AddComponent<UIRoot2d>();
        root->FindLayers();
        root->GenSortingOrderList();
    }
    /// A window on the layer holding its order, as the script package opens one.
    ViewBinder* OpenWindow(const std::string& name, UILayer layer) {
        Node* node =
            &MakeRect(root->GetLayerByIndex(static_cast<int>(layer)), name, {0, 0}, {400, 300})->GetNode();
        ViewBinder* binder = ViewBinder::Create(node);
        // SetOrder is an argument here, so it has run and put the order in the layer's list before
        // the binder is told which order it holds. The true marks that order as one to give back
        // on destruction.
        binder->SetSortingArg(layer, true, UIRoot2d::SetOrder(layer, node, false));
        return binder;
    }
    UIRoot2d* root = nullptr;
};

TEST_F(ViewBinderTest, ClosingAWindowGivesItsOrderBackAndKeepsTheOthers) {
    ViewBinder* first = OpenWindow("first", UILayer::HighLayer);
    ViewBinder* second = OpenWindow("second", UILayer::HighLayer);
    // The high layer starts at 1000 and each window adds 50, so the first window got 1050 and this
    // one 1100.
    EXPECT_EQ(second->SortingOrder(), 1100);
    // The order lands on the window's own canvas, which then takes pointer hits.
    auto* canvas = second->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingOrder, 1100);
    EXPECT_NE(second->GetComponent<GraphicRaycaster>(), nullptr);
    EXPECT_EQ(root->CurSortingOrder(), 1100);

    Destroy(&first->GetNode());
    Step();
    // Only the closed window's 1050 is gone. The base 1000 stays, as does the order of the window
    // still open.
    EXPECT_EQ(root->GetSortingOrderList(UILayer::HighLayer), (std::vector<int>{1000, 1100}));
    // The next window stacks above the highest order still held.
    EXPECT_EQ(OpenWindow("third", UILayer::HighLayer)->SortingOrder(), 1150);
}

TEST_F(ViewBinderTest, TheOrderBelowAWindowGoesWithIt) {
    // A list can hold the order one below a window when another window took it.
    root->GenerateSortingOrder(UILayer::MidLayer, false);  // 50
    ViewBinder* window = ViewBinder::Create(&MakeRect(&root->GetNode(), "w", {0, 0}, {10, 10})->GetNode());
    window->SetSortingArg(UILayer::MidLayer, true, 51);
    Destroy(&window->GetNode());
    Step();
    // The list held 0 and 50 while the window claimed 51. Closing it removed the 50 one below, and
    // the layer's base of 0 remains.
    EXPECT_EQ(root->GetSortingOrderList(UILayer::MidLayer), (std::vector<int>{0}));
}

TEST_F(ViewBinderTest, WindowsWithoutAHeldOrderLeaveTheListsAlone) {
    OpenWindow("held", UILayer::LowLayer);
    ViewBinder* plain = ViewBinder::Create(&MakeRect(&root->GetNode(), "plain", {0, 0}, {10, 10})->GetNode());
    ViewBinder* notHeld =
        ViewBinder::Create(&MakeRect(&root->GetNode(), "notHeld", {0, 0}, {10, 10})->GetNode());
    // The value equals the order of the window that is still open, but the flag says it is not
    // held. If destruction ignored the flag, -950 would vanish from the list and the open window
    // would lose its place.
    notHeld->SetSortingArg(UILayer::LowLayer, false, -950);
    Destroy(&plain->GetNode());
    Destroy(&notHeld->GetNode());
    Step();
    // The low layer starts at -1000, so its first window holds -1000 + 50 = -950.
    EXPECT_EQ(root->GetSortingOrderList(UILayer::LowLayer), (std::vector<int>{-1000, -950}));
}

TEST_F(ViewBinderTest, HostedViewsAreFoundBySimpleNameAndLetGoOfTheWindow) {
    Node* node = &MakeRect(&root->GetNode(), "panel", {0, 0}, {10, 10})->GetNode();
    ViewBinder* binder = ViewBinder::Create(node);
    auto dotted = std::make_shared<NamedView>("Game.Panel");
    auto twin = std::make_shared<NamedView>("Other.Panel");
    auto plain = std::make_shared<NamedView>("Badge");
    for (const auto& view : {dotted, twin, plain}) {
        // The binder does not get the node from this test by any other route than the view's own
        // field, which is what must be empty once the window is gone.
        view->sceneNode = node;
        binder->AddHotFixViewComponent(view);
    }
    EXPECT_EQ(binder->GetHotFixViewComponent("Panel"), dotted);  // the first added of two
    // Only the part after the last dot counts, in the request as well as in the view's text, so
    // "UI.Badge" finds a view that calls itself "Badge".
    EXPECT_EQ(binder->GetHotFixViewComponent("UI.Badge"), plain);
    // "Game" is merely the prefix of "Game.Panel", and prefixes do not match.
    EXPECT_EQ(binder->GetHotFixViewComponent("Game"), nullptr);
    binder->RemoveHotFixViewComponent(dotted);
    binder->RemoveHotFixViewComponent(dotted);  // not hosted any more: nothing
    // With the first match removed, the same name now leads to the second view.
    EXPECT_EQ(binder->GetHotFixViewComponent("Panel"), twin);

    Destroy(node);
    Step();
    // The shared pointers in this test keep the views alive past the window, so their node fields
    // can still be read and must have been cleared.
    EXPECT_FALSE(twin->sceneNode);
    EXPECT_FALSE(plain->sceneNode);
}

TEST_F(ViewBinderTest, AViewMadeOnANodeGetsItsViewBinder) {
    Node* node = Node::Create("window");
    Script::GameView view(*node);
    EXPECT_EQ(view.vb.Get(), node->GetComponent<ViewBinder>());
}

TEST_F(ViewBinderTest, OpeningAnimationOvershootsThenSettlesAndReportsOnce) {
    ViewBinder* window = OpenWindow("popup", UILayer::MidLayer);
    int ended = 0;
    window->openAniEndCallback = Action([&ended] { ++ended; });
    window->RunDefaultAni();
    // The scale drops to zero within the call itself, before any frame, so the window is not seen
    // at full size first.
    EXPECT_EQ(window->GetNode().LocalScale(), Vector3(0.0f));
    float largest = 0;
    // Steps of 0.01 s are fine enough to catch the peak above 1. The loop stops at about 0.39 s,
    // just before the end, and the five steps after it reach about 0.44 s, so the callback must
    // fall between the two.
    for (double t = 0; t < 0.39; t += 0.01) {
        Step(0.01);
        largest = std::max(largest, window->GetNode().LocalScale().x);
    }
    EXPECT_EQ(ended, 0);
    EXPECT_GT(largest, 1.0f);
    for (int i = 0; i < 5; ++i) {
        Step(0.01);
    }
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(window->GetNode().LocalScale(), Vector3(1.0f));

    // Without a callback the animation still runs to its end.
    window->openAniEndCallback = {};
    window->RunDefaultAni();
    for (int i = 0; i < 5; ++i) {
        Step(0.1);
    }
    EXPECT_EQ(window->GetNode().LocalScale(), Vector3(1.0f));
    // The count is still 1 from the first run, because the callback was cleared before the second.
    EXPECT_EQ(ended, 1);
}

TEST_F(ViewBinderTest, WindowDestroyedMidAnimationLeavesNoTween) {
    ViewBinder* window = OpenWindow("popup", UILayer::MidLayer);
    int ended = 0;
    window->openAniEndCallback = Action([&ended] { ++ended; });
    window->RunDefaultAni();
    Step(0.1);
    Destroy(&window->GetNode());
    Step(0.1);
    // The steps add up to 0.7 s, longer than the whole animation, so a tween that outlived its
    // window would have raised the count by now.
    Step(0.5);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(ended, 0);
}

TEST_F(ViewBinderTest, WindowCallbacksRunWhenSet) {
    ViewBinder* window = OpenWindow("w", UILayer::MidLayer);
    std::string log;
    window->OnWinClose();  // nothing set: nothing happens
    window->onWinCloseCallback = Action([&log] { log += "close "; });
    window->onWinFocusCallback = Action([&log] { log += "focus "; });
    window->onPrewarmCallback = Action([&log] { log += "prewarm"; });
    window->OnWinClose();
    window->OnWinFocus();
    window->OnWinPrewarm();
    EXPECT_EQ(log, "close focus prewarm");
}

TEST_F(ViewBinderTest, CreateFromAMissingTemplateMakesNothing) {
    // The root count is taken beforehand to show that a failed creation leaves no stray node in
    // the scene.
    int nodes = SceneManager::GetActiveScene().RootCount();
    EXPECT_EQ(ViewBinder::Create("NoSuchGroup", "NoSuchWindow"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), nodes);
}

TEST_F(ViewBinderTest, RendererOrderReachesActiveRenderersOnly) {
    Node* node = Node::Create("world");
    auto* own = node->AddComponent<SpriteRenderer>();
    auto* shown = Node::Create("shown", node)->AddComponent<SpriteRenderer>();
    Node* hiddenNode = Node::Create("hidden", node);
    auto* hidden = hiddenNode->AddComponent<SpriteRenderer>();
    // A value other than 300 makes it visible whether Init touched this renderer.
    hidden->sortingOrder = 7;
    // The node must be inactive before Init runs, since Init passes the order on only to renderers
    // that are active.
    hiddenNode->SetActive(false);
    auto* order = node->AddComponent<CRendererOrder>();
    order->isUI = false;
    order->order = 300;
    order->Init();
    EXPECT_EQ(own->sortingOrder, 300);
    EXPECT_EQ(shown->sortingOrder, 300);
    EXPECT_EQ(hidden->sortingOrder, 7);
    // With isUI off, the order goes to the renderers directly and no canvas is added to the node.
    EXPECT_EQ(node->GetComponent<Canvas>(), nullptr);
}

TEST_F(ViewBinderTest, QueueRunsOneScreenPerCallInOrder) {
    auto* queue = Node::Create("queue")->AddComponent<QueueManager>();
    EXPECT_EQ(QueueManager::I(), queue);
    std::string log;
    auto screen = [&log](ScreenState state, const char* name) {
        auto entry = std::make_shared<QueueOPenScreen>();
        entry->_state = state;
        entry->action = Action([&log, name] { log += name; });
        return entry;
    };
    // The second argument runs right after the entry's own action in the same call, which is why
    // the first call logs "a+".
    queue->AddQueueOPenScreen(screen(ScreenState::Popup, "a"), Action([&log] { log += "+"; }));
    queue->AddQueueOPenScreen(screen(ScreenState::OtherPage, "b"));
    queue->AddQueueOPenScreen(std::make_shared<QueueOPenScreen>());  // no action
    queue->AddQueueOPenScreen(nullptr);
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        queue->ShowQueueActionScreens();
        seen.push_back(log);
    }
    // The first call logs "a+" and the second "b". The entry without an action and the null one
    // add nothing, and calls on an empty queue do no harm to the log.
    EXPECT_EQ(seen, (std::vector<std::string>{"a+", "a+b", "a+b", "a+b", "a+b"}));
    EXPECT_EQ(queue->QueuedCount(), 0u);
}

TEST_F(ViewBinderTest, ScreenCheckReadsEachMarkersOwnFlag) {
    auto* queue = Node::Create("queue")->AddComponent<QueueManager>();
    Node* page = Node::Create("page", &queue->GetNode());
    Node* popup = Node::Create("popup", page);
    page->AddComponent<ScreensType>()->openScreenState = ScreenState::OtherPage;
    popup->AddComponent<ScreensType>()->openScreenState = ScreenState::Popup;
    page->SetActive(false);
    popup->SetActive(false);
    EXPECT_FALSE(queue->ChekScreen());
    // The popup is now active by its own flag but not in the hierarchy. The check must still count
    // it, so it reads the flag of the marker's own node.
    popup->SetActive(true);  // its parent stays inactive
    EXPECT_TRUE(queue->ChekScreen());
}

TEST_F(ViewBinderTest, ScriptWindowGivesItsOrderBackThroughItsBaseCall) {
    Script::ModuleImage image;
    // The script class overrides OnDestroy, logs, and then calls the base through self.super. That
    // base call is what returns the order; layer 2 is the high layer, as the list read below
    // shows.
    image.Add("Game/Test.lua", R"(
        local Win = class("Game.Win", ViewBinder)
        Win.log = {}
        function Win:OnDestroy()
            Win.log[#Win.log + 1] = "script"
            self.super.OnDestroy(self)
        end
        function Win.Open(node)
            local win = node:AddComponent(Game.Win)
            win:SetSortingArg(2, true, Oru.UIRoot2d.SetOrder(2, node, false))
        end
        function Win.Log() return table.concat(Win.log, " ") end
    )");
    Script::HotfixManager::Instance().Initialize();
    Script::HotfixManager::Instance().InitApp(image.Serialize(), std::nullopt);
    Node* node = &MakeRect(&root->GetNode(), "scripted", {0, 0}, {10, 10})->GetNode();
    Script::HotfixManager::Instance().InvokeStatic("Game.Win", "Open", std::vector<Value>{Value(node)});
    EXPECT_EQ(root->GetSortingOrderList(UILayer::HighLayer), (std::vector<int>{1000, 1050}));
    Destroy(node);
    Step();
    // The log is kept on the class, not on the instance, so it can be read after the window is
    // gone. A single "script" means the override ran once.
    EXPECT_EQ(Script::HotfixManager::Instance().InvokeStatic("Game.Win", "Log", {}).AsString(), "script");
    EXPECT_EQ(root->GetSortingOrderList(UILayer::HighLayer), (std::vector<int>{1000}));
    Script::HotfixManager::Instance().Reload();
}

}  // namespace
}  // namespace UiTest
