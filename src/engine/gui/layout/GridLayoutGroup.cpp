/*
 * Lays children out in equally sized cells, over four passes that depend on each other. The
 * horizontal input pass collects the children through the base class and reports a width; the
 * vertical input pass turns the column count into a height. For a flexible grid that column count
 * comes from the rectangle's current width, so the width has to be settled before the height is
 * asked for. The horizontal set pass only gives children their width, and the vertical one places
 * them on both axes, because a cell's column and row are worked out together.
 */
#include "engine/gui/layout/GridLayoutGroup.h"

#include <climits>
#include <cmath>

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

namespace {
// Rounds up, so a partly filled row still counts: 10 children in 4 columns need (10 + 3) / 4 = 3
// rows. A zero or negative divisor gives 0.
int CeilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : 0;
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = static_cast<int>(rectChildren().size());
    int minColumns = 1;
    int preferredColumns;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, constraintCount);
    } else {
        // Prefers a roughly square grid while the minimum stays at one column: 10 children prefer
        // 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    // Each column brings one gap, and the last one is taken off again. With padding 20, cells 100
    // and spacing 10, one column needs 20 + 110 - 10 = 120 and four need 450. The -1 says nothing
    // about flexibility.
    float step = cellSize.x + spacing.x;
    SetLayoutInputForAxis(padding.horizontal() + step * minColumns - spacing.x,
                          padding.horizontal() + step * preferredColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(rectChildren().size());
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintCount;
    } else {
        float width = OwnRect().rect().width;
        // Adding one gap to the free width makes up for the last column having none. A width of
        // 340 with padding 20, cells 100 and spacing 10 gives 330.001 / 110, so 3 columns; the
        // small extra keeps an exact fit from rounding down to 2.
        int columns =
            std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                    (cellSize.x + spacing.x))));
        minRows = CeilDiv(count, columns);
    }
    float height = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(height, height, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    for (RectTransform* child : rectChildren()) {
        SetChildAlongAxis(*child, 0, 0, cellSize.x);  // sized now, placed with the rows
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    int count = static_cast<int>(rectChildren().size());
    Vector2 size = OwnRect().rect().size();
    int cellsX = 1;
    int cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = constraintCount;
        cellsY = count > 0 ? CeilDiv(count, cellsX) : 1;
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = constraintCount;
        cellsX = count > 0 ? CeilDiv(count, cellsY) : 1;
    } else {
        auto fit = [](float available, float cell, float gap) {
            return cell + gap <= 0
                       ? INT_MAX
                       : std::max(1, static_cast<int>(std::floor((available + gap + 0.001f) / (cell + gap))));
        };
        cellsX = fit(size.x - padding.horizontal(), cellSize.x, spacing.x);
        cellsY = fit(size.y - padding.vertical(), cellSize.y, spacing.y);
    }
    // Relies on the order of the Corner values: odd ones are on the right, and the last two are at
    // the bottom.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis;
    int actualX;
    int actualY;
    // `perMainAxis` is how many children go into a line before the next begins, while the actual
    // counts are the cells the block is aligned by. With room for 5 by 4 cells and 3 children, the
    // block is 3 by 1, so it is centred without counting empty cells. Lines that do not fit are
    // still placed, beyond the block.
    if (startAxis == Axis::Horizontal) {
        perMainAxis = std::max(1, cellsX);
        actualX = std::clamp(cellsX, 1, std::max(1, count));
        actualY = std::clamp(cellsY, 1, std::max(1, CeilDiv(count, perMainAxis)));
    } else {
        perMainAxis = std::max(1, cellsY);
        actualY = std::clamp(cellsY, 1, std::max(1, count));
        actualX = std::clamp(cellsX, 1, std::max(1, CeilDiv(count, perMainAxis)));
    }
    Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                     actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int x = startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // Mirroring uses the occupied columns, not those that would fit, so the first child lands
        // at the block's own right edge.
        if (cornerX == 1) {
            x = actualX - 1 - x;
        }
        if (cornerY == 1) {
            y = actualY - 1 - y;
        }
        SetChildAlongAxis(*rectChildren()[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(*rectChildren()[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& type) {
    type.Base<LayoutGroup>()
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

}  // namespace Engine
