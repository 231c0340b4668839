/*
 * Sets up a scene that demonstrates the widget kit: Start places the camera, attaches callbacks
 * and sets the self-running widgets going. Nearly all callbacks end in Say, which overwrites one
 * shared status line, so the last report wins. Widget references are tested before use, so a scene
 * may leave some unassigned. The ring, count-up, coin and progress actions are registered in
 * Describe and can be triggered again later. m_coins is one running total fed by both the long
 * press and the coin flight.
 */
#include "ui/showcase/WidgetShowcase.h"

#include <string>

#include "core/time/RqTimer.h"
#include "engine/os/Screen.h"
#include "engine/reflect/TypeBuilder.h"
#include "ui/sound/SoundMgr.h"

using namespace Engine;

namespace {

constexpr float kProgressRun = 3;  ///< seconds
constexpr int kCountUpTarget = 2026;
// Passed to StartRun by SpinRing, both at start-up and on each later spin.
constexpr float kRingSwing = 120;  ///< degrees the target may jump
constexpr int kCountdownSeconds = 5;

}  // namespace

// Callbacks are attached before any widget is set running, so early reports already have a
// handler. The ring and the progress bar are given their Init before their first run, and later
// runs through SpinRing or RunProgress rely on that having happened here.
void WidgetShowcase::Start() {
    PlaceWorldCamera();
    WireButtons();
    WireDragging();
    if (ring) {
        ring->Init();
        SpinRing();
    }
    if (nodeProg) {
        // The four markers are fractions of the bar: a quarter, a half, three quarters and the
        // end.
        nodeProg->Init({0.25f, 0.5f, 0.75f, 1.0f}, true,
                       Action(this, "WidgetShowcase.Markers", [this] { Say("Markers placed"); }));
        RunProgress();
    }
    if (loopShow) {
        loopShow->StartPlayImg();
    }
    if (SoundMgr* sound = SoundMgr::Instance()) {
        sound->SetSoundEffect(true);
    }
    StartCountDown();
    CountUp();
}

void WidgetShowcase::Say(const std::string& text) {
    if (status) {
        status->text = text;
    }
}

// An orthographic camera over the screen, so that the 3D drag works in
// the same units as the canvas around it.
void WidgetShowcase::PlaceWorldCamera() {
    if (!worldCamera) {
        return;
    }
    // The orthographic size is half the visible height. On a 1920 by 1080 screen it becomes 540
    // and the camera sits at (960, 540, -100), so world (0, 0) is a screen corner and one unit is
    // one pixel. The size is read once, so a later resolution change needs another call.
    Vector2 size = Screen::Size();
    worldCamera->orthographic = true;
    worldCamera->orthographicSize = size.y / 2;
    worldCamera->GetNode().SetPosition({size.x / 2, size.y / 2, -100});
}

void WidgetShowcase::WireButtons() {
    if (doubleClick) {
        doubleClick->onClick = Action(this, "WidgetShowcase.Click", [this] { Say("One click"); });
        doubleClick->onDoubleClick = Action(this, "WidgetShowcase.Double", [this] { Say("Double click!"); });
    }
    if (longTouch) {
        longTouch->onLongClickEnterHandler = RqLongTouchButton::NodeCallback(
            this, "WidgetShowcase.LongEnter", [this](Node*) { Say("Holding..."); });
        // Each repeat while the button is held adds one to m_coins, the same total CollectCoins
        // adds to. Three repeats followed by a flight of 10 coins leave 13.
        longTouch->onLongClickExectuteHandler = RqLongTouchButton::NodeCallback(
            this, "WidgetShowcase.LongRepeat", [this](Node*) { Say("Held: " + std::to_string(++m_coins)); });
        longTouch->onLongClickUpHandler = RqLongTouchButton::NodeCallback(
            this, "WidgetShowcase.LongUp", [this](Node*) { Say("Short press"); });
    }
}

