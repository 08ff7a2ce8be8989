/*
 * Attaches, switches off and removes the effect components of portrait pictures and of the main
 * camera. The functions that add a component look for an existing one first, so repeated calls do
 * not stack effects. Camera effects are only disabled and stay attached, which lets enableGlitch
 * find its component again, while the gradient and the pattern are destroyed. A missing camera,
 * picture or component is passed over quietly, and cameraBackground falls back to black.
 */
#include "src/portrait/face_effects.h"

#include "engine/base/log.h"
#include "engine/fx/bloom_effect.h"
#include "engine/fx/ramp_effect.h"
#include "engine/fx/soft_mask.h"
#include "engine/fx/threshold_effect.h"
#include "engine/scene/game_object.h"
#include "engine/ui/camera.h"
#include "src/assets/resources_manager.h"
#include "src/assets/vlr_assets.h"
#include "src/effects/color_fx.h"
#include "src/effects/four_gradient.h"
#include "src/effects/glitch.h"
#include "src/effects/pattern.h"
#include "src/effects/water_script.h"
#include "src/effects/waterfall_script.h"
#include "src/effects/wing.h"

namespace FaceEffects {
namespace {

engine::GameObject* mainCameraObject() {
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->gameObject() : nullptr;
}

template <class Effect>
void disableOnCamera() {
  if (engine::GameObject* cam = mainCameraObject())
    if (auto* effect = cam->getComponent<Effect>()) effect->setEnabled(false);
}

}  // namespace

void ensureWater(engine::Image& image) {
  if (!image.getComponent<WaterScript>()) image.gameObject()->addComponent<WaterScript>();
}

// The empty result tells the caller that the component is new, so there is no earlier light colour
// to put into an undo record.
std::optional<engine::Color> ensureWaterfall(engine::Image& image) {
  if (auto* fall = image.getComponent<WaterfallScript>()) return fall->LightColor;
  image.gameObject()->addComponent<WaterfallScript>();
  return std::nullopt;
}

void ensureWings(engine::Image* first, engine::Image* second, float upperLimit) {
  // Without a first picture the second one is left alone too.
  if (!first) return;
  for (engine::Image* wing : {first, second}) {
    if (!wing) continue;
    Wing* w = wing->getComponent<Wing>();
    if (!w) {
      // The pivot is changed only along with adding the component, so a picture that already
      // swings keeps the pivot it has.
      wing->transform().setPivot({0, 0});
      w = wing->gameObject()->addComponent<Wing>();
    }
    // Other wings swing to their own height; the swing goes on where it was.
    w->upperLimit = upperLimit;
  }
}

void enableGlitch(float colorDrift) {
  engine::GameObject* cam = mainCameraObject();
  if (!cam) return;
  auto* glitch = cam->getComponent<Glitch>();
  if (!glitch) glitch = cam->addComponent<Glitch>();
  glitch->colorDrift = colorDrift;
  glitch->setEnabled(true);
}

void disableCameraEffect(kinds::CameraEffect effect) {
  using enum kinds::CameraEffect;
  switch (effect) {
    case glitch: disableOnCamera<Glitch>(); break;
    case bloom: disableOnCamera<engine::BloomEffect>(); break;
    case colour: disableOnCamera<ColorFX>(); break;
    case threshold: disableOnCamera<engine::ThresholdEffect>(); break;
    case ramp: disableOnCamera<engine::RampEffect>(); break;
    case none: break;
  }
}

void removeGradient(engine::Image* bangs, engine::Image* hair) {
  // This comes before the check for the bangs, so the hair is reset even when there are none.
  if (hair) hair->setMaterial(nullptr);
  if (!bangs) return;
  if (auto* gradient = bangs->getComponent<FourGradient>()) engine::destroy(gradient);
  if (auto* mask = bangs->getComponent<engine::SoftMask>()) mask->setEnabled(true);
  if (engine::GameObject* first = bangs->gameObject()->child(0)) first->setActive(true);
}

void removePattern(engine::Image* image) {
  if (!image) return;
  if (auto* pattern = image->getComponent<Pattern>()) engine::destroy(pattern);
}

engine::Color cameraBackground() {
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->backgroundColor() : engine::Color::black();
}

engine::SpritePtr plainBackground() {
  // One pixel of four zero bytes, built on the first call and shared by every later one.
  static const engine::SpritePtr picture = [] {
    engine::ImageData clear{1, 1, std::vector<std::uint8_t>(4, 0)};
    return engine::Sprite::fromTexture(engine::Texture::create(std::move(clear), "plain background"), " ");
  }();
  return picture;
}

void destroyEffect(const std::string& name) {
  engine::GameObject* holder = engine::GameObject::findWithTag("Finish");
  if (!holder) return;
  if (engine::GameObject* effect = holder->find(name)) engine::destroy(effect);
}

void requestSecondPicture(const std::string& name, const std::string& folder,
                          std::function<void(engine::SpritePtr)> callback) {
  // The bundle's second argument is dropped, so the receiver can tell a failure only by the null
  // picture.
  VLRAssets::getSpriteFromAsset(name, ResourcesManager::baseUrl() + "/" + folder,
                                [callback = std::move(callback)](engine::SpritePtr sprite, bool) { callback(sprite); });
}

}  // namespace FaceEffects
