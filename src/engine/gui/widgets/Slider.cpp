/*
 * Maps a pointer position along one axis to a value in a range, and places the fill and the handle
 * from that value. A press or drag runs through UpdateDrag and SetNormalizedValue to Set, which
 * clamps, stores, redraws and then notifies. LateUpdate catches writes to m_value that did not
 * pass through Set, such as those made by way of the reflected "value" field.
 */
#include "engine/gui/widgets/Slider.h"

#include <cmath>

#include "engine/gui/core/RectTransformUtility.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

int Slider::Axis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

// The limits are sorted first because std::clamp needs low <= high, so a range running from 10
// down to 0 works too. With whole numbers, halves round away from zero: 2.5 becomes 3.
float Slider::Clamped(float value) const {
    float low = std::min(minValue, maxValue);
    float high = std::max(minValue, maxValue);
    value = std::clamp(value, low, high);
    return wholeNumbers ? std::round(value) : value;
}

float Slider::value() const {
    return Clamped(m_value);
}

float Slider::normalizedValue() const {
    // A range without width would make the fraction a division by nearly zero, so the slider sits
    // at its start.
    if (std::abs(maxValue - minValue) < 1e-6f) {
        return 0;
    }
    return Math::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float value) {
    SetValue(Math::Lerp(minValue, maxValue, value));
}

void Slider::Set(float value, bool notify) {
    float clamped = Clamped(value);
    // Stops only when both the value and the picture are current. After a direct write to m_value
    // the value matches but m_shown does not, so the visuals are redrawn and no event is sent.
    if (clamped == m_value && m_shown == clamped) {
        return;
    }
    bool changed = clamped != m_value;
    m_value = clamped;
    UpdateVisuals();
    // Runs after the value is stored and drawn, so a listener that reads value() gets the new one.
    if (notify && changed) {
        onValueChanged.Invoke(Value(m_value));
    }
}

// Writes the anchors of the slider's own axis and keeps those of the other. At 0.25 the fill spans
// 0 to 0.25 with the handle at 0.25; reversed, the fill spans 0.75 to 1 with the handle at 0.75.
void Slider::UpdateVisuals() {
    m_shown = m_value;
    int axis = Axis();
    float at = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 min = fill->anchorMin();
        Vector2 max = fill->anchorMax();
        min[axis] = Reversed() ? 1 - at : 0;
        max[axis] = Reversed() ? 1 : at;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 min = handle->anchorMin();
        Vector2 max = handle->anchorMax();
        min[axis] = max[axis] = Reversed() ? 1 - at : at;
        handle->SetAnchors(min, max);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    if (m_shown != m_value) {
        Set(m_value, false);
    }
}

void Slider::UpdateDrag(const PointerEventData& data) {
    RectTransform* handle = handleRect.Get();
    RectTransform* fill = fillRect.Get();
    // The handle's parent is the track when there is a handle, otherwise the fill's parent; with
    // neither, the pointer has nothing to be measured against.
    RectTransform* area = handle ? handle->ParentRect() : fill ? fill->ParentRect() : nullptr;
    Vector2 local;
    if (!area || !RectTransformUtility::ScreenPointToLocalPointInRectangle(
                     *area, data.position, data.pressEventCamera.Get(), local)) {
        return;
    }
    Rect bounds = area->rect();
    int axis = Axis();
    if (bounds.size()[axis] <= 0) {
        return;
    }
    // With bounds starting at -100 and 200 wide, a local 50 gives 0.75, or 0.25 when reversed.
    // Positions past either end stick to that end.
    float at = Math::Clamp01((local[axis] - bounds.min()[axis]) / bounds.size()[axis]);
    SetNormalizedValue(Reversed() ? 1 - at : at);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsActiveAndEnabled() && IsInteractable() && data.button == PointerEventData::InputButton::Left) {
        UpdateDrag(data);
    }
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsActiveAndEnabled() && IsInteractable() && data.button == PointerEventData::InputButton::Left) {
        UpdateDrag(data);
    }
}

void Slider::Describe(TypeBuilder<Slider>& type) {
    type.Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::m_value)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

}  // namespace Engine
