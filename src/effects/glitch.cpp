/*
 * Turns the effect's strengths into shader parameters after each frame's updates and offers the
 * material as a camera pass. The material is made by the first renderFrame(), and until then
 * postPass() reports nothing to draw.
 */
#include "src/effects/glitch.h"

#include "engine/base/redraw.h"
#include "engine/scene/time.h"
#include "src/effects/effect_shaders.h"

#include <nlohmann/json.hpp>

#include <algorithm>

const engine::MaterialPtr& Glitch::material() {
  if (!material_) {
    EffectShaders::define();
    material_ = engine::Material::create(engine::Shader::find("Glitch"));
  }
  return material_;
}

void Glitch::renderFrame(float frameTime, float now) {
  const engine::MaterialPtr& m = material();
  // Summed frame by frame, so a new verticalJump changes the rolling speed without a leap in
  // phase.
  verticalJumpTime_ += frameTime * verticalJump * 11.3f;
  // More jitter lowers the threshold and widens the shift: 0.5 gives threshold 0.4 and
  // displacement 0.00825. Above about 0.83 the clamp holds the threshold at 0, and every band
  // moves.
  const float threshold = std::clamp(1 - 1.2f * scanLineJitter, 0.0f, 1.0f);
  const float displacement = 0.002f + 0.05f * scanLineJitter * scanLineJitter * scanLineJitter;
  m->setVector("_ScanLineJitter", {displacement, threshold, 0, 0});
  m->setVector("_VerticalJump", {verticalJump, verticalJumpTime_, 0, 0});
  m->setFloat("_HorizontalShake", 0.2f * horizontalShake);
  m->setVector("_ColorDrift", {0.04f * colorDrift, now * time, 0, 0});
}

void Glitch::lateUpdate() { renderFrame(engine::Time::deltaTime(), engine::Time::time()); }

bool Glitch::postPass(engine::PostPass& out) const {
  if (!material_) return false;
  out.material = material_;
  return true;
}

void Glitch::onEnable() { engine::Redraw::request(); }
void Glitch::onDisable() { engine::Redraw::request(); }

void Glitch::dump(nlohmann::json& out) const {
  out["scanLineJitter"] = scanLineJitter;
  out["verticalJump"] = verticalJump;
  out["horizontalShake"] = horizontalShake;
  out["colorDrift"] = colorDrift;
}
