/*
 * Keeps one persistent object that joins the SDK bridge to the screen. Awake settles which copy
 * survives and registers it for forbidden-words tips and save failures; Start attaches the
 * buttons, and OnDestroy withdraws the tip shower. Opening the exit panel freezes game time,
 * closes the reading ad and requests an exit ad; choosing to stay reverses the freeze and hides
 * the panel. Tips are copies of a template, each removed by its own routine.
 */
#include "platform/sdk/screens/SDKUseUI.h"

#include "core/events/EventBuses.h"
#include "core/filter/ForbiddenWords.h"
#include "core/log/Console.h"
#include "data/saves/AppData.h"
#include "data/saves/SaveFailureNotice.h"
#include "engine/gui/graphics/Text.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "platform/sdk/ChannelSdk.h"
#include "platform/sdk/SdkController.h"
#include "script/host/DataBindings.h"

namespace Oru {
namespace {

constexpr const char* kExitPlace = "exit_game";
constexpr int kAnyLevel = 999;

void SilenceConsole() {
    Console::SetSink([](Console::Level, std::string_view) {});
}

// Looks the instance up at each call, so a tip that arrives while there is none is dropped.
void ShowTipThroughTheBridge(const std::string& tips) {
    if (SDKUseUI* ui = SDKUseUI::Instance()) {
        ui->creatShowTips(tips);
    }
}

}  // namespace

void SDKUseUI::Awake() {
    // Comes before the duplicate check, so every copy that wakes silences the console again.
    SilenceConsole();
    // The return keeps a later copy from subscribing a second time or replacing the surviving
    // instance.
    if (Instance()) {
        Engine::Destroy(this);
        return;
    }
    Engine::DontDestroyOnLoad(&GetNode());
    s_instance = Engine::Ref<SDKUseUI>(this);
    Zel::ForbiddenWords::SetTipShower(&ShowTipThroughTheBridge);
    // The event carries a text key, not the message; GameText turns it into the words shown.
    CrossCtxEvtManager::AddEvtListener(
        SaveFailureNotice::kEvent,
        ObjEvtListener(this, "SDKUseUI.SaveFailed", [this](const Engine::Value& textKey) {
            ShowTip(Script::GameText(textKey.AsString()), kSaveFailedSeconds);
        }));
    if (debugBtn) {
        debugBtn->GetNode().SetActive(SdkController::IsTest());
    }
}

void SDKUseUI::Start() {
    if (debugBtn) {
        debugBtn->onClick.AddListener(Engine::Delegate<void(const Engine::Value&)>(
            this, "SDKUseUI.Ondebug", [this](const Engine::Value&) { Ondebug(); }));
    }
    if (MoreBtn_op) {
        MoreBtn_op->onClick.AddListener(Engine::Delegate<void(const Engine::Value&)>(
            this, "SDKUseUI.MoreGames", [](const Engine::Value&) { SdkController::MoreSplendid_op(); }));
    }
}

void SDKUseUI::OnDestroy() {
    // A duplicate that removed itself in Awake is destroyed too; without this test it could
    // withdraw the tip shower of the surviving instance.
    if (s_instance.Get() == this) {
        s_instance = nullptr;
        Zel::ForbiddenWords::SetTipShower(nullptr);
    }
}

// The back key goes to the SDK's own exit dialog when it has one. F opens the
// game's panel too, except while the player is typing.
void SDKUseUI::Update() {
    if (Engine::Input::GetKeyDown(Engine::Key::Escape)) {
        ChannelSdk& sdk = ChannelSdk::Current();
        if (sdk.HasExitDialog()) {
            sdk.OpenExitDialog();
        } else {
            openExitPanel();
        }
    } else if (Engine::Input::GetKeyDown(Engine::Key::F) && !Engine::Input::KeyboardVisible()) {
        openExitPanel();
    }
}

void SDKUseUI::OnApplicationFocus(bool focused) {
    // Saves on the way out only; regaining focus writes nothing.
    if (!focused) {
        Tallowick::AppData::Instance().SaveData();
    }
}

void SDKUseUI::OnApplicationQuit() {
    Tallowick::AppData::Instance().SaveData();
}

bool SDKUseUI::ExitPanelOpen() const {
    return panelExit && panelExit->ActiveSelf();
}

// A second open while the panel shows would forget whether "mini_video" was
// open, so it is ignored.
void SDKUseUI::openExitPanel() {
    if (ExitPanelOpen()) {
        return;
    }
    Engine::Time::SetTimeScale(0);
    // Closes the ad and passes along the current isOpenAdWhenRead; on the way back
    // OnExitPanelClick(false) asks isOpenHt whether to open it again.
    SdkController::OpenYsAdWhenRead(false, SdkController::isOpenAdWhenRead);
    ShowMoreBtn(false);
    SetexitPanelEnable(true);
    SdkController::creatCPAd(kExitPlace, kAnyLevel, {});
}

void SDKUseUI::OnExitPanelClick(bool isExit) {
    // Leaving returns at once: the panel stays up and time stays frozen while the application
    // exits.
    if (isExit) {
        ChannelSdk::Current().ExitApplication();
        return;
    }
    // Ends the freeze from openExitPanel. The scale becomes exactly 1, whatever it was before the
    // panel opened.
    Engine::Time::SetTimeScale(1);
    if (SdkController::isOpenHt) {
        SdkController::OpenYsAdWhenRead(true, false);
    }
    SetexitPanelEnable(false);
}

void SDKUseUI::SetexitPanelEnable(bool isActive) {
    // The ad call follows the panel's state and is made even when no panel is set.
    SdkController::creatYsAD(isActive);
    if (panelExit) {
        panelExit->SetActive(isActive);
    }
}

void SDKUseUI::ShowMoreBtn(bool isshow) {
    // On channels other than oppo the button keeps its state, and a button already in the wanted
    // state is not touched.
    if (SdkController::GetchannelType(channelType::oppo) && MoreBtn_op &&
        MoreBtn_op->GetNode().ActiveSelf() != isshow) {
        MoreBtn_op->GetNode().SetActive(isshow);
    }
}

void SDKUseUI::creatShowTips(const std::string& tips) {
    ShowTip(tips, kTipSeconds);
}

void SDKUseUI::ShowTip(const std::string& text, float seconds) {
    if (!showTipsPref) {
        return;
    }
    Engine::Node* tip = showTipsPref->Instantiate(&GetNode());
    // A template without a child, or whose first child has no label, still appears and is removed
    // on time, just without the text.
    if (tip->ChildCount() > 0) {
        if (auto* label = tip->Child(0)->GetComponent<Engine::Text>()) {
            label->text = text;
        }
    }
    StartRoutine(RemoveTip(Engine::Ref<Engine::Node>(tip), seconds));
}

// Both parameters are taken by value because the routine resumes after ShowTip has returned; a
// reference to its locals would dangle by then.
Engine::Routine SDKUseUI::RemoveTip(Engine::Ref<Engine::Node> tip, float seconds) {
    // Waits in real time, so a tip also disappears while the exit panel holds the time scale at 0.
    co_await Engine::RealSeconds{seconds};
    // The tip may have been destroyed during the wait.
    if (tip) {
        Engine::Destroy(tip.Get());
    }
}

void SDKUseUI::OpenAgainPlayePanel(Engine::Action callback) {
    // Without a panel the callback is not kept and does not run.
    if (!m_againplaypanel) {
        return;
    }
    m_againplaypanel->GetNode().SetActive(true);
    // Replaces a callback still waiting from an earlier opening.
    m_againplaypanel->RefreshUI(std::move(callback));
}

void SDKUseUI::showCpAd_oppo(const std::string& parms, Engine::Action callback, float time, int level) {
    // Level 2 and up start the ad routine, which receives the callback; level 1 and below skip the
    // ad and run the callback at once, so the caller's flow continues.
    if (level > 1) {
        StartRoutine(SdkController::invokShowAd(parms, std::move(callback), time));
    } else if (callback) {
        callback();
    }
}

void SDKUseUI::Ondebug() {
    if (debugpenl) {
        debugpenl->SetActive(true);
    }
}

void SDKUseUI::Describe(Engine::TypeBuilder<SDKUseUI>& type) {
    type.Field("LoadMsgIMG", &SDKUseUI::LoadMsgIMG)
        .Field("MiniVideoIMG", &SDKUseUI::MiniVideoIMG)
        .Field("debugBtn", &SDKUseUI::debugBtn)
        .Field("MoreBtn_op", &SDKUseUI::MoreBtn_op)
        .Field("showTipsPref", &SDKUseUI::showTipsPref)
        .Field("panelExit", &SDKUseUI::panelExit)
        .Field("debugpenl", &SDKUseUI::debugpenl)
        .Field("m_againplaypanel", &SDKUseUI::m_againplaypanel)
        .Field("isshowBanner", &SDKUseUI::isshowBanner)
        .Field("isShowEff", &SDKUseUI::isShowEff)
        .Field("isshowRed", &SDKUseUI::isshowRed)
        .Field("isshowJoystick", &SDKUseUI::isshowJoystick)
        .Static("Instance", &SDKUseUI::Instance)
        .Method("openExitPanel", &SDKUseUI::openExitPanel)
        .Method("OnExitPanelClick", &SDKUseUI::OnExitPanelClick)
        .Method("SetexitPanelEnable", &SDKUseUI::SetexitPanelEnable)
        .Method("ShowMoreBtn", &SDKUseUI::ShowMoreBtn)
        .Method("creatShowTips", &SDKUseUI::creatShowTips)
        .Method("OpenAgainPlayePanel", &SDKUseUI::OpenAgainPlayePanel)
        .Method("showCpAd_oppo", &SDKUseUI::showCpAd_oppo)
        .Method("Ondebug", &SDKUseUI::Ondebug);
}

}  // namespace Oru
