// The effect components' formulas: what each writes into its material, the wing's swing, the
// ramp picture, and their lifecycles.

#include "src/effects/color_changer.h"
#include "src/effects/color_fx.h"
#include "src/effects/four_gradient.h"
#include "src/effects/glitch.h"
#include "src/effects/opacity.h"
#include "src/effects/pattern.h"
#include "src/effects/water_script.h"
#include "src/effects/waterfall_script.h"
#include "src/effects/wing.h"

#include "engine/base/redraw.h"
#include "engine/io/config.h"
#include "engine/io/prefs.h"
#include "engine/ui/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "scene_test_support.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Vec4;

// Puts each effect on a bare stage and reads back what it wrote into its material, by property
// name. Glitch and the colour filter sit on the camera and show up as its post passes, while the
// others sit on a picture or label. Changing a public field does nothing by itself: the material
// follows when an update method or a frame runs. Where exact times matter, tests pass them in
// directly instead of relying on the frame clock.
class EffectComponentsTest : public engine::test::SceneTest {
 protected:
  void SetUp() override {
    // The base class comes first because the camera is hung under the stage it prepares.
    SceneTest::SetUp();
    camera = GameObject::create("Main Camera", *stage);
    camera->setTag("MainCamera");
    camera->addComponent<engine::Camera>();
  }
  void TearDown() override { SceneTest::TearDown(); }

  GameObject* picture(const char* name) {
    GameObject* o = GameObject::create(name, *stage);
    o->addComponent<Image>();
    return o;
  }

  // Made anew for each test by SetUp; the effects that cover the whole screen are added to it.
  GameObject* camera = nullptr;
};

// Compares x and y only; whatever the effect leaves in z and w goes unnoticed.
void expectVector(const engine::MaterialPtr& m, const char* name, float x, float y) {
  const Vec4 v = m->getVector(name);
  EXPECT_NEAR(v.x, x, 1e-6f) << name;
  EXPECT_NEAR(v.y, y, 1e-6f) << name;
}

TEST_F(EffectComponentsTest, GlitchParametersForOneFrame) {
  auto* glitch = camera->addComponent<Glitch>();
  struct Case {
    float jitter, displacement, threshold;
  };
  // The displacement is 0.002 + 0.05 · jitter³ and the threshold 1 - 1.2 · jitter, held at 0 or
  // above. For 0.5 that gives 0.002 + 0.00625 = 0.00825 and 0.4; for 1 the threshold would be -0.2
  // and becomes 0.
  for (const Case& c : {Case{0, 0.002f, 1}, {1, 0.052f, 0}, {0.5f, 0.00825f, 0.4f}, {0.25f, 0.00278125f, 0.7f}}) {
    glitch->scanLineJitter = c.jitter;
    glitch->renderFrame(0, 0);
    expectVector(glitch->material(), "_ScanLineJitter", c.displacement, c.threshold);
  }

  glitch->verticalJump = 0.5f;
  glitch->horizontalShake = 0.3f;
  glitch->colorDrift = 0.25f;
  glitch->time = 2;
  glitch->renderFrame(0.1f, 3);
  glitch->renderFrame(0.1f, 3.1f);
  // The leading 2 is the number of frames drawn, not glitch->time. The roll adds up over frames,
  // 0.565 each and 1.13 in all, and the earlier frames added nothing because their time step was
  // 0.
  const float roll = 2 * 0.1f * 0.5f * 11.3f;
  EXPECT_NEAR(glitch->verticalJumpTime(), roll, 1e-5f);
  expectVector(glitch->material(), "_VerticalJump", 0.5f, roll);
  // The shake is sent at a fifth of its value: 0.3 · 0.2 = 0.06.
  EXPECT_NEAR(glitch->material()->getFloat("_HorizontalShake"), 0.06f, 1e-6f);
  // The drift is scaled by 0.04, so 0.25 gives 0.01. Its phase is the last frame's time multiplied
  // by glitch->time: 3.1 · 2 = 6.2.
  expectVector(glitch->material(), "_ColorDrift", 0.01f, 6.2f);
  EXPECT_EQ(glitch->material()->shader()->name(), "Glitch");
}

