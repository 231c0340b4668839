/*
 * Plays a burst of currency icons that scatter from a start point, pause, then fly along a curve
 * to a target. Run starts one spawning routine per burst, which starts a routine per icon; each
 * icon then goes through CreateCurrencyObj, ExporeOutSingle, FlySingle and Land. Land counts down
 * m_curLeftCnt, set by PlayCurrencyFly, and calls the completion action when it reaches zero. The
 * icons sit under one container node, which OnDisable destroys after killing the flights.
 */
#include "ui/effects/UICurrencyCollect.h"

#include <cmath>

#include "core/util/RandomSource.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

constexpr float kTwoPi = 6.2831853f;

float Uniform(float low, float high) {
    return low + (high - low) * Oru::RandomSource::Value();
}

/// A point drawn uniformly from the unit disc.
Vector3 InUnitDisc() {
    // The square root evens out the density: a draw of 0.25 gives radius 0.5, so a quarter of the
    // points fall in the inner half-radius, which holds a quarter of the area. Without it they
    // would crowd the centre.
    float radius = std::sqrt(Oru::RandomSource::Value());
    float angle = kTwoPi * Oru::RandomSource::Value();
    return {radius * std::cos(angle), radius * std::sin(angle), 0};
}

}  // namespace

void UICurrencyCollect::Start() {
    m_startPos = GetNode().Position();
    if (prefab) {
        // The template itself stays hidden; CreateCurrencyObj switches on each copy.
        prefab->SetActive(false);
    }
}

void UICurrencyCollect::Update() {
    if (Input::GetKeyDown(Key::R)) {
        Run(cnt, TargetPosition(startTarget), TargetPosition(collectTarget));
    }
}

Vector3 UICurrencyCollect::TargetPosition(const Ref<Node>& target) const {
    // An unset or vanished target falls back to this node's own position.
    return target ? target->Position() : GetNode().Position();
}

void UICurrencyCollect::PlayCurrencyFly(Action complete) {
    m_completeAction = std::move(complete);
    // Set before Run so that the count is ready before any icon can land.
    m_curLeftCnt = cnt;
    Run(cnt, TargetPosition(startTarget), TargetPosition(collectTarget));
}

// A burst of no coins ends inside StartRoutine, before its id comes back.
void UICurrencyCollect::Run(int count, Vector3 start, Vector3 end) {
    // The number tells this burst from later ones, so a routine that finishes late can see that it
    // has been overtaken.
    int burst = ++m_bursts;
    RoutineId id = StartRoutine(BoombToCollectCurrency(count, start, end, burst));
    // If spawning already finished inside StartRoutine, the returned id is out of date and an
    // empty one is stored. This also covers kExpo bursts with coins, as their spawn loop never
    // waits.
    ani = m_lastSpawnDone == burst ? RoutineId{} : id;
}

void UICurrencyCollect::CreateParent(Vector3 pos) {
    // The container is reused between bursts and moved to the new start point.
    Node* container = GetNode().FindChild(kContainerName);
    if (!container) {
        container = Node::Create(kContainerName, &GetNode());
        container->SetLocalScale(Vector3(1.0f));
    }
    parentOfCurrency = container;
    container->SetPosition(pos);
}

Routine UICurrencyCollect::BoombToCollectCurrency(int count, Vector3 from, Vector3, int burst) {
    CreateParent(from);
    for (int i = 0; i < count; ++i) {
        if (currencyExpType == CurrencyExpType::kStep) {
            // In kStep mode the icons appear one per frame, so five icons take five frames; in
            // kExpo mode they all start in the same frame.
            co_await NextFrame{};
        }
        StartRoutine(ExporeOutSingle(i));
    }
    // Only the newest burst may clear `ani`; an older one ending late would otherwise wipe the id
    // of the burst that replaced it.
    if (burst == m_bursts) {
        ani = {};
        m_lastSpawnDone = burst;
    }
    if (currencyExpType == CurrencyExpType::kExpo) {
        co_await NextFrame{};
    }
}

Node* UICurrencyCollect::CreateCurrencyObj() {
    if (!prefab || !parentOfCurrency) {
        return nullptr;
    }
    Node* icon = Instantiate(*prefab);
    icon->SetActive(true);
    icon->SetParent(parentOfCurrency.Get(), true);
    // Scale and position are set after the change of parent, so the icon ends up at scale 1
    // relative to the container and exactly on it.
    icon->SetLocalScale(Vector3(1.0f));
    icon->SetPosition(parentOfCurrency->Position());
    return icon;
}

Routine UICurrencyCollect::ExporeOutSingle(int) {
    Ref<Node> icon = CreateCurrencyObj();
    if (!icon) {
        co_return;
    }
    // `range` is the radius of the scatter: with 2, an icon lands at most 2 units from the start
    // point.
    Vector3 burst = icon->Position() + InUnitDisc() * range;
    if (currencyExpType == CurrencyExpType::kExpo) {
        Tweens::Move(*icon, burst, expTime).SetEasing(expCurve).SetOwner(this);
    } else {
        icon->SetPosition(burst);
    }
    co_await Seconds(timeToStop);
    // The icon may have been destroyed during the wait, for example with its container in
    // OnDisable, so the reference is tested again.
    if (!icon) {
        co_return;
    }
    // The curve starts wherever the icon is now, and the target is read at take-off, so a target
    // that moved during the pause is still met. Later movement is not followed.
    CommonUtility::Bezier2 path(icon->Position(), ControlPoint(*icon), TargetPosition(collectTarget));
    FlySingle(icon.Get(), 0, path);
}

