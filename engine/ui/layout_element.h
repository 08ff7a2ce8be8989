#pragma once
// Layout element: overrides the sizes an object reports to the layout group of its parent.
// A value below 0 leaves that size to the object's own content (a label's text, an image's
// picture, a nested layout group). ignoreLayout takes the object out of its parent's layout.

#include "engine/scene/game_object.h"

namespace engine {

class LayoutElement : public ComponentT<LayoutElement> {
 public:
  static constexpr const char* kTypeName = "LayoutElement";

  bool ignoreLayout = false;
  float minWidth = -1.0f;
  float minHeight = -1.0f;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  // Shares of the space left over once every child has its preferred size.
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;

  void dump(nlohmann::json& out) const override;
};

}  // namespace engine
