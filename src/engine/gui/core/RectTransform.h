#pragma once

#include <array>

#include "engine/math/Rect.h"
#include "engine/scene/Node.h"

namespace Engine {

/// The rectangle of a UI node, placed by anchors in its parent's rectangle.
///
/// The anchors are fractions of the parent rectangle (origin lower left); the
/// pivot is a fraction of this rectangle. `anchoredPosition` is the pivot's
/// offset from the anchor reference point, and `sizeDelta` is how much larger
/// the rectangle is than the distance between the anchors. The component drives
/// its node's local x and y; moving the node moves the anchored position with
/// it. Setters re-place the node and its descendants at once; fields written by
/// reflection take effect at the next canvas update.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 value);
    Vector2 anchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 value);
    Vector2 pivot() const { return m_pivot; }
    void SetPivot(Vector2 value);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 value);
    /// The lower-left corner's offset from the lower-left anchor.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    /// The upper-right corner's offset from the upper-right anchor.
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);
    /// Sets both anchors.
    void SetAnchors(Vector2 min, Vector2 max);

    /// The rectangle in the node's local space, relative to the pivot.
    Rect rect() const;
    /// Corners in the node's local space: lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    /// Keeps the anchors and makes the rectangle `size` long on `axis`.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors to one parent edge, `inset` from it and `size` long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    /// Re-places this node and its descendants from their rectangles now.
    void ForceUpdateRectTransforms();

    /// The parent node's rectangle component, or null.
    RectTransform* ParentRect() const;

    /// The owning canvas places a root canvas itself; its rectangle only sizes it.
    void SetDrivenByCanvas(bool driven) { m_drivenByCanvas = driven; }

    static void Describe(TypeBuilder<RectTransform>& type);

protected:
    void Awake() override { ForceUpdateRectTransforms(); }
    void OnParentChanged() override { ForceUpdateRectTransforms(); }

private:
    /// Takes over a move of the node made by someone else.
    void AdoptNodeMove() const;
    void Place();

    Vector2 m_anchorMin{0.5f};
    Vector2 m_anchorMax{0.5f};
    Vector2 m_pivot{0.5f};
    mutable Vector2 m_anchoredPosition{0.0f};
    Vector2 m_sizeDelta{100.0f};
    mutable Vector2 m_placed{0.0f};  ///< the local x, y last given to the node
    mutable bool m_hasPlaced = false;
    bool m_drivenByCanvas = false;
};

}  // namespace Engine