Vector3 UICurrencyCollect::ControlPoint(const Node& icon) const {
    if (flyType != EnumFlyType::kCommon) {
        return Vector3(0.0f);
    }
    bool containerRight = parentOfCurrency && parentOfCurrency->Position().x > icon.Position().x;
    // The sign keeps the bend on the side the icon was thrown to. With randomBezierFac 2, an icon
    // left of the container gets x between -2 and 0, and one on the right, or level with it, gets
    // 0 to 2.
    float x = containerRight ? Uniform(-randomBezierFac, 0) : Uniform(0, randomBezierFac);
    return {x, Uniform(0, randomBezierFac), 0};
}

void UICurrencyCollect::FlySingle(Node* obj, int, CommonUtility::Bezier2 bezier) {
    if (!obj) {
        return;
    }
    // One random duration serves both tweens, so the shrinking ends as the icon arrives. It
    // differs per icon, which spreads out the landings.
    float flightTime = Uniform(minTimeToCollect, maxTimeToCollect);
    tweener.push_back(Tweens::Scale(*obj, endScale, flightTime).SetEasing(flyCurve).SetOwner(this));
    Ref<Node> icon(obj);
    Tween flight =
        Tweens::Virtual<float>(0, 1, flightTime,
                               Delegate<void(float)>(this, "UICurrencyCollect.Fly",
                                                     [icon, bezier](float v) {
                                                         // The path is captured by value because this
                                                         // function returns long before the flight ends, and
                                                         // the icon is tested on each step because it can
                                                         // vanish on the way.
                                                         if (icon) {
                                                             icon->SetPosition(bezier.GetPointAtTime(v));
                                                         }
                                                     }))
            .SetOwner(this)
            .OnComplete(
                Action(this, "UICurrencyCollect.Land", [this, icon, flightTime] { Land(icon, flightTime); }));
    // Both handles are stored so that KillFlights can stop them.
    tweener.push_back(flight);
}

void UICurrencyCollect::Land(Ref<Node> icon, float flightTime) {
    if (icon) {
        icon->SetActive(false);
        // The icon is hidden at once but destroyed after a delay that grows with its flight time.
        Destroy(icon.Get(), flightTime * kLandedLife);
    }
    // Counts the landing even when the icon itself is gone, so a lost icon does not hold back
    // completion. With cnt 3 the third landing makes the call.
    if (--m_curLeftCnt <= 0) {
        m_completeAction();
    }
}

void UICurrencyCollect::KillFlights() {
    for (Tween& tween : tweener) {
        tween.Kill();
    }
    tweener.clear();
}

void UICurrencyCollect::OnDisable() {
    // Flights are stopped before the container holding their icons is destroyed. A later burst
    // makes a new container through CreateParent.
    KillFlights();
    if (Node* container = GetNode().FindChild(kContainerName)) {
        Destroy(container);
    }
}

// `isPlaying` is registered with a getter alone, while `startPos` also has a setter.
void UICurrencyCollect::Describe(TypeBuilder<UICurrencyCollect>& type) {
    type.Base<Component>()
        .Field("range", &UICurrencyCollect::range)
        .Field("timeToStop", &UICurrencyCollect::timeToStop)
        .Field("minTimeToCollect", &UICurrencyCollect::minTimeToCollect)
        .Field("maxTimeToCollect", &UICurrencyCollect::maxTimeToCollect)
        .Field("randomBezierFac", &UICurrencyCollect::randomBezierFac)
        .Field("prefab", &UICurrencyCollect::prefab)
        .Field("flyCurve", &UICurrencyCollect::flyCurve)
        .Field("currencyExpType", &UICurrencyCollect::currencyExpType)
        .Field("expCurve", &UICurrencyCollect::expCurve)
        .Field("expTime", &UICurrencyCollect::expTime)
        .Field("flyType", &UICurrencyCollect::flyType)
        .Field("endScale", &UICurrencyCollect::endScale)
        .Field("cnt", &UICurrencyCollect::cnt)
        .Field("startTarget", &UICurrencyCollect::startTarget)
        .Field("collectTarget", &UICurrencyCollect::collectTarget)
        .Field("maxIcon", &UICurrencyCollect::maxIcon)
        .Field("minIcon", &UICurrencyCollect::minIcon)
        .Field("maxCurrency", &UICurrencyCollect::maxCurrency)
        .Field("sizeCurve", &UICurrencyCollect::sizeCurve)
        .Property("startPos", &UICurrencyCollect::startPos, &UICurrencyCollect::SetStartPos)
        .Property("isPlaying", &UICurrencyCollect::isPlaying)
        .Method("PlayCurrencyFly", &UICurrencyCollect::PlayCurrencyFly)
        .Method("Run", &UICurrencyCollect::Run);
}
