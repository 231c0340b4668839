/*
 * Drives two timed widgets: a ring on which a marker chases a target zone, and a countdown in
 * whole seconds. For the ring, Init measures the window, StartRun moves the zone by a tween,
 * AimAtTarget picks the turning direction when that tween completes, and Update then turns the
 * marker each frame. The countdown is advanced by a repeating timer that calls Tick, with m_bl as
 * its stop flag.
 */
#include "ui/widgets/RqTimingWidgets.h"

#include <cmath>
#include <string>

#include "core/scene/GameUtil.h"
#include "core/util/RandomSource.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Required.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

float AngleBetween(Vector2 a, Vector2 b) {
    float lengths = glm::length(a) * glm::length(b);
    if (lengths <= 0) {
        return 0;
    }
    // Rounding can push the cosine slightly past 1, for which acos gives NaN, hence the clamp.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

}  // namespace

void RqRingMarker::Init() {
    handle3d = marker->FindChild("Handle");
    const RectTransform& markerRect = RequireComponent<RectTransform>(*marker);
    float w = markerRect.rect().width;
    Vector2 m = markerRect.anchoredPosition();
    auto* ownRect = GetComponent<RectTransform>();
    Vector2 c = ownRect ? ownRect->anchoredPosition() : Vector2(0.0f);
    // The window is the angle that the marker's width spans seen from the ring's centre. A marker
    // 20 wide and 100 above the centre spans about 11.4 degrees, so 5.7 to each side of the
    // target.
    m_markerAngle = AngleBetween(c - Vector2(m.x - w / 2, m.y), c - Vector2(m.x + w / 2, m.y));
    if (ringer) {
        Tweens::LocalRotate(*ringer, {0, 0, kRingTurn}, 1, RotateMode::Euler)
            .SetEasing(Ease::Linear)
            .Repeat(-1, LoopMode::Incremental)
            .SetOwner(this);
    }
}

int RqRingMarker::RandomDegree(float maxAngle) {
    int sign = Oru::RandomSource::Value() > 0.5f ? 1 : -1;
    // The fraction starts at one half, so the zone makes a clear jump: for 90 degrees, a fraction
    // of 0.75 gives 67.5, rounded up to 68.
    float fraction = 0.5f + 0.5f * Oru::RandomSource::Value();
    return sign * static_cast<int>(std::ceil(fraction * maxAngle));
}

void RqRingMarker::StartRun(float maxAngle) {
    // Holds the marker still while the zone moves; AimAtTarget releases it once the new angle can
    // be read.
    m_canStartMarker = false;
    Tweens::LocalRotate(*activer, {0, 0, static_cast<float>(RandomDegree(maxAngle))}, kTargetJump,
                        RotateMode::AddLocal)
        .SetOwner(this)
        .OnComplete(Action(this, &RqRingMarker::AimAtTarget));
}

void RqRingMarker::AimAtTarget() {
    m_destAngle = GameUtil::StandardRot(activer->EulerAngles().z);
    float d = GameUtil::StandardRot(marker->EulerAngles().z) - m_destAngle;
    // Picks the shorter way across the ±180 seam. Marker 10 and target 50 give d = -40, so +1;
    // marker 170 and target -170 give d = 340, also +1, a turn of 20 degrees instead of 340. The
    // direction stays fixed until the next run, so the marker passes through the zone and goes on.
    nagtive = ((d > -180 && d < 0) || d > 180) ? 1 : -1;
    m_canStartMarker = true;
}

bool RqRingMarker::MarkerInWindow() const {
    float low = GameUtil::StandardRot(m_destAngle - m_markerAngle / 2);
    float high = GameUtil::StandardRot(m_destAngle + m_markerAngle / 2);
    float angle = GameUtil::StandardRot(marker->EulerAngles().z);
    // For a target at 175 and a window of 20, low is 165 and high wraps to -175, so an angle has
    // to pass just one of the two tests.
    if (low <= high) {
        return angle >= low && angle <= high;
    }
    return angle >= low || angle <= high;  // the window crosses ±180
}

void RqRingMarker::Update() {
    if (!m_canStartMarker || !marker) {
        return;
    }
    marker->SetEulerAngles({0, 0, marker->EulerAngles().z + speed * static_cast<float>(nagtive)});
    if (handle3d) {
        m_handle3dUpdateAction(handle3d->Position());
    }
    // Tested after the turn above, so the colour matches the angle set in this frame.
    if (Image* zone = activer ? activer->GetComponentInChildren<Image>(true) : nullptr) {
        zone->color = MarkerInWindow() ? kInsideColor : kOutsideColor;
    }
}

void RqRingMarker::Describe(TypeBuilder<RqRingMarker>& type) {
    type.Base<Component>()
        .Field("marker", &RqRingMarker::marker)
        .Field("activer", &RqRingMarker::activer)
        .Field("ringer", &RqRingMarker::ringer)
        .Field("speed", &RqRingMarker::speed)
        .Method("Init", &RqRingMarker::Init)
        .Method("StartRun", &RqRingMarker::StartRun)
        .Method("RandomDegree", &RqRingMarker::RandomDegree)
        .Method("BindHandle3d", &RqRingMarker::BindHandle3d);
}

void RqImageCountDown::Awake() {
    m_amount = 1;
    m_a = seconds > 0 ? 1.0f / static_cast<float>(seconds) : 0;
    m_text = GetComponent<Text>();
}

void RqImageCountDown::CountDown(Action completeCb, int s) {
    m_bl = true;
    m_curCnt = 0;
    m_complete = std::move(completeCb);
    // Zero or a negative `s` keeps the length and the fill step already set.
    if (s > 0) {
        seconds = s;
        m_a = m_amount / static_cast<float>(s);
    }
    // The extra tick is the one that completes: 3 seconds show 3, 2, 1 on three ticks, and the
    // fourth calls m_complete.
    Oru::RqTimer::In(0, Action(this, &RqImageCountDown::Tick), seconds + 1, interval, &m_handle);
}

void RqImageCountDown::Tick() {
    if (!m_bl) {
        m_handle.Cancel();
        return;
    }
    if (m_curCnt < seconds) {
        if (m_text) {
            m_text->text = std::to_string(seconds - m_curCnt);
        }
        if (circleImg) {
            circleImg->fillAmount = m_amount - m_a * static_cast<float>(m_curCnt);
        }
        ++m_curCnt;
        return;
    }
    m_complete();
}

void RqImageCountDown::CountDownStop() {
    m_curCnt = 0;
    // Only lowers the flag; the next Tick sees it and cancels the timer, so the completion does
    // not run.
    m_bl = false;
}

void RqImageCountDown::Describe(TypeBuilder<RqImageCountDown>& type) {
    type.Base<Component>()
        .Field("seconds", &RqImageCountDown::seconds)
        .Field("circleImg", &RqImageCountDown::circleImg)
        .Field("interval", &RqImageCountDown::interval)
        .Method("CountDown", &RqImageCountDown::CountDown)
        .Method("CountDownStop", &RqImageCountDown::CountDownStop);
}
