// The ambient particle effects: made once under the effects holder, retinted when worn, placed
// by screen pixels, and following the picker only when asked to.

#include "tests/src/items/options_fixture.h"

#include "engine/fx/particle_system.h"
#include "engine/ui/canvas.h"
#include "src/effects/particle_materials.h"

using namespace engine;

namespace {

// Puts particle effects on through item presses and direct setUpParticles calls, then reads back
// what appeared under the object tagged "Finish". An effect is a child of that holder named after
// its picture, so the helpers count and look up effects by name. The direct calls come after an
// empty fm->xtraStuff entry under the same name. The colour picker cpa is shared by the effects,
// so some tests set its colour or drop its listeners first to see what a single call does to it.
class ParticlesTest : public OptionsFixture {
 protected:
  GameObject* holder() const { return GameObject::findWithTag("Finish"); }
  // Counts instead of stopping at the first match, so a second emitter of the same name shows as
  // 2.
  int effectsNamed(const std::string& name) const {
    int n = 0;
    for (std::size_t i = 0; i < holder()->childCount(); ++i) n += holder()->child(i)->name() == name ? 1 : 0;
    return n;
  }
  // Null both when no child has the name and when the child carries no ParticleSystem.
  ParticleSystem* effect(const std::string& name) const {
    GameObject* o = holder()->find(name);
    return o ? o->getComponent<ParticleSystem>() : nullptr;
  }
  // The effect's height above the holder's centre in screen pixels.
  float pixelsUp(const std::string& name) const {
    // The anchored position is in canvas units and the canvas scale turns it into pixels. The
    // effect must exist, since the lookup is dereferenced.
    GameObject* o = holder()->find(name);
    return o->transform().anchoredPosition().y * o->getComponentInParent<Canvas>()->scaleFactor();
  }
  static SpritePtr particle(const char* name) { return Sprite::fromTexture(Texture::white(), name); }
};

TEST_F(ParticlesTest, SettingUpAWornEffectAgainOnlyRetintsIt) {
  press(particle("P3"), itemType::P3);
  ASSERT_EQ(effectsNamed("P3"), 1);
  // With the first press's handlers gone, the cancel later in the test can only run what the
  // second press adds.
  cancel()->onClick.removeAllListeners();  // kept
  ParticleSystem* ps = effect("P3");
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->main.startColor.colorMin.a, 0.7f);
  ps->main.startColor = MinMaxGradient(Color(1, 0, 0, 0.7f), Color(1, 0, 0, 0.2f));

  press(particle("P3"), itemType::P3, true);
  frames(2);
  EXPECT_EQ(effectsNamed("P3"), 1) << "no second emitter";
  EXPECT_EQ(cpa->Color, Color(1, 0, 0, 0.7f)) << "the picker starts on the effect's colour";
  cpa->UpdateColor(Hsv{0.6f, 1, 1, 1});
  EXPECT_EQ(ps->main.startColor.colorMin, cpa->Color);
  cancelPanel();
  EXPECT_EQ(effectsNamed("P3"), 1) << "a worn effect stays";
  // Cancelling brings back both ends of the gradient, each with its own alpha.
  EXPECT_EQ(ps->main.startColor.colorMin, Color(1, 0, 0, 0.7f));
  EXPECT_EQ(ps->main.startColor.colorMax, Color(1, 0, 0, 0.2f));
}

TEST_F(ParticlesTest, ANewEffectIsTakenOffOnCancel) {
  press(particle("P5"), itemType::P5);
  EXPECT_EQ(effectsNamed("P5"), 1);
  cancelPanel();
  EXPECT_EQ(effectsNamed("P5"), 0);
  EXPECT_EQ(fm->xtraStuff.count("P5"), 0u);
}

TEST_F(ParticlesTest, EffectsArePlacedByScreenPixels) {
  // Half of 1001 is 500.5, so the 510 expected for P4 and P6 is more than half the screen height,
  // while P8's 250 is less.
  Screen::setSize(563, 1001);
  fm->xtraStuff["P8"] = FaceManager::ImageRef();
  fm->xtraStuff["P4"] = FaceManager::ImageRef();
  fm->xtraStuff["P6"] = FaceManager::ImageRef();
  dm->setUpParticles(particle("P8"), 0, Color::white(), true);
  dm->setUpParticles(particle("P4"), 0, Color::white(), true);
  dm->setUpParticles(particle("P6"), 0, Color::white(), true);
  EXPECT_NEAR(pixelsUp("P8"), 250.0f, 1e-3f);
  EXPECT_NEAR(pixelsUp("P4"), 510.0f, 1e-3f);
  EXPECT_NEAR(pixelsUp("P6"), -510.0f, 1e-3f) << "rising from below";
  EXPECT_EQ(holder()->find("P4")->transform().localEulerAngles(), Vec3(90, 0, 0));
  EXPECT_EQ(effect("P8")->main.gravityModifier.constantMax, 0.0f);
  EXPECT_TRUE(effect("P8")->velocityOverLifetime.enabled);
}

