/*
 * Adds the name of the source graphic's object to the dump, if set.
 */
#include "engine/ui/mask.h"

#include <nlohmann/json.hpp>

namespace engine {

void Mask::dump(nlohmann::json& out) const {
  if (const Graphic* g = source.get()) out["maskSource"] = g->gameObject()->name();
}

}  // namespace engine
