/*
 * Computes a rectangle from its parent's size, its anchors and its pivot, and writes the resulting
 * position to the node. The last position written is remembered, so a move made directly on the
 * node can be recognised and folded into the anchored position. Setters take in such a move,
 * change their value and then place the whole subtree again.
 */
#include "engine/gui/core/RectTransform.h"

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

namespace {
int Index(RectTransform::Axis axis) {
    return axis == RectTransform::Axis::Horizontal ? 0 : 1;
}
}  // namespace

// Only the direct parent counts; if it has no rectangle, its size is taken as zero.
RectTransform* RectTransform::ParentRect() const {
    Node* parent = GetNode().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    Vector2 parentSize{0.0f};
    if (RectTransform* parent = ParentRect()) {
        parentSize = parent->rect().size();
    }
    // A parent 200 wide, anchors 0 and 1 and a delta of -20 give a width of 180; with pivot 0.5 it
    // runs from -90 to 90 around the node.
    Vector2 size = parentSize * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

// If Place wrote x = 10 and the node is now at 15, the anchored position grows by 5. Before the
// first placement there is nothing to compare with, and a canvas-driven node is moved by its
// canvas.
void RectTransform::AdoptNodeMove() const {
    if (!m_hasPlaced || m_drivenByCanvas) {
        return;
    }
    Vector3 local = GetNode().LocalPosition();
    Vector2 moved = Vector2(local.x, local.y) - m_placed;
    if (moved != Vector2(0.0f)) {
        m_anchoredPosition += moved;
        // Moved along as well, so the next call does not add the same shift again.
        m_placed += moved;
    }
}

Vector2 RectTransform::anchoredPosition() const {
    AdoptNodeMove();
    return m_anchoredPosition;
}

void RectTransform::Place() {
    if (m_drivenByCanvas) {
        return;
    }
    AdoptNodeMove();
    Vector2 reference{0.0f};
    if (RectTransform* parent = ParentRect()) {
        Rect area = parent->rect();
        // The pivot's share of the way between the anchors, inside the parent's rectangle. For a
        // centred parent 200 wide, anchors 0 and 1 with pivot 0.5 give 0, and both anchors at 1
        // give 100.
        reference = area.min() + area.size() * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot);
    }
    Vector2 target = reference + m_anchoredPosition;
    Vector3 local = GetNode().LocalPosition();
    if (!m_hasPlaced || target != Vector2(local.x, local.y)) {
        // The node's z is kept, as the layout only decides x and y.
        GetNode().SetLocalPosition({target.x, target.y, local.z});
    }
    m_placed = target;
    m_hasPlaced = true;
}

void RectTransform::ForceUpdateRectTransforms() {
    // Values can be set before the component has a node; there is nothing to place then.
    if (!node()) {
        return;
    }
    Place();
    Node& self = GetNode();
    for (int i = 0; i < self.ChildCount(); ++i) {
        // A child without a rectangle ends the descent, so rectangles below it are not reached
        // from here.
        if (auto* child = self.Child(i)->GetComponent<RectTransform>()) {
            child->ForceUpdateRectTransforms();
        }
    }
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (m_anchorMin != value) {
        AdoptNodeMove();
        m_anchorMin = value;
        ForceUpdateRectTransforms();
    }
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (m_anchorMax != value) {
        AdoptNodeMove();
        m_anchorMax = value;
        ForceUpdateRectTransforms();
    }
}

// Changes both anchors with one pass over the subtree instead of two.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (m_anchorMin != min || m_anchorMax != max) {
        AdoptNodeMove();
        m_anchorMin = min;
        m_anchorMax = max;
        ForceUpdateRectTransforms();
    }
}

void RectTransform::SetPivot(Vector2 value) {
    if (m_pivot != value) {
        AdoptNodeMove();
        m_pivot = value;
        ForceUpdateRectTransforms();
    }
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    // A pending node move must be taken in before the new value is stored, or Place would add it
    // on top of that value.
    AdoptNodeMove();
    if (m_anchoredPosition != value || !m_hasPlaced) {
        m_anchoredPosition = value;
        ForceUpdateRectTransforms();
    }
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (m_sizeDelta != value) {
        AdoptNodeMove();
        m_sizeDelta = value;
        ForceUpdateRectTransforms();
    }
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - m_sizeDelta * m_pivot;
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + m_sizeDelta * (Vector2(1.0f) - m_pivot);
}

// Moves the lower left corner and keeps the upper right. With size delta 100, pivot 0.5 and
// position 0, going from -50 to -30 gives size 80 and position 10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 offset = value - offsetMin();
    AdoptNodeMove();
    m_sizeDelta -= offset;
    m_anchoredPosition += offset * (Vector2(1.0f) - m_pivot);
    ForceUpdateRectTransforms();
}

// The mirror case: going from 50 to 70 gives size 120 and position 10, so offsetMin stays -50.
void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - offsetMax();
    AdoptNodeMove();
    m_sizeDelta += offset;
    m_anchoredPosition += offset * m_pivot;
    ForceUpdateRectTransforms();
}

// The order is lower left, upper left, upper right, lower right.
std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3{r.x, r.y, 0.0f}, Vector3{r.x, r.yMax(), 0.0f}, Vector3{r.xMax(), r.yMax(), 0.0f},
            Vector3{r.xMax(), r.y, 0.0f}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& corner : corners) {
        corner = GetNode().TransformPoint(corner);
    }
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = Index(axis);
    Vector2 parentSize{0.0f};
    if (RectTransform* parent = ParentRect()) {
        parentSize = parent->rect().size();
    }
    Vector2 delta = m_sizeDelta;
    // Solves the size formula of rect() for the delta: size 150 in a stretched parent of 200 needs
    // -50.
    delta[i] = size - parentSize[i] * (m_anchorMax[i] - m_anchorMin[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    AdoptNodeMove();
    float anchor = fromEnd ? 1.0f : 0.0f;
    // On the right edge, inset 10, size 100 and pivot 0.5 give -60, so the far side ends 10 short
    // of the parent's edge.
    float position = fromEnd ? -inset - size * (1.0f - m_pivot[i]) : inset + size * m_pivot[i];
    if (m_anchorMin[i] == anchor && m_anchorMax[i] == anchor && m_sizeDelta[i] == size &&
        m_anchoredPosition[i] == position) {
        return;
    }
    m_anchorMin[i] = anchor;
    m_anchorMax[i] = anchor;
    m_sizeDelta[i] = size;
    m_anchoredPosition[i] = position;
    ForceUpdateRectTransforms();
}

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
    type.Base<Component>()
        .Field("anchorMin", &RectTransform::m_anchorMin)
        .Field("anchorMax", &RectTransform::m_anchorMax)
        .Field("pivot", &RectTransform::m_pivot)
        .Field("anchoredPosition", &RectTransform::m_anchoredPosition)
        .Field("sizeDelta", &RectTransform::m_sizeDelta)
        .Property("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin)
        .Property("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax)
        .Property("rect", &RectTransform::rect)
        .Method("ForceUpdateRectTransforms", &RectTransform::ForceUpdateRectTransforms)
        .Method("SetSizeWithCurrentAnchors", &RectTransform::SetSizeWithCurrentAnchors);
}

}  // namespace Engine
