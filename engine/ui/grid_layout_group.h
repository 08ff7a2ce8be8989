#pragma once
// Grid layout group: every child gets cellSize and a place in a grid, `spacing` apart,
// filled row by row (startAxis horizontal) or column by column from the start corner.
// constraint fixes the number of columns or rows (constraintCount); flexible fits as many
// columns (rows) as the rectangle's width (height) holds. The grid as a whole sits inside
// the padding by childAlignment.

#include "engine/base/math.h"
#include "engine/ui/layout_group.h"

namespace engine {

class GridLayoutGroup : public ComponentT<GridLayoutGroup, LayoutGroup> {
 public:
  static constexpr const char* kTypeName = "GridLayoutGroup";
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100.0f, 100.0f};
  Vec2 spacing{0.0f, 0.0f};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;  // at least 1

  void calculateLayoutInput(int axis) override;
  void setLayout(int axis) override;
  void dump(nlohmann::json& out) const override;
};

}  // namespace engine
