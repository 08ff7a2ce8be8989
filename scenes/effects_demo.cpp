/*
 * Builds a demo scene around one test picture and lets the user step through effects applied to
 * it. build creates the camera with its effects, the pieces of the picture from back to front, the
 * particle emitters and the control bar, then fills the controller's list of entries. Taps on the
 * picture and the bar's buttons all end in EffectsDemo::select, which switches the current entry
 * off and the next one on. Since select touches only those two entries, the effects have to start
 * switched off. The closures hold their targets weakly, so an entry whose target is gone does
 * nothing.
 */
#include "scenes/effects_demo.h"

#include "engine/base/log.h"
#include "engine/fx/bloom_effect.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/ramp_effect.h"
#include "engine/fx/soft_mask.h"
#include "engine/fx/threshold_effect.h"
#include "engine/io/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/widget_builder.h"
#include "src/effects/color_fx.h"
#include "src/effects/four_gradient.h"
#include "src/effects/glitch.h"
#include "src/effects/pattern.h"
#include "src/effects/water_script.h"
#include "src/effects/waterfall_script.h"
#include "src/effects/wing.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using namespace engine;

namespace scenes {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// A picture drawn per pixel from (u, v) in [0, 1], v = 0 at the bottom.
SpritePtr drawn(const char* name, int width, int height, const std::function<Color(float, float)>& at) {
  ImageData image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 4)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Samples at the pixel's centre. Row 0 is the top of the image, so v is flipped: in a
      // picture 128 high, y = 0 gives v of about 0.996.
      const Color c = at((static_cast<float>(x) + 0.5f) / width, 1 - (static_cast<float>(y) + 0.5f) / height);
      for (int k = 0; k < 4; ++k) image.rgba[static_cast<std::size_t>(y * width + x) * 4 + static_cast<std::size_t>(k)] = c.byte(k);
    }
  return Sprite::fromTexture(Texture::create(std::move(image), name), name);
}

// White where (u, v) falls inside an ellipse filling the picture, with a crisp rim.
SpritePtr ellipse() {
  // Drawn once on first use and then shared by every round piece; size and colour come from each
  // piece's own image.
  static const SpritePtr sprite = drawn("ellipse", 160, 160, [](float u, float v) {
    const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
    // d is 0 at the centre and 1 at the rim. The factor 60 keeps the inside opaque and fades only
    // the last sixtieth of the radius: d = 0.99 gives alpha 0.6, d = 1 gives 0.
    return Color(1, 1, 1, std::clamp((1 - d) * 60, 0.0f, 1.0f));
  });
  return sprite;
}

Image* piece(const char* name, GameObject* parent, Vec2 size, Vec2 position, SpritePtr sprite, Color color) {
  GameObject* o = GameObject::create(name, parent);
  o->transform().setSizeDelta(size);
  o->transform().setAnchoredPosition(position);
  auto* image = o->addComponent<Image>();
  image->setSprite(std::move(sprite));
  image->setColor(color);
  // Pieces don't catch presses, so a tap on the face or the hair falls through to the sky, the one
  // piece that turns this back on.
  image->setRaycastTarget(false);
  return image;
}

// A particle texture of the picture library when it has one, else the emitter's soft disc.
MaterialPtr particleMaterial(const char* picture, ShaderPtr shader) {
  auto material = Material::create(std::move(shader));
  // Both the sprite and its texture are checked; when either is missing, the material is returned
  // with _MainTex left unset.
  if (SpritePtr sprite = Resources::load("xtra", picture); sprite && sprite->texture)
    material->setTexture("_MainTex", sprite->texture);
  return material;
}

// Falling from an edge above the screen: the start speed runs into the screen and gravity
// does the falling, with a sideways drift.
ParticleSystem* fallingEffect(const char* name, GameObject* holder, float drift) {
  GameObject* o = GameObject::create(name, holder);
  // Deactivated before the particle system is added, so the whole setup is finished by the time
  // its entry first activates it.
  o->setActive(false);
  o->transform().setAnchoredPosition({0, 970});
  o->transform().setLocalEulerAngles({90, 0, 0});
  auto* ps = o->addComponent<ParticleSystem>();
  ps->shape.shapeType = ParticleSystem::ShapeType::Edge;
  ps->shape.scale = {3.5f, 0, 1};
  ps->main.gravityModifier = 0.01f;
  ps->main.startLifetime = 15.5f;
  ps->main.prewarm = true;
  ps->velocityOverLifetime.enabled = true;
  // Opposite bounds let particles drift to either side: 0.25 gives sideways speeds between -0.25
  // and 0.25.
  ps->velocityOverLifetime.x = MinMaxCurve(drift, -drift);
  return ps;
}