TEST_F(EffectComponentsTest, GlitchDrawsEveryFrameWhileEnabled) {
  auto* glitch = camera->addComponent<Glitch>();
  glitch->setEnabled(false);
  auto* cam = camera->getComponent<engine::Camera>();
  EXPECT_FALSE(cam->hasAnimatedEffects());
  EXPECT_TRUE(cam->postPasses().empty());
  glitch->setEnabled(true);
  glitch->colorDrift = 0.25f;
  frame();
  EXPECT_TRUE(cam->hasAnimatedEffects());
  ASSERT_EQ(cam->postPasses().size(), 1u);
  // The pass holds the effect's own material, so values written later reach the screen without
  // adding the pass again.
  EXPECT_EQ(cam->postPasses()[0].material, glitch->material());
  expectVector(glitch->material(), "_ColorDrift", 0.01f, engine::Time::time());
}

TEST_F(EffectComponentsTest, WaterSendsItsTransparencyAndTheWaterfallItsOpacity) {
  GameObject* wd = picture("wd");
  auto* water = wd->addComponent<WaterScript>();
  const engine::MaterialPtr& m = water->material();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(wd->getComponent<Image>()->material(), m);
  EXPECT_EQ(m->shader()->name(), "WaterScript");
  EXPECT_NEAR(m->getFloat("_Alpha"), 0.43f, 1e-6f);
  EXPECT_NEAR(m->getFloat("_Distortion"), 0.2f, 1e-6f);
  EXPECT_NEAR(m->getFloat("_Speed"), 0.46f, 1e-6f);
  EXPECT_NEAR(m->getFloat("EValue"), 0.393f, 1e-6f);
  EXPECT_NEAR(m->getFloat("Light"), 0.97f, 1e-6f);
  // Alpha is a transparency here while the shader wants an opacity, so 1 - 0.2 = 0.8 is sent.
  water->Alpha = 0.2f;
  water->updateParams();
  EXPECT_NEAR(m->getFloat("_Alpha"), 0.8f, 1e-6f);

  GameObject* wf = picture("wf");
  auto* fall = wf->addComponent<WaterfallScript>();
  const engine::MaterialPtr& f = fall->material();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->shader()->name(), "WaterfallScript");
  EXPECT_NEAR(f->getFloat("_Alpha"), 1, 1e-6f);
  EXPECT_NEAR(f->getFloat("_Distortion"), 0, 1e-6f);
  EXPECT_NEAR(f->getFloat("_Speed"), -0.2f, 1e-6f);
  EXPECT_NEAR(f->getFloat("EValue"), -0.46f, 1e-6f);
  EXPECT_NEAR(f->getFloat("TValue"), -0.38f, 1e-6f);
  EXPECT_NEAR(f->getFloat("Light"), -0.62f, 1e-6f);
  EXPECT_EQ(f->getColor("Lightcolor"), Color(0.2f, 0.5f, 1, 1));
  ASSERT_NE(fall->MainTex2, nullptr);
  EXPECT_EQ(f->getTexture("_MainTex2"), fall->MainTex2);
  // Repeating lets the moving texture coordinates run past the edge; clamped, the border pixels
  // would be drawn out into stripes.
  EXPECT_EQ(fall->MainTex2->wrap, engine::WrapMode::Repeat);
}

TEST_F(EffectComponentsTest, MovingWaterKeepsTheFrameLoopDrawingWhileEnabled) {
  // The count is shared by the whole program, so the test compares with its starting value and not
  // with 0.
  const int before = engine::Redraw::animatingCount();
  auto* water = picture("wd")->addComponent<WaterScript>();
  auto* fall = picture("wf")->addComponent<WaterfallScript>();
  EXPECT_EQ(engine::Redraw::animatingCount(), before + 2);
  water->setEnabled(false);
  EXPECT_EQ(engine::Redraw::animatingCount(), before + 1);
  // Destroying an enabled effect must give up its share as disabling does, or the frame loop would
  // go on drawing for nothing. The frame lets the destruction take effect.
  engine::destroy(fall->gameObject());
  frame();
  EXPECT_EQ(engine::Redraw::animatingCount(), before);
}

