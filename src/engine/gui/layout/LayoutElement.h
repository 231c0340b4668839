#pragma once

#include "engine/gui/core/RectTransform.h"

namespace Engine {

/// What a component tells the layout about its node's size. Values below 0
/// say nothing; the layout asks horizontal inputs before vertical ones, and
/// children before their parents.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    /// Among a node's elements the highest priority with a value wins.
    virtual int layoutPriority() const { return 0; }
};

/// A component that sizes or places rectangles: its own (a fitter) or its children's (a group).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    /// Controllers of the node itself run before those that place children.
    virtual bool ControlsSelf() const { return false; }
};

/// Overrides the layout sizes of its node, or takes it out of its parent's layout.
class LayoutElement : public Component, public ILayoutElement {
public:
    bool ignoreLayout() const { return m_ignoreLayout; }
    void SetIgnoreLayout(bool ignore) { m_ignoreLayout = ignore; }
    float minWidth() const override { return m_minWidth; }
    float preferredWidth() const override { return m_preferredWidth; }
    float flexibleWidth() const override { return m_flexibleWidth; }
    float minHeight() const override { return m_minHeight; }
    float preferredHeight() const override { return m_preferredHeight; }
    float flexibleHeight() const override { return m_flexibleHeight; }
    int layoutPriority() const override { return m_layoutPriority; }
    void SetMinSize(Vector2 size) { m_minWidth = size.x, m_minHeight = size.y; }
    void SetPreferredSize(Vector2 size) { m_preferredWidth = size.x, m_preferredHeight = size.y; }
    void SetFlexibleSize(Vector2 size) { m_flexibleWidth = size.x, m_flexibleHeight = size.y; }

    static void Describe(TypeBuilder<LayoutElement>& type);

private:
    bool m_ignoreLayout = false;
    float m_minWidth = -1;
    float m_minHeight = -1;
    float m_preferredWidth = -1;
    float m_preferredHeight = -1;
    float m_flexibleWidth = -1;
    float m_flexibleHeight = -1;
    int m_layoutPriority = 1;
};

/// The layout sizes of a rectangle, from the elements on its node.
namespace LayoutUtility {
struct Sizes {
    float min = 0;
    float preferred = 0;  ///< at least `min`
    float flexible = 0;
};
/// All three sizes on one axis, in one look at the node's elements.
Sizes GetSizes(const RectTransform& rect, int axis);
float GetMinSize(const RectTransform& rect, int axis);
/// At least the minimum size.
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
float GetMinWidth(const RectTransform& rect);
float GetPreferredWidth(const RectTransform& rect);
float GetMinHeight(const RectTransform& rect);
float GetPreferredHeight(const RectTransform& rect);
/// Whether a LayoutElement takes the node out of its parent's layout.
bool IgnoresLayout(const Node& node);
}  // namespace LayoutUtility

}  // namespace Engine
