/*
 * Drives the level through input events and frame steps, and reads the result back from the
 * director's action, the widgets on show and the events logged in `bus`. Open or Boot must run
 * first, since they set up the window and content the rest works on. Begin finds the director and
 * marks where counting starts in the log; the step methods then act, wait on RunUntilAction and
 * hand over to the next step. PlayThrough chains them in a fixed order, while FinishLevel looks
 * afresh each round and does whatever the current step needs. TearDown puts back the process-wide
 * settings.
 */
#include "LevelSession.h"

#include <algorithm>
#include <fstream>

#include <unistd.h>

#include "core/startup/CompIniter.h"
#include "data/assets/AssetBundleManager.h"
#include "data/saves/SaveCtrl.h"
#include "engine/gui/core/RectTransform.h"
#include "engine/gui/widgets/InputField.h"
#include "engine/os/Application.h"
#include "engine/os/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/camera/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "level/director/StepLevel01.h"
#include "platform/sdk/screens/SDKUseUI.h"
#include "script/host/HotfixManager.h"
#include "support/PackedContent.h"
#include "support/SourceScripts.h"

namespace PlayTest {
namespace {

constexpr const char* kWindowCanvas = "LevelUI";
constexpr glm::ivec2 kScreen{750, 1334};
// What the wait loops here add for each Step, so their limits are frame budgets: 15 seconds is
// about 450 steps.
constexpr double kFrame = 1.0 / 30;
/// Where the scripted plays lay their strip of tape, in screen pixels.
constexpr float kTapeHeight = 760;
/// Frames into the show scene at which it presents the book.
constexpr int kPresentingFrames = 45;
/// The director's actions, in the order the level plays them.
enum Action {
    // Compared directly with the director's GetCurIndex, so the numbers must stay in line with it.
    // kPaper may be passed over: PlayThrough accepts a level that goes from 1 straight to 3.
    kTear = 1,
    kPaper = 2,
    kComposite = 3,
    kTitle = 4,
    kKnife = 5,
    kHole = 6,
    kClosing = 7,
    kFinal = 9,
};

}  // namespace

std::filesystem::path ScreenshotFolder() {
    // parent_path drops the last component, so a resource folder of `build/res` gives
    // `build/screenshots`. A trailing slash would change that: `build/res/` gives
    // `build/res/screenshots`.
    return std::filesystem::path(FOLIO_RES_DIR).parent_path() / "screenshots";
}

void WritePng(const Engine::Texture& picture, const std::filesystem::path& file) {
    Engine::Bytes png = picture.ToPng();
    // An ofstream creates the file but not its folders, so these must exist before it opens.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

void WriteScreen(Engine::Window& window, const std::filesystem::path& file) {
    // Drawn first so that the picture shows the present state and not that of an earlier frame.
    Engine::RenderSystem::RenderFrame();
    WritePng(*window.ReadScreen(), file);
}

void LevelSession::Open(bool onPhone) {
    phone = onPhone;
    Engine::Application::SetMobile(phone);
    // The process id keeps test processes running side by side out of each other's data. Tests
    // within one process share the name, so the folder is emptied before use.
    root = std::filesystem::temp_directory_path() / ("folio-play-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    Engine::Application::SetDataFolder(root.string());
    TestSupport::UsePackedContent();
    Engine::Screen::SetSize(kScreen);
    Engine::WindowOptions options;
    options.size = kScreen;
    options.headless = true;
    window = std::make_unique<Engine::Window>(options);
    LevelFixture::SetUp();
    // KeysOffered, ShowsEnded and Over read these events from the log, so GetKeyEvent and gameOver
    // must stay in the list or the waits built on them run to their limits.
    bus.Follow({"showCurrentStep", "FinishStepEvent", "NextStep", "GetKeyFinish", "ShowSceneEvent",
                "gameOver", "GetKeyEvent"});
}

namespace {
constexpr int kBootFrames = 60;
}  // namespace

void LevelSession::Boot(bool onPhone, int level) {
    Open(onPhone);
    Oru::AssetBundleManager::Initialize();
    TestSupport::EnterSourceScripts();
    // The level and the requested scene are set before OpenFirstScene is invoked, so that they are
    // in place when the game starts.
    SaveCtrl::Instance().curLevel = level;
    CompIniter::requestedScene = "level";
    Script::HotfixManager::Instance().InvokeStatic("Game.GameStart", "OpenFirstScene", {});
    // The level's bundle opens over a few frames behind the loading bar.
    for (int frame = 0; frame < kBootFrames && !FindDirector(); ++frame) {
        Step();
    }
    // Stays null when no director came within kBootFrames steps; Boot returns nothing, so a caller
    // that needs the level has to check `director`.
    director = FindDirector();
}

void LevelSession::TearDown() {
    Script::HotfixManager::Instance().Reload();
    // The requested scene, screen size, mobile flag and mounted resources outlive this object, so
    // each is reset here or it would carry over into the next test.
    CompIniter::requestedScene.clear();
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
    // Any kind other than down or up becomes a touch move, so callers can write one mouse sequence
    // for both devices.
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

void LevelSession::Type(const std::string& text) {
    for (char c : text) {
        Engine::InputEvent event;
        event.kind = Kind::Text;
        event.text = std::string(1, c);
        Engine::InputEvents::Dispatch(event);
    }
}

void LevelSession::Click(Vector2 at) {
    Press(Kind::MouseMove, at);
    // Move, press and release each get a frame of their own, so a click takes three frames and the
    // game sees the pointer arrive before it goes down.
    Step();
    Press(Kind::MouseDown, at);
    Step();
    Press(Kind::MouseUp, at);
    Step();
}

void LevelSession::Drag(Vector2 from, Vector2 to, int steps, const std::function<void()>& frame) {
    // Replaces Step entirely when `frame` is given, so the callback has to advance the frame
    // itself.
    const auto next = [&] { frame ? frame() : Step(); };
    Press(Kind::MouseMove, from);
    Press(Kind::MouseDown, from);
    next();
    for (int i = 1; i <= steps; ++i) {
        // The last move lands exactly on `to` before the release. With 8 steps from x 375 to 720,
        // each move covers 43.125 pixels.
        Press(Kind::MouseMove, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        next();
    }
    Press(Kind::MouseUp, to);
    next();
}

bool LevelSession::RunUntilAction(int action, double seconds) {
    // Only an exact match ends the wait. A director already past `action`, or gone so that Action
    // gives -1, uses up the whole limit and yields false. If the action already matches, no frame
    // is stepped.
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
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre wherever the pivot
    // is: (100, 50) and (300, 90) give (200, 70).
    return Vector2((corners[0] + corners[2]) * 0.5f);
}

bool LevelSession::ClickWidget(const std::string& path) {
    // Tells only that the widget was active and a click was sent to its centre, not that the
    // widget received it.
    if (!Shown(path)) {
        return false;
    }
    Click(Centre(*WindowNode(path)));
    return true;
}

Engine::Node* LevelSession::ExitPanel() {
    // The exit panel hangs below the SDKUseUI node and not the level window's canvas, so
    // WindowNode is not used to find it.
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
    // Searches without regard to m_begun and asks for the True payload, unlike ShowsEnded, which
    // counts any gameOver since Begin. FinishLevel can therefore be used without calling Begin.
    return bus.Count("cross:gameOver True") > 0;
}

// Whatever the player left behind: fingers down, the game paused or out of
// focus, the exit panel open.
void LevelSession::Settle() {
    // Press lifts the mouse or finger 0 depending on the device; the sends below lift the mouse
    // and fingers 0 and 1 on either, as both kinds of input may have been left down.
    Press(Kind::MouseUp, kPage);
    Send(Kind::MouseUp, kPage);
    for (long finger = 0; finger < 2; ++finger) {
        Touch(Kind::TouchUp, finger, kPage);
    }
    Send(Kind::Resumed);
    Send(Kind::FocusGained);
    // Lets the game take in the releases and the resume before the exit panel is looked at and
    // clicked.
    Step();
    for (int tries = 0; tries < 3 && ExitPanelOpen(); ++tries) {
        StayInGame();
    }
}

bool LevelSession::Begin(double seconds) {
    // An index into the log, not a count of events. The log must not shrink afterwards, as
    // CountSinceBegin starts from this position.
    m_begun = bus.lines.size();
    director = nullptr;
    for (double t = 0; t < seconds && !director; t += kFrame) {
        Step();
        director = FindDirector();
    }
    return director != nullptr;
}

Oru::StepLevel01* LevelSession::FindDirector() {
    Engine::Node* node = Engine::FindNode("Director");
    return node ? node->GetComponent<Oru::StepLevel01>() : nullptr;
}

int LevelSession::CountSinceBegin(const std::string& prefix) const {
    return static_cast<int>(std::count_if(bus.lines.begin() + static_cast<std::ptrdiff_t>(m_begun),
                                          bus.lines.end(),
                                          [&](const std::string& line) { return line.starts_with(prefix); }));
}

int LevelSession::KeysOffered() const {
    // The trailing space ends the event's name, so a longer name that starts the same way is not
    // counted.
    return CountSinceBegin("cross:GetKeyEvent ");
}

int LevelSession::ShowsEnded() const {
    return CountSinceBegin("cross:gameOver ");
}

void LevelSession::Tear() {
    Run(0.5);
    Shot("tear");
    Drag(kPage, {720, 700});
}

void LevelSession::ChoosePaper() {
    Run(1.5);
    Shot("paper");
    Click(kFinish);  // the next button stands where finish does
}

void LevelSession::PullTape(float y) {
    ClickWidget("Tabs/Tab0");
    Press(Kind::MouseMove, {250, y});
    Press(Kind::MouseDown, {250, y});
    // The pointer rests in place for 0.8 seconds before the pull. The nine moves after it go from
    // x 280 to 520, one each frame.
    Run(0.8);
    for (float x = 280; x <= 520; x += 30) {
        Press(Kind::MouseMove, {x, y});
        Step();
    }
    Press(Kind::MouseUp, {520, y});
    Step();
    Run(0.5);
}

void LevelSession::LayTape() {
    Run(0.5);
    PullTape(kTapeHeight);
}

void LevelSession::StickSticker() {
    Click(Tab(1));
    // Runs from (69, 231) to (300, 800) in ten moves of about 23 by 57 pixels.
    Drag(Choice(0), kStickerSpot, 10);
    Run(0.5);
    Shot("composite");
}

void LevelSession::Stamp() {
    Click(Tab(3));
    Run(1);
    Shot("seal");
    Click({270, 660});  // the seal stamps a little above the finger, on the page
    Run(1.5);
    Shot("stamped");
}

bool LevelSession::FinishCompositeTwice() {
    // Sent by hand because Click would put a move and an extra frame between the presses; here the
    // second press follows one frame after the first release.
    Press(Kind::MouseMove, kFinish);
    for (int press = 0; press < 2; ++press) {
        Press(Kind::MouseDown, kFinish);
        Step();
        Press(Kind::MouseUp, kFinish);
        Step();
    }
    Run(0.5);
    Click(kCollectKey);
    return RunUntilAction(kTitle);
}

void LevelSession::PickTitle() {
    Click(Choice(1));
    Run(0.5);
    Shot("title");
}

void LevelSession::FinishWithKey() {
    Click(kFinish);
    Run(0.5);
    Shot("key");
    // Sent whether or not a key is on show; RunUntilAction in the caller tells if the level moved
    // on.
    Click(kCollectKey);
}

bool LevelSession::CutEdges() {
    Run(1.5);
    Shot("knife");
    Click(kFinish);  // the first knife, as its panel chose it
    // Taken before the knife goes down, so a key offered during the 3 seconds below still counts
    // and the wait loop ends at once.
    const int keys = KeysOffered();
    Press(Kind::MouseMove, kPage);
    Press(Kind::MouseDown, kPage);
    Run(3);
    Shot("cutting");
    for (double t = 0; t < 40 && KeysOffered() == keys; t += kFrame) {
        Step();
    }
    // Lifted after a timeout too, so the pointer is not left down for the next step.
    Press(Kind::MouseUp, kPage);
    Step();
    Run(0.5);
    Shot("cut");
    Click(kCollectKey);
    return RunUntilAction(kHole, 10);
}

bool LevelSession::PunchHoles() {
    Run(1);
    Shot("hole");
    Click(kFinish);
    const int keys = KeysOffered();
    for (int tap = 0; tap < 12 && Action() == kHole; ++tap) {
        Run(1.5);
        Click(kPage);
        // Stays true once a key has been offered, so each later round tries to collect again until
        // the director leaves kHole or the 12 taps are used up.
        if (KeysOffered() > keys) {
            Run(0.5);
            Click(kCollectKey);
        }
    }
    Run(0.3);
    Shot("punched");
    return RunUntilAction(kClosing, 30);
}

bool LevelSession::PresentBook() {
    Run(2);
    Shot("pendant");
    Click(kFinish);
    int presenting = 0;
    // Expects no show to have ended since Begin; otherwise the loop is skipped and the result is
    // true straight away.
    for (double t = 0; t < 15 && ShowsEnded() == 0; t += kFrame) {
        Step();
        // Counts only frames in which the Show node exists; the equality makes the picture come
        // once, on the 45th of them.
        if (Engine::FindNode("Show") && ++presenting == kPresentingFrames) {
            Shot("presenting");
        }
    }
    Shot("show");
    return ShowsEnded() > 0;
}

bool LevelSession::PlayThrough() {
    if (!Begin() || !RunUntilAction(kTear)) {
        return false;
    }
    Tear();
    // A level without papers gets here by itself within 4 seconds. Otherwise the director must be
    // waiting at kPaper, and any other action means the tear did not work.
    if (!RunUntilAction(kComposite, 4)) {
        if (Action() != kPaper) {
            return false;
        }
        ChoosePaper();
    }
    if (!RunUntilAction(kComposite)) {
        return false;
    }
    LayTape();
    StickSticker();
    Stamp();
    if (!FinishCompositeTwice()) {
        return false;
    }
    PickTitle();
    FinishWithKey();
    if (!RunUntilAction(kKnife)) {
        return false;
    }
    if (!CutEdges()) {
        return false;
    }
    if (RunUntilAction(kHole, 2) && !PunchHoles()) {
        return false;
    }
    return RunUntilAction(kFinal, 30) && PresentBook();
}

void LevelSession::TypeLabel() {
    // Call only while TextEntry is shown, as PlayStep does, since the Field node has to exist. The
    // text is set on the field directly, without key events.
    if (auto* field = WindowNode("TextEntry/Field")->GetComponent<Engine::InputField>()) {
        field->SetText("Folio");
    }
    ClickWidget("TextEntry/Print");
}

// One go at the step the director stands on; the caller comes back until the
// level moves on.
void LevelSession::PlayStep(int action) {
    // Comes before the switch because the text panel has to be dealt with whatever the director's
    // action is.
    if (Shown("TextEntry")) {
        TypeLabel();
        return;
    }
    const bool finish = Shown("Bottom/Finish") || Shown("Bottom/Next");
    // Next wins when both are shown. With neither on show this names Finish, and ClickWidget then
    // does nothing.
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
                // Finish is not shown yet, so a strip of tape is laid; a later round finds the
                // button and clicks it.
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
            // Ends on the key card or a change of action. The card is left for FinishLevel, which
            // collects it in its next round.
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
            // Reached by kClosing and by -1 when there is no director: nothing is pressed and the
            // level just runs on for half a second.
            break;
    }
    Run(0.5);
}

bool LevelSession::FinishLevel(double seconds) {
    const double end = m_now + seconds;
    // The deadline is checked between rounds only, so a long one, such as the knife's hold of up
    // to 40 seconds, can run past it.
    while (!Over() && m_now < end) {
        Settle();
        // A key card is collected before any step is played, and `continue` settles the input
        // again and re-reads the action afterwards.
        if (ClickWidget("KeyReward/Card/Collect")) {
            Run(0.5);
            continue;
        }
        PlayStep(Action());
    }
    return Over();
}

}  // namespace PlayTest
