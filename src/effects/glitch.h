#pragma once
// Glitch: the main camera's glitch effect (line jitter, vertical roll, horizontal shake and
// colour drift), drawn over the whole picture every frame while enabled. Its material is
// made from the shader "Glitch" on first use and is never saved.

#include "engine/ui/camera.h"

class Glitch : public engine::ComponentT<Glitch, engine::CameraEffect> {
 public:
  static constexpr const char* kTypeName = "Glitch";

  // Strengths, 0 to 1.
  float scanLineJitter = 0;
  float verticalJump = 0;
  float horizontalShake = 0;
  float colorDrift = 0;
  // Speed factor of the colour drift (set by the scene).
  float time = 1;

  const engine::MaterialPtr& material();
  // The accumulated roll phase.
  float verticalJumpTime() const { return verticalJumpTime_; }

  // One rendered frame: advances the roll by frameTime seconds and writes the parameters,
  // with `now` the current time:
  //   "_ScanLineJitter" = (0.002 + 0.05 scanLineJitter³, clamp(1 - 1.2 scanLineJitter, 0, 1))
  //   "_VerticalJump" = (verticalJump, roll phase), "_HorizontalShake" = 0.2 horizontalShake,
  //   "_ColorDrift" = (0.04 colorDrift, now · time).
  void renderFrame(float frameTime, float now);

  bool postPass(engine::PostPass& out) const override;
  bool animates() const override { return true; }
  void dump(nlohmann::json& out) const override;

 protected:
  void lateUpdate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  engine::MaterialPtr material_;
  float verticalJumpTime_ = 0;
};
