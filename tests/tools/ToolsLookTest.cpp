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
#include "level/book/SpriteCtrl.h"
#include "tools/seal/SealCtrl.h"
#include "tools/sticker/StickerCtrl.h"
#include "tools/tape/TapeCtrl.h"

namespace ToolTest {
namespace {

constexpr glm::ivec2 kScreen{375, 667};

/// The desk of a book level in a real window: the lamp's light, the page
/// from the page template, the layering service and the level service, the
/// camera over the page as the level has it.
class ToolsLookTest : public testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.size = kScreen;
        options.headless = true;
        m_window = std::make_unique<Window>(options);
        m_data = std::filesystem::temp_directory_path() / ("folio-tools-look-" + std::to_string(getpid()));
        Application::SetDataFolder(m_data.string());
        Application::SetContentFolder(FOLIO_RES_DIR);
        Resources::Mount(std::make_shared<FolderSource>(FOLIO_RES_DIR));
        Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
        Oru::AssetBundleManager::Initialize();
        Time::SetClock([this] { return m_now; });
        SceneManager::CreateScene("look");

        camera = Node::Create("Main Camera")->AddComponent<Camera>();
        camera->GetNode().SetTag("MainCamera");
        camera->fieldOfView = 40;
        camera->nearClipPlane = 0.05f;
        camera->backgroundColor = Color(0.87f, 0.9f, 0.93f, 1);
        camera->GetNode().SetPosition({0, 2.3f, -1.05f});
        camera->GetNode().LookAt({0, 0, 0.02f});
        Node* light = Node::Create("Lamp");
        light->SetEulerAngles({55, -25, 0});
        light->AddComponent<Light>();
        Node* desk = Node::Create("Desk");
        desk->SetPosition({0, -0.05f, 0});
        desk->SetActive(false);
        desk->AddComponent<ModelInstance>()->model = Resources::Load<Model>("models/desk.gltf");
        desk->SetActive(true);
        Node* paper = Resources::Load<Engine::Template>("templates/paper_page.json")->Instantiate();
        paper->SetPosition({0, PageGeometry::kDeskPageY, 0});
        layers = Node::Create("Layers")->AddComponent<HierarchyCtrl>();
        layers->GetNode().SetPosition({0, PageGeometry::kDeskPageY, 0});
        layers->page = paper->FindChild("page_mesh");
        Node::Create("Level")->AddComponent<Oru::LvMgr>();
        Step();
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        Time::SetClock(nullptr);
        Resources::UnmountAll();
        m_window.reset();
        std::filesystem::remove_all(m_data);
    }

