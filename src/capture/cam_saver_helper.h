#pragma once
// CamSaverHelper: the photo tab. It turns the colour panel of scene "master" into a camera:
// the panel shrinks to a bar with the shutter (the panel's done button), a crop button, a
// full-screen button and the two photo options, clear background and twice the size (copies
// of the cancel button `x`), and the photo/GIF switch (the target toggle bar); a screen-filling capture frame "crop" with a darkening shade "cropC" around it
// and a border inside it shows what will be captured, and the watermark moves into the frame
// so that it is captured too. A CameraSave on the same object does the capturing. The cancel
// button takes everything apart again and puts every moved control back where it was.

#include "engine/base/math.h"
#include "engine/gfx/sprite.h"
#include "engine/motion/routine.h"
#include "engine/scene/game_object.h"

#include <vector>

namespace engine {
class Button;
class Image;
}  // namespace engine
class CameraSave;
class DressManager;
class Iris;

class CamSaverHelper : public engine::ComponentT<CamSaverHelper> {
 public:
  static constexpr const char* kTypeName = "CamSaverHelper";

  // Layout of the camera bar, in the menu canvas's units.
  static constexpr engine::Vec2 kWatermarkPosition{282.7f, 78.0f};
  static constexpr engine::Vec2 kWatermarkSize{559.8f, 1146.5f};
  static constexpr engine::Vec2 kShutterSize{175.8f, 219.7f};
  static constexpr float kBarY = 107.9f;
  static constexpr float kBarHeight = 215.9f;
  static constexpr engine::Vec2 kCropAnchorMin{0.6964788f, 0}, kCropAnchorMax{0.7631065f, 1};
  static constexpr engine::Vec2 kCropOffsetMin{-40.1f, 0}, kCropOffsetMax{24.1f, 0};
  static constexpr engine::Vec2 kFullAnchorMin{0.8555213f, 0}, kFullAnchorMax{1, 1};
  static constexpr engine::Vec2 kFullOffsetMin{-13.9f, 0}, kFullOffsetMax{-44.1f, 0};
  static constexpr engine::Color kShadeColor{0, 0, 0, 0.31f};
  static constexpr engine::Color kBorderColor{0.15f, 0.15f, 0.15f, 1};
  // The GIF label's colour on the switch's dark selected button.
  static constexpr engine::Color kGifColor{255 / 255.0f, 248 / 255.0f, 194 / 255.0f, 1};
  // The crop and full-screen icons on the white bar: ink in photo mode, amber in GIF mode.
  static constexpr engine::Color kPhotoIconColor{52 / 255.0f, 44 / 255.0f, 56 / 255.0f, 1};
  static constexpr engine::Color kGifIconColor{214 / 255.0f, 150 / 255.0f, 30 / 255.0f, 1};
  // The photo options between the cancel button and the shutter: a clear background and
  // twice the size, each a switch that shows its rounded face while on. Centres from the
  // bar's left edge, square.
  static constexpr float kClearX = 250, kSizeX = 370, kOptionSide = 100;
  static constexpr engine::Color kOptionOffColor{52 / 255.0f, 44 / 255.0f, 56 / 255.0f, 0.45f};
  static constexpr engine::Color kOptionIdleColor{52 / 255.0f, 44 / 255.0f, 56 / 255.0f, 0.2f};

  // Bound to the photo tab: builds the camera over the menu controller of the scene root.
  void CameraTab();
  engine::Routine setUpInitial(engine::Weak<DressManager> dm);
  // Whether the camera is up.
  bool isOn() const { return static_cast<bool>(crop_); }

  void dump(nlohmann::json& out) const override;

 private:
  void build(DressManager& dm);
  void photoMode();
  void gifMode();
  void exit(DressManager* dm);
  // Shows each photo option on or off; in GIF mode they are dim and take no presses.
  void showOptions(bool gif);

  engine::Weak<engine::Button> cropButton_, fullButton_, clearButton_, sizeButton_, shutter_, x_;
  engine::Weak<engine::Image> crop_, watermark_;
  engine::Weak<engine::GameObject> shade_;
  engine::Weak<engine::GameObject> watermarkHome_, panel_, switchFade_;
  engine::Weak<Iris> switch_;
  engine::Weak<CameraSave> save_;
  // The controls hidden while the camera is up, and whether each was on.
  std::vector<std::pair<engine::Weak<engine::GameObject>, bool>> hidden_;
  engine::SpritePtr shutterSprite_;
  engine::Vec2 watermarkPos_{}, watermarkSize_{}, shutterPos_{}, shutterSize_{}, panelPos_{}, panelSize_{}, xSize_{}, xPos_{};
  engine::Vec2 shutterAnchorMin_{}, shutterAnchorMax_{};
  bool watermarkWasActive_ = false;
  engine::Vec2 watermarkAnchorMin_{}, watermarkAnchorMax_{}, watermarkPivot_{};
  bool settingUp_ = false;
  bool xPictureWasOn_ = true;
};