// One step of the demo. toggle gets true on entering and false on leaving, and must not be empty
// because select calls it unchecked. It also has to accept false without an earlier true.
struct Entry {
  std::string title;
  std::function<void(bool on)> toggle;
};

// Switches the effects: one entry on at a time.
class EffectsDemo : public ComponentT<EffectsDemo>, public IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "EffectsDemo";
  std::vector<Entry> entries;
  Weak<Label> title;

  void select(int index) {
    const int count = static_cast<int>(entries.size());
    if (count == 0) return;
    // Wraps in both directions, as % keeps the sign of a negative number. With 15 entries, -1
    // becomes 14 and 15 becomes 0.
    index = ((index % count) + count) % count;
    // The old entry goes off before the new one comes on, since entries may work on the same
    // object, as the gradient and the soft mask do with the hair. Selecting the current entry
    // again switches it off and on.
    entries[static_cast<std::size_t>(current_)].toggle(false);
    current_ = index;
    entries[static_cast<std::size_t>(current_)].toggle(true);
    // Shows the index and the last index, not the count, for example "0 / 14  No effect".
    if (Label* label = title.get()) label->setText(std::to_string(current_) + " / " + std::to_string(count - 1) + "  " +
                                                  entries[static_cast<std::size_t>(current_)].title);
    log::info("effects demo: {}", entries[static_cast<std::size_t>(current_)].title);
  }
  void next() { select(current_ + 1); }
  void previous() { select(current_ - 1); }
  // A tap on the picture moves on.
  void onPointerClick(PointerEventData&) override { next(); }
  void dump(nlohmann::json& out) const override;

 private:
  // Written only by select, after wrapping, so it is a valid index as long as entries is not empty
  // and does not shrink.
  int current_ = 0;
};

void EffectsDemo::dump(nlohmann::json& out) const {
  // entries is empty until the end of build, and indexing it then would read past the end.
  out["effect"] = entries.empty() ? std::string() : entries[static_cast<std::size_t>(current_)].title;
}

void button(GameObject* bar, const char* name, Vec2 position, const std::string& text, std::function<void()> action) {
  Button* b = WidgetBuilder::button(bar, text, {150, 120});
  // The builder names each button "Button"; a name of its own tells the two apart in the scene.
  b->gameObject()->setName(name);
  b->transform().setAnchoredPosition(position);
  b->onClick.addListener(std::move(action));
}

