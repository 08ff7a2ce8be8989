// Every effect drawn headless over one test picture (a sky with a bright sun, a stylised
// figure and a row of colour swatches) and compared with reviewed pictures in tests/data/fx.
//
// Reviewed by eye:
//   effect_none        the plain test picture
//   effect_glitch      bands of lines shifted sideways, the picture rolled up, green drifted
//   effect_colorfx     a brown sepia toning, black and white kept
//   effect_threshold   only two colours, dark purple and light yellow, split at mid brightness
//   effect_bloom       a soft glow spreading from the sun and the light swatches
//   effect_ramp        brightness mapped from blue (dark) to red (light)
//   effect_water       translucent water over the lower half, its bands bent into ripples, with
//                      light patterns on it
//   effect_waterfall   a column of water on the right, white foam streaks on blue
//   effect_pattern     the figure's top covered by a repeating dot pattern
//   effect_gradient    the hair in the four corner colours (dark top left, red top right, pink
//                      and light blue below)
//   effect_softmask    a light band across the hair that shows only inside the hair, softly
//   effect_wing        two wings behind the figure, turned up by the swing

#include "src/effects/color_fx.h"
#include "src/effects/four_gradient.h"
#include "src/effects/glitch.h"
#include "src/effects/pattern.h"
#include "src/effects/water_script.h"
#include "src/effects/waterfall_script.h"
#include "src/effects/wing.h"

#include "engine/fx/bloom_effect.h"
#include "engine/fx/ramp_effect.h"
#include "engine/fx/soft_mask.h"
#include "engine/fx/threshold_effect.h"
#include "engine/ui/image.h"
#include "render_support.h"

#include <cmath>
#include <functional>

namespace {

using namespace engine;

constexpr int kWidth = 270, kHeight = 480;

// A picture computed per pixel from (u, v) in [0, 1], v = 0 at the bottom.
SpritePtr painted(const char* name, int w, int h, const std::function<Color(float, float)>& colorAt) {
  ImageData image{w, h, {}};
  image.rgba.reserve(static_cast<std::size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color c = colorAt((x + 0.5f) / w, 1 - (y + 0.5f) / h);
      for (int k = 0; k < 4; ++k) image.rgba.push_back(c.byte(k));
    }
  return Sprite::fromTexture(Texture::create(std::move(image), name), name);
}

// White inside an ellipse filling the picture, with a soft rim.
SpritePtr disc() {
  static const SpritePtr sprite = painted("disc", 128, 128, [](float u, float v) {
    const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
    return Color(1, 1, 1, std::clamp((1 - d) * 40, 0.0f, 1.0f));
  });
  return sprite;
}

class EffectPicturesTest : public test::GpuSceneTest {
 protected:
  void SetUp() override {
    GpuSceneTest::SetUp();
    if (IsSkipped()) return;
    Screen::setSize(kWidth, kHeight);
    Image* sky = shape("bg", {0, 0}, {0, 0}, painted("sky", 1, 64, [](float, float v) {
      return lerp(Color::fromBytes(236, 196, 160), Color::fromBytes(70, 110, 190), v);
    }), Color::white());
    sky->transform().setAnchors({0, 0}, {1, 1});
    shape("sun", {300, 300}, {280, 640}, disc(), Color::fromBytes(255, 250, 225));
    hair = shape("hair", {560, 640}, {0, 40}, disc(), Color::fromBytes(120, 84, 70));
    body = shape("body", {760, 560}, {0, -620}, disc(), Color::fromBytes(90, 150, 140));
    shape("face", {380, 460}, {0, -20}, disc(), Color::fromBytes(250, 214, 190));
    for (int side : {-1, 1}) shape("eye", {56, 70}, {side * 80.0f, 0}, disc(), Color::fromBytes(50, 40, 60));
    const Color swatches[] = {Color(0.9f, 0.2f, 0.2f), Color(0.95f, 0.85f, 0.2f), Color(0.2f, 0.75f, 0.3f),
                              Color(0.2f, 0.7f, 0.9f), Color(0.25f, 0.3f, 0.85f), Color::white()};
    for (int i = 0; i < 6; ++i) shape("swatch", {150, 150}, {-450.0f + i * 180, -860}, nullptr, swatches[i]);
  }
  Image* shape(const char* name, Vec2 size, Vec2 position, SpritePtr sprite, Color color, GameObject* parent = nullptr) {
    GameObject* o = GameObject::create(name, parent ? parent : canvas);
    o->transform().setSizeDelta(size);
    o->transform().setAnchoredPosition(position);
    auto* image = o->addComponent<Image>();
    image->setSprite(std::move(sprite));
    image->setColor(color);
    return image;
  }

  testing::AssertionResult looksAsReviewed(const std::string& name, float time = 1.5f) {
    return test::matchesReviewedPicture(gpu().draw(kWidth, kHeight, time), name);
  }

