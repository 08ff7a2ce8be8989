#pragma once
// Fade group: alpha multiplies down the tree; interactable and blocks-raycasts switched off
// on a group switch them off for everything below it, unless a group below ignores its
// parent groups.

#include "engine/scene/game_object.h"

namespace engine {

class CanvasGroup : public ComponentT<CanvasGroup> {
 public:
  static constexpr const char* kTypeName = "CanvasGroup";

  float alpha() const { return alpha_; }
  void setAlpha(float a);
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The combined state of every enabled group on the object and its ancestors.
  struct Effective {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effective effectiveFor(const GameObject& object);

  void dump(nlohmann::json& out) const override;

 private:
  float alpha_ = 1.0f;
};

}  // namespace engine
