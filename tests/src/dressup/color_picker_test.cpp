// The colour picker of the colour panel: colour models, Reset, the slider handlers and the
// saturation strip.

#include "tests/src/dressup/panel_fixture.h"

#include "engine/base/hsv.h"
#include "engine/ui/image.h"

using namespace engine;

namespace {

TEST(HsvTest, ConvertsBothWays) {
  struct Case {
    Color rgb;
    Hsv hsv;
  };
  // Hue is a fraction of the full circle, so green is 1/3 and blue 2/3. Greys have no hue and are
  // expected to give 0. For (0.5, 0.25, 0.25) the brightness is the largest channel, 0.5, and the
  // saturation is (0.5 - 0.25) / 0.5 = 0.5.
  const Case cases[] = {
      {{1, 0, 0, 1}, {0, 1, 1, 1}},          {{0, 1, 0, 1}, {1.0f / 3, 1, 1, 1}},
      {{0, 0, 1, 0.5f}, {2.0f / 3, 1, 1, 0.5f}}, {{1, 1, 0, 1}, {1.0f / 6, 1, 1, 1}},
      {{1, 0, 1, 1}, {5.0f / 6, 1, 1, 1}},    {{0.5f, 0.5f, 0.5f, 1}, {0, 0, 0.5f, 1}},
      {{0, 0, 0, 1}, {0, 0, 0, 1}},          {{0.5f, 0.25f, 0.25f, 1}, {0, 0.5f, 0.5f, 1}},
  };
  for (const Case& c : cases) {
    const Hsv h = rgbToHsv(c.rgb);
    EXPECT_NEAR(h.h, c.hsv.h, 1e-5f);
    EXPECT_NEAR(h.s, c.hsv.s, 1e-5f);
    EXPECT_NEAR(h.v, c.hsv.v, 1e-5f);
    // Alpha takes no part in the conversion, so it is compared without a tolerance.
    EXPECT_EQ(h.a, c.hsv.a);
    const Color back = hsvToRgb(c.hsv);
    EXPECT_NEAR(back.r, c.rgb.r, 1e-5f);
    EXPECT_NEAR(back.g, c.rgb.g, 1e-5f);
    EXPECT_NEAR(back.b, c.rgb.b, 1e-5f);
    EXPECT_EQ(back.a, c.rgb.a);
  }
  // Hue 1 is red again.
  EXPECT_EQ(hsvToRgb(1, 1, 1), Color(1, 0, 0, 1));
}

using ColorPickerTest = PanelFixture;

TEST_F(ColorPickerTest, ResetMovesTheSlidersWithoutRunningTheAction) {
  int runs = 0;
  cpa->addUpdateColor([&] { ++runs; });
  cpa->Color = Color(1, 0, 0, 1);
  // Reset works from the Color set just before: red is hue 0, saturation 1, brightness 1, which
  // are the slider positions expected below.
  cpa->Reset();
  EXPECT_EQ(cpa->slider(0)->value(), 0.0f);
  EXPECT_EQ(cpa->slider(1)->value(), 1.0f);
  EXPECT_EQ(cpa->slider(2)->value(), 1.0f);
  EXPECT_EQ(runs, 0);
  // The flag must be down again once Reset returns.
  EXPECT_FALSE(cpa->reseting);
  EXPECT_EQ(cpa->img->color(), Color(1, 0, 0, 1));
}

TEST_F(ColorPickerTest, HueRedrawsTheStripAndSaturationAndBrightnessDoNot) {
  Image* target = fm->hair.get();
  // Dropping earlier actions leaves this one as the sole route from the picker to the hair.
  cpa->clearUpdateColor();
  cpa->addUpdateColor([&] { target->setColor(cpa->Color); });
  cpa->Color = Color(1, 0, 0, 1);
  cpa->Reset();
  // Taken after Reset, so redraws up to this point do not count; the checks below are relative to
  // it.
  const int before = cpa->stripRedraws();

  cpa->slider(0)->setValue(1.0f / 3);  // green
  EXPECT_EQ(cpa->stripRedraws(), before + 1);
  EXPECT_NEAR(target->color().g, 1.0f, 1e-5f);
  EXPECT_NEAR(target->color().r, 0.0f, 1e-5f);
  // The strip's top row is the full colour of the hue, its bottom row white.
  const ImageData& strip = cpa->satu->sprite()->texture->image();
  EXPECT_EQ(strip.rgba[1], 255);
  EXPECT_EQ(strip.rgba[0], 0);
  // Byte offset of the first pixel in the last of 256 rows. Red and blue are both 255 there, which
  // pure green would not give.
  const std::size_t bottom = static_cast<std::size_t>(255 * 256 * 4);
  EXPECT_EQ(strip.rgba[bottom], 255);
  EXPECT_EQ(strip.rgba[bottom + 2], 255);
  EXPECT_EQ(cpa->satu->sprite()->pixelsPerUnit, 233.0f);
  EXPECT_EQ(cpa->satu->sprite()->pivot, Vec2(0, 1));

  cpa->slider(1)->setValue(0.5f);
  cpa->slider(2)->setValue(0.5f);
  EXPECT_EQ(cpa->stripRedraws(), before + 1);
  // With hue 1/3, saturation 0.5 and brightness 0.5, green is the brightness, 0.5, and red is 0.5
  // x (1 - 0.5) = 0.25.
  EXPECT_NEAR(target->color().g, 0.5f, 1e-5f);
  EXPECT_NEAR(target->color().r, 0.25f, 1e-5f);
  EXPECT_EQ(cpa->img->color(), target->color());
}

TEST_F(ColorPickerTest, AnEmptyActionListOnlyShowsTheColour) {
  cpa->clearUpdateColor();
  // With no action to run, the call must still update the preview picture and the stored hue.
  cpa->UpdateColor(Hsv{0, 1, 1, 1});
  EXPECT_EQ(cpa->img->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(cpa->H, 0.0f);
  // The id returned here is what removal needs; afterwards the list is empty again.
  const ListenerId id = cpa->addUpdateColor([] {});
  EXPECT_TRUE(cpa->removeUpdateColor(id));
  EXPECT_EQ(cpa->UpdateColorAction.listenerCount(), 0u);
}

}  // namespace