TEST_F(EffectComponentsTest, FourGradientCornersCarryTheOpacityAndSingleUpdatesTouchOneCorner) {
  GameObject* bangs = picture("bangs");
  auto* gradient = bangs->addComponent<FourGradient>();
  ASSERT_NE(gradient->m, nullptr);
  EXPECT_EQ(bangs->getComponent<Image>()->material(), gradient->m);
  EXPECT_EQ(gradient->m->shader()->name(), "4Gradient");
  EXPECT_EQ(gradient->m->getColor("_Color1"), Color(0, 0, 0, 0.55f));
  EXPECT_EQ(gradient->m->getColor("_Color2"), Color(0.54f, 0, 0, 0.55f));
  EXPECT_EQ(gradient->m->getColor("_Color3"), Color(1, 0.54f, 0.68f, 0.55f));
  EXPECT_EQ(gradient->m->getColor("_Color4"), Color(0.69f, 0.91f, 1, 0.55f));
  // The corner's own alpha is replaced, not multiplied: 0.9 becomes 0.55.
  EXPECT_EQ(gradient->withOpacity(Color(0.1f, 0.2f, 0.3f, 0.9f)), Color(0.1f, 0.2f, 0.3f, 0.55f));

  gradient->Color1 = Color(1, 1, 1, 1);
  gradient->Color2 = Color(0, 1, 0, 1);
  const std::uint32_t version = gradient->m->version();
  // Corners are numbered 1 to 4. For 5 and 0 nothing may be written, which the unchanged material
  // version shows.
  gradient->updateSingleParam(5);
  gradient->updateSingleParam(0);
  EXPECT_EQ(gradient->m->version(), version);
  EXPECT_EQ(gradient->m->getColor("_Color1"), Color(0, 0, 0, 0.55f));
  gradient->updateSingleParam(2);
  EXPECT_EQ(gradient->m->getColor("_Color2"), Color(0, 1, 0, 0.55f));
  EXPECT_EQ(gradient->m->getColor("_Color1"), Color(0, 0, 0, 0.55f));  // only corner 2
  // A full update sends all the waiting changes, so the white set on corner 1 earlier arrives only
  // now, with the new opacity.
  gradient->opacity = 0.9f;
  gradient->updateParams();
  EXPECT_EQ(gradient->m->getColor("_Color1"), Color(1, 1, 1, 0.9f));

  engine::destroy(gradient);
  frame();
  // The picture must not keep the material of a gradient that is gone.
  EXPECT_EQ(bangs->getComponent<Image>()->material(), nullptr);
}

TEST_F(EffectComponentsTest, WingSwingsUpInHalfAPeriodAndBackInTheOther) {
  GameObject* wing = picture("wing");
  wing->transform().setLocalEulerAngles({0, 180, 0});  // a mirrored wing keeps its mirror
  auto* w = wing->addComponent<Wing>();
  w->upperLimit = 7;
  float highest = -100;
  // Runs 85 frames: the first stands at time 0 and the other 84, at 1/24 s each, reach 3.5 s.
  for (int i = 0; i <= 84; ++i) {
    frame();
    highest = std::max(highest, wing->transform().localEulerAngles().z);
  }
  // The frame at 3.5 s sets the top of the swing.
  EXPECT_NEAR(wing->transform().localEulerAngles().z, 7, 1e-3f);
  // The highest angle seen equals the upper limit, so the ease never overshoots on the way up.
  EXPECT_NEAR(highest, 7, 1e-3f);
  EXPECT_EQ(wing->transform().localEulerAngles().y, 180);
  for (int i = 0; i < 84; ++i) frame();
  EXPECT_NEAR(wing->transform().localEulerAngles().z, -5, 1e-3f);
  // Half-way up it is half-way between its limits (the ease is symmetric).
  GameObject* other = picture("other");
  auto* half = other->addComponent<Wing>();
  half->upperLimit = 7;
  half->currTime = 1.75f;
  // A step of 0 works out the angle for the time set above without moving it on. 1.75 s is half of
  // the 3.5 s rise, and half-way between -5 and 7 is 1.
  half->swing(0);
  EXPECT_NEAR(other->transform().localEulerAngles().z, 1, 1e-4f);
}

