/*
 * Moves a phase back and forth between 0 and kHalfPeriod and turns it into an eased angle;
 * update() feeds it the frame time.
 */
#include "src/effects/wing.h"

#include "engine/scene/time.h"

#include <nlohmann/json.hpp>

#include <algorithm>

void Wing::swing(float frameTime) {
  const float t = currTime / kHalfPeriod;
  const float s = std::clamp(t * t * (3 - 2 * t), 0.0f, 1.0f);
  // Half way, t = 0.5 gives s = 0.5, so with upperLimit 1 the angle is -2 degrees.
  const float angle = kLowerLimit + (upperLimit - kLowerLimit) * s;
  engine::RectTransform& rect = transform();
  rect.setLocalEulerAngles({0, rect.localEulerAngles().y, angle});
  if (currTime >= kHalfPeriod || currTime < 0) down = !down;
  currTime += down ? -frameTime : frameTime;
}

void Wing::update() { swing(engine::Time::deltaTime()); }

void Wing::dump(nlohmann::json& out) const {
  out["upperLimit"] = upperLimit;
  out["down"] = down;
}
