/*
 * Turns gestures into moves, scalings and turns of one picked object. Start subscribes the
 * handlers; a touch start picks the target and stores the finger's offset from it, and later
 * gestures act on that target if its name allows. Update drops the target once no touch is left,
 * which lets the next touch pick again. Handlers change the object before publishing the record,
 * so its transform is already set when subscribers are told.
 */
#include "ui/input/FingersCtrl.h"

#include <algorithm>

#include "core/events/EventBuses.h"
#include "core/log/Console.h"
#include "core/scene/GameUtil.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"

using Engine::GestureKind;
using Engine::GestureRecord;
using Engine::Vector3;

Engine::Node* FingersCtrl::RayFitterTransparency(const Engine::Ray& ray, unsigned layerMask, float distance) {
    // The callback adds only logging to the shared ray test: each node handed to it has its name
    // written as a warning.
    return GameUtil::RayFitterTransparency(ray, layerMask, distance, [](const Engine::Node& examined) {
        Oru::Console::Warning(examined.Name());
    });
}

// Start and OnDestroy both walk this list, so a handler added here is also removed. The two
// touch-start kinds share one handler, which keeps a target already held when a second finger
// lands.
std::vector<std::pair<GestureKind, FingersCtrl::Handler>> FingersCtrl::Subscriptions() const {
    return {
        {GestureKind::DragStart, &FingersCtrl::OnDragStart},
        {GestureKind::Pinch, &FingersCtrl::OnPinch},
        {GestureKind::PinchIn, &FingersCtrl::OnPinchIn},
        {GestureKind::PinchOut, &FingersCtrl::OnPinchOut},
        {GestureKind::PinchEnd, &FingersCtrl::OnPinchEnd},
        {GestureKind::Drag, &FingersCtrl::OnDrag},
        {GestureKind::TouchStart, &FingersCtrl::OnTouchStart},
        {GestureKind::TwoFingerTouchStart, &FingersCtrl::OnTouchStart},
        {GestureKind::TouchUp, &FingersCtrl::OnTouchUp},
        {GestureKind::Twist, &FingersCtrl::OnTwist},
        {GestureKind::TwistEnd, &FingersCtrl::OnTwistEnd},
    };
}

void FingersCtrl::Start() {
    for (auto [kind, handler] : Subscriptions()) {
        Engine::Gestures::AddListener(kind, Engine::Gestures::Listener(this, handler));
    }
}

void FingersCtrl::OnDestroy() {
    for (auto [kind, handler] : Subscriptions()) {
        Engine::Gestures::RemoveListener(kind, Engine::Gestures::Listener(this, handler));
    }
}

void FingersCtrl::Update() {
    // The target is let go by polling the touch count, not in OnTouchUp, so lifting one of two
    // fingers keeps it.
    if (m_target && Engine::Gestures::TouchCount() == 0) {
        m_target = nullptr;
    }
}

unsigned FingersCtrl::LayerMask() const {
    unsigned mask = 0;
    for (const std::string& name : layers) {
        // A name without a layer gives a negative number, which must not reach the shift. Layers 8
        // and 10 give 256 + 1024 = 1280; an empty list gives 0.
        if (int layer = Engine::Layers::NameToLayer(name); layer >= 0) {
            mask |= 1u << layer;
        }
    }
    return mask;
}

Engine::Node* FingersCtrl::PickAt(Engine::Vector2 screen) const {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) {
        return nullptr;
    }
    return RayFitterTransparency(camera->ScreenPointToRay(screen), LayerMask(), kPickDistance);
}

Vector3 FingersCtrl::WorldPointAt(const GestureRecord& record, Vector3 reference) {
    return record.TouchToWorldPoint(reference, [](Engine::Vector2 screen, Vector3 at) {
        Engine::Camera* camera = Engine::Camera::main();
        if (!camera) {
            return at;
        }
        // A screen point has no depth of its own, so it borrows the reference point's; the finger
        // then moves in the plane of that depth, facing the camera.
        float depth = camera->WorldToScreenPoint(at).z;
        return camera->ScreenToWorldPoint(Vector3(screen, depth));
    });
}

// The tag may stand anywhere in the name and case counts, so "drag_zoom" permits both moving and
// scaling.
bool FingersCtrl::TargetNamed(const char* tag) const {
    return m_target && m_target->Name().find(tag) != std::string::npos;
}

void FingersCtrl::Publish(const char* event, const GestureRecord& record) {
    // The record is copied into shared ownership, so a subscriber can keep it after the gesture
    // callback has returned.
    Oru::CrossCtxEvtManager::PubEvt(event, Engine::Value(std::make_shared<GestureRecord>(record)));
}