void WidgetShowcase::WireDragging() {
    if (dropable) {
        // The dragged node may be null, in which case the text leaves out the name.
        dropable->dropHandler = RqDropable::VoidDelegate(this, "WidgetShowcase.Drop", [this](Node* dragged) {
            Say(dragged ? "Dropped " + dragged->Name() : "Dropped");
        });
        dropable->enterHandler =
            RqDropable::VoidDelegate(this, "WidgetShowcase.Over", [this](Node*) { Say("Over the box"); });
    }
    if (joystick) {
        // Added to the joystick's listeners, whereas the handlers above are assigned. Only the
        // horizontal axis is shown, and the cast cuts toward zero: 0.256 reads as 25%.
        joystick->OnJoyStickTouchMove.Add(Delegate<void(Vector2)>(
            this, "WidgetShowcase.Stick",
            [this](Vector2 axis) { Say("Stick " + std::to_string(static_cast<int>(axis.x * 100)) + "%"); }));
    }
    if (dragable3d) {
        dragable3d->lockAxis = EAxis::kY;
    }
}

void WidgetShowcase::SpinRing() {
    if (ring) {
        ring->StartRun(kRingSwing);
    }
}

// Restarts itself for as long as the timers run: five seconds of countdown, a stop, a rest of
// kCountdownRest, then this method again. The rest timer names this object as its owner.
void WidgetShowcase::StartCountDown() {
    if (countDown) {
        countDown->CountDown(Action(this, "WidgetShowcase.CountDone",
                                    [this] {
                                        countDown->CountDownStop();
                                        Oru::RqTimer::In(kCountdownRest,
                                                         Action(this, &WidgetShowcase::StartCountDown));
                                    }),
                             kCountdownSeconds);
    }
}

void WidgetShowcase::CountUp() {
    if (textChange) {
        // The empty Action means nothing is run when the count reaches its target.
        textChange->UpdateTextValue(0, kCountUpTarget, Action());
    }
}

void WidgetShowcase::RunProgress() {
    if (nodeProg) {
        nodeProg->Runing(kProgressRun);
    }
}

void WidgetShowcase::CollectCoins() {
    if (!coins) {
        return;
    }
    // The total grows in the completion callback, so the counter changes when the flight reports
    // its end and not when it is started.
    coins->PlayCurrencyFly(Action(this, "WidgetShowcase.Collected", [this] {
        m_coins += coins->cnt;
        if (coinCount) {
            coinCount->text = std::to_string(m_coins);
        }
        Say("Coins collected");
    }));
}

// The strings are the names by which reflection finds these members, so the scene's button wiring
// has to use the same ones. A method missing from this list cannot be reached by name.
void WidgetShowcase::Describe(TypeBuilder<WidgetShowcase>& type) {
    type.Base<Component>()
        .Field("status", &WidgetShowcase::status)
        .Field("worldCamera", &WidgetShowcase::worldCamera)
        .Field("doubleClick", &WidgetShowcase::doubleClick)
        .Field("longTouch", &WidgetShowcase::longTouch)
        .Field("dragable", &WidgetShowcase::dragable)
        .Field("dropable", &WidgetShowcase::dropable)
        .Field("dragable3d", &WidgetShowcase::dragable3d)
        .Field("joystick", &WidgetShowcase::joystick)
        .Field("nodeProg", &WidgetShowcase::nodeProg)
        .Field("ring", &WidgetShowcase::ring)
        .Field("countDown", &WidgetShowcase::countDown)
        .Field("textChange", &WidgetShowcase::textChange)
        .Field("coins", &WidgetShowcase::coins)
        .Field("coinCount", &WidgetShowcase::coinCount)
        .Field("loopShow", &WidgetShowcase::loopShow)
        .Method("SpinRing", &WidgetShowcase::SpinRing)
        .Method("CountUp", &WidgetShowcase::CountUp)
        .Method("CollectCoins", &WidgetShowcase::CollectCoins)
        .Method("RunProgress", &WidgetShowcase::RunProgress);
}
