#pragma once

#include <vector>

#include "engine/gui/layout/LayoutElement.h"

namespace Engine {

/// Base of the components that place their active children (those not
/// ignoring layout) inside their own rectangle, less `padding`, aligned by
/// `childAlignment`. Its own layout sizes are those its children need.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return m_totalMin[0]; }
    float preferredWidth() const override { return m_totalPreferred[0]; }
    float flexibleWidth() const override { return m_totalFlexible[0]; }
    float minHeight() const override { return m_totalMin[1]; }
    float preferredHeight() const override { return m_totalPreferred[1]; }
    float flexibleHeight() const override { return m_totalFlexible[1]; }

    static void Describe(TypeBuilder<LayoutGroup>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

    RectTransform& OwnRect() const;
    const std::vector<RectTransform*>& rectChildren() const { return m_children; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    /// Where content `requiredSpace` long (padding not counted) starts on `axis`.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float position);

private:
    std::vector<RectTransform*> m_children;
    Vector2 m_totalMin{0.0f};
    Vector2 m_totalPreferred{0.0f};
    Vector2 m_totalFlexible{0.0f};
};

/// A row or a column of children, `spacing` apart. With childControl the group
/// sizes its children from their layout sizes (minimum, preferred, then shared
/// extra space by flexibility); with childForceExpand every child counts as
/// flexible.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;

    static void Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& type);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }

    static void Describe(TypeBuilder<HorizontalLayoutGroup>& type);
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }

    static void Describe(TypeBuilder<VerticalLayoutGroup>& type);
};

}  // namespace Engine