void FingersCtrl::OnTouchStart(const GestureRecord& record) {
    if (m_target) {
        return;
    }
    m_target = PickAt(record.position);
    if (m_target) {
        // Keeping this offset stops the object from jumping to the finger. Grabbed at x 2.5 while
        // standing at 2, it stores 0.5; a finger at 4.5 then puts it at 4.
        m_deltaPos = WorldPointAt(record, m_target->Position()) - m_target->Position();
    }
}

void FingersCtrl::OnTouchUp(const GestureRecord&) {}

void FingersCtrl::OnPinch(const GestureRecord&) {}

void FingersCtrl::OnDragStart(const GestureRecord& record) {
    // Tested where the drag itself starts: a drag begun off any pickable object moves nothing,
    // even while a target is held.
    m_canDrag = PickAt(record.position) != nullptr;
}

void FingersCtrl::OnDrag(const GestureRecord& record) {
    if (!m_canDrag || Engine::Gestures::TouchCount() > 1 || !TargetNamed("drag")) {
        return;
    }
    Vector3 current = m_target->Position();
    Vector3 position = WorldPointAt(record, current) - m_deltaPos;
    // The kept coordinate is the object's own, without the finger's offset:
    // taking that off too would move the object along it on every frame.
    int kept = static_cast<int>(axis);
    // An axis value outside 0 to 2 keeps no coordinate, and the object follows the finger in all
    // three.
    if (kept >= 0 && kept < 3) {
        position[kept] = current[kept];
    }
    m_target->SetPosition(position);
    Publish(kDragEvent, record);
}

void FingersCtrl::ScaleTarget(float scale, const char* event, const GestureRecord& record) {
    // Needs a target, which callers ensure through TargetNamed. One value goes to all three axes,
    // so unequal scales become equal to the result worked out from x.
    m_target->SetLocalScale(Vector3(scale));
    Publish(event, record);
}

void FingersCtrl::OnPinchIn(const GestureRecord& record) {
    if (!TargetNamed("zoom")) {
        return;
    }
    float shrink = Engine::Time::DeltaTime() * record.pinchDelta * zoomSpeed;
    // With a frame of 0.02 s, pinchDelta 5 and zoomSpeed 1 the step is 0.1; from 0.35 that would
    // give 0.25, and the default floor makes it 0.3.
    ScaleTarget(std::max(m_target->LocalScale().x - shrink, miniZoomScale), kPinchEvent, record);
}

void FingersCtrl::OnPinchOut(const GestureRecord& record) {
    if (!TargetNamed("zoom")) {
        return;
    }
    float grow = Engine::Time::DeltaTime() * record.pinchDelta;
    // The same step of 0.1 from 2.95 stops at the default ceiling of 3.
    ScaleTarget(std::min(m_target->LocalScale().x + grow, maxZoomScale), kPinchEvent, record);
}

void FingersCtrl::OnPinchEnd(const GestureRecord& record) {
    if (TargetNamed("zoom")) {
        Publish(kPinchEvent, record);
    }
}

void FingersCtrl::OnTwist(const GestureRecord& record) {
    if (!TargetNamed("rot")) {
        return;
    }
    int turned = static_cast<int>(axis);
    if (turned >= 0 && turned < 3) {
        Vector3 euler(0.0f);
        // The twist angle is negated: 10 about the default Z axis becomes a rotation of (0, 0,
        // -10).
        euler[turned] = -record.twistAngle;
        m_target->Rotate(euler);
    }
    // Published even when the axis is out of range and nothing was turned.
    Publish(kTwistEvent, record);
}

void FingersCtrl::OnTwistEnd(const GestureRecord& record) {
    if (TargetNamed("rot")) {
        Publish(kTwistEvent, record);
    }
}

void FingersCtrl::Describe(Engine::TypeBuilder<FingersCtrl>& type) {
    type.Base<Engine::Component>()
        .Field("m_target", &FingersCtrl::m_target)
        .Field("miniZoomScale", &FingersCtrl::miniZoomScale)
        .Field("maxZoomScale", &FingersCtrl::maxZoomScale)
        .Field("zoomSpeed", &FingersCtrl::zoomSpeed)
        .Field("axis", &FingersCtrl::axis)
        .Field("layers", &FingersCtrl::layers)
        .Field("m_canDrag", &FingersCtrl::m_canDrag)
        .Field("m_deltaPos", &FingersCtrl::m_deltaPos);
}
