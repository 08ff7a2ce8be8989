#pragma once
// Wing: a wing picture that swings about its pivot from -5 degrees up to upperLimit degrees
// in 3.5 seconds and back in 3.5 seconds, eased at both ends, keeping its turn about the
// vertical axis. While enabled it keeps the frame loop drawing every frame.

#include "engine/base/redraw.h"
#include "engine/scene/game_object.h"

#include <optional>

class Wing : public engine::ComponentT<Wing> {
 public:
  static constexpr const char* kTypeName = "Wing";
  static constexpr float kHalfPeriod = 3.5f;
  static constexpr float kLowerLimit = -5.0f;

  float currTime = 0;   // phase, seconds
  bool down = false;    // swinging back
  float upperLimit = 1; // degrees

  // One frame of frameTime seconds: sets the angle for the current phase, then moves on.
  void swing(float frameTime);
  void dump(nlohmann::json& out) const override;

 protected:
  void update() override;
  void onEnable() override { animating_.emplace(); }
  void onDisable() override { animating_.reset(); }

 private:
  std::optional<engine::Redraw::Animating> animating_;
};
