#pragma once
// Layout groups place the active children of their object (those not marked ignoreLayout by
// a LayoutElement) in the layout pass that runs once per frame before drawing (see
// LayoutRebuilder). Children are placed from the upper left: each placed child gets its
// anchors at its parent's left and top edges on the axes the group controls, so its size
// delta is its size there. A group also reports the sizes its content needs (minimum,
// preferred, flexible), for a content size fitter on its object or a group around it.

#include "engine/scene/game_object.h"

#include <optional>
#include <vector>

namespace engine {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// Where the children sit in the group's rectangle when they do not fill it.
enum class ChildAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  ChildAlignment childAlignment = ChildAlignment::UpperLeft;

  // The sizes the content needs along an axis (0 = x, 1 = y), as of the last layout pass.
  float totalMinSize(int axis) const { return totalMin_[axis]; }
  float totalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float totalFlexibleSize(int axis) const { return totalFlexible_[axis]; }

  // The two steps of the layout pass, per axis: measure the content (children measured
  // first), then place the children (parents placed first).
  virtual void calculateLayoutInput(int axis) = 0;
  virtual void setLayout(int axis) = 0;

  // The children the group places.
  std::vector<GameObject*> layoutChildren() const;

  // Puts a child at `pos` from the group's left (axis 0) or top (axis 1) edge, with `size`
  // along that axis when given (else its current size).
  static void setChildAlongAxis(GameObject& child, int axis, float pos, std::optional<float> size);

 protected:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup& other) : Component(other), padding(other.padding), childAlignment(other.childAlignment) {}

  void onEnable() override;

  // 0 for the left/top, 0.5 for the middle, 1 for the right/bottom of the alignment.
  float alignmentOnAxis(int axis) const;
  // The offset from the left/top edge of content needing `requiredSpaceWithoutPadding`.
  float startOffset(int axis, float requiredSpaceWithoutPadding) const;
  void setLayoutInput(float min, float preferred, float flexible, int axis);

 private:
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
};

}  // namespace engine
