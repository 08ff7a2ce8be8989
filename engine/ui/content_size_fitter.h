#pragma once
// Content size fitter: sizes its own rectangle to what its content needs (the minimum or
// preferred size that its layout group, label or image reports), per axis, in the layout
// pass. A scroll view's content usually carries one over a vertical layout group so that it
// grows with its items. The size changes around the pivot; the anchors stay.

#include "engine/scene/game_object.h"

namespace engine {

class ContentSizeFitter : public ComponentT<ContentSizeFitter> {
 public:
  static constexpr const char* kTypeName = "ContentSizeFitter";
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Called by the layout pass.
  void setLayout(int axis);
  void dump(nlohmann::json& out) const override;

 protected:
  void onEnable() override;
};

}  // namespace engine
