// The item options drawn headless, driven by scripts through the item buttons of the pages,
// and kept as reviewed sheets (tests/data/items/README.md says what each holds and how it was
// looked at). The first: twelve shots of the Transform tabs of the eyes (English), the lips
// (Thai) and the back hair (Japanese); clothes wearing an uploaded pattern after Done; the
// gradient, tint, threshold, ramp and bloom being edited; a background; and two particle
// effects tinted apart. The second: every option family in Thai, sixteen shots.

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

// Runs `script` headless at 270 x 480 and lays its `count` shots o0.png, o1.png ... from
// `dir` out as a sheet of `columns` columns.
testing::AssertionResult shotsMatch(const fs::path& dir, const std::string& script, int count, int columns,
                                    const std::string& sheetName) {
  std::ofstream(dir / "run.vs") << script;
  constexpr int w = 270, h = 480;
  engine::AppOptions o = vellory::test::headlessRun(dir / "run.vs", dir / "data", w, h, 5);
  o.configOverrides = {"ads.interstitial=\"off\""};
  const int rc = engine::App::run(vellory::test::velloryConfig([] {
                                    scenes::registerScriptCommands();
                                    scenes::registerStageScene();
                                  }),
                                  o);
  if (rc != 0) return testing::AssertionFailure() << "the script ended with " << rc;
  const int rows = (count + columns - 1) / columns;
  engine::ImageData sheet{columns * w, rows * h,
                          std::vector<std::uint8_t>(static_cast<std::size_t>(columns * w * rows * h * 4), 0)};
  for (int i = 0; i < count; ++i) {
    auto image = engine::loadImageFile((dir / ("o" + std::to_string(i) + ".png")).string());
    if (!image) return testing::AssertionFailure() << image.error();
    const int x0 = (i % columns) * w, y0 = (i / columns) * h;
    for (int y = 0; y < h; ++y)
      std::copy_n(&image->rgba[static_cast<std::size_t>(y * w * 4)], w * 4,
                  &sheet.rgba[static_cast<std::size_t>(((y0 + y) * columns * w + x0) * 4)]);
  }
  return vellory::test::matchesReviewedPicture(sheet, std::string(VELLORY_TEST_DATA_DIR) + "/items/" + sheetName);
}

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
  EXPECT_TRUE(shotsMatch(dir, s, 12, 6, "option_sheet.png"));
  fs::remove_all(dir);
}

TEST(OptionPicturesTest, EveryOptionFamilyInThaiMatchesTheReviewedSheet) {
  const fs::path dir = fs::temp_directory_path() / ("vellory_option_families_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  int n = 0;
  auto shot = [&] { return "screenshot " + (dir / ("o" + std::to_string(n++) + ".png")).string() + "\n"; };
  const std::string dots = std::string(VELLORY_TEST_DATA_DIR) + "/items/dots.png";
  std::string s = "pref int intro 1\npref int motion 1\npref int Lang 5\n";
  for (const char* flag : {"EyeTutored", "SkinTutored", "NoseTutored", "ClothesTutored", "EffectsTutored", "BGTutored"})
    s += std::string("pref int ") + flag + " 1\n";
  s += "unlock all\n";
  for (const char* id : {"P0_24", "FRGradient_0", "CXolor_0", "BNry_0", "RPamp_0", "BMlm_0", "wdEluxeScript_0",
                         "wfFallScript_0"})
    s += std::string("pref int ") + id + " 1\n";
  s += kOpen;
  // Sliders: the nose (width, height), the mole (width, height, size, opacity).
  s += page("nose_") + item(1) + "slider master/master/panel/sliders/one 0.4\nwait 0.3\n" + shot() + kCancel;
  s += page("body_") + item(11) + shot() + kCancel;
  // The iris: Color with the left and right targets, then Transform.
  s += page("eye_") + item(0) + "picker 0.6 0.8 0.8\nwait 0.3\n";
  s += shot();
  s += kPanelRight;
  s += shot() + kCancel;
  // The clothes: Color, then Pattern with the upload button and a picture uploaded.
  s += page("clothes_") + "choose " + dots + "\n" + item(0);
  s += shot();
  s += std::string(kPanelRight) +
       "press master/master/panel/sliders/upload\nwait 0.6\nslider master/master/panel/remove/opacity 0.5\nwait 0.3\n";
  s += shot() + kCancel;
  // A particle effect's colour, then every screen effect being edited.
  s += page("effects") + item(0) + "picker 0.95 0.7 1\nwait 1\n" + shot() + kCancel;
  for (int it : {13, 14}) s += item(it) + "picker 0.55 0.7 0.9\nwait 0.4\n" + shot() + kCancel;
  for (int it : {9, 11}) {
    s += item(it) + "picker 0.8 0.7 0.9\nslider master/master/panel/remove/opacity 0.8\nwait 0.3\n" + shot() + kCancel;
  }
  s += item(16) + "slider master/master/panel/sliders/one 0.3\nslider master/master/panel/sliders/two 0.2\nwait 0.3\n" +
       shot() + kCancel;
  for (int it : {12, 10}) {
    s += item(it) + "picker 0.3 0.7 0.9\nslider master/master/panel/remove/opacity 0.8\nwait 0.3\n" + shot() + kCancel;
  }
  // A background, and a picture uploaded as the background.
  s += page("bg_") + item(2) + "picker 0.1 0.5 0.6\nwait 0.3\n" + shot() + kCancel;
  s += "choose " + dots + "\n" + item(0) + "wait 0.6\npicker 0.6 0.4 0.5\nwait 0.3\n" + shot() + kCancel;
  ASSERT_EQ(n, 16);
  EXPECT_TRUE(shotsMatch(dir, s, 16, 8, "option_families_sheet.png"));
  fs::remove_all(dir);
}

}  // namespace
