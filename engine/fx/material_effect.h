#pragma once
// The base of full-screen effects that are one material: the component owns its material
// (a copy of a component gets a copy of it), hands it to the camera as the effect's pass and
// asks for a redraw when it is switched on or off. Subclasses write their settings into the
// material and call changed().

#include "engine/ui/camera.h"

namespace engine {

class MaterialEffect : public CameraEffect {
 public:
  const MaterialPtr& material() const { return material_; }
  bool postPass(PostPass& out) const override;

 protected:
  explicit MaterialEffect(ShaderPtr shader);
  MaterialEffect(const MaterialEffect& other);
  // The material changed: the next frame shows it.
  void changed();
  void onEnable() override;
  void onDisable() override;

 private:
  MaterialPtr material_;
};

}  // namespace engine
