// The tools at work on a real page, drawn from the packed content. With
// FOLIO_LOOK_DIR set the pictures are also written there, to be looked at.

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ToolFixture.h"
#include "engine/os/Window.h"
#include "engine/render/Material.h"
#include "engine/render/camera/Light.h"
#include "engine/render/camera/RenderTexture.h"
#include "engine/render/content/Model.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "level/book/BookAniCtrl.h"
#include "level/book/SpriteCtrl.h"
#include "support/PackedContent.h"
#include "tools/hole/HoleCtrl.h"
#include "tools/hole/HoleTrigger.h"
#include "tools/knife/KnifeCtrl.h"
#include "tools/printer/PrinterCtrl.h"
#include "tools/seal/SealCtrl.h"
#include "tools/sticker/StickerCtrl.h"
#include "tools/tape/TapeCtrl.h"

namespace ToolTest {
namespace {

// The window and Picture's render target share this size. It may differ from Screen::Size(), which
// ScreenOf and the input events use, so PixelAt converts between the two.
constexpr glm::ivec2 kScreen{375, 667};

/// The desk of a book level in a real window: the lamp's light, the page
/// from the page template, the layering service and the level service, the
/// camera over the page as the level has it.
class ToolsLookTest : public testing::Test, public BusRecorder {
protected:
    // Content is mounted and the asset map initialized before any model or template is loaded, and
    // the clock is in place before the first Step. The camera, page and services last the whole
    // test; each test brings its own tool.
    void SetUp() override {
        WindowOptions options;
        options.size = kScreen;
        options.headless = true;
        m_window = std::make_unique<Window>(options);
        m_data = std::filesystem::temp_directory_path() / ("folio-tools-look-" + std::to_string(getpid()));
        Application::SetDataFolder(m_data.string());
        Application::SetContentFolder(FOLIO_RES_DIR);
        TestSupport::MountPackedContent();
        Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
        Oru::AssetBundleManager::Initialize();
        // The clock reads m_now through this fixture, so time moves only when Step adds to it.
        // TearDown has to clear it before the fixture goes, or the lambda would be left with a
        // dangling pointer.
        Time::SetClock([this] { return m_now; });
        SceneManager::CreateScene("look");

        camera = Node::Create("Main Camera")->AddComponent<Camera>();
        camera->GetNode().SetTag("MainCamera");
        camera->fieldOfView = 40;
        camera->nearClipPlane = 0.05f;
        camera->backgroundColor = Color(0.87f, 0.9f, 0.93f, 1);
        // Where the level has it: the player looks at the page from its +z side.
        camera->GetNode().SetPosition({0, 3.1f, 0.9f});
        // Pitched 74 degrees down from a height of 3.1, the view's centre meets y = 0 about 3.1 *
        // tan(16°) = 0.89 nearer than the camera's z of 0.9, which is almost exactly the page's
        // origin.
        camera->GetNode().SetEulerAngles({74, 180, 0});
        Node* light = Node::Create("Lamp");
        light->SetEulerAngles({55, -25, 0});
        light->AddComponent<Light>();
        Node* desk = Node::Create("Desk");
        desk->SetPosition({0, -0.02f, 0});
        desk->SetLocalScale(Vector3(PageGeometry::kModelScale));
        // The node is inactive while the component is added, so the model is already set by the
        // time the desk becomes active.
        desk->SetActive(false);
        desk->AddComponent<ModelInstance>()->model = Resources::Load<Model>("models/desk.gltf");
        desk->SetActive(true);
        Node* paper = Resources::Load<Engine::Template>("templates/paper_page.json")->Instantiate();
        paper->SetPosition({0, PageGeometry::kDeskPageY, 0});
        layers = Node::Create("Layers")->AddComponent<HierarchyCtrl>();
        layers->GetNode().SetPosition({0, PageGeometry::kDeskPageY, 0});
        // The layering service is given the mesh child, not the template's root. Hole nodes are
        // looked up below this mesh, and the hole punch test takes its parent as the book page.
        layers->page = paper->FindChild("page_mesh");
        Node::Create("Level")->AddComponent<Oru::LvMgr>();
        Step();
    }
    // The world is torn down first, while the clock, the assets and the window its nodes may use
    // still exist. The window goes after the resources, and the data folder last.
    void TearDown() override {
        TestSupport::ResetWorld();
        Time::SetClock(nullptr);
        TestSupport::ForgetAssets();
        Resources::UnmountAll();
        m_window.reset();
        std::filesystem::remove_all(m_data);
    }

