#pragma once
// Camera: the background colour of the screen and the chain of full-screen effects drawn
// over the interface. The main camera is the first active camera tagged "MainCamera".
// Effects are components on the camera's object deriving from CameraEffect; enabled ones
// apply in component order.

#include "engine/base/math.h"
#include "engine/gfx/renderer.h"
#include "engine/scene/game_object.h"

#include <vector>

namespace engine {

class CameraEffect : public Component {
 public:
  // The pass to apply this frame; return false to skip it.
  virtual bool postPass(PostPass& out) const = 0;
  // True while the effect changes over time (the frame loop then draws every frame).
  virtual bool animates() const { return false; }
};

class Camera : public ComponentT<Camera> {
 public:
  static constexpr const char* kTypeName = "Camera";

  Color backgroundColor() const { return background_; }
  void setBackgroundColor(Color c);

  static Camera* main();
  std::vector<PostPass> postPasses() const;
  bool hasAnimatedEffects() const;

  void dump(nlohmann::json& out) const override;

 private:
  Color background_ = Color::fromBytes(49, 77, 121);
};

}  // namespace engine
