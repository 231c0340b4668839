#pragma once

#include "engine/gui/core/RectTransform.h"
#include "engine/gui/events/EventHandlers.h"
#include "ui/widgets/WidgetEvent.h"

/// An on-screen stick; the component sits on the handle inside its ring `bg`.
/// The output runs from (0, 0) at rest to unit length at the rim; a stick
/// held at the rim keeps reporting every frame.
class RqJoystick : public Engine::Component,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler,
                   public Engine::IDragHandler {
public:
    enum class JoystickDir : int { Horizontal = 0, Vertical = 1, Both = 2 };
    using JoyStickTouchBegin = WidgetEvent<Engine::Vector2>;
    using JoyStickTouchMove = WidgetEvent<Engine::Vector2>;
    using JoyStickTouchEnd = WidgetEvent<>;

    JoystickDir dir = JoystickDir::Horizontal;
    Engine::Ref<Engine::RectTransform> bg;
    float m_radius = 0;
    float relocateSpeed = 5;
    Engine::Ref<Engine::RectTransform> m_selfTransform;
    bool m_isTouched = false;
    Engine::Vector2 m_originPosition{0.0f};
    Engine::Vector2 m_touchedAxis{0.0f};
    JoyStickTouchBegin OnJoyStickTouchBegin;
    JoyStickTouchMove OnJoyStickTouchMove;
    JoyStickTouchEnd OnJoyStickTouchEnd;

    Engine::Vector2 TouchedAxis() const;
    /// Moves the handle under the pointer; its offset from rest, at most the radius.
    Engine::Vector2 GetJoyStickAxis(const Engine::PointerEventData& data);

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;

    static void Describe(Engine::TypeBuilder<RqJoystick>& type);

private:
    void Start() override;
    void Update() override;
};
