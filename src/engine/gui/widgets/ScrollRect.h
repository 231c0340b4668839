#pragma once

#include "engine/gui/core/RectTransform.h"
#include "engine/gui/events/EventHandlers.h"
#include "engine/scene/SceneEvent.h"

namespace Engine {

/// Scrolls `content` inside `viewport` (its own rectangle when unset) by
/// dragging and the scroll wheel. Unrestricted lets the content go anywhere;
/// Elastic lets it be pulled past the edges with growing resistance and springs
/// it back within `elasticity` seconds; Clamped stops it at the edges. Released
/// with `inertia`, it glides on and slows by `decelerationRate` per second.
/// `onValueChanged` gets the normalised position (0 left or bottom, 1 right or top).
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    SceneEvent onValueChanged;

    Vector2 velocity() const { return m_velocity; }
    void SetVelocity(Vector2 velocity) { m_velocity = velocity; }
    void StopMovement() { m_velocity = Vector2(0.0f); }
    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    static void Describe(TypeBuilder<ScrollRect>& type);

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Box {
        Vector2 min{0.0f};
        Vector2 max{0.0f};
        Vector2 size() const { return max - min; }
        friend bool operator==(const Box&, const Box&) = default;
    };

    RectTransform* ViewRect() const;
    void UpdateBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    bool LocalCursor(const PointerEventData& data, Vector2& local) const;

    mutable Box m_viewBounds;
    mutable Box m_contentBounds;
    Box m_prevViewBounds;
    Box m_prevContentBounds;
    Vector2 m_prevPosition{0.0f};
    bool m_hasPrev = false;
    Vector2 m_velocity{0.0f};
    bool m_dragging = false;
    Vector2 m_pointerStartLocalCursor{0.0f};
    Vector2 m_contentStartPosition{0.0f};
};

}  // namespace Engine
