/*
 * Measures one object along one axis in two steps: its enabled components raise the sizes to the
 * largest need among them, then an enabled LayoutElement replaces the values it sets.
 */
#include "engine/ui/detail/layout_sizes.h"

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"

#include <algorithm>

namespace engine::detail {

LayoutSizes layoutSizes(const GameObject& o, int axis) {
  LayoutSizes s;
  for (const auto& c : o.components()) {
    if (!c->enabled() || c->isDestroyPending()) continue;
    if (auto* group = dynamic_cast<const LayoutGroup*>(c.get())) {
      s.min = std::max(s.min, group->totalMinSize(axis));
      s.preferred = std::max(s.preferred, group->totalPreferredSize(axis));
      s.flexible = std::max(s.flexible, group->totalFlexibleSize(axis));
    } else if (auto* label = dynamic_cast<const Label*>(c.get())) {
      // A label raises the preferred size only; its minimum stays 0 unless something else sets
      // one.
      s.preferred = std::max(s.preferred, label->preferredSize()[axis]);
    } else if (auto* image = dynamic_cast<const Image*>(c.get())) {
      if (const Sprite* sprite = image->sprite().get()) {
        // A picture 64 pixels wide at 50 pixels per unit asks for 64 * 100 / 50 = 128.
        const float units = 100.0f / sprite->pixelsPerUnit;
        s.preferred = std::max(s.preferred, (axis == 0 ? sprite->rect.width : sprite->rect.height) * units);
      }
    }
  }
  if (auto* e = o.getComponent<LayoutElement>(); e && e->enabled()) {
    const float min = axis == 0 ? e->minWidth : e->minHeight;
    const float preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
    const float flexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    // Negative means not set. A set value replaces the measured one even when it is smaller: 80
    // wins over 120.
    if (min >= 0) s.min = min;
    if (preferred >= 0) s.preferred = preferred;
    if (flexible >= 0) s.flexible = flexible;
  }
  // An override can leave preferred below min: min 100 with preferred 60 reports 100 for both.
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

}  // namespace engine::detail
