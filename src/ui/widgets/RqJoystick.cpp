/*
 * Turns pointer events on a stick handle into a direction vector and raises events with it. Start
 * records the ring's radius and the handle's rest position, which the later steps measure against.
 * Pointer down and drag move the handle, store its clamped offset in m_touchedAxis and report the
 * scaled value; pointer up puts both back to rest.
 */
#include "ui/widgets/RqJoystick.h"

#include "engine/gui/core/RectTransformUtility.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Time.h"

using namespace Engine;

void RqJoystick::Start() {
    m_radius = bg ? bg->rect().width * 0.5f : 0;
    m_selfTransform = GetComponent<RectTransform>();
    if (m_selfTransform) {
        m_originPosition = m_selfTransform->anchoredPosition();
    }
}

Vector2 RqJoystick::TouchedAxis() const {
    float length = glm::length(m_touchedAxis);
    // Inside the ring the offset is scaled by the radius: with radius 100, (30, 40) gives (0.3,
    // 0.4). From the rim on it is normalized, so (60, 80) gives (0.6, 0.8). The strict comparison
    // also keeps a radius of 0 away from the division.
    if (length < m_radius) {
        return m_touchedAxis / m_radius;
    }
    return length > 0 ? m_touchedAxis / length : Vector2(0.0f);
}

Vector2 RqJoystick::GetJoyStickAxis(const PointerEventData& data) {
    if (!m_selfTransform) {
        return Vector2(0.0f);
    }
    Vector3 world(0.0f);
    if (RectTransformUtility::ScreenPointToWorldPointInRectangle(*m_selfTransform, data.position,
                                                                 data.pressEventCamera.Get(), world)) {
        // The handle first goes fully under the pointer; the locked axis is then zeroed in local
        // space, relative to its parent.
        GetNode().SetPosition(world);
        Vector3 local = GetNode().LocalPosition();
        if (dir == JoystickDir::Horizontal) {
            local.y = 0;
        } else if (dir == JoystickDir::Vertical) {
            local.x = 0;
        }
        GetNode().SetLocalPosition(local);
    }
    Vector2 offset = m_selfTransform->anchoredPosition() - m_originPosition;
    if (glm::length(offset) >= m_radius) {
        // Normalizing a zero vector would divide by zero, which could happen here when the radius
        // is 0.
        offset = glm::length(offset) > 0 ? glm::normalize(offset) * m_radius : offset;
        // The clamped offset itself: the stick is built with its rest at the anchor.
        m_selfTransform->SetAnchoredPosition(offset);
    }
    return offset;
}

void RqJoystick::OnPointerDown(PointerEventData& data) {
    m_isTouched = true;
    // Stored before the event is raised, because TouchedAxis() computes its result from this
    // field.
    m_touchedAxis = GetJoyStickAxis(data);
    OnJoyStickTouchBegin.Raise(TouchedAxis());
}

void RqJoystick::OnDrag(PointerEventData& data) {
    m_touchedAxis = GetJoyStickAxis(data);
    OnJoyStickTouchMove.Raise(TouchedAxis());
}

void RqJoystick::OnPointerUp(PointerEventData&) {
    m_isTouched = false;
    if (m_selfTransform) {
        m_selfTransform->SetAnchoredPosition(m_originPosition);
    }
    // Cleared before the end event, so a listener that reads TouchedAxis() gets (0, 0).
    m_touchedAxis = Vector2(0.0f);
    OnJoyStickTouchEnd.Raise();
}

void RqJoystick::Update() {
    if (m_isTouched && glm::length(m_touchedAxis) >= m_radius) {
        OnJoyStickTouchMove.Raise(TouchedAxis());
    }
    if (m_selfTransform && glm::length(m_selfTransform->anchoredPosition()) > glm::length(m_originPosition)) {
        // Steps against the current axis: at full deflection, speed 5 and a 0.02 s frame, the
        // handle moves back by 0.1 units.
        m_selfTransform->SetAnchoredPosition(m_selfTransform->anchoredPosition() -
                                             TouchedAxis() * Time::DeltaTime() * relocateSpeed);
    }
}

void RqJoystick::Describe(TypeBuilder<RqJoystick>& type) {
    type.Base<Component>()
        .Field("dir", &RqJoystick::dir)
        .Field("bg", &RqJoystick::bg)
        .Field("relocateSpeed", &RqJoystick::relocateSpeed)
        .Property("TouchedAxis", &RqJoystick::TouchedAxis);
}