TEST_F(ParticlesTest, RecipesAndMaterials) {
  // `sharedMaterial` marks effects drawing with the Star or Hart object itself; `fades` is the
  // expected state of colorOverLifetime.
  struct Recipe {
    const char* name;
    int maxParticles;
    bool sharedMaterial;
    bool fades;
  };
  // "odd" matches none of the other names and covers the fallback, which allows 1000 particles.
  for (const Recipe r : {Recipe{"P0", 40, false, false}, Recipe{"P1", 15, true, true}, Recipe{"P2", 20, false, false},
                         Recipe{"P3", 20, false, false}, Recipe{"P4", 35, false, false}, Recipe{"P5", 20, false, false},
                         Recipe{"P6", 20, false, true}, Recipe{"P7", 10, false, false}, Recipe{"P8", 10, false, true},
                         Recipe{"hartic", 8, true, true}, Recipe{"odd", 1000, false, false}}) {
    SCOPED_TRACE(r.name);
    fm->xtraStuff[r.name] = FaceManager::ImageRef();
    dm->setUpParticles(particle(r.name), 99, Color(0.2f, 0.4f, 0.6f, 1), true);
    ParticleSystem* ps = effect(r.name);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->main.maxParticles, r.maxParticles);
    EXPECT_TRUE(ps->main.prewarm);
    EXPECT_EQ(ps->colorOverLifetime.enabled, r.fades);
    // The alpha passed in is 1, so the upper colour's alpha comes from the recipe: 0.9 for P7, 0.7
    // for P8, 0.2 for the rest.
    EXPECT_EQ(ps->main.startColor.colorMax.a, std::string(r.name) == "P7" ? 0.9f : std::string(r.name) == "P8" ? 0.7f : 0.2f);
    EXPECT_EQ(ps->material()->getTexture("_MainTex"), Texture::white());
    const bool shared = ps->material() == ParticleMaterials::Star() || ps->material() == ParticleMaterials::Hart();
    EXPECT_EQ(shared, r.sharedMaterial) << "the falling effects draw with copies of \"Hart\"";
    EXPECT_EQ(holder()->child(holder()->childCount() - 1)->name(), r.name) << "an index past the end puts it last";
    EXPECT_TRUE(ps->gameObject()->activeSelf());
  }
  // The loop accepts either shared material, so these two lines pin down which effect uses which.
  EXPECT_EQ(effect("P1")->material(), ParticleMaterials::Star());
  EXPECT_EQ(effect("hartic")->material(), ParticleMaterials::Hart());
}

TEST_F(ParticlesTest, IgnoringThePickerLeavesItAlone) {
  cpa->Color = Color(0.1f, 0.2f, 0.3f, 1);
  cpa->Reset();
  // Starting from no listeners, one found below could only have been added by setUpParticles.
  cpa->clearUpdateColor();
  fm->xtraStuff["P2"] = FaceManager::ImageRef();
  dm->setUpParticles(particle("P2"), 0, Color::white(), true);
  EXPECT_EQ(cpa->Color, Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(cpa->UpdateColorAction.listenerCount(), 0u);
  // Following the picker: the new effect takes the colour it was given at once.
  fm->xtraStuff["P0"] = FaceManager::ImageRef();
  dm->setUpParticles(particle("P0"), 0, Color(0, 1, 0, 1), false);
  EXPECT_EQ(cpa->Color, Color(0, 1, 0, 1));
  EXPECT_EQ(effect("P0")->main.startColor.colorMin, Color(0, 1, 0, 1));
  // The lower colour keeps the given alpha of 1, while the upper one takes the recipe's 0.2.
  EXPECT_EQ(effect("P0")->main.startColor.colorMax, Color(0, 1, 0, 0.2f));
}

}  // namespace