TEST_F(EffectComponentsTest, CreateRampPixels) {
  const Color one(0.3f, 0.3f, 0.3f, 1), two = Color::clear();
  const engine::SpritePtr ramp = opacity::CreateRamp(one, two);
  ASSERT_NE(ramp, nullptr);
  const engine::ImageData& image = ramp->texture->image();
  ASSERT_EQ(image.width, 256);
  ASSERT_EQ(image.height, 256);
  EXPECT_EQ(ramp->texture->filter, engine::FilterMode::Point);
  EXPECT_EQ(ramp->pivot, engine::Vec2(0, 1));
  EXPECT_EQ(ramp->pixelsPerUnit, 233);
  EXPECT_EQ(ramp->rect, (engine::Rect{0, 0, 256, 256}));
  // Pixels are stored row by row, 4 bytes each, so pixel (x, y) starts at byte (y · 256 + x) · 4.
  const auto px = [&](int x, int y) {
    const std::uint8_t* p = &image.rgba[static_cast<std::size_t>(y * 256 + x) * 4];
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  struct Case {
    int x;
    std::array<int, 4> rgba;
  };
  // two + (one - two) · x / 255: 0.3 · x / 255 grey, x / 255 alpha.
  for (const Case& c : {Case{0, {0, 0, 0, 0}}, {255, {77, 77, 77, 255}}, {85, {26, 26, 26, 85}}, {170, {51, 51, 51, 170}}}) {
    // Bytes round to the nearest, halves up: column 85 has grey 0.1 · 255 = 25.5 and so 26, column
    // 255 has 76.5 and so 77. Rows from top to bottom must be alike.
    for (int y : {0, 100, 255}) EXPECT_EQ(px(c.x, y), c.rgba) << "column " << c.x << " row " << y;
  }
}

TEST_F(EffectComponentsTest, OpacityTurnsItsPictureIntoAParentWideRampAndGoes) {
  GameObject* parent = GameObject::create("bar", *stage);
  parent->transform().setSizeDelta({640, 90});
  GameObject* shade = GameObject::create("shade", parent);
  shade->transform().setSizeDelta({100, 40});
  auto* image = shade->addComponent<Image>();
  shade->addComponent<opacity>();
  frame();
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_EQ(image->sprite()->texture->width(), 256);
  // The width comes from the parent and the height stays the picture's own. The component then
  // removes itself, having nothing left to do.
  EXPECT_EQ(shade->transform().size(), engine::Vec2(640, 40));
  EXPECT_EQ(shade->getComponent<opacity>(), nullptr);
}

TEST_F(EffectComponentsTest, PatternStartsPlainWhiteOnAnObjectNamedCloth) {
  GameObject* clothes = picture("clothes");
  auto* pattern = clothes->addComponent<Pattern>();
  const engine::MaterialPtr& m = pattern->material();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shader()->name(), "Pattern");
  EXPECT_EQ(clothes->name(), "cloth");
  EXPECT_EQ(pattern->getTexture(), engine::Texture::white());
  // As with the water, the shader gets 1 - Alpha, so a new pattern with Alpha 1 is invisible until
  // it is changed.
  EXPECT_NEAR(m->getFloat("_Alpha"), 0, 1e-6f);

  const engine::TexturePtr dots = engine::Texture::create(engine::ImageData{8, 4, std::vector<std::uint8_t>(128, 200)}, "dots");
  pattern->setTexture(dots);
  pattern->Alpha = 0.25f;
  pattern->OffsetX = 0.5f;
  pattern->OffsetY = -1;
  pattern->updateParams();
  EXPECT_EQ(m->getTexture("_MainTex2"), dots);
  EXPECT_EQ(dots->wrap, engine::WrapMode::Repeat);
  // The texel size holds 1/width, 1/height, width and height: 1/8, 1/4, 8 and 4.
  EXPECT_EQ(m->getVector("_MainTex2_TexelSize"), Vec4(0.125f, 0.25f, 8, 4));
  EXPECT_NEAR(m->getFloat("_Alpha"), 0.75f, 1e-6f);
  EXPECT_NEAR(m->getFloat("_OffsetX"), 0.5f, 1e-6f);
  EXPECT_NEAR(m->getFloat("_OffsetY"), -1, 1e-6f);

  // A loaded pattern names the object with its path; a reset gives it its plain name back.
  clothes->setName("/pictures/dots.png");
  // Set to something other than the starting name "cloth", so the check below shows that the reset
  // uses this field.
  pattern->plainName = "clothes";
  pattern->resetTexture();
  EXPECT_EQ(pattern->Alpha, 1);
  EXPECT_EQ(m->getTexture("_MainTex2"), engine::Texture::white());
  EXPECT_EQ(clothes->name(), "clothes");
}

