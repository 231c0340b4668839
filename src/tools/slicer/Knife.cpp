/*
 * Cuts objects with a moving blade. The blade remembers its position in the last two frames, and
 * on trigger contact hands itself to the touched object's slicer. That slicer builds a plane from
 * the blade's motion and edge, checks its repeat guards and passes the plane to its base class.
 * When a result comes back, one piece is detached and tweened away. The trigger volume works apart
 * from this and only publishes events.
 */
#include "tools/slicer/Knife.h"

#include "core/events/EventBuses.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

// Incrementing before the return keeps 0 free, which KnifeSlicer reads as a stroke without an id.
int SliceIdCtrl::GetNewSliceId() {
    return ++_sliceId;
}

void Knife::Awake() {
    m_collider = GetComponent<Collider>();
    _pos = node()->Position();
    // Both positions start equal, so a contact before the first LateUpdate shows no motion and
    // makes no cut.
    _prevPos = _pos;
}

void Knife::LateUpdate() {
    // The shift must come before the read; swapped, both positions would be equal and
    // MoveDirection would stay zero.
    _prevPos = _pos;
    _pos = node()->Position();
}

void Knife::BeginNewSlice() {
    m_sliceId = SliceIdCtrl::GetNewSliceId();
}

Vector3 Knife::Origin() const {
    return node()->TransformPoint(_origin);
}

Vector3 Knife::BladeDirection() const {
    return node()->Rotation() * Math::Normalize(_direction);
}

Vector3 Knife::MoveDirection() const {
    return Math::Normalize(_pos - _prevPos);
}

void Knife::SetCollider(bool val) {
    if (m_collider) {
        m_collider->SetEnabled(val);
    }
}

void Knife::HideCollider() {
    SetCollider(false);
    StartRoutine(ShowColliderAtEndOfFrame());
}

Routine Knife::ShowColliderAtEndOfFrame() {
    co_await EndOfFrame{};
    SetCollider(true);
}

void Knife::Touch(Collider& other) {
    if (auto* slicer = other.GetNode().GetComponent<KnifeSlicer>()) {
        slicer->Slice(*this);
    }
}

void Knife::Describe(TypeBuilder<Knife>& type) {
    type.Base<Component>()
        .Field("_origin", &Knife::_origin)
        .Field("_direction", &Knife::_direction)
        .Property("SliceID", &Knife::SliceID)
        .Method("BeginNewSlice", &Knife::BeginNewSlice)
        .Method("SetCollider", &Knife::SetCollider)
        .Method("HideCollider", &Knife::HideCollider);
}

KnifeSlicer::~KnifeSlicer() {
    for (Tween& tween : m_tweenList) {
        tween.Kill();
    }
}

void KnifeSlicer::Slice(Knife& knife) {
    // Stored before the cut because OnSliceFinished reads it afterwards.
    m_dir = -knife.GetNode().Right();
    Vector3 point = GetCollisionPoint(knife);
    // The plane holds both the motion and the edge: moving along (1,0,0) with the edge (0,1,0)
    // gives the normal (0,0,1). Motion along the edge gives zero, as standing still does.
    Vector3 normal = glm::cross(knife.MoveDirection(), knife.BladeDirection());
    Slice(Plane(normal, point), knife.SliceID(), {});
}

Vector3 KnifeSlicer::GetCollisionPoint(const Knife& knife) const {
    Vector3 origin = knife.Origin();
    Vector3 blade = knife.BladeDirection();
    // Projects the object's position onto the blade's line, which needs a unit `blade`. With
    // origin (0,0,0), blade (0,1,0) and the object at (3,2,0), the point is (0,2,0).
    return origin + blade * glm::dot(node()->Position() - origin, blade);
}

bool KnifeSlicer::Slice(const Plane& plane, int sliceId, Callback callBack) {
    auto now = static_cast<float>(Time::GameTime());
    // A blade that stood still gives no plane; it must not use up the stroke.
    if (plane.IsDegenerate() || (sliceId == 0 && now < _lastSliceTime + delayBetweenSlices) ||
        (sliceId != 0 && sliceId == _sliceId) || IsSlicing()) {
        return false;
    }
    // Recorded only after the checks pass, so a refused call neither restarts the delay nor uses
    // up the id.
    _sliceId = sliceId;
    _lastSliceTime = now;
    return Sliceable::Slice(plane, std::move(callBack));
}

SliceRequest KnifeSlicer::PrepareData(const Plane& plane) {
    return {plane, {node()}};
}

void KnifeSlicer::OnSliceFinished(const SliceResult& result) {
    if (!result.sliced || result.positive.empty() || !result.positive.front()) {
        return;
    }
    Node& piece = *result.positive.front();
    piece.SetParent(nullptr);
    Ref<Node> thrown = &piece;
    m_tweenList.push_back(Tweens::Move(piece, piece.Position() + m_dir * kThrowDistance, moveTime)
                              .RunOn(UpdateMode::Unscaled)
                              .SetOwner(this)
                              .OnComplete(Action(this, "HidePiece", [thrown] {
                                  // The piece may be gone by the time the throw ends.
                                  if (thrown) {
                                      thrown->SetActive(false);
                                  }
                              })));
}

void KnifeSlicer::Describe(TypeBuilder<KnifeSlicer>& type) {
    type.Base<Sliceable>()
        .Field("_sliceId", &KnifeSlicer::_sliceId)
        .Field("_lastSliceTime", &KnifeSlicer::_lastSliceTime)
        .Field("delayBetweenSlices", &KnifeSlicer::delayBetweenSlices)
        .Field("moveTime", &KnifeSlicer::moveTime);
}

void SlicerTrigger::OnTriggerEnter(Collider& other) {
    if (other.GetNode().GetComponent<KnifeSlicer>()) {
        Oru::CrossCtxEvtManager::PubEvt(kOutSideEvent, 1);
    }
}

void SlicerTrigger::OnTriggerExit(Collider& other) {
    if (other.GetNode().GetComponent<KnifeSlicer>()) {
        Oru::CrossCtxEvtManager::PubEvt(kOutSideEvent, -1);
    }
}

void SlicerTrigger::Describe(TypeBuilder<SlicerTrigger>& type) {
    type.Base<Component>();
}
