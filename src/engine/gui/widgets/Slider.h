#pragma once

#include "engine/gui/widgets/Selectable.h"
#include "engine/scene/SceneEvent.h"

namespace Engine {

/// A value between `minValue` and `maxValue` set by pressing or dragging
/// along the slider. The fill rectangle stretches from the start to the value
/// and the handle sits at it (both through their anchors, in their parents'
/// rectangles). `onValueChanged` gets the new value.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SceneEvent onValueChanged;

    float value() const;
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }

    static void Describe(TypeBuilder<Slider>& type);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Set(float value, bool notify);
    float Clamped(float value) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& data);
    int Axis() const;
    bool Reversed() const;

    float m_value = 0;
    float m_shown = -1;
};

}  // namespace Engine
