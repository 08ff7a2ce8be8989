// The full-screen effects and the soft mask, drawn on a GL context and checked pixel by pixel.

#include "engine/fx/bloom_effect.h"
#include "engine/fx/detail/soft_mask_shader.h"
#include "engine/fx/ramp_effect.h"
#include "engine/fx/soft_mask.h"
#include "engine/fx/threshold_effect.h"
#include "engine/ui/image.h"
#include "render_support.h"

namespace engine::test {
namespace {

constexpr int kSize = 64;

using Rgba = std::array<int, 4>;

testing::AssertionResult near(const Rgba& got, const Rgba& want, int tolerance = 3) {
  for (int k = 0; k < 3; ++k)
    if (std::abs(got[k] - want[k]) > tolerance)
      return testing::AssertionFailure() << "(" << got[0] << ", " << got[1] << ", " << got[2] << ") is not ("
                                         << want[0] << ", " << want[1] << ", " << want[2] << ")";
  return testing::AssertionSuccess();
}

class EffectRenderingTest : public GpuSceneTest {
 protected:
  void SetUp() override {
    GpuSceneTest::SetUp();
    if (IsSkipped()) return;
    Screen::setSize(kSize, kSize);
    auto* c = canvas->getComponent<Canvas>();
    c->referenceResolution = {kSize, kSize};  // one canvas unit per pixel
    c->layout(kSize, kSize);
  }

  // A picture over the pixels from (x, y) (bottom left) of the given size.
  Image* rect(const char* name, GameObject* parent, float x, float y, float w, float h, Color color) {
    GameObject* o = GameObject::create(name, parent ? parent : canvas);
    o->transform().setAnchors({0, 0}, {0, 0});
    o->transform().setPivot({0, 0});
    o->transform().setSizeDelta({w, h});
    o->transform().setAnchoredPosition({x, y});
    auto* image = o->addComponent<Image>();
    image->setColor(color);
    return image;
  }

