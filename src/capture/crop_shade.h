#pragma once
// CropShade: darkens the screen outside the capture frame. Four bars (below, above, left and
// right of the frame) follow the frame's anchors every frame, so a dragged frame is shaded at
// once; nothing is drawn over the frame itself.

#include "engine/base/math.h"
#include "engine/scene/game_object.h"

#include <array>

namespace engine {
class Image;
}

class CropShade : public engine::ComponentT<CropShade> {
 public:
  static constexpr const char* kTypeName = "CropShade";

  engine::Weak<engine::GameObject> frame;

  // Makes the four bars in `color`.
  void build(engine::Color color);
  // Places the bars around the frame's anchors.
  void follow();

 protected:
  void lateUpdate() override;

 private:
  std::array<engine::Weak<engine::GameObject>, 4> bars_;
  engine::Vec2 lastMin_{-1}, lastMax_{-1};
};
