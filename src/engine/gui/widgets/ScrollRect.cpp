/*
 * Moves a content rectangle behind a view by dragging, wheel, glide and spring. Both rectangles
 * are kept as boxes in the view's local space; UpdateBounds must refresh them before
 * CalculateOffset, which tells how far a planned move would leave an edge uncovered. The drag and
 * wheel handlers set the position at once, while LateUpdate measures velocity during a drag and
 * spends it afterwards on gliding or springing back. LateUpdate also compares boxes and position
 * with the last recorded ones and raises onValueChanged when they differ.
 */
#include "engine/gui/widgets/ScrollRect.h"

#include <cmath>

#include "engine/gui/core/RectTransformUtility.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Time.h"

namespace Engine {

namespace {
constexpr float kRubberFactor = 0.55f;
// Decay by a factor never quite reaches zero, so speeds below this count as stopped.
constexpr float kStopSpeed = 1.0f;
constexpr float kDragVelocityBlend = 10.0f;

/// How far content pulled `overStretching` past an edge of a view `viewSize` long is drawn.
float RubberDelta(float overStretching, float viewSize) {
    // The result grows ever more slowly and stays below the view size: in a view of 100, a pull of
    // 100 is drawn as about 35.5 and a pull of 1000 as about 84.6. The sign follows the pull.
    return (1 - 1 / (std::abs(overStretching) * kRubberFactor / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}
}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    return viewport ? viewport.Get() : GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() const {
    RectTransform* view = ViewRect();
    if (!view) {
        return;
    }
    Rect viewRect = view->rect();
    m_viewBounds = {viewRect.min(), viewRect.max()};
    RectTransform* target = content.Get();
    if (!target) {
        m_contentBounds = {};
        return;
    }
    Vector2 lo{std::numeric_limits<float>::max()};
    Vector2 hi{std::numeric_limits<float>::lowest()};
    for (Vector3 corner : target->GetWorldCorners()) {
        // Taking all corners through world space into the view's space makes the content's scale
        // and rotation count in its box.
        Vector2 p = Vector2(view->GetNode().InverseTransformPoint(corner));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Content smaller than the view counts as the view's size, placed by the content's pivot.
    Vector2 size = hi - lo;
    Vector2 center = (lo + hi) * 0.5f;
    Vector2 excess = m_viewBounds.size() - size;
    Vector2 pivot = target->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0) {
            // Example: in a view from 0 to 100, content from 0 to 40 with pivot 0 has excess 60,
            // so its centre moves from 20 to 50 and its box becomes 0 to 100. Content resting at
            // its pivot's edge therefore needs no correction.
            center[axis] -= excess[axis] * (pivot[axis] - 0.5f);
            size[axis] = m_viewBounds.size()[axis];
        }
    }
    m_contentBounds = {center - size * 0.5f, center + size * 0.5f};
}

// Returns the shift that would bring the content, once moved by delta, back over the view. Locked
// axes and Unrestricted movement give zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{0.0f};
    if (movementType == MovementType::Unrestricted) {
        return offset;
    }
    Vector2 min = m_contentBounds.min + delta;
    Vector2 max = m_contentBounds.max + delta;
    bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) {
            continue;
        }
        float minOffset = m_viewBounds.min[axis] - min[axis];
        float maxOffset = m_viewBounds.max[axis] - max[axis];
        // With a view from 0 to 100, content from 10 to 210 gives -10, and content from -150 to 50
        // gives 50. UpdateBounds makes the content box at least as large as the view, so the two
        // cases do not compete. The small tolerance ignores rounding.
        if (minOffset < -0.001f) {
            offset[axis] = minOffset;
        } else if (maxOffset > 0.001f) {
            offset[axis] = maxOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* target = content.Get();
    if (!target) {
        return;
    }
    Vector2 current = target->anchoredPosition();
    // A locked axis keeps its current value, so callers may pass a full position.
    if (!horizontal) {
        position.x = current.x;
    }
    if (!vertical) {
        position.y = current.y;
    }
    if (position != current) {
        target->SetAnchoredPosition(position);
        // The boxes must follow the move, since LateUpdate compares them afterwards.
        UpdateBounds();
    }
}

bool ScrollRect::LocalCursor(const PointerEventData& data, Vector2& local) const {
    RectTransform* view = ViewRect();
    return view && RectTransformUtility::ScreenPointToLocalPointInRectangle(
                       *view, data.position, data.pressEventCamera.Get(), local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // A press that may become a drag stops the glide, so moving content can be caught.
    m_velocity = Vector2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !content) {
        return;
    }
    UpdateBounds();
    if (!LocalCursor(data, m_pointerStartLocalCursor)) {
        return;
    }
    // OnDrag works from this start position and the starting cursor, not from the previous event,
    // so corrections do not add up over a long drag.
    m_contentStartPosition = content->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    Vector2 local;
    if (!m_dragging || !IsActiveAndEnabled() || !content || !LocalCursor(data, local)) {
        return;
    }
    UpdateBounds();
    Vector2 position = m_contentStartPosition + (local - m_pointerStartLocalCursor);
    // The boxes describe the content where it is now, so CalculateOffset needs the move from
    // there, not the position itself.
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0) {
                // The offset has already put the content at the edge; this lets part of the pull
                // back in. Pulled 100 past the edge of a view of 100, the offset is -100 and the
                // content ends about 35.5 past it.
                position[axis] -= RubberDelta(offset[axis], m_viewBounds.size()[axis]);
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !content) {
        return;
    }
    UpdateBounds();
    // The wheel turned up (positive) shows what lies above: the content moves down.
    Vector2 delta = data.scrollDelta;
    delta.y *= -1;
    if (vertical && !horizontal) {
        // When only one axis scrolls, the stronger wheel direction drives it, so a sideways wheel
        // also moves a vertical list.
        if (std::abs(delta.x) > std::abs(delta.y)) {
            delta.y = delta.x;
        }
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) {
            delta.x = delta.y;
        }
        delta.y = 0;
    }
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Only Clamped is held at the edge here; Elastic may overshoot and is sprung back by
    // LateUpdate.
    if (movementType == MovementType::Clamped) {
        position += CalculateOffset(position - content->anchoredPosition());
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* target = content.Get();
    if (!target) {
        return;
    }
    UpdateBounds();
    float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2(0.0f));
    if (!m_dragging && (offset != Vector2(0.0f) || m_velocity != Vector2(0.0f)) && dt > 0) {
        Vector2 position = target->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Past an edge the spring replaces the glide on that axis. It starts from the current
            // velocity, so a fast release still carries on a little before returning.
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = m_velocity[axis];
                position[axis] =
                    Math::SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                m_velocity[axis] = std::abs(speed) < kStopSpeed ? 0.0f : speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 is about 135 after one second.
                m_velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(m_velocity[axis]) < kStopSpeed) {
                    m_velocity[axis] = 0;
                }
                position[axis] += m_velocity[axis] * dt;
            } else {
                m_velocity[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            position += CalculateOffset(position - target->anchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && inertia && dt > 0) {
        Vector2 dragged = (target->anchoredPosition() - m_prevPosition) / dt;
        // Blending smooths jumpy pointer input: a frame of 0.016 seconds contributes 16 percent,
        // and one of 0.1 or longer replaces the velocity. Holding still before release lets it
        // fade.
        m_velocity = glm::mix(m_velocity, dragged, std::min(dt * kDragVelocityBlend, 1.0f));
    }
    Vector2 position = target->anchoredPosition();
    if (!m_hasPrev || m_viewBounds != m_prevViewBounds || m_contentBounds != m_prevContentBounds ||
        position != m_prevPosition) {
        // The first pass only records the state, so appearing raises no event. Recording comes
        // before Invoke, so a move made by a handler is noticed on the next frame.
        bool first = !m_hasPrev;
        m_prevViewBounds = m_viewBounds;
        m_prevContentBounds = m_contentBounds;
        m_prevPosition = position;
        m_hasPrev = true;
        if (!first) {
            onValueChanged.Invoke(Value(normalizedPosition()));
        }
    }
}

void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = Vector2(0.0f);
}

