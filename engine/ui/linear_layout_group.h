#pragma once
// Horizontal and vertical layout groups: the children in a row (left to right) or a column
// (top to bottom), `spacing` apart, inside the padding.
//
// Along the row/column each child takes its preferred size when the group has room, shrinks
// towards its minimum size when it has not, and shares space left over by its flexible
// size. Across, it takes the inner size of the group (clamped between its minimum and, when
// it is not flexible, its preferred size). Without childControlWidth/Height the group only
// positions the child and keeps its size on that axis; childForceExpand makes every child
// flexible on that axis. Children that do not fill the space sit by childAlignment.

#include "engine/ui/layout_group.h"

namespace engine {

class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  void calculateLayoutInput(int axis) override;
  void setLayout(int axis) override;

 protected:
  explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}
  LinearLayoutGroup(const LinearLayoutGroup&) = default;

 private:
  struct ChildSizes {
    float min, preferred, flexible;
  };
  ChildSizes childSizes(const GameObject& child, int axis) const;
  bool controlsSize(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  bool forcesExpand(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
  bool vertical_;
};

class HorizontalLayoutGroup : public ComponentT<HorizontalLayoutGroup, LinearLayoutGroup> {
 public:
  static constexpr const char* kTypeName = "HorizontalLayoutGroup";
  HorizontalLayoutGroup() : ComponentT(false) {}
};

class VerticalLayoutGroup : public ComponentT<VerticalLayoutGroup, LinearLayoutGroup> {
 public:
  static constexpr const char* kTypeName = "VerticalLayoutGroup";
  VerticalLayoutGroup() : ComponentT(true) {}
};

}  // namespace engine