    void Step(double seconds = 1.0 / 30) {
        m_now += seconds;
        Frame::Step();
    }
    void StepFor(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 30) {
            Step();
        }
    }
    Vector2 ScreenOf(Vector3 world) const {
        Vector3 screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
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
        for (int i = 1; i <= 10; ++i) {
            Mouse(InputEvent::Kind::MouseMove, from + (to - from) * (i / 10.0f));
        }
        Mouse(InputEvent::Kind::MouseUp, to);
    }
    template <class T>
    T* Tool(const std::string& templ, const std::string& child = "") {
        Node* node = Resources::Load<Engine::Template>("templates/" + templ + ".json")->Instantiate();
        Node* holder = child.empty() ? node : node->FindChild(child);
        T* tool = holder->GetComponent<T>();
        tool->hierarchyCtrl = layers;
        holder->SetActive(true);
        Step();
        return tool;
    }
    static void Publish(const char* event, const Value& payload) {
        Oru::CrossCtxEvtManager::PubEvt(event, payload);
    }
    /// Draws the main camera's view and keeps it; written out when asked.
    std::shared_ptr<Texture> Picture(const std::string& name) {
        auto target = std::make_shared<RenderTexture>(kScreen.x, kScreen.y);
        camera->targetTexture = target;
        camera->Render();
        auto picture = std::make_shared<Texture>(kScreen.x, kScreen.y);
        target->ReadPixels(*picture, {0, 0, kScreen.x, kScreen.y});
        camera->targetTexture = nullptr;
        if (const char* folder = std::getenv("FOLIO_LOOK_DIR")) {
            Bytes png = picture->ToPng();
            std::ofstream(std::filesystem::path(folder) / (name + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        return picture;
    }
    Color PixelAt(const Texture& picture, Vector3 world) const {
        Vector2 screen = ScreenOf(world) * (Vector2(kScreen) / Vector2(Screen::Size()));
        return picture.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    static float Difference(Color a, Color b) { return glm::length(Vector3(a) - Vector3(b)); }

    Camera* camera = nullptr;
    HierarchyCtrl* layers = nullptr;

private:
    std::unique_ptr<Window> m_window;
    std::filesystem::path m_data;
    double m_now = 20;
};

TEST_F(ToolsLookTest, TapeStickersTitlesAndStampsOnThePage) {
    auto* tape = Tool<TapeCtrl>("tool_tape");
    auto choice = std::make_shared<TapeSelectInfo>();
    choice->icon = "tape_stars";
    choice->shape = "2";
    Publish(TapeCtrl::kIconEvent, choice);
    LayTape({-0.2f, 0, 0.45f}, {0.6f, 0, 0.45f});
    LayTape({-0.1f, 0, 0.35f}, {-0.1f, 0, -0.5f});
    choice->icon = "tape_gingham";
    choice->shape = "3";
    Publish(TapeCtrl::kIconEvent, choice);
    LayTape({0.4f, 0, -0.3f}, {0.7f, 0, -0.05f});
    tape->GetNode().SetActive(false);
    ASSERT_EQ(layers->secondList.size(), 3u);

    auto* stickers = Tool<StickerCtrl>("tool_sticker", "Sticker");
    Publish(StickerCtrl::kCreateEvent, std::string("cat"));
    layers->secondList.back()->SetPosition({0.18f, layers->secondList.back()->Position().y, 0.1f});
    Publish(StickerCtrl::kCreateEvent, std::string("strawberry"));
    layers->secondList.back()->SetPosition({-0.25f, layers->secondList.back()->Position().y, -0.35f});
    stickers->GetNode().SetActive(false);
    auto* flowers = Tool<StickerCtrl>("tool_sticker", "DryFlower");
    Publish(StickerCtrl::kCreateEvent, std::string("flower_rose"));
    layers->secondList.back()->SetPosition({0.3f, layers->secondList.back()->Position().y, -0.4f});
    flowers->GetNode().SetActive(false);

    auto* seal = Tool<SealCtrl>("tool_seal");
    auto face = std::make_shared<SealInfo>();
    face->sealObj = "seal_heart";
    face->sealItem = "seal_star";
    Publish(SealCtrl::kItemShowEvent, face);
    Publish(SealCtrl::kColorShowEvent, Color(0.55f, 0.37f, 0.48f, 1));
    Mouse(InputEvent::Kind::MouseDown, {-0.3f, 0, 0.1f});
    Mouse(InputEvent::Kind::MouseUp, {-0.3f, 0, 0.1f});
    StepFor(2);

    auto* titles = Tool<StickerCtrl>("tool_sticker", "Title");
    auto title = std::make_shared<TexTureInfo>();
    title->commonTex = "title_hello_a";
    title->changeTex = "title_hello_b";
    Publish(StickerCtrl::kCreateEvent, title);
    layers->titleList.back()->GetNode().SetPosition(
        {0.05f, layers->titleList.back()->GetNode().Position().y, -0.1f});
    StepFor(0.2);
    std::shared_ptr<Texture> picture = Picture("tools_page");
    titles->GetNode().SetActive(false);
    seal->GetNode().SetActive(false);

    Color bare = PixelAt(*picture, {0.3f, 0, 0.3f});
    // Strips run from their start the way the finger went, and pictures read the right way round.
    EXPECT_GT(Difference(PixelAt(*picture, {0.1f, 0, 0.585f}), bare), 0.05f) << "the tape shows on the page";
    EXPECT_GT(Difference(PixelAt(*picture, {0.18f, 0, 0.1f}), bare), 0.05f) << "so does the cat";
}

}  // namespace
}  // namespace ToolTest
