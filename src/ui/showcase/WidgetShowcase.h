#pragma once

#include "engine/gui/graphics/Text.h"
#include "engine/render/camera/Camera.h"
#include "ui/effects/UICurrencyCollect.h"
#include "ui/widgets/RqDragDrop.h"
#include "ui/widgets/RqImageWidgets.h"
#include "ui/widgets/RqJoystick.h"
#include "ui/widgets/RqPressButtons.h"
#include "ui/widgets/RqProgress.h"
#include "ui/widgets/RqTextEffects.h"
#include "ui/widgets/RqTimingWidgets.h"

/// Drives the widget kit's showcase scene as the script package drives the
/// widgets in the game: it sets their callbacks, writes what they report
/// into a status line and keeps the self-running ones going.
class WidgetShowcase : public Engine::Component {
public:
    static constexpr float kCountdownRest = 1;  ///< seconds between countdowns

    Engine::Ref<Engine::Text> status;
    Engine::Ref<Engine::Camera> worldCamera;  ///< placed so that world units are screen pixels
    Engine::Ref<RqDoubleClick> doubleClick;
    Engine::Ref<RqLongTouchButton> longTouch;
    Engine::Ref<RqDragable> dragable;
    Engine::Ref<RqDropable> dropable;
    Engine::Ref<RqDragable3d> dragable3d;
    Engine::Ref<RqJoystick> joystick;
    Engine::Ref<RqDynamicNodeProg> nodeProg;
    Engine::Ref<RqRingMarker> ring;
    Engine::Ref<RqImageCountDown> countDown;
    Engine::Ref<RqTextChange> textChange;
    Engine::Ref<UICurrencyCollect> coins;
    Engine::Ref<Engine::Text> coinCount;
    Engine::Ref<RqObjLoopShow> loopShow;

    /// The showcase's buttons wire these in the scene.
    void SpinRing();
    void CountUp();
    void CollectCoins();
    void RunProgress();

    static void Describe(Engine::TypeBuilder<WidgetShowcase>& type);

private:
    void Start() override;
    void Say(const std::string& text);
    void PlaceWorldCamera();
    void StartCountDown();
    void WireButtons();
    void WireDragging();

    int m_coins = 0;
};