float ScrollRect::NormalizedPosition(int axis) const {
    UpdateBounds();
    float contentSize = m_contentBounds.size()[axis];
    float viewSize = m_viewBounds.size()[axis];
    // Nothing is hidden here, and the division below would be by zero when the sizes match, so the
    // answer is just one end or the other.
    if (contentSize <= viewSize) {
        return m_viewBounds.min[axis] > m_contentBounds.min[axis] ? 1.0f : 0.0f;
    }
    // Example: a view from 0 to 100 over content from -50 to 250 gives 50 / 200 = 0.25.
    return (m_viewBounds.min[axis] - m_contentBounds.min[axis]) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* target = content.Get();
    if (!target) {
        return;
    }
    UpdateBounds();
    float hidden = m_contentBounds.size()[axis] - m_viewBounds.size()[axis];
    // Inverse of NormalizedPosition: 0.25 with 200 hidden puts the content's lower edge 50 below
    // the view's. Values outside 0 to 1 are not clamped and move the content past the edge.
    float wantedMin = m_viewBounds.min[axis] - value * hidden;
    float move = wantedMin - m_contentBounds.min[axis];
    if (std::abs(move) > 0.01f) {
        Vector2 anchored = target->anchoredPosition();
        anchored[axis] += move;
        target->SetAnchoredPosition(anchored);
        // Stops the glide on this axis only, so it does not carry the content away from the
        // requested place.
        m_velocity[axis] = 0;
        UpdateBounds();
    }
}

void ScrollRect::Describe(TypeBuilder<ScrollRect>& type) {
    // The cast in the normalizedPosition entry picks the Vector2 overload; the name alone would be
    // ambiguous with the per-axis one.
    type.Base<Component>()
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("onValueChanged", &ScrollRect::onValueChanged)
        .Property("normalizedPosition", &ScrollRect::normalizedPosition,
                  static_cast<void (ScrollRect::*)(Vector2)>(&ScrollRect::SetNormalizedPosition))
        .Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                  &ScrollRect::SetHorizontalNormalizedPosition)
        .Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition)
        .Property("velocity", &ScrollRect::velocity, &ScrollRect::SetVelocity)
        .Method("StopMovement", &ScrollRect::StopMovement);
}

}  // namespace Engine
