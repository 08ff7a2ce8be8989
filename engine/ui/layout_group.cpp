/*
 * Holds what layout groups share: choosing the children to place, turning a distance from the left
 * or top edge into anchors and a position, and keeping the measured totals. Enabling a group adds
 * it to the layout pass; a subclass stores its totals through setLayoutInput when measuring.
 */
#include "engine/ui/layout_group.h"

#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"

namespace engine {

std::vector<GameObject*> LayoutGroup::layoutChildren() const {
  std::vector<GameObject*> out;
  const GameObject* o = gameObject();
  for (std::size_t i = 0; i < o->childCount(); ++i) {
    GameObject* c = o->child(i);
    if (!c->activeSelf() || c->isDestroyPending()) continue;
    if (auto* e = c->getComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
    out.push_back(c);
  }
  return out;
}

void LayoutGroup::setChildAlongAxis(GameObject& child, int axis, float pos, std::optional<float> size) {
  RectTransform& t = child.transform();
  const float s = size.value_or(t.size()[axis]);
  Vec2 aMin = t.anchorMin(), aMax = t.anchorMax(), delta = t.sizeDelta(), at = t.anchoredPosition();
  const float edge = axis == 0 ? 0.0f : 1.0f;
  aMin[axis] = aMax[axis] = edge;
  delta[axis] = s;
  // The position is that of the pivot, with y pointing up, so distances from the top are negated:
  // pos 10, s 40 and pivot y 0.5 give -10 - 20 = -30.
  at[axis] = axis == 0 ? pos + s * t.pivot().x : -pos - s * (1.0f - t.pivot().y);
  t.setAnchors(aMin, aMax);
  t.setSizeDelta(delta);
  t.setAnchoredPosition(at);
}

void LayoutGroup::onEnable() { LayoutRebuilder::add(this); }

float LayoutGroup::alignmentOnAxis(int axis) const {
  const int a = static_cast<int>(childAlignment);
  // The enum runs row by row: MiddleRight is 5, so x gives (5 % 3) * 0.5 = 1 and y gives (5 / 3) *
  // 0.5 = 0.5.
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::startOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  const float available = transform().size()[axis];
  const float surplus = available - required;
  return (axis == 0 ? padding.left : padding.top) + surplus * alignmentOnAxis(axis);
}

void LayoutGroup::setLayoutInput(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

}  // namespace engine
