/*
 * Lays out children in one row or column, one axis per call. calculateLayoutInput sums the
 * children's sizes along the line, or takes the largest across it, and stores the totals. Along
 * the line, setLayout shares out the group's actual size by those totals, so measuring must come
 * first for that axis.
 */
#include "engine/ui/linear_layout_group.h"

#include "engine/ui/detail/layout_sizes.h"

#include <algorithm>

namespace engine {

LinearLayoutGroup::ChildSizes LinearLayoutGroup::childSizes(const GameObject& child, int axis) const {
  ChildSizes s{};
  if (controlsSize(axis)) {
    const detail::LayoutSizes l = detail::layoutSizes(child, axis);
    s = {l.min, l.preferred, l.flexible};
  } else {
    s.min = s.preferred = child.transform().size()[axis];
    s.flexible = 0;
  }
  if (forcesExpand(axis)) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

void LinearLayoutGroup::calculateLayoutInput(int axis) {
  const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  // True when the axis crosses the line: a vertical group on axis 0 gives true != false.
  const bool across = vertical_ != (axis == 1);
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  const auto children = layoutChildren();
  for (GameObject* child : children) {
    const ChildSizes s = childSizes(*child, axis);
    if (across) {
      totalMin = std::max(totalMin, s.min + pad);
      totalPreferred = std::max(totalPreferred, s.preferred + pad);
      totalFlexible = std::max(totalFlexible, s.flexible);
    } else {
      totalMin += s.min + spacing;
      totalPreferred += s.preferred + spacing;
      totalFlexible += s.flexible;
    }
  }
  // The loop added one spacing per child, but n children have only n - 1 gaps.
  if (!across && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  setLayoutInput(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void LinearLayoutGroup::setLayout(int axis) {
  const float size = transform().size()[axis];
  const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  const float align = alignmentOnAxis(axis);
  const bool across = vertical_ != (axis == 1);
  const bool control = controlsSize(axis);
  const auto children = layoutChildren();
  if (across) {
    const float inner = size - pad;
    for (GameObject* child : children) {
      const ChildSizes s = childSizes(*child, axis);
      // With size 200, padding 20 and preferred 100, an inflexible child gets min(180, 100) = 100
      // and a flexible one min(180, 200) = 180; a larger minimum overrides both.
      const float required = std::max(s.min, std::min(inner, s.flexible > 0 ? size : s.preferred));
      const float start = startOffset(axis, required);
      if (control) {
        setChildAlongAxis(*child, axis, start, required);
      } else {
        const float inCell = (required - child->transform().size()[axis]) * align;
        setChildAlongAxis(*child, axis, start + inCell, std::nullopt);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding.left : padding.top;
  float flexibleMultiplier = 0;
  const float surplus = size - totalPreferredSize(axis);
  if (surplus > 0) {
    // Alignment shifts the line only when no child is flexible. pad is taken off because
    // startOffset adds it again.
    if (totalFlexibleSize(axis) == 0) pos = startOffset(axis, totalPreferredSize(axis) - pad);
    else flexibleMultiplier = surplus / totalFlexibleSize(axis);
  }
  // Below the preferred total, children shrink together: totals 100 and 200 with size 150 give
  // 0.5, halfway between each child's two sizes. Equal totals would divide by zero.
  float minMaxLerp = 0;
  if (totalMinSize(axis) != totalPreferredSize(axis))
    minMaxLerp = std::clamp((size - totalMinSize(axis)) / (totalPreferredSize(axis) - totalMinSize(axis)), 0.0f, 1.0f);
  for (GameObject* child : children) {
    const ChildSizes s = childSizes(*child, axis);
    const float childSize = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexibleMultiplier;
    if (control) {
      setChildAlongAxis(*child, axis, pos, childSize);
    } else {
      const float inCell = (childSize - child->transform().size()[axis]) * align;
      setChildAlongAxis(*child, axis, pos + inCell, std::nullopt);
    }
    // Advances by the slot, which can differ from the size of a child the group does not control.
    pos += childSize + spacing;
  }
}

}  // namespace engine
