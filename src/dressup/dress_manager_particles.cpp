// The ambient particle effects of the menu: an emitter per effect under the effects holder
// (tag "Finish"), named like its picture, tuned by a fixed recipe per picture and tinted by
// the colour picker. Positions of the recipes are screen pixels; the holder's canvas turns
// them into its own units, so an effect sits where it should on every window size.

#include "src/dressup/dress_manager.h"

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/fx/particle_system.h"
#include "engine/scene/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "src/dressup/color_picker.h"
#include "src/effects/particle_materials.h"

#include <cmath>

using namespace engine;

namespace {

using Keys = std::vector<Gradient::AlphaKey>;
// Builds or recolours the menu's particle effects. setUpParticles either finds the worn emitter by
// its picture's name and changes how it is coloured, or creates an inactive object, tunes it by
// that name, hooks it to the picker if wanted and switches it on last. fallDownParticles and
// fadeOutParticles supply shared settings, so a recipe that adjusts them must do so after the
// call. The key tables here give opacity first, then time as a share of the particle's life.
const Keys kFadeA{{0, 0.4f}, {1, 0.89f}, {0, 1}};
// Has no opening key at zero opacity, so particles show from the start and fade over the last 11
// percent of their life.
const Keys kFadeB{{1, 0.89f}, {0, 1}};
// With the 15 second life of P8, particles stay invisible until 3.75 s, are at full opacity at
// 13.35 s and gone at 15 s.
const Keys kFadeC{{0, 0}, {0, 0.25f}, {1, 0.89f}, {0, 1}};

Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
float screenHeight() { return static_cast<float>(Screen::height()); }

// Screen pixels in the holder's units.
float toLocal(const GameObject& o, float pixels) {
  const Canvas* canvas = o.getComponentInParent<Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // On a canvas scaled by 2, 540 pixels become 270 units. A scale of zero or less skips the
  // division.
  return scale > 0 ? pixels / scale : pixels;
}

void placeAt(GameObject& o, float pixelsUp) { o.transform().setAnchoredPosition({0, toLocal(o, pixelsUp)}); }

// A falling effect's colours: one and two, changed by a recipe's opacities.
struct Colours {
  Color one, two;
};

}  // namespace

void DressManager::fallDownParticles(ParticleSystem& ps, float velocityX, float gravity, float lifetime) {
  GameObject& o = *ps.gameObject();
  // Half the height, cut to a whole number, plus a margin of 10 pixels: a height of 1081 gives
  // 550.
  placeAt(o, std::trunc(screenHeight() / 2.0f) + 10.0f);
  o.transform().setLocalEulerAngles({90, 0, 0});
  ps.shape.shapeType = ParticleSystem::ShapeType::Edge;
  ps.shape.scale = {3.5f, 0, 1};
  ps.main.gravityModifier = gravity;
  ps.main.startLifetime = lifetime;
  ps.velocityOverLifetime.enabled = true;
  ps.velocityOverLifetime.x = MinMaxCurve(velocityX, -velocityX);
  ps.velocityOverLifetime.y = 0;
  ps.velocityOverLifetime.z = 0;
}

void DressManager::fadeOutParticles(ParticleSystem::ColorOverLifetimeModule& cc, const std::vector<Gradient::AlphaKey>& GAK) {
  cc.enabled = true;
  // The single white key leaves the tint to startColor, so just the opacity changes over life.
  cc.color = MinMaxGradient(Gradient({{Color::white(), 0}}, GAK));
}