TEST_F(EffectComponentsTest, ColorFilterStartsGreyAndDropsItsMaterialWhenDisabled) {
  auto* filter = camera->addComponent<ColorFX>();
  // Set before the first frame on purpose: enabling for the first time must overwrite it.
  filter->color = Color(1, 0, 0, 1);
  frame();  // first enabled: back to grey
  EXPECT_EQ(filter->color, Color(0.4f, 0.4f, 0.4f, 1));
  filter->Amount = 0.5f;
  filter->color = Color(0.6f, 0.4f, 0.2f, 1);
  filter->updateColor();
  // A copy, not a reference, because the filter swaps its material below and the old one is needed
  // for the comparison.
  const engine::MaterialPtr m = filter->material();
  EXPECT_EQ(m->shader()->name(), "SepiaFX");
  EXPECT_NEAR(m->getFloat("_EffectAmount"), 0.5f, 1e-6f);
  EXPECT_NEAR(m->getFloat("_r"), 0.6f, 1e-6f);
  EXPECT_NEAR(m->getFloat("_g"), 0.4f, 1e-6f);
  EXPECT_NEAR(m->getFloat("_b"), 0.2f, 1e-6f);
  auto* cam = camera->getComponent<engine::Camera>();
  ASSERT_EQ(cam->postPasses().size(), 1u);
  EXPECT_EQ(cam->postPasses()[0].material, m);

  filter->setEnabled(false);
  EXPECT_TRUE(cam->postPasses().empty());
  filter->setEnabled(true);
  EXPECT_NE(filter->material(), m);  // a new one: the old one went when disabled
  // Only the first enabling resets the colour to grey. This one keeps 0.6 and writes it into the
  // new material.
  EXPECT_NEAR(filter->material()->getFloat("_r"), 0.6f, 1e-6f);
}

TEST_F(EffectComponentsTest, ColorFilterSwitchesItselfOffWithoutImageEffects) {
  // Set before the filter is added, so that it finds image effects off in its very first frame.
  ASSERT_TRUE(engine::Config::setOverride("graphics.image_effects=false"));
  auto* filter = camera->addComponent<ColorFX>();
  frame();
  EXPECT_FALSE(filter->enabled());
  EXPECT_TRUE(camera->getComponent<engine::Camera>()->postPasses().empty());
}

TEST_F(EffectComponentsTest, ColorChangerGivesPicturesAndLabelsTheTheme) {
  // The theme is stored as bytes: 255, 51 and 0 become 1, 0.2 and 0.
  engine::Prefs::setInt("themeR", 255);
  engine::Prefs::setInt("themeG", 51);
  engine::Prefs::setInt("themeB", 0);
  GameObject* tab = picture("tab");
  tab->addComponent<ColorChanger>();
  GameObject* caption = GameObject::create("caption", *stage);
  // Starts at alpha 0.3 so that the result of 1 shows the alpha being set and not kept. Pictures
  // get 0.6 instead.
  caption->addComponent<engine::Label>()->setColor(Color(0, 0, 0, 0.3f));
  caption->addComponent<ColorChanger>();
  frame();
  EXPECT_EQ(tab->getComponent<Image>()->color(), Color(1, 0.2f, 0, 0.6f));
  EXPECT_EQ(caption->getComponent<engine::Label>()->color(), Color(1, 0.2f, 0, 1));
}

}  // namespace