void build(Scene& scene) {
  GameObject* cameraObject = GameObject::create("Main Camera", scene);
  cameraObject->setTag("MainCamera");
  auto* camera = cameraObject->addComponent<Camera>();
  camera->setBackgroundColor(Color::fromBytes(30, 26, 46));
  auto* glitch = cameraObject->addComponent<::Glitch>();
  glitch->scanLineJitter = 0.3f;
  glitch->verticalJump = 0.04f;
  glitch->horizontalShake = 0.04f;
  glitch->colorDrift = 0.25f;
  auto* colorFilter = cameraObject->addComponent<ColorFX>();
  auto* threshold = cameraObject->addComponent<ThresholdEffect>();
  threshold->color0 = Color::fromBytes(48, 26, 82);
  threshold->color1 = Color::fromBytes(255, 236, 179);
  threshold->updateColor();
  auto* bloom = cameraObject->addComponent<BloomEffect>();
  bloom->radius = 5;
  bloom->intensity = 0.22f;
  bloom->updateParam();
  auto* ramp = cameraObject->addComponent<RampEffect>();
  ramp->opacity = 0.85f;
  ramp->updateColors();
  // Disables the camera effects in one sweep, so an effect added below this line would start
  // enabled. Each entry enables its own later.
  for (CameraEffect* effect : cameraObject->getComponents<CameraEffect>()) effect->setEnabled(false);

  GameObject* root = GameObject::create("Demo", scene);
  root->addComponent<Canvas>();
  // The test picture: a sky with a bright sun, a figure with hair, a top and wings, and a
  // row of colour swatches, so every effect has light, dark and colour to work on.
  Image* sky = piece("bg", root, {0, 0}, {0, 0}, drawn("sky", 1, 128, [](float, float v) {
    return lerp(Color::fromBytes(248, 200, 170), Color::fromBytes(58, 96, 184), std::pow(v, 0.8f));
  }), Color::white());
  sky->transform().setAnchors({0, 0}, {1, 1});
  sky->setRaycastTarget(true);  // a tap on the picture moves on
  // The handler sits on the root, the sky's parent, so a click on the sky has to travel up to
  // reach it.
  auto* demo = root->addComponent<EffectsDemo>();
  piece("sun", root, {300, 300}, {300, 600}, ellipse(), Color::fromBytes(255, 248, 222));

  GameObject* wings = GameObject::create("wings", root);
  wings->transform().setAnchoredPosition({0, -380});
  // Four narrow ellipses fan out from the lower left corner at 38, 53, 68 and 83 degrees, with
  // lengths from 1.2 down to 0.78. The factor 1.33 is the picture's height over its width (128 /
  // 96), which keeps the angles true.
  const SpritePtr feathers = drawn("feathers", 96, 128, [](float u, float v) {
    float coverage = 0;
    for (int k = 0; k < 4; ++k) {
      const float angle = glm::radians(38.0f + 15.0f * static_cast<float>(k)), length = 1.2f - 0.14f * static_cast<float>(k);
      const float along = u * std::cos(angle) + v * 1.33f * std::sin(angle);
      const float across = -u * std::sin(angle) + v * 1.33f * std::cos(angle);
      // along / length runs from 0 at the root to 1 at the tip and is mapped to -1 to 1; 0.15 is
      // half the feather's width. The factor 12 softens the edge, and max joins overlapping
      // feathers without adding up their alpha.
      coverage = std::max(coverage, std::clamp((1 - std::hypot((along / length - 0.5f) * 2, across / 0.15f)) * 12, 0.0f, 1.0f));
    }
    return Color(1, 1, 1, coverage);
  });
  for (int side : {-1, 1}) {
    Image* wing = piece(side < 0 ? "leftWing" : "rightWing", wings, {420, 560}, {side * 150.0f, 0}, feathers,
                        Color::fromBytes(246, 244, 255));
    // The pivot is the corner where the feathers meet, so the wing turns about its root. The left
    // wing is the same picture turned 180 degrees about y.
    wing->transform().setPivot({0, 0});
    wing->transform().setLocalEulerAngles({0, side < 0 ? 180.0f : 0.0f, 0});
    wing->gameObject()->addComponent<Wing>()->upperLimit = 7;
  }
  wings->setActive(false);

  Image* hair = piece("hair", root, {580, 660}, {0, 40}, ellipse(), Color::fromBytes(130, 86, 74));
  // A tilted streak, wider than the hair (900 against 580) and its child, so the soft mask on the
  // hair has something to cut off.
  Image* shine = piece("shine", hair->gameObject(), {900, 150}, {0, 150}, nullptr, Color(1, 1, 1, 0.6f));
  shine->transform().setLocalEulerAngles({0, 0, -24});
  shine->gameObject()->setActive(false);
  auto* mask = hair->gameObject()->addComponent<SoftMask>();
  mask->setEnabled(false);

  Image* top = piece("clothes", root, {780, 560}, {0, -640}, ellipse(), Color::fromBytes(88, 160, 150));
  auto* pattern = top->gameObject()->addComponent<::Pattern>();
  // Only the texture is kept. The pattern entry captures it by value, so it can be set again each
  // time the entry comes round.
  const TexturePtr dots = drawn("dots", 40, 40, [](float u, float v) {
    return std::hypot(u - 0.5f, v - 0.5f) < 0.24f ? Color::fromBytes(255, 226, 120) : Color(1, 1, 1, 0);
  })->texture;

  piece("face", root, {390, 470}, {0, -20}, ellipse(), Color::fromBytes(252, 216, 192));
  for (int side : {-1, 1}) {
    piece("eye", root, {58, 74}, {side * 82.0f, 0}, ellipse(), Color::fromBytes(52, 40, 66));
    piece("blush", root, {90, 46}, {side * 130.0f, -110}, ellipse(), Color(1, 0.5f, 0.55f, 0.4f));
  }
  const Color swatches[] = {Color(0.9f, 0.22f, 0.22f), Color(0.96f, 0.84f, 0.2f), Color(0.2f, 0.74f, 0.32f),
                            Color(0.2f, 0.7f, 0.92f), Color(0.28f, 0.3f, 0.86f), Color::white()};
  // Centres run from -450 to 450 in steps of 180, which leaves gaps of 40 between squares of 140.
  for (int i = 0; i < 6; ++i) piece("swatch", root, {140, 140}, {-450.0f + 180.0f * static_cast<float>(i), -860}, nullptr, swatches[i]);

  Image* water = piece("wd", root, {0, 900}, {0, 0}, drawn("water", 64, 64, [](float u, float v) {
    // About six bands from bottom to top (38 / 2 pi). The inner sine bends them through one full
    // period across the width, so the left and right edges match.
    const float band = 0.5f + 0.5f * std::sin(v * 38 + std::sin(u * kTwoPi) * 2);
    return lerp(Color::fromBytes(36, 92, 170, 225), Color::fromBytes(124, 192, 232, 225), band);
  }), Color::white());
  // Stretched across the bottom edge with the pivot there too, so the water covers the lowest 900
  // units.
  water->transform().setAnchors({0, 0}, {1, 0});
  water->transform().setPivot({0.5f, 0});
  water->gameObject()->addComponent<WaterScript>();
  water->gameObject()->setActive(false);
  Image* fall = piece("wf", root, {320, 1500}, {330, -120}, drawn("column", 32, 128, [](float u, float) {
    // Opaque in the middle and fading over the outer eighth on each side: u = 0.0625 gives alpha
    // 0.5.
    return Color(0.72f, 0.84f, 0.96f, std::clamp((0.5f - std::abs(u - 0.5f)) * 8, 0.0f, 1.0f));
  }), Color::white());
  fall->gameObject()->addComponent<WaterfallScript>();
  fall->gameObject()->setActive(false);

  GameObject* holder = GameObject::create("effects", root);
  holder->setTag("Finish");
  ParticleSystem* snow = fallingEffect("P0", holder, 0.25f);
  // At 3 particles a second living 15.5 seconds, about 46 would be alive, so the limit of 40 takes
  // effect. The petals, at 1 a second, stay below their limit of 20.
  snow->main.maxParticles = 40;
  snow->emission.rateOverTime = 3;
  snow->main.startSpeed = MinMaxCurve(0.1f, 2);
  snow->main.startSize = MinMaxCurve(0.3f, 0.55f);
  snow->main.startColor = MinMaxGradient(Color::white(), Color(1, 1, 1, 0.2f));
  snow->setMaterial(particleMaterial("P0", nullptr));
  ParticleSystem* petals = fallingEffect("P2", holder, 0.25f);
  petals->main.maxParticles = 20;
  petals->emission.rateOverTime = 1;
  petals->main.startSpeed = MinMaxCurve(0.1f, 3);
  petals->main.startSize = MinMaxCurve(0.25f, 0.5f);
  petals->main.startRotation = MinMaxCurve(0, 3);
  petals->main.startColor = MinMaxGradient(Color(1, 0.72f, 0.82f, 1), Color(1, 0.72f, 0.82f, 0.2f));
  petals->setMaterial(particleMaterial("P2", nullptr));
  GameObject* sparkleObject = GameObject::create("P1", holder);
  sparkleObject->setActive(false);
  auto* sparkles = sparkleObject->addComponent<ParticleSystem>();
  sparkles->main.maxParticles = 15;
  sparkles->main.prewarm = true;
  sparkles->emission.rateOverTime = MinMaxCurve(3, 6);
  sparkles->main.startSpeed = MinMaxCurve(0.05f, 0.6f);
  sparkles->main.startSize = MinMaxCurve(0.2f, 0.8f);
  sparkles->shape.angle = 15.53f;
  sparkles->shape.radius = 2.8f;
  sparkles->shape.radiusThickness = 0.7f;
  sparkles->shape.rotation = {-10, 0, 0};
  sparkles->colorOverLifetime.enabled = true;
  // The alpha keys are value and time: a sparkle is invisible for the first 40 percent of its
  // life, brightest at 89 percent and gone at the end.
  sparkles->colorOverLifetime.color = Gradient({{Color::white(), 0}}, {{0, 0.4f}, {1, 0.89f}, {0, 1}});
  sparkles->main.startColor = MinMaxGradient(Color(1, 0.9f, 0.6f, 1), Color(1, 0.9f, 0.6f, 0.2f));
  sparkles->setMaterial(particleMaterial("P1", Shader::uiAdditive()));

  GameObject* bar = GameObject::create("bar", root);
  bar->transform().setAnchors({0.5f, 1}, {0.5f, 1});
  bar->transform().setSizeDelta({1080, 170});
  // Half the bar's height below the top anchor, so its upper edge meets the top of the canvas.
  bar->transform().setAnchoredPosition({0, -85});
  piece("band", bar, {1080, 170}, {0, 0}, nullptr, Color(0.08f, 0.06f, 0.16f, 0.78f));
  Weak<EffectsDemo> controller(demo);
  button(bar, "previous", {-440, 0}, "<", [controller] { if (controller) controller->previous(); });
  button(bar, "next", {440, 0}, ">", [controller] { if (controller) controller->next(); });
  Label* title = WidgetBuilder::label(bar, "", {700, 130}, 50);
  title->gameObject()->setName("title");
  title->setFontStyle(FontStyle::Bold);
  title->setAlignment(TextAlignment::Center);
  title->setColor(Color::white());
  // Has to be set before the first select, which writes the text into it.
  demo->title = title;

  // Both helpers turn a target into an on/off function for an entry: one enables a component, the
  // other activates a whole object.
  const auto component = [](Component* c) { return [w = Weak<Component>(c)](bool on) { if (w) w->setEnabled(on); }; };
  const auto object = [](GameObject* o) { return [w = Weak<GameObject>(o)](bool on) { if (w) w->setActive(on); }; };
  Weak<GameObject> hairObject(hair->gameObject());
  Weak<::Pattern> patterned(pattern);
  // The order here is the order of stepping, and the position is the number shown in the title.
  demo->entries = {
      {"No effect", [](bool) {}},
      {"Glitch", component(glitch)},
      {"Colour filter", component(colorFilter)},
      {"Threshold", component(threshold)},
      {"Bloom", component(bloom)},
      {"Colour ramp", component(ramp)},
      {"Water", object(water->gameObject())},
      {"Waterfall", object(fall->gameObject())},
      {"Pattern", [patterned, dots](bool on) {
         if (!patterned) return;
         if (on) patterned->setTexture(dots);
         else patterned->resetTexture();
       }},
      {"Four-corner gradient", [hairObject](bool on) {
         if (!hairObject) return;
         if (on) {
           // The brown tint gives way to white while the gradient is on, so that it doesn't darken
           // the gradient's colours. Leaving the entry restores the brown, which must match the
           // colour the hair was created with.
           hairObject->getComponent<Image>()->setColor(Color::white());
           hairObject->addComponent<FourGradient>()->opacity = 0.85f;
           hairObject->getComponent<FourGradient>()->updateParams();
         } else if (auto* gradient = hairObject->getComponent<FourGradient>()) {
           // The gradient exists only while its entry is on. If there is none, the branch is
           // skipped and the hair's colour is left alone.
           destroy(gradient);
           hairObject->getComponent<Image>()->setColor(Color::fromBytes(130, 86, 74));
         }
       }},
      {"Soft mask", [mask = component(mask), shineOn = object(shine->gameObject())](bool on) {
         mask(on);
         shineOn(on);
       }},
      {"Wings", object(wings)},
      {"Snow", object(snow->gameObject())},
      {"Sparkles", object(sparkleObject)},
      {"Petals", object(petals->gameObject())},
  };
  // Shows the first entry and fills in the title. It must come after entries is assigned, because
  // select returns at once on an empty list.
  demo->select(0);
}

}  // namespace

void registerEffectsDemo() { SceneManager::registerScene(0, "effects", build); }

}  // namespace scenes
