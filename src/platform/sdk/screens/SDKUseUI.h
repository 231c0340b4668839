#pragma once

#include <memory>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Object.h"
#include "engine/gui/core/RectTransform.h"
#include "engine/gui/widgets/Button.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "platform/sdk/screens/AgianPlayAd.h"

namespace Oru {

/// The persistent carrier of the SDK-facing screen parts: the exit panel, the
/// more-games button, the tip, the native-ad rectangles, the play-again panel
/// and the debug button. It answers the back key, saves the player record
/// when the game loses focus or quits, and shows the forbidden-words tip and
/// the message that the game cannot save.
///
/// When it wakes it switches console logging off (the day's log file and the
/// fault reports on stderr go on). The first to wake is the instance and is
/// kept across scene loads; later ones remove themselves. Main thread only.
class SDKUseUI : public Engine::Component {
public:
    static constexpr float kTipSeconds = 1;  ///< real time a tip stays
    /// Real time the cannot-save message stays: long enough to read it.
    static constexpr float kSaveFailedSeconds = 4;

    Engine::Ref<Engine::RectTransform> LoadMsgIMG;
    Engine::Ref<Engine::RectTransform> MiniVideoIMG;
    Engine::Ref<Engine::Button> debugBtn;
    Engine::Ref<Engine::Button> MoreBtn_op;
    /// A short tip; its first child carries the text label.
    std::shared_ptr<Engine::Template> showTipsPref;
    Engine::Ref<Engine::Node> panelExit;
    Engine::Ref<Engine::Node> debugpenl;
    Engine::Ref<AgianPlayAd> m_againplaypanel;
    bool isshowBanner = false;
    bool isShowEff = true;
    bool isshowRed = true;
    bool isshowJoystick = true;

    static SDKUseUI* Instance() { return s_instance.Get(); }

    /// Stops the game (time scale 0) behind the exit panel.
    void openExitPanel();
    /// Leave (true) ends the application; stay (false) goes back to the game.
    void OnExitPanelClick(bool isExit);
    void SetexitPanelEnable(bool isActive);
    void ShowMoreBtn(bool isshow);
    /// Shows `tips` for a second of real time.
    void creatShowTips(const std::string& tips);
    void OpenAgainPlayePanel(Engine::Action callback);
    void showCpAd_oppo(const std::string& parms, Engine::Action callback, float time, int level);
    void Ondebug();

    bool ExitPanelOpen() const;

    static void Describe(Engine::TypeBuilder<SDKUseUI>& type);

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    void ShowTip(const std::string& text, float seconds);
    Engine::Routine RemoveTip(Engine::Ref<Engine::Node> tip, float seconds);

    static inline Engine::Ref<SDKUseUI> s_instance;
};

}  // namespace Oru