    // The clock advances before the frame runs, so the frame already sees the new time.
    void Step(double seconds = 1.0 / 30) {
        m_now += seconds;
        Frame::Step();
    }
    // Rounds up to whole frames: 0.25 seconds runs 8 frames, about 0.27 seconds. The seconds are
    // those of the test's clock, before any time scale.
    void StepFor(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 30) {
            Step();
        }
    }
    Vector2 ScreenOf(Vector3 world) const {
        Vector3 screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    // A move to the spot is sent before a press or release, so the button event finds the pointer
    // already there. One frame then runs, which makes each call cost a thirtieth of a second;
    // timed waits come on top of that.
    void Mouse(InputEvent::Kind kind, Vector3 world) {
        InputEvent event;
        event.kind = InputEvent::Kind::MouseMove;
        event.position = ScreenOf(world);
        InputEvents::Dispatch(event);
        if (kind != InputEvent::Kind::MouseMove) {
            event.kind = kind;
            InputEvents::Dispatch(event);
        }
        Step();
    }
    /// Holds still at `from` until the tape's start is fixed, then drags to `to`.
    void LayTape(Vector3 from, Vector3 to) {
        Mouse(InputEvent::Kind::MouseDown, from);
        StepFor(0.6);
        // Ten moves with a frame each, the first a tenth of the way and the tenth exactly at the
        // end, so the release adds no further travel.
        for (int i = 1; i <= 10; ++i) {
            Mouse(InputEvent::Kind::MouseMove, from + (to - from) * (i / 10.0f));
        }
        Mouse(InputEvent::Kind::MouseUp, to);
    }
    // Instantiates a tool template and returns the component on its root, or on the named child
    // when one template holds several tools. Activation is left to Active, so that a test can fill
    // in fields first, as the hole punch test does.
    template <class T>
    T* Tool(const std::string& templ, const std::string& child = "") {
        Node* node = Resources::Load<Engine::Template>("templates/" + templ + ".json")->Instantiate();
        Node* holder = child.empty() ? node : node->FindChild(child);
        T* tool = holder->GetComponent<T>();
        // Checked at compile time: tools with a hierarchyCtrl member get the shared layering
        // service, and for the others the assignment is not compiled at all.
        if constexpr (requires { tool->hierarchyCtrl; }) {
            tool->hierarchyCtrl = layers;
        }
        return tool;
    }
    template <class T>
    T* Active(T* tool) {
        tool->GetNode().SetActive(true);
        Step();
        return tool;
    }
    static void Publish(const char* event, const Value& payload) {
        Oru::CrossCtxEvtManager::PubEvt(event, payload);
    }
    /// Draws the main camera's view and keeps it; written out when asked.
    std::shared_ptr<Texture> Picture(const std::string& name) {
        // The camera draws into an offscreen target for this one render. Setting the target back
        // to null afterwards lets later frames draw to the screen again.
        auto target = std::make_shared<RenderTexture>(kScreen.x, kScreen.y);
        camera->targetTexture = target;
        camera->Render();
        auto picture = std::make_shared<Texture>(kScreen.x, kScreen.y);
        target->ReadPixels(*picture, {0, 0, kScreen.x, kScreen.y});
        camera->targetTexture = nullptr;
        Keep(name, *picture);
        return picture;
    }
    static void Keep(const std::string& name, const Texture& picture) {
        // Without the variable nothing is written and the test runs the same. The folder must
        // already exist, since it is not created here.
        if (const char* folder = std::getenv("FOLIO_LOOK_DIR")) {
            Bytes png = picture.ToPng();
            std::ofstream(std::filesystem::path(folder) / (name + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
    }
    // Scales a screen point to picture pixels: with a 750 x 1334 screen, (300, 400) would read
    // pixel (150, 200). The world point must be in view of the camera, and the camera must not
    // have moved since the picture was drawn.
    Color PixelAt(const Texture& picture, Vector3 world) const {
        Vector2 screen = ScreenOf(world) * (Vector2(kScreen) / Vector2(Screen::Size()));
        return picture.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    // Distance in red, green and blue, with alpha dropped. Black to white is about 1.73, so the
    // 0.05 the tests ask for is a small but visible change.
    static float Difference(Color a, Color b) { return glm::length(Vector3(a) - Vector3(b)); }

    /// The page's binding holes, each with its shapes and outlines as the hole punch sees them.
    std::vector<Node*> BindingHoles() {
        // Adds a new HoleTrigger to every hole on each call, so call it once per test. The result
        // runs from hole_1 to hole_4, and the hole punch test expects them to be punched in that
        // order.
        std::vector<Node*> holes;
        for (int i = 1; i <= 4; ++i) {
            Node* hole = layers->page->FindChild("hole_" + std::to_string(i));
            auto* trigger = hole->AddComponent<HoleTrigger>();
            // A hole with a single child keeps its shapes one level further down, under that
            // child; otherwise they hang directly on the hole.
            Node* shapes = hole->ChildCount() == 1 ? hole->Child(0) : hole;
            // This order fixes the indices the tests use: 0 circle, 1 heart, 2 star. Shape and
            // outline lists are filled together, so one index means the same shape in both.
            for (const char* shape : {"circle", "heart", "star"}) {
                trigger->holeObjList.emplace_back(shapes->FindChild(shape));
                trigger->holeTipList.emplace_back(shapes->FindChild(std::string("tip_") + shape));
            }
            holes.push_back(hole);
        }
        return holes;
    }

    Camera* camera = nullptr;
    HierarchyCtrl* layers = nullptr;

private:
    std::unique_ptr<Window> m_window;
    std::filesystem::path m_data;
    double m_now = 20;
};

TEST_F(ToolsLookTest, TapeStickersTitlesAndStampsOnThePage) {
    auto* tape = Active(Tool<TapeCtrl>("tool_tape"));
    auto choice = std::make_shared<TapeSelectInfo>();
    choice->icon = "tape_stars";
    choice->shape = "2";
    Publish(TapeCtrl::kIconEvent, choice);
    LayTape({-0.2f, 0, 0.45f}, {0.6f, 0, 0.45f});
    LayTape({-0.1f, 0, 0.35f}, {-0.1f, 0, -0.5f});
    // The same object is changed and published again, so the third strip takes the new icon and
    // shape.
    choice->icon = "tape_gingham";
    choice->shape = "3";
    Publish(TapeCtrl::kIconEvent, choice);
    LayTape({0.4f, 0, -0.3f}, {0.7f, 0, -0.05f});
    tape->GetNode().SetActive(false);
    // One entry for each LayTape call. The later steps rely on new items being appended, as they
    // reach the latest one through back().
    ASSERT_EQ(layers->secondList.size(), 3u);

    auto* stickers = Active(Tool<StickerCtrl>("tool_sticker", "Sticker"));
    Publish(StickerCtrl::kCreateEvent, std::string("cat"));
    // Only x and z change. The height the sticker was created at is kept, so moving it sideways
    // does not alter its layer.
    layers->secondList.back()->SetPosition({0.18f, layers->secondList.back()->Position().y, 0.1f});
    Publish(StickerCtrl::kCreateEvent, std::string("strawberry"));
    layers->secondList.back()->SetPosition({-0.25f, layers->secondList.back()->Position().y, -0.35f});
    // The sticker, dried flower and title holders are all StickerCtrl and answer to the same
    // create event, so each is switched off before the next one is used.
    stickers->GetNode().SetActive(false);
    auto* flowers = Active(Tool<StickerCtrl>("tool_sticker", "DryFlower"));
    Publish(StickerCtrl::kCreateEvent, std::string("flower_rose"));
    layers->secondList.back()->SetPosition({0.3f, layers->secondList.back()->Position().y, -0.4f});
    flowers->GetNode().SetActive(false);

    auto* seal = Active(Tool<SealCtrl>("tool_seal"));
    auto face = std::make_shared<SealInfo>();
    face->sealObj = "seal_heart";
    face->sealItem = "seal_star";
    Publish(SealCtrl::kItemShowEvent, face);
    Publish(SealCtrl::kColorShowEvent, Color(0.55f, 0.37f, 0.48f, 1));
    Mouse(InputEvent::Kind::MouseDown, {-0.3f, 0, 0.1f});
    Mouse(InputEvent::Kind::MouseUp, {-0.3f, 0, 0.1f});
    StepFor(2);

    auto* titles = Active(Tool<StickerCtrl>("tool_sticker", "Title"));
    auto title = std::make_shared<TexTureInfo>();
    title->commonTex = "title_hello_a";
    title->changeTex = "title_hello_b";
    Publish(StickerCtrl::kCreateEvent, title);
    // Titles are kept in titleList as components, not in secondList as nodes, hence the extra
    // GetNode().
    layers->titleList.back()->GetNode().SetPosition(
        {0.05f, layers->titleList.back()->GetNode().Position().y, -0.1f});
    StepFor(0.2);
    std::shared_ptr<Texture> picture = Picture("tools_page");
    titles->GetNode().SetActive(false);
    seal->GetNode().SetActive(false);

    // A reference spot that no strip or sticker was laid on. Taking it from the same picture means
    // that page colour and lighting are the same on both sides of the comparison.
    Color bare = PixelAt(*picture, {0.3f, 0, 0.3f});
    // Strips run from their start the way the finger went, and pictures read the right way round.
    EXPECT_GT(Difference(PixelAt(*picture, {0.1f, 0, 0.585f}), bare), 0.05f) << "the tape shows on the page";
    EXPECT_GT(Difference(PixelAt(*picture, {0.18f, 0, 0.1f}), bare), 0.05f) << "so does the cat";
}

// The seal hovers low, straight over its preview face, and comes down there:
// the print lies under the seal the player saw, the size of the seal's face.
TEST_F(ToolsLookTest, TheSealHoversOverTheSpotItStampsAtTheSizeItPrints) {
    auto* seal = Active(Tool<SealCtrl>("tool_seal"));
    auto face = std::make_shared<SealInfo>();
    face->sealObj = "seal_round";
    face->sealItem = "seal_star";
    Publish(SealCtrl::kItemShowEvent, face);
    Publish(SealCtrl::kColorShowEvent, Color(0.78f, 0.29f, 0.25f, 1));
    Mouse(InputEvent::Kind::MouseDown, {0.1f, 0, -0.2f});
    // Moving away from where the press began shows that seal and preview follow the pointer;
    // everything below is measured at this second spot.
    Mouse(InputEvent::Kind::MouseMove, {-0.2f, 0, 0.1f});
    auto body = seal->GetNode()
                    .FindChild("SealProp/seal_prop/seal_arm/seal_round")
                    ->GetComponent<MeshRenderer>()
                    ->WorldBounds();
    auto preview = seal->sealMeshRenderer->WorldBounds();
    ASSERT_TRUE(body && preview);
    const float pageY = PageGeometry::kDeskPageY;
    // Compares x and z only, since the seal is meant to be above its preview in height.
    EXPECT_NEAR(
        glm::distance(Vector2(body->center.x, body->center.z), Vector2(preview->center.x, preview->center.z)),
        0.0f, 0.03f)
        << "the seal hovers over its preview face, not beside it";
    EXPECT_GT(body->Min().y - pageY, 0.05f) << "the seal rests on the page while it hovers";
    EXPECT_LT(body->Min().y - pageY, 0.2f) << "the seal hovers far above the page";
    EXPECT_LT(body->Size().x, preview->Size().x * 1.5f) << "the seal is far wider than what it prints";

    Mouse(InputEvent::Kind::MouseUp, {-0.2f, 0, 0.1f});
    // Enough for two moves and the hold between them, with 0.3 seconds to spare. It is built from
    // the tool's own timings, so it follows if those change.
    StepFor(seal->moveTime * 2 + SealCtrl::kPressHold + 0.3);
    ASSERT_EQ(layers->secondList.size(), 1u);
    auto print =
        layers->secondList.back()->FindChild("tags_plane_001")->GetComponent<MeshRenderer>()->WorldBounds();
    ASSERT_TRUE(print);
    EXPECT_NEAR(print->center.x, preview->center.x, 1e-3f);
    EXPECT_NEAR(print->center.z, preview->center.z, 1e-3f);
    EXPECT_NEAR(print->Size().x, preview->Size().x, 1e-3f) << "the print has the preview's size";
    Picture("seal_stamped");
}

TEST_F(ToolsLookTest, TheHolePunchPunchesEveryHoleInTurn) {
    // Must come before the punch is activated, because the "0/4" bar is published by then and
    // would not be recorded.
    Listen({"setBarShow", "setBarTxt", "showCurrentProgress", "GetKeyEvent", "NextStep"});
    std::vector<Node*> holes = BindingHoles();
    Node* book = Node::Create("Book");
    // The book is never activated; it only carries the list that tells the punch which holes to
    // visit and in what order.
    book->SetActive(false);
    auto* bookAni = book->AddComponent<BookAniCtrl>();
    for (Node* hole : holes) {
        bookAni->holeTranList.emplace_back(hole);
    }
    auto* punch = Tool<HoleCtrl>("tool_hole");
    punch->bookAniCtrl = bookAni;
    punch->bookPage = layers->page->Parent();
    Active(punch);
    EXPECT_EQ(PayloadsOf("setBarShow").at(0).AsString(), "0/4");
    auto choice = std::make_shared<HoleInfo>();
    choice->holeName = "heart";
    choice->puncherName = "puncher_heart";
    Publish(HoleCtrl::kShapeShowEvent, choice);
    Publish("FinishStepEvent", Value());
    EXPECT_TRUE(punch->pincherList[1]->ActiveSelf());
    EXPECT_FALSE(punch->pincherList[0]->ActiveSelf());
    // Looks at the last hole, whose turn is still far off, to show that a choice of shape reaches
    // holes beyond the current one.
    EXPECT_TRUE(holes[3]->GetComponent<HoleTrigger>()->holeTipList[1]->ActiveSelf()) << "the heart's outline";
    EXPECT_FALSE(holes[3]->GetComponent<HoleTrigger>()->holeTipList[0]->ActiveSelf());

    for (int i = 0; i < 4; ++i) {
        StepFor(punch->moveTime + punch->moveToHoleTime + 0.2);
        // Stops the test if the puncher has not arrived, since the press below counts only once it
        // may come down.
        ASSERT_TRUE(punch->m_isMayDown) << i;
        EXPECT_NEAR(punch->puncher->Position().x, holes[i]->Position().x + HoleCtrl::kHoleOffsetX, 1e-4)
            << "the puncher stops just to the +x side of hole " << i;
        // The same spot is pressed every time, away from the holes: the turn decides which hole is
        // punched, not the pointer.
        Mouse(InputEvent::Kind::MouseDown, {0.2f, 0, 0.2f});
        EXPECT_TRUE(holes[i]->GetComponent<HoleTrigger>()->m_isHole) << "the hole shows at once";
        // At i = 2, for instance, the press leaves two counts published; the third, "3/4", comes
        // only during the 1.5 seconds after the release.
        EXPECT_EQ(CountOf("setBarTxt"), i) << "the count waits for the punch";
        Mouse(InputEvent::Kind::MouseUp, {0.2f, 0, 0.2f});
        if (i == 1) {
            Picture("hole_punch");
        }
        StepFor(1.5);
        EXPECT_EQ(PayloadsOf("setBarTxt").at(i).AsString(), std::to_string(i + 1) + "/4");
    }
    // Choosing again after all four are punched must change nothing on them: index 1, the heart,
    // stays shown and index 2, the star, stays hidden.
    choice->holeName = "star";
    Publish(HoleCtrl::kShapeShowEvent, choice);
    auto* first = holes[0]->GetComponent<HoleTrigger>();
    EXPECT_TRUE(first->holeObjList[1]->ActiveSelf()) << "a punched hole keeps its shape";
    EXPECT_FALSE(first->holeObjList[2]->ActiveSelf());
    EXPECT_EQ(first->m_name, "heart");
    for (const Ref<Node>& tip : first->holeTipList) {
        EXPECT_FALSE(tip->ActiveSelf()) << tip->Name() << ": and shows no outline over it";
    }
    StepFor(1);
    EXPECT_DOUBLE_EQ(PayloadsOf("showCurrentProgress").back().AsDouble(), 1.0);
    EXPECT_EQ(CountOf("GetKeyEvent"), 1);
    EXPECT_FALSE(punch->puncher->ActiveSelf());
    // Stands in for the answer to GetKeyEvent; the tool moves on to the next step only once it
    // gets it.
    Publish("GetKeyFinish", Value());
    EXPECT_EQ(CountOf("NextStep"), 1);
}

TEST_F(ToolsLookTest, TheKnifeRunsRoundThePage) {
    auto* knife = Tool<KnifeCtrl>("tool_knife");
    Active(knife);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 3);
    knife->OnShowKnife("knife_roller");
    Publish("FinishStepEvent", Value());
    Mouse(InputEvent::Kind::MouseDown, {0, 0, 0});
    // Short enough to catch the knife on its way for the picture; the 5 seconds after it let it
    // finish the round.
    StepFor(0.25);
    Picture("knife");
    StepFor(5);
    EXPECT_EQ(knife->m_index, 4);
    EXPECT_FALSE(knife->GetNode().ActiveSelf());
    // The time scale is shared by the whole game, so the knife has to put it back when it is done.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

TEST_F(ToolsLookTest, TheLabelPrinterPrintsTheTypedText) {
    Listen({"CreatePrinterEvent"});
    auto* printer = Tool<PrinterCtrl>("tool_printer");
    printer->GetNode().SetPosition({2.4f, 0, 0});
    Active(printer);
    StepFor(printer->cameraMoveTime + 0.1);
    Publish("EditTextFinish", std::string("Our trip"));
    // No frame has run since the text was published, so the picture must be taken while the event
    // is being handled.
    ASSERT_TRUE(printer->m_screenShot);
    Keep("printed_label", *printer->m_screenShot);
    const Texture& printed = *printer->m_screenShot;
    // Counts dark pixels along the middle row, judging by red alone. A blank label would give
    // none, and more than 10 means that letters cross the row.
    int ink = 0;
    for (int x = 0; x < printed.Width(); ++x) {
        ink += printed.GetPixel(x, printed.Height() / 2).x < 0.5f ? 1 : 0;
    }
    EXPECT_GT(ink, 10) << "the picture holds the text just confirmed";
    StepFor(4.5);
    Picture("printer");
    StepFor(printer->cameraMoveTime + 3);
    // The event marks the end of the printing, so a count of one shows that it finished and did so
    // only once.
    ASSERT_EQ(CountOf("CreatePrinterEvent"), 1) << "the printing ran through all its animations";
    EXPECT_FALSE(printer->GetNode().ActiveSelf());
}

}  // namespace
}  // namespace ToolTest
