/*
 * Stores a clamped alpha and combines the enabled groups from an object upwards, multiplying
 * alphas and and-ing the switches.
 */
#include "engine/ui/canvas_group.h"

#include "engine/base/redraw.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

void CanvasGroup::setAlpha(float a) {
  a = std::clamp(a, 0.0f, 1.0f);
  if (alpha_ == a) return;
  alpha_ = a;
  Redraw::request();
}

CanvasGroup::Effective CanvasGroup::effectiveFor(const GameObject& object) {
  Effective e;
  for (const GameObject* o = &object; o; o = o->parent()) {
    bool stop = false;
    for (CanvasGroup* g : o->getComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      e.alpha *= g->alpha_;
      e.interactable = e.interactable && g->interactable;
      e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
      // The flag ends the climb only after this object's remaining groups are counted. Without it,
      // 0.5 under 0.5 gives 0.25.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return e;
}

void CanvasGroup::dump(nlohmann::json& out) const {
  out["alpha"] = alpha_;
  out["interactable"] = interactable;
  out["blocksRaycasts"] = blocksRaycasts;
}

}  // namespace engine
