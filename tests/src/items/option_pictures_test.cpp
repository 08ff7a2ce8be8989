// The item options drawn headless, driven by one script through the item buttons of the
// pages, and kept as one reviewed sheet of twelve shots: the Transform tabs of the eyes
// (English), the lips (Thai) and the back hair (Japanese); clothes wearing an uploaded pattern
// after Done; the gradient, tint, threshold, ramp and bloom being edited; a background; and
// two particle effects tinted apart. Reviewed by eye, each shot also at 540 x 960: handle
// icons that say width, height, size, angle and opacity, sliders spread evenly, tab labels
// readable in the three scripts, the portrait in view above the panel, the pattern's dots on
// the clothes, the effect on show while its controls are.

#include "engine/app/app.h"
#include "engine/io/image_codec.h"
#include "scenes/script_commands.h"
#include "scenes/stage_scene.h"

#include "tests/support/golden.h"
#include "tests/support/vellory_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kOpen = "doubletap 540 1300\nwait 0.4\n";
constexpr const char* kPanelRight = "press master/master/panel/remove/Iris/right\nwait 0.3\n";
constexpr const char* kCancel = "press master/master/panel/cancel\nwait 0.3\n";

std::string page(const char* button) { return std::string("press menu/menu/panel/categories/row/") + button + "\nwait 0.3\n"; }
std::string item(int n) { return "item " + std::to_string(n) + "\nwait 0.3\n"; }

TEST(OptionPicturesTest, TwelveOptionShotsMatchTheReviewedSheet) {
  const fs::path dir = fs::temp_directory_path() / ("vellory_option_pictures_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto shot = [&](int i) { return "screenshot " + (dir / ("o" + std::to_string(i) + ".png")).string() + "\n"; };
  std::string s = "pref int intro 1\npref int motion 1\n";
  for (const char* flag : {"EyeLashTutored", "LipTutored", "HairTutored", "ClothesTutored", "EffectsTutored", "BGTutored"})
    s += std::string("pref int ") + flag + " 1\n";
  for (const char* id : {"P0_24", "P2_26", "FRGradient_0", "CXolor_0", "BNry_0", "RPamp_0", "BMlm_0"})
    s += std::string("pref int ") + id + " 1\n";
  s += kOpen;
  // 0-2: Transform tabs in English, Thai and Japanese.
  s += page("eyes_") + item(0) + kPanelRight + "slider master/master/panel/sliders/one 0.6\n" + shot(0) + kCancel;
  s += "pref int Lang 5\n" + page("lips_") + item(0) + kPanelRight + "slider master/master/panel/sliders/one 0.7\n" + shot(1) + kCancel;
  s += "pref int Lang 2\n" + page("hair_") + item(0) + kPanelRight + shot(2) + kCancel + "pref int Lang 0\n";
  // 3: the clothes with an uploaded pattern, kept.
  s += page("clothes_") + "choose " + std::string(VELLORY_TEST_DATA_DIR) + "/items/dots.png\n" + item(0) + kPanelRight +
       "press master/master/panel/sliders/upload\nwait 0.5\nslider master/master/panel/remove/opacity 0.5\n"
       "press master/master/panel/done\nwait 1\n" + shot(3) + kOpen;
  // 4-8: screen effects being edited.
  s += page("effects");
  int n = 4;
  for (int it : {9, 10, 11, 12}) {
    s += item(it) + "picker 0.6 0.7 0.9\nslider master/master/panel/remove/opacity 0.8\nwait 0.3\n" + shot(n++) + kCancel;
  }
  s += item(16) + "slider master/master/panel/sliders/one 0.3\nslider master/master/panel/sliders/two 0.2\nwait 0.3\n" +
       shot(n++) + kCancel;
  // 9: a background.
  s += page("bg_") + item(2) + "picker 0.1 0.5 0.6\nwait 0.3\n" + shot(n++) + kCancel;
  // 10: two particle effects tinted apart; 11: the second one's panel.
  s += page("effects") + item(0) + "picker 0.95 0.7 1\npress master/master/panel/done\nwait 1\n" + kOpen +
       page("effects") + item(2) + "picker 0.5 0.9 1\npress master/master/panel/done\nwait 4\n" + shot(n++);
  s += kOpen + page("effects") + item(2) + "wait 0.5\n" + shot(n++);
  ASSERT_EQ(n, 12);
  std::ofstream(dir / "run.vs") << s;

  constexpr int w = 270, h = 480, columns = 6;
  engine::AppOptions o;
  o.headless = true;
  o.width = w;
  o.height = h;
  o.seed = 5;
  o.scriptPath = (dir / "run.vs").string();
  o.dataDir = (dir / "data").string();
  o.resourceDir = VELLORY_RESOURCE_DIR;
  o.configOverrides = {"ads.interstitial=\"off\""};
  ASSERT_EQ(engine::App::run(vellory::test::velloryConfig([] {
                               scenes::registerScriptCommands();
                               scenes::registerStageScene();
                             }),
                             o),
            0);
  engine::ImageData sheet{columns * w, 2 * h, std::vector<std::uint8_t>(static_cast<std::size_t>(columns * w * 2 * h * 4), 0)};
  for (int i = 0; i < 12; ++i) {
    auto image = engine::loadImageFile((dir / ("o" + std::to_string(i) + ".png")).string());
    ASSERT_TRUE(image) << image.error();
    const int x0 = (i % columns) * w, y0 = (i / columns) * h;
    for (int y = 0; y < h; ++y)
      std::copy_n(&image->rgba[static_cast<std::size_t>(y * w * 4)], w * 4,
                  &sheet.rgba[static_cast<std::size_t>(((y0 + y) * columns * w + x0) * 4)]);
  }
  EXPECT_TRUE(vellory::test::matchesReviewedPicture(sheet, std::string(VELLORY_TEST_DATA_DIR) + "/items/option_sheet.png"));
  fs::remove_all(dir);
}

}  // namespace
