#include "LevelSession.h"

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "core/startup/CompIniter.h"
#include "data/assets/AssetBundleManager.h"
#include "data/saves/SaveCtrl.h"
#include "engine/gui/core/RectTransform.h"
#include "engine/gui/widgets/InputField.h"
#include "engine/os/Application.h"
#include "engine/os/Screen.h"
#include "engine/resources/Resources.h"
#include "level/director/StepLevel01.h"
#include "platform/sdk/screens/SDKUseUI.h"
#include "script/host/HotfixManager.h"
#include "script/lua/ModuleImage.h"
#include "support/PackedContent.h"

namespace PlayTest {
namespace {

constexpr const char* kWindowCanvas = "LevelUI";
constexpr Vector2 kPage{375, 700};
constexpr double kFrame = 1.0 / 30;
/// The director's actions, in the order the level plays them.
enum Action {
    kTear = 1,
    kPaper = 2,
    kComposite = 3,
    kTitle = 4,
    kKnife = 5,
    kHole = 6,
    kFinal = 9,
};

void EnterScripts() {
    Script::ModuleImage image;
    const std::filesystem::path scripts = std::filesystem::path(FOLIO_SOURCE_DIR) / "content/scripts";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scripts)) {
        if (entry.path().extension() == ".lua") {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            image.Add(std::filesystem::relative(entry.path(), scripts).generic_string(), text.str());
        }
    }
    Script::HotfixManager::Instance().Initialize();
    Script::HotfixManager::Instance().InitApp(image.Serialize(), std::nullopt);
}

}  // namespace

