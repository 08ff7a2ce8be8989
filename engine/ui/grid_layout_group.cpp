/*
 * Measures and places children in a grid of equal cells. calculateLayoutInput reports the size the
 * grid wants on an axis, and setLayout then assigns the cells. Axis 0 has to come before axis 1 in
 * both: the flexible row count is derived from the width already set, and final positions on both
 * axes are written only in the vertical pass.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Rounds up: 7 children in rows of 3 give (7 + 2) / 3 = 3 rows.
int ceilDiv(int n, int d) { return d <= 0 ? 0 : (n + d - 1) / d; }

// The cells that fit into `space` along one axis, at least 1.
int cellsThatFit(float space, float cell, float gap) {
  if (cell + gap <= 0) return INT_MAX;
  // n cells have only n - 1 gaps, so one gap is added to the space: 320 wide with cells of 100 and
  // gaps of 10 gives 330 / 110 = 3. The small addend keeps float rounding from turning an exact
  // fit into 2.
  return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
}

float span(int cells, float cell, float gap) { return cells > 0 ? cells * cell + (cells - 1) * gap : 0.0f; }

}  // namespace

void GridLayoutGroup::calculateLayoutInput(int axis) {
  const int n = static_cast<int>(layoutChildren().size());
  const int count = std::max(1, constraintCount);
  if (axis == 0) {
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
      minColumns = preferredColumns = count;
    } else if (constraint == Constraint::FixedRowCount) {
      minColumns = preferredColumns = ceilDiv(n, count);
    } else {
      // Prefers a roughly square grid, 4 columns for 10 children, while the minimum stays at one
      // column.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    setLayoutInput(padding.horizontal() + span(minColumns, cellSize.x, spacing.x),
                   padding.horizontal() + span(preferredColumns, cellSize.x, spacing.x), 0, 0);
    return;
  }
  int rows = 0;
  if (constraint == Constraint::FixedColumnCount) {
    rows = ceilDiv(n, count);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = count;
  } else {
    const int columns = cellsThatFit(transform().size().x - padding.horizontal(), cellSize.x, spacing.x);
    rows = ceilDiv(n, columns);
  }
  const float needed = padding.vertical() + span(rows, cellSize.y, spacing.y);
  setLayoutInput(needed, needed, 0, 1);
}

void GridLayoutGroup::setLayout(int axis) {
  const auto children = layoutChildren();
  if (axis == 0) {
    // Widths first, so that the content of each cell is measured at its final width.
    for (GameObject* child : children) {
      RectTransform& t = child->transform();
      // The position is provisional, keeping the child about where it is; the vertical pass
      // overwrites it.
      setChildAlongAxis(*child, 0, t.anchoredPosition().x - cellSize.x * t.pivot().x, cellSize.x);
    }
    return;
  }
  const int n = static_cast<int>(children.size());
  // The clamps below need an upper bound of at least 1.
  if (n == 0) return;
  const Vec2 size = transform().size();
  const int count = std::max(1, constraintCount);
  int cellsX = 1, cellsY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellsX = count;
    cellsY = std::max(1, ceilDiv(n, cellsX));
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = count;
    cellsX = std::max(1, ceilDiv(n, cellsY));
  } else {
    cellsX = cellsThatFit(size.x - padding.horizontal(), cellSize.x, spacing.x);
    cellsY = cellsThatFit(size.y - padding.vertical(), cellSize.y, spacing.y);
  }
  const bool rowsFirst = startAxis == Axis::Horizontal;
  const int perMainAxis = rowsFirst ? cellsX : cellsY;
  int actualX, actualY;
  if (rowsFirst) {
    // Counts the cells in use, not those that fit, so alignment acts on the occupied block: 3
    // children with room for 5 columns are aligned as 3 columns.
    actualX = std::clamp(cellsX, 1, n);
    actualY = std::clamp(cellsY, 1, ceilDiv(n, perMainAxis));
  } else {
    actualY = std::clamp(cellsY, 1, n);
    actualX = std::clamp(cellsX, 1, ceilDiv(n, perMainAxis));
  }
  const Vec2 start{startOffset(0, span(actualX, cellSize.x, spacing.x)),
                   startOffset(1, span(actualY, cellSize.y, spacing.y))};
  const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    // With 3 columns filled by rows, child 4 lands at x = 1, y = 1.
    int x = rowsFirst ? i % perMainAxis : i / perMainAxis;
    int y = rowsFirst ? i / perMainAxis : i % perMainAxis;
    // Mirrors the column within the used ones: of 3, column 0 becomes 2.
    if (fromRight) x = actualX - 1 - x;
    if (fromBottom) y = actualY - 1 - y;
    setChildAlongAxis(*children[static_cast<std::size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
    setChildAlongAxis(*children[static_cast<std::size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
  }
}

void GridLayoutGroup::dump(nlohmann::json& out) const {
  out["cellSize"] = {cellSize.x, cellSize.y};
  out["spacing"] = {spacing.x, spacing.y};
  // The order must match the Constraint enum, whose value is the index.
  static const char* const kConstraints[] = {"flexible", "fixedColumnCount", "fixedRowCount"};
  out["constraint"] = kConstraints[static_cast<int>(constraint)];
  if (constraint != Constraint::Flexible) out["constraintCount"] = constraintCount;
}

}  // namespace engine
