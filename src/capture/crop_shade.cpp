#include "src/capture/crop_shade.h"

#include "engine/gfx/material.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"

using namespace engine;

namespace {

// The shade: _Color everywhere on the picture but inside _MaskRect (min x, min y, max x,
// max y of the picture's own 0 to 1 coordinates).
constexpr const char* kMaskedFragment = R"glsl(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _MaskRect;
out vec4 fragColor;
void main() {
  if (v_uv.x >= _MaskRect.x && v_uv.x < _MaskRect.z && v_uv.y >= _MaskRect.y && v_uv.y < _MaskRect.w) discard;
  vec4 color = texture(_MainTex, v_uv) * v_color * _Color;
  if (color.a < 0.001) discard;
  fragColor = color;
}
)glsl";

ShaderPtr shader(const char* name, const char* fragment) {
  if (ShaderPtr s = Shader::find(name)) return s;
  // Neither reads _Time: a kept frame redraws the shade only when the frame moves.
  return Shader::define(name, Shader::uiVertexSource(), fragment);
}

}  // namespace

void CropShade::build(Color color, Image* maskImage) {
  Image* img = gameObject()->getComponent<Image>();
  if (!img) img = gameObject()->addComponent<Image>();
  img->setRaycastTarget(false);
  auto material = Material::create(shader(kMaskedShader, kMaskedFragment));
  material->setColor("_Color", color);
  material->setVector("_MaskRect", {0, 0, 0, 0});
  img->setMaterial(material);
  shade_ = Weak<Image>(img);
  if (maskImage) {
    // The frame draws as any interface picture does (its opaque shape is what the stencil
    // takes).
    maskImage->setMaterial(Material::create(shader(kMaskShader, Shader::uiDefault()->fragmentSource().c_str())));
    Mask* mask = maskImage->gameObject()->getComponent<Mask>();
    if (!mask) mask = maskImage->gameObject()->addComponent<Mask>();
    mask->showMaskGraphic = false;
  }
  follow();
}

void CropShade::follow() {
  GameObject* f = frame.get();
  Image* img = shade_.get();
  if (!f || !img || !img->material()) return;
  const Vec2 lo = f->transform().anchorMin(), hi = f->transform().anchorMax();
  if (lo == lastMin_ && hi == lastMax_) return;
  lastMin_ = lo;
  lastMax_ = hi;
  img->material()->setVector("_MaskRect", {lo.x, lo.y, hi.x, hi.y});
}

void CropShade::lateUpdate() { follow(); }
