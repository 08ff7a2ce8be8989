#pragma once
// The base of the effects that draw a picture with a material of their own (water,
// waterfall, pattern, gradient): finding the picture, giving it the material, and keeping
// the frame loop drawing while an animated effect is on.

#include "engine/base/redraw.h"
#include "engine/gfx/material.h"
#include "engine/ui/image.h"

#include <optional>
#include <string>

class PictureEffect : public engine::Component {
 public:
  // The picture that shows the effect; when unset at creation, the Image on this object.
  engine::Weak<engine::Image> CanvasImage;

  // The material this component made and gave the picture (nullptr before that, or when
  // there was no picture or no such shader).
  const engine::MaterialPtr& material() const { return material_; }

  void remapReferences(const engine::ObjectRemap& remap) override;

 protected:
  PictureEffect() = default;
  PictureEffect(const PictureEffect& other);

  // Takes the Image on this object when CanvasImage is unset, and gives the picture a new
  // material of the named shader. False (logged) when there is no picture or no shader.
  bool attachMaterial(const std::string& shaderName);
  // The material's parameters changed: the next frame shows them.
  void changed() const;
  // While on, every frame is drawn (the shader moves with time).
  void setAnimating(bool on);

 private:
  engine::MaterialPtr material_;
  std::optional<engine::Redraw::Animating> animating_;
};