  Image* hair = nullptr;
  Image* body = nullptr;
};

TEST_F(EffectPicturesTest, NoEffect) { EXPECT_TRUE(looksAsReviewed("effect_none")); }

TEST_F(EffectPicturesTest, Glitch) {
  auto* glitch = camera->addComponent<::Glitch>();
  glitch->scanLineJitter = 0.45f;
  glitch->verticalJump = 0.05f;
  glitch->horizontalShake = 0.05f;
  glitch->colorDrift = 0.6f;
  glitch->renderFrame(1.0f, 1.5f);
  EXPECT_TRUE(looksAsReviewed("effect_glitch"));
}

TEST_F(EffectPicturesTest, ColorFilter) {
  auto* filter = camera->addComponent<ColorFX>();
  filter->color = Color(0.62f, 0.45f, 0.3f);
  filter->updateColor();
  EXPECT_TRUE(looksAsReviewed("effect_colorfx"));
}

TEST_F(EffectPicturesTest, Threshold) {
  auto* threshold = camera->addComponent<ThresholdEffect>();
  threshold->color0 = Color::fromBytes(60, 30, 90);
  threshold->color1 = Color::fromBytes(255, 240, 170);
  threshold->updateColor();
  EXPECT_TRUE(looksAsReviewed("effect_threshold"));
}

TEST_F(EffectPicturesTest, Bloom) {
  auto* bloom = camera->addComponent<BloomEffect>();
  bloom->radius = 5;
  bloom->intensity = 0.25f;
  bloom->updateParam();
  EXPECT_TRUE(looksAsReviewed("effect_bloom"));
}

TEST_F(EffectPicturesTest, Ramp) {
  camera->addComponent<RampEffect>();
  EXPECT_TRUE(looksAsReviewed("effect_ramp"));
}

TEST_F(EffectPicturesTest, Water) {
  Image* wd = shape("wd", {0, 960}, {0, 0}, painted("water", 64, 64, [](float u, float v) {
    const float band = 0.5f + 0.5f * std::sin(v * 40 + std::sin(u * 9) * 2);
    return lerp(Color::fromBytes(40, 90, 170, 220), Color::fromBytes(120, 190, 230, 220), band);
  }), Color::white());
  wd->transform().setAnchors({0, 0}, {1, 0});
  wd->transform().setPivot({0.5f, 0});
  wd->gameObject()->addComponent<WaterScript>();
  EXPECT_TRUE(looksAsReviewed("effect_water", 2.0f));
}

TEST_F(EffectPicturesTest, Waterfall) {
  Image* wf = shape("wf", {300, 1500}, {330, -100}, painted("column", 32, 128, [](float u, float) {
    const float edge = std::clamp((0.5f - std::abs(u - 0.5f)) * 8, 0.0f, 1.0f);
    return Color(0.75f, 0.85f, 0.95f, edge);
  }), Color::white());
  auto* fall = wf->gameObject()->addComponent<WaterfallScript>();
  // Streaks of the test's own, so the picture does not change with the picture library's.
  const TexturePtr streaks = painted("streaks", 64, 64, [](float u, float v) {
    const float s = 0.5f + 0.3f * std::sin(u * 6.2831853f * 5) + 0.2f * std::sin((u * 3 + v) * 6.2831853f * 2);
    return Color(s, s, s, 1);
  })->texture;
  streaks->wrap = WrapMode::Repeat;
  fall->material()->setTexture("_MainTex2", streaks);
  EXPECT_TRUE(looksAsReviewed("effect_waterfall", 2.0f));
}

TEST_F(EffectPicturesTest, Pattern) {
  auto* pattern = body->gameObject()->addComponent<::Pattern>();
  pattern->setTexture(painted("dots", 32, 32, [](float u, float v) {
    const float d = std::hypot(u - 0.5f, v - 0.5f);
    return d < 0.25f ? Color::fromBytes(255, 230, 120) : Color(1, 1, 1, 0);
  })->texture);
  EXPECT_TRUE(looksAsReviewed("effect_pattern"));
}

TEST_F(EffectPicturesTest, FourCornerGradient) {
  hair->setColor(Color::white());
  hair->gameObject()->addComponent<FourGradient>()->opacity = 0.9f;
  hair->gameObject()->getComponent<FourGradient>()->updateParams();
  EXPECT_TRUE(looksAsReviewed("effect_gradient"));
}

TEST_F(EffectPicturesTest, SoftMask) {
  hair->gameObject()->addComponent<SoftMask>();
  Image* shine = shape("shine", {900, 160}, {0, 120}, nullptr, Color(1, 1, 1, 0.7f), hair->gameObject());
  shine->transform().setLocalEulerAngles({0, 0, -25});
  EXPECT_TRUE(looksAsReviewed("effect_softmask"));
}

TEST_F(EffectPicturesTest, Wings) {
  // Four long feathers fanning out from the wing's root at the bottom left corner.
  const SpritePtr feathers = painted("wing", 96, 128, [](float u, float v) {
    float coverage = 0, shade = 1;
    for (int k = 0; k < 4; ++k) {
      const float angle = glm::radians(38.0f + 15.0f * k), length = 1.2f - 0.14f * k, width = 0.15f;
      const float along = u * std::cos(angle) + v * 1.33f * std::sin(angle);
      const float across = -u * std::sin(angle) + v * 1.33f * std::cos(angle);
      const float d = std::hypot((along / length - 0.5f) * 2, across / width);
      const float inside = std::clamp((1 - d) * 12, 0.0f, 1.0f);
      if (inside > coverage) shade = 0.82f + 0.18f * k / 3.0f;
      coverage = std::max(coverage, inside);
    }
    return Color(shade, shade, shade, coverage);
  });
  for (int side : {-1, 1}) {
    Image* wing = shape("wing", {420, 560}, {side * 150.0f, -380}, feathers, Color::fromBytes(248, 248, 255));
    wing->gameObject()->setSiblingIndex(1);
    wing->transform().setPivot({0, 0});
    wing->transform().setLocalEulerAngles({0, side < 0 ? 180.0f : 0.0f, 0});
    auto* swing = wing->gameObject()->addComponent<Wing>();
    swing->upperLimit = 7;
    swing->currTime = 2.5f;
    swing->swing(0);
  }
  EXPECT_TRUE(looksAsReviewed("effect_wing"));
}

}  // namespace