  ImageData draw() { return gpu().draw(kSize, kSize); }
};

TEST_F(EffectRenderingTest, ThresholdPaintsDarkAndLightInItsTwoColours) {
  rect("dark", nullptr, 0, 0, 32, 64, Color(0.2f, 0.2f, 0.2f));
  rect("light", nullptr, 32, 0, 32, 64, Color(0.8f, 0.8f, 0.8f));
  auto* threshold = camera->addComponent<ThresholdEffect>();
  threshold->color0 = Color(1, 0, 0);
  threshold->color1 = Color(0, 0, 1);
  threshold->updateColor();
  ImageData shot = draw();
  EXPECT_TRUE(near(pixelAt(shot, 10, 30), {255, 0, 0, 255}));
  EXPECT_TRUE(near(pixelAt(shot, 50, 30), {0, 0, 255, 255}));
  threshold->opacity = 0.5f;
  threshold->updateColor();
  shot = draw();
  EXPECT_TRUE(near(pixelAt(shot, 10, 30), {153, 26, 26, 255}));
  EXPECT_TRUE(near(pixelAt(shot, 50, 30), {102, 102, 230, 255}));
}

TEST_F(EffectRenderingTest, RampMapsBrightnessOntoItsTwoColours) {
  rect("black", nullptr, 0, 0, 20, 64, Color::black());
  rect("grey", nullptr, 20, 0, 24, 64, Color(0.5f, 0.5f, 0.5f));
  rect("white", nullptr, 44, 0, 20, 64, Color::white());
  camera->addComponent<RampEffect>();  // blue to red
  const ImageData shot = draw();
  EXPECT_TRUE(near(pixelAt(shot, 5, 30), {0, 0, 255, 255}));
  EXPECT_TRUE(near(pixelAt(shot, 32, 30), {128, 0, 127, 255}));
  EXPECT_TRUE(near(pixelAt(shot, 60, 30), {255, 0, 0, 255}));
}

TEST_F(EffectRenderingTest, BloomGlowsAroundBrightPartsOnly) {
  rect("lamp", nullptr, 24, 24, 16, 16, Color::white());
  auto* bloom = camera->addComponent<BloomEffect>();
  bloom->radius = 7;
  bloom->intensity = 0.3f;
  bloom->updateParam();
  ImageData shot = draw();
  EXPECT_GT(pixelAt(shot, 22, 32)[0], 20);   // just outside the lamp
  EXPECT_GT(pixelAt(shot, 22, 32)[0], pixelAt(shot, 19, 32)[0]);  // fading outwards
  EXPECT_TRUE(near(pixelAt(shot, 2, 2), {0, 0, 0, 255}));  // far away: still dark
  EXPECT_TRUE(near(pixelAt(shot, 32, 32), {255, 255, 255, 255}));
  bloom->intensity = 0;
  bloom->updateParam();
  shot = draw();
  EXPECT_TRUE(near(pixelAt(shot, 22, 32), {0, 0, 0, 255}, 0));
}

// A mask picture whose alpha rises from 0 on the left to 1 on the right.
SpritePtr alphaRamp() {
  ImageData image{64, 1, {}};
  for (int x = 0; x < 64; ++x)
    for (int k = 0; k < 4; ++k) image.rgba.push_back(k < 3 ? 255 : static_cast<std::uint8_t>(x * 255 / 63));
  return Sprite::fromTexture(Texture::create(std::move(image), "ramp"), "ramp");
}

TEST_F(EffectRenderingTest, SoftMaskFadesChildrenWithTheMaskPicture) {
  Image* maskImage = rect("mask", nullptr, 16, 16, 32, 32, Color(1, 1, 1, 0));  // the mask itself unseen
  maskImage->setSprite(alphaRamp());
  auto* mask = maskImage->gameObject()->addComponent<SoftMask>();
  Image* child = rect("shine", maskImage->gameObject(), -8, -8, 48, 48, Color(1, 0, 0));
  child->gameObject()->transform().setAnchors({0, 0}, {0, 0});
  ImageData shot = draw();
  // The mask's alpha where each pixel's centre falls on it, sampled between its texels.
  EXPECT_TRUE(near(pixelAt(shot, 17, 32), {10, 0, 0, 255}, 4));   // left edge: almost nothing
  EXPECT_TRUE(near(pixelAt(shot, 32, 32), {132, 0, 0, 255}, 4));  // middle: half
  EXPECT_TRUE(near(pixelAt(shot, 46, 32), {245, 0, 0, 255}, 4));  // right edge: almost all
  EXPECT_TRUE(near(pixelAt(shot, 12, 32), {0, 0, 0, 255}, 0));    // outside the mask: nothing
  EXPECT_TRUE(near(pixelAt(shot, 40, 50), {0, 0, 0, 255}, 0));

  // Turned a quarter about z, the ramp runs from bottom to top.
  maskImage->transform().setPivot({0.5f, 0.5f});
  maskImage->transform().setAnchoredPosition({32, 32});
  maskImage->transform().setLocalEulerAngles({0, 0, 90});
  shot = draw();
  EXPECT_LT(pixelAt(shot, 32, 18)[0], 30);
  EXPECT_GT(pixelAt(shot, 32, 46)[0], 220);

  mask->setEnabled(false);
  shot = draw();
  EXPECT_TRUE(near(pixelAt(shot, 32, 18), {255, 0, 0, 255}));
  EXPECT_TRUE(near(pixelAt(shot, 12, 32), {255, 0, 0, 255}));
}

TEST_F(EffectRenderingTest, SoftMaskKeepsAChildsOwnShaderAndLeavesItsOwnPictureAlone) {
  rect("backdrop", nullptr, 0, 0, 64, 64, Color(0, 0, 0.5f));
  Image* maskImage = rect("mask", nullptr, 0, 0, 32, 64, Color(0, 1, 0));  // drawn, unmasked
  maskImage->gameObject()->addComponent<SoftMask>();  // no sprite: the whole rectangle shows
  Image* glow = rect("glow", maskImage->gameObject(), 0, 0, 64, 64, Color(1, 0, 0));
  glow->setMaterial(Material::create(Shader::uiAdditive()));
  const ImageData shot = draw();
  EXPECT_TRUE(near(pixelAt(shot, 10, 30), {255, 255, 0, 255}));  // red added onto the green mask picture
  EXPECT_TRUE(near(pixelAt(shot, 50, 30), {0, 0, 128, 255}));    // outside the mask: no glow
}

TEST(SoftMaskShaderTest, WrapsMainAndMultipliesTheOutputsAlpha) {
  const std::string masked = detail::softMaskedFragmentSource(R"(#version 300 es
precision highp float;
out highp vec4 result;
void main ( ) { result = vec4(1.0); }
)");
  ASSERT_FALSE(masked.empty());
  EXPECT_NE(masked.find("void softMaskUnmaskedMain()"), std::string::npos);
  EXPECT_NE(masked.find("result.a *="), std::string::npos);
  EXPECT_EQ(masked.rfind("#version 300 es", 0), 0u);  // the version line stays first
  EXPECT_TRUE(detail::softMaskedFragmentSource("void main() { gl_FragColor = vec4(1.0); }").empty());
  EXPECT_EQ(detail::softMaskedShader(nullptr), detail::softMaskedShader(Shader::uiDefault()));
}

}  // namespace
}  // namespace engine::test
