#pragma once
// Canvas: the root of interface drawing. A root object with a Canvas is laid out over the
// screen at a reference size (1080 x 1920 by default) scaled to the screen, so that world
// space is screen pixels. Canvases draw in sorting order, then in scene order.
//
// Scale modes:
//   MatchWidthOrHeight  the canvas covers the whole screen; its size follows the screen's
//                       shape, scaled by a blend of the width and height ratios
//   Letterbox           the canvas is exactly the reference size, scaled to fit inside the
//                       screen and centred; the screen shows bars (the camera's background)
//                       beside or above and below it when its shape differs

#include "engine/base/math.h"
#include "engine/scene/game_object.h"

namespace engine {

class Canvas : public ComponentT<Canvas> {
 public:
  static constexpr const char* kTypeName = "Canvas";

  enum class ScaleMode { MatchWidthOrHeight, Letterbox };

  Vec2 referenceResolution{1080.0f, 1920.0f};
  ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
  // 0 matches the width, 1 the height, values between blend them logarithmically.
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;
  // The per-canvas switch of raycasting (the platform's graphic raycaster).
  bool raycasting = true;
  // Drawn after the camera's full-screen effects, which then do not reach it (an interface
  // over a picture that the effects change).
  bool overEffects = false;

  // Screen pixels per canvas unit for a screen size.
  float scaleFactorFor(int screenWidth, int screenHeight) const;
  float scaleFactor() const;
  // Sets the root frame of this canvas's object for the screen size.
  void layout(int screenWidth, int screenHeight);

  void dump(nlohmann::json& out) const override;

 protected:
  void awake() override;
};

}  // namespace engine
