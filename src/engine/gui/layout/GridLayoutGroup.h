#pragma once

#include "engine/gui/layout/LayoutGroup.h"

namespace Engine {

/// Places its children in cells of `cellSize`, `spacing` apart, filling rows
/// (or columns) from `startCorner`; the number of columns or rows is free (as
/// many as fit) or fixed by `constraint`.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    static void Describe(TypeBuilder<GridLayoutGroup>& type);
};

}  // namespace Engine
