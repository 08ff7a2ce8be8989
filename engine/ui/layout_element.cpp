/*
 * Writes the layout overrides to the JSON dump: a size below 0 is left out, while 0 is a real
 * override and is written.
 */
#include "engine/ui/layout_element.h"

#include <nlohmann/json.hpp>

namespace engine {

void LayoutElement::dump(nlohmann::json& out) const {
  if (ignoreLayout) out["ignoreLayout"] = true;
  auto put = [&](const char* key, float v) {
    if (v >= 0.0f) out[key] = v;
  };
  put("minWidth", minWidth);
  put("minHeight", minHeight);
  put("preferredWidth", preferredWidth);
  put("preferredHeight", preferredHeight);
  put("flexibleWidth", flexibleWidth);
  put("flexibleHeight", flexibleHeight);
}

}  // namespace engine