void LevelSession::Boot(bool onPhone, int level) {
    phone = onPhone;
    Engine::Application::SetMobile(phone);
    root = std::filesystem::temp_directory_path() / ("folio-play-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    Engine::Application::SetDataFolder(root.string());
    TestSupport::UsePackedContent();
    Engine::Screen::SetSize({750, 1334});
    Engine::WindowOptions options;
    options.size = {750, 1334};
    options.headless = true;
    window = std::make_unique<Engine::Window>(options);
    LevelFixture::SetUp();
    Oru::AssetBundleManager::Initialize();
    bus.Follow({"showCurrentStep", "FinishStepEvent", "NextStep", "GetKeyFinish", "ShowSceneEvent",
                "gameOver", "GetKeyEvent"});
    EnterScripts();
    SaveCtrl::Instance().curLevel = level;
    CompIniter::requestedScene = "level";
    Script::HotfixManager::Instance().InvokeStatic("Game.GameStart", "OpenFirstScene", {});
    Step();
    if (Engine::Node* node = Engine::FindNode("Director")) {
        director = node->GetComponent<Oru::StepLevel01>();
    }
}

void LevelSession::TearDown() {
    Script::HotfixManager::Instance().Reload();
    LevelFixture::TearDown();
    window.reset();
    Engine::Screen::SetSize(Engine::Screen::kDesignSize);
    Engine::Resources::UnmountAll();
    std::filesystem::remove_all(root);
    Engine::Application::SetMobile(false);
}

void LevelSession::Press(Kind mouse, Vector2 at) const {
    if (!phone) {
        Send(mouse, at);
        return;
    }
    Touch(mouse == Kind::MouseDown ? Kind::TouchDown
          : mouse == Kind::MouseUp ? Kind::TouchUp
                                   : Kind::TouchMove,
          0, at);
}

void LevelSession::Touch(Kind kind, long finger, Vector2 at) {
    Engine::InputEvent event;
    event.kind = kind;
    event.finger = finger;
    event.position = at;
    Engine::InputEvents::Dispatch(event);
}

void LevelSession::Key(Kind kind, Engine::Key key) {
    Engine::InputEvent event;
    event.kind = kind;
    event.key = key;
    Engine::InputEvents::Dispatch(event);
}

void LevelSession::Click(Vector2 at) {
    Press(Kind::MouseMove, at);
    Step();
    Press(Kind::MouseDown, at);
    Step();
    Press(Kind::MouseUp, at);
    Step();
}

void LevelSession::Drag(Vector2 from, Vector2 to, int steps) {
    Press(Kind::MouseMove, from);
    Press(Kind::MouseDown, from);
    Step();
    for (int i = 1; i <= steps; ++i) {
        Press(Kind::MouseMove, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Step();
    }
    Press(Kind::MouseUp, to);
    Step();
}

bool LevelSession::RunUntilAction(int action, double seconds) {
    for (double t = 0; t < seconds && Action() != action; t += kFrame) {
        Step();
    }
    return Action() == action;
}

int LevelSession::Action() const {
    return director ? director->GetCurIndex() : -1;
}

Engine::Node* LevelSession::WindowNode(const std::string& path) {
    Engine::Node* canvas = Engine::FindNode(kWindowCanvas);
    return canvas ? canvas->FindChild(path) : nullptr;
}

bool LevelSession::Shown(const std::string& path) {
    Engine::Node* node = WindowNode(path);
    return node && node->ActiveInHierarchy();
}

Vector2 LevelSession::Centre(Engine::Node& node) {
    auto* rect = node.GetComponent<Engine::RectTransform>();
    if (!rect) {
        return Vector2(node.Position());
    }
    const auto corners = rect->GetWorldCorners();
    return Vector2((corners[0] + corners[2]) * 0.5f);
}

bool LevelSession::ClickWidget(const std::string& path) {
    if (!Shown(path)) {
        return false;
    }
    Click(Centre(*WindowNode(path)));
    return true;
}

Engine::Node* LevelSession::ExitPanel() {
    Oru::SDKUseUI* ui = Oru::SDKUseUI::Instance();
    return ui ? ui->GetNode().FindChild("ExitPanel") : nullptr;
}

bool LevelSession::ExitPanelOpen() {
    Oru::SDKUseUI* ui = Oru::SDKUseUI::Instance();
    return ui && ui->ExitPanelOpen();
}

void LevelSession::StayInGame() {
    if (Engine::Node* stay = ExitPanel() ? ExitPanel()->FindChild("Panel/Stay") : nullptr) {
        Click(Centre(*stay));
    }
}

bool LevelSession::Over() const {
    return bus.Count("cross:gameOver True") > 0;
}

// Whatever the player left behind: fingers down, the game paused or out of
// focus, the exit panel open.
void LevelSession::Settle() {
    Press(Kind::MouseUp, kPage);
    Send(Kind::MouseUp, kPage);
    for (long finger = 0; finger < 2; ++finger) {
        Touch(Kind::TouchUp, finger, kPage);
    }
    Send(Kind::Resumed);
    Send(Kind::FocusGained);
    Step();
    for (int tries = 0; tries < 3 && ExitPanelOpen(); ++tries) {
        StayInGame();
    }
}

void LevelSession::PullTape(float y) {
    ClickWidget("Tabs/Tab0");
    Press(Kind::MouseMove, {250, y});
    Press(Kind::MouseDown, {250, y});
    Run(0.8);
    for (float x = 280; x <= 520; x += 30) {
        Press(Kind::MouseMove, {x, y});
        Step();
    }
    Press(Kind::MouseUp, {520, y});
    Step();
    Run(0.5);
}

void LevelSession::TypeLabel() {
    if (auto* field = WindowNode("TextEntry/Field")->GetComponent<Engine::InputField>()) {
        field->SetText("Folio");
    }
    ClickWidget("TextEntry/Print");
}

// One go at the step the director stands on; the caller comes back until the
// level moves on.
void LevelSession::PlayStep(int action) {
    if (Shown("TextEntry")) {
        TypeLabel();
        return;
    }
    const bool finish = Shown("Bottom/Finish") || Shown("Bottom/Next");
    const std::string button = Shown("Bottom/Next") ? "Bottom/Next" : "Bottom/Finish";
    switch (action) {
        case kTear:
            Drag(kPage, {720, 700});
            break;
        case kPaper:
        case kFinal:
            ClickWidget(button);
            break;
        case kComposite:
            if (finish) {
                ClickWidget(button);
            } else {
                PullTape(740);
            }
            break;
        case kTitle:
            if (finish) {
                ClickWidget(button);
            } else {
                ClickWidget("Tabs/Tab4");
                ClickWidget("Choices/Choice1");
            }
            break;
        case kKnife:
            ClickWidget(button);
            Press(Kind::MouseMove, kPage);
            Press(Kind::MouseDown, kPage);
            for (double t = 0; t < 40 && !Shown("KeyReward") && Action() == kKnife; t += kFrame) {
                Step();
            }
            Press(Kind::MouseUp, kPage);
            Step();
            break;
        case kHole:
            ClickWidget(button);
            Run(1.5);
            Click(kPage);
            break;
        default:
            break;
    }
    Run(0.5);
}

bool LevelSession::FinishLevel(double seconds) {
    const double end = m_now + seconds;
    while (!Over() && m_now < end) {
        Settle();
        if (ClickWidget("KeyReward/Card/Collect")) {
            Run(0.5);
            continue;
        }
        PlayStep(Action());
    }
    return Over();
}

}  // namespace PlayTest
