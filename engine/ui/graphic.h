#pragma once
// Graphic: the base of every drawn interface component (images now, labels later). It has a
// colour, a material and a raycast-target flag, and fills a mesh for the draw list.

#include "engine/base/math.h"
#include "engine/gfx/image_mesh.h"
#include "engine/gfx/material.h"
#include "engine/scene/game_object.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void setColor(Color c);
  // nullptr means the default interface material.
  const MaterialPtr& material() const { return material_; }
  void setMaterial(MaterialPtr m);
  // The state tint of a widget (normal, pressed, disabled ...), multiplied with the colour
  // when drawn but kept apart from it, so code that reads colour() sees the item's colour.
  Color tintColor() const { return tint_; }
  void setTintColor(Color c);
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }

  // The texture the mesh samples (nullptr: white).
  virtual const Texture* mainTexture() const { return nullptr; }
  // Appends the mesh in world space (screen pixels), colours multiplied by `tint`
  // (the fade-group alpha).
  virtual void populateMesh(MeshOut& out, const Mat4& world, Color tint) const = 0;
  // Whether a screen point hits this graphic (the rectangle by default, turned and mirrored
  // with the object).
  virtual bool raycast(Vec2 screenPoint) const;

  void dump(nlohmann::json& out) const override;

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;

 private:
  Color color_ = Color::white();
  Color tint_ = Color::white();
  MaterialPtr material_;
  bool raycastTarget_ = true;
};

}  // namespace engine