// opt is the starting colour of a new effect, and ignoreCPA keeps the picker out of it. index is
// the wanted place among the holder's children. Without a picture or a holder nothing is made.
void DressManager::setUpParticles(const SpritePtr& particle, int index, Color opt, bool ignoreCPA) {
  log::info("enter");
  if (!particle) return;
  GameObject* holder = GameObject::findWithTag("Finish");
  if (!holder) {
    log::warn("setUpParticles: no effects holder (tag \"Finish\")");
    return;
  }
  const std::string& name = particle->name;
  ColorPicker* picker = cpa.get();
  // An effect that is already worn is recoloured in place instead of being created twice; the
  // search works because new objects are named after their picture.
  if (isEquippedParticle(particle)) {
    GameObject* worn = holder->find(name);
    ParticleSystem* ps = worn ? worn->getComponent<ParticleSystem>() : nullptr;
    if (!ps) return;
    if (ignoreCPA) {
      ps->main.startColor = MinMaxGradient(opt, withAlpha(opt, 0.2f));
      return;
    }
    // Read before the picker can change it, so cancel can bring it back; the second colour is
    // rebuilt from it at alpha 0.2.
    const Color c0 = ps->main.startColor.colorMin;
    const Weak<ParticleSystem> wps(ps);
    const Weak<ColorPicker> wpicker(picker);
    if (picker)
      picker->addUpdateColor([wps, wpicker] {
        if (wps && wpicker) wps->main.startColor = MinMaxGradient(wpicker->Color, withAlpha(wpicker->Color, 0.2f));
      });
    if (Button* cancel = x.get())
      cancel->onClick.addListener([wps, c0] {
        if (wps) wps->main.startColor = MinMaxGradient(c0, withAlpha(c0, 0.2f));
      });
    return;
  }

  log::info("enter2");
  GameObject* o = GameObject::create(name, holder);
  // Stays inactive until the recipe, material and colours are set, so it does not start half
  // configured.
  o->setActive(false);
  // The new object is already counted, so index 1 with no other child is out of range and the
  // object stays where it was created.
  if (index >= 0 && static_cast<std::size_t>(index) < holder->childCount()) o->setSiblingIndex(static_cast<std::size_t>(index));
  auto* ps = o->addComponent<ParticleSystem>();
  Colours c{opt, withAlpha(opt, 0.2f)};
  MaterialPtr material;
  auto& main = ps->main;
  auto& em = ps->emission;
  auto& sm = ps->shape;
  const float p = screenHeight();
  if (name == "P1") {
    material = ParticleMaterials::Star();
    placeAt(*o, 0);
    main.maxParticles = 15;
    // Three to six a second, each living 5 s, would make 15 to 30 particles, so the cap of 15
    // holds the number down.
    em.rateOverTime = MinMaxCurve(3, 6);
    main.startLifetime = 5;
    main.startSpeed = MinMaxCurve(0.05f, 0.6f);
    main.startSize = MinMaxCurve(0.2f, 0.8f);
    sm.shapeType = ParticleSystem::ShapeType::Cone;
    sm.angle = 15.53f;
    sm.radius = 2.8f;
    sm.radiusThickness = 0.7f;
    sm.rotation = {-10, 0, 0};
    fadeOutParticles(ps->colorOverLifetime, kFadeA);
  } else if (name == "hartic") {
    material = ParticleMaterials::Hart();
    placeAt(*o, p / 3.5f);
    main.maxParticles = 8;
    em.rateOverTime = 3;
    main.startLifetime = 3;
    main.startSpeed = MinMaxCurve(0.1f, 0.4f);
    main.startSize = MinMaxCurve(0.3f, 0.9f);
    main.startRotation = MinMaxCurve(-0.45f, 0.45f);
    sm.shapeType = ParticleSystem::ShapeType::Edge;
    sm.radius = 2.473689f;
    fadeOutParticles(ps->colorOverLifetime, kFadeA);
    ps->sizeOverLifetime.enabled = true;
  } else if (name == "P8") {
    // A copy, so setting this effect's texture below leaves the material held by ParticleMaterials
    // unchanged.
    material = std::make_shared<Material>(*ParticleMaterials::Hart());
    placeAt(*o, std::trunc(p / 4.0f));
    main.maxParticles = 10;
    em.rateOverTime = 1;
    main.startLifetime = 15;
    main.startSpeed = MinMaxCurve(0.01f, 0.1f);
    main.startSize3D = true;
    main.startSizeX = MinMaxCurve(14, 10);
    main.startSizeY = MinMaxCurve(8, 5);
    main.startSizeZ = 1;
    sm.shapeType = ParticleSystem::ShapeType::Rectangle;
    sm.scale = {5, 5, 1};
    fadeOutParticles(ps->colorOverLifetime, kFadeC);
    c.two.a = 0.7f;
    main.gravityModifier = 0;
    ps->velocityOverLifetime.enabled = true;
    ps->velocityOverLifetime.x = MinMaxCurve(0.25f, -0.25f);
    ps->velocityOverLifetime.y = 0;
    ps->velocityOverLifetime.z = 0;
  } else if (name.size() == 2 && name[0] == 'P' && name[1] >= '0' && name[1] <= '7') {
    material = std::make_shared<Material>(*ParticleMaterials::Hart());
    switch (name[1]) {
      case '0':
        fallDownParticles(*ps, 0.25f, 0.01f, 15.5f);
        main.maxParticles = 40;
        em.rateOverTime = 3;
        main.startSpeed = MinMaxCurve(0.1f, 2);
        // Both limits are drawn once here, so the size range itself differs from one creation to
        // the next.
        main.startSize = MinMaxCurve(Random::range(0.2f, 0.4f), Random::range(0.45f, 0.6f));
        break;
      case '2':
        fallDownParticles(*ps, 0.25f, 0.01f, 15.5f);
        main.maxParticles = 20;
        em.rateOverTime = 1;
        main.startSpeed = MinMaxCurve(0.1f, 3);
        main.startSize = MinMaxCurve(Random::range(0.2f, 0.3f), Random::range(0.45f, 0.6f));
        main.startRotation = MinMaxCurve(0, 3);
        break;
      case '3':
        fallDownParticles(*ps, 0.1f, 0.01f, 15.5f);
        main.maxParticles = 20;
        em.rateOverTime = 1;
        main.startSpeed = MinMaxCurve(0.05f, 0.1f);
        main.startSize = MinMaxCurve(0.7f, 0.3f);
        c.one.a = 0.7f;
        break;
      case '4':
        fallDownParticles(*ps, 0.1f, 0, 17);
        main.maxParticles = 35;
        em.rateOverTime = 2;
        main.startSpeed = 0.6f;
        main.startSize = MinMaxCurve(0.4f, 0.2f);
        c.one.a = 0.8f;
        break;
      case '5':
        fallDownParticles(*ps, 0.25f, 0.01f, 19.5f);
        main.maxParticles = 20;
        em.rateOverTime = 1;
        main.startSpeed = MinMaxCurve(0.03f, 0.1f);
        main.startSize = MinMaxCurve(0.7f, 0.2f);
        main.startRotation = MinMaxCurve(0, 2);
        break;
      case '6': {
        fallDownParticles(*ps, 0.3f, 0, 19);
        // Rising from below instead of falling from above.
        const Vec2 at = o->transform().anchoredPosition();
        // Must follow fallDownParticles, which sets the height: 550 becomes -550. The negative
        // start speeds below reverse the direction of travel to match.
        o->transform().setAnchoredPosition({at.x, -at.y});
        main.maxParticles = 20;
        em.rateOverTime = 1;
        main.startSpeed = MinMaxCurve(-0.8f, -0.2f);
        main.startSize = MinMaxCurve(0.9f, 0.1f);
        fadeOutParticles(ps->colorOverLifetime, kFadeB);
        break;
      }
      case '7':
        fallDownParticles(*ps, 0.4f, 0.02f, 12);
        main.maxParticles = 10;
        em.rateOverTime = MinMaxCurve(0, 1);
        main.startSpeed = MinMaxCurve(0.05f, 0.1f);
        main.startSize = MinMaxCurve(0.8f, 1.5f);
        main.startRotation3D = true;
        main.startRotationX = MinMaxCurve(0, 0.5f);
        main.startRotationY = MinMaxCurve(0, 1);
        main.startRotationZ = MinMaxCurve(0, 3);
        ps->rotationOverLifetime.enabled = true;
        ps->rotationOverLifetime.x = 0;
        ps->rotationOverLifetime.y = 0;
        ps->rotationOverLifetime.z = MinMaxCurve(0, 0.3f);
        c.two.a = 0.9f;
        break;
      default:
        // "P1" is the sparkles above; no other digit reaches here.
        break;
    }
  } else {
    // A name without a recipe, P10 for instance, keeps the system's default settings and still
    // gets its picture and colours.
    material = std::make_shared<Material>(*ParticleMaterials::Hart());
  }

  if (!ignoreCPA && picker) {
    const Weak<ParticleSystem> wps(ps);
    const Weak<ColorPicker> wpicker(picker);
    // The recipe's opacities are kept as numbers, so a new picker colour does not disturb them: P8
    // keeps 0.7 for its second colour.
    const float a1 = c.one.a, a2 = c.two.a;
    picker->addUpdateColor([wps, wpicker, a1, a2] {
      if (wps && wpicker)
        wps->main.startColor = MinMaxGradient(withAlpha(wpicker->Color, a1), withAlpha(wpicker->Color, a2));
    });
    // Comes after the listener is added, so the new effect is already connected when the picker is
    // set to opt and updated.
    picker->Color = opt;
    picker->Reset();
    picker->UpdateColor();
  }
  main.prewarm = true;
  // Gives the effect its first colours whether or not a picker is connected.
  main.startColor = MinMaxGradient(c.one, c.two);
  if (particle->texture) material->setTexture("_MainTex", particle->texture);
  ps->setMaterial(material);
  log::info("enter5");
  o->setActive(true);
}
