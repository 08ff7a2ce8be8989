/*
 * Writes the size that layoutSizes() measures on an object into that object's own rectangle, one
 * axis per call. onEnable only registers the fitter with LayoutRebuilder; the resizing happens
 * when the layout pass calls setLayout.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/detail/layout_sizes.h"
#include "engine/ui/layout_rebuilder.h"

#include <nlohmann/json.hpp>

namespace engine {

void ContentSizeFitter::setLayout(int axis) {
  const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
  if (fit == FitMode::Unconstrained) return;
  const detail::LayoutSizes s = detail::layoutSizes(*gameObject(), axis);
  transform().setSizeWithCurrentAnchors(axis, fit == FitMode::MinSize ? s.min : s.preferred);
}

void ContentSizeFitter::onEnable() { LayoutRebuilder::add(this); }

void ContentSizeFitter::dump(nlohmann::json& out) const {
  // Indexed by the FitMode value, so the order must match the enum.
  static const char* const kModes[] = {"unconstrained", "minSize", "preferredSize"};
  out["horizontalFit"] = kModes[static_cast<int>(horizontalFit)];
  out["verticalFit"] = kModes[static_cast<int>(verticalFit)];
}

}  // namespace engine
