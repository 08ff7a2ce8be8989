#pragma once
// ColorPicker: the hue, saturation and brightness picker of the colour panel. Its object
// has the hue, saturation and brightness sliders (0..1) as children 0, 1 and 2; their value
// events are bound in the scene to coloringSpectrum, Saturation and Brightness. `img` is the
// preview swatch, `satu` the saturation strip (a 256 x 256 picture redrawn for each hue).
//
// Every colour change shows the colour in the swatch and runs UpdateColorAction, which the
// panel's openers point at whatever the picker recolours. Reset moves the sliders to `Color`
// without running it.

#include "engine/base/handle.h"
#include "engine/base/hsv.h"
#include "engine/base/math.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event.h"
#include "engine/ui/image.h"

class Iris;
namespace engine {
class Slider;
}

class ColorPicker : public engine::ComponentT<ColorPicker> {
 public:
  static constexpr const char* kTypeName = "ColorPicker";

  // ---- fields ----
  // What the current colour is applied to; runs after every colour change.
  engine::Event<> UpdateColorAction;
  float H = 0.5f;
  float S = 0.0f;
  float B = 1.0f;
  // The current colour; callers write it before Reset.
  engine::Color Color{0, 0, 0, 0};
  engine::Weak<engine::Image> img;
  engine::Weak<engine::Image> satu;
  // True while Reset moves the sliders, so that their change events are ignored.
  bool reseting = false;

  // Takes `Color` as the current colour and moves the sliders to it (runs no action).
  void Reset();
  // Slider handlers for hue, saturation and brightness; ignored while reseting.
  void coloringSpectrum(float val);
  void Saturation(float val);
  void Brightness(float val);
  // Sets the current colour from an HSB value (h, s, b, a), then shows and applies it.
  void UpdateColor(const engine::Hsv& color);
  // Shows the current colour in the swatch and runs UpdateColorAction when it is not empty.
  void UpdateColor();
  void clearUpdateColor();
  engine::ListenerId addUpdateColor(std::function<void()> action);
  bool removeUpdateColor(engine::ListenerId id);
  // Shows the target toggle bar (child 2 of the panel's remove group) and returns it.
  Iris* getLeftRight();
  // Redraws the saturation strip for hue `val`.
  void createTexture(float val);

  // The hue, saturation and brightness sliders (children 0..2), or null.
  engine::Slider* slider(int index) const;
  // How many times the strip was redrawn (tests and benchmarks watch it).
  int stripRedraws() const { return stripRedraws_; }

  void dump(nlohmann::json& out) const override;
  void remapReferences(const engine::ObjectRemap& remap) override;

 protected:
  void start() override;

 private:
  engine::TexturePtr stripTexture_;
  engine::SpritePtr stripSprite_;
  int stripRedraws_ = 0;
};
