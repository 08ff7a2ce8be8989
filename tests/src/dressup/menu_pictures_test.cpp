// The dress-up menu drawn headless, driven by scripts through the names of docs/menu-layout.md:
// the state dump's menu section, and six shots kept as one reviewed sheet (English, Thai and
// Japanese over the portrait, the about page, a notification card, the theme editor mid-edit).
// The sheet was reviewed by eye, each shot also at 540 x 960: labels readable and inside their
// buttons in the three scripts, the grid aligned, the portrait's face above the panel, the
// highlight and the tab on show distinct, the legend above the about text, the card's OK in
// the stored language, every themed button following the picker.

#include "engine/app/app.h"
#include "engine/io/image_codec.h"
#include "scenes/script_commands.h"
#include "scenes/stage_scene.h"

#include "tests/support/golden.h"
#include "tests/support/vellory_app.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class MenuScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vellory_menu_script_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs a script on a fresh data folder at the given size; returns the exit status.
  int run(const std::string& script, int width, int height, const std::string& data) {
    std::ofstream(dir / "run.vs") << "pref int intro 1\npref int themeR 35\npref int themeG 35\npref int themeB 35\n"
                                  << script;
    engine::AppOptions o = vellory::test::headlessRun(dir / "run.vs", dir / data, width, height, 5);
    o.configOverrides = {"ads.interstitial=\"off\""};
    return engine::App::run(vellory::test::velloryConfig([] {
                              scenes::registerScriptCommands();
                              scenes::registerStageScene();
                            }),
                            o);
  }

  fs::path dir;
};

constexpr const char* kOpen = "doubletap 540 1300\nwait 0.4\n";

TEST_F(MenuScriptTest, ScriptsReachTheMenuByNameAndTheDumpShowsItsState) {
  const std::string dump = (dir / "dump.json").string();
  ASSERT_EQ(run(std::string(kOpen) +
                    "press menu/menu/panel/categories/row/lips_\nwait 0.2\n"
                    "press menu/menu/panel/about\npress menu/menu/panel/options\n"
                    "select menu/menu/panel/language 7\ntoggle menu/menu/panel/optMotion/toggle off\n"
                    "press menu/menu/panel/customize\nwait 0.2\ndump " + dump + "\n",
                1080, 1920, "data"),
            0);
  std::ifstream in(dump);
  const json d = json::parse(in);
  const json& menu = d["app"]["menu"];
  EXPECT_EQ(menu["lastTab"], 3);
  EXPECT_EQ(menu["check"], true);
  EXPECT_EQ(menu["colorPanelFound"], true);
  EXPECT_EQ(menu["colorPickerFound"], true);
  EXPECT_EQ(menu["stars"], "<sprite=0>0");
  ASSERT_EQ(menu["theme"].size(), 4u);
  EXPECT_NEAR(menu["theme"][0].get<float>(), 35.0f / 255, 1e-4);
  // The lips page: six lips, the sl1 item and three offers.
  ASSERT_EQ(menu["items"].size(), 10u);
  EXPECT_EQ(menu["items"][0]["id"], "l_p_0");
  EXPECT_EQ(menu["items"][0]["kind"], "l_p");
  EXPECT_EQ(menu["items"][0]["active"], true);
  EXPECT_EQ(menu["items"][0]["equipped"], true);
  EXPECT_EQ(menu["items"][0]["priceTag"], false);
  EXPECT_EQ(menu["items"][1]["priceTag"], true);
  EXPECT_EQ(menu["items"][7]["offer"], true);
  EXPECT_EQ(menu["items"][7]["priceLabel"], "<sprite=0>50");
  EXPECT_EQ(d["prefs"]["Lang"], 5);
  EXPECT_EQ(d["prefs"]["motion"], 1);
  EXPECT_EQ(d["prefs"]["LipTutored"], 1);
}

TEST_F(MenuScriptTest, SixMenuShotsMatchTheReviewedSheet) {
  const std::string page = "press menu/menu/panel/categories/row/lips_\nwait 0.4\n";
  const std::string shots[] = {
      // 1: English, the welcome overlay.
      std::string(kOpen),
      // 2: Thai, the lips page with its tip.
      "pref int Lang 5\n" + std::string(kOpen) + page,
      // 3: Japanese, the hair page with its tip.
      "pref int Lang 2\n" + std::string(kOpen) + "press menu/menu/panel/categories/row/hair_\nwait 0.4\n",
      // 4: the about page with the tab legend.
      std::string(kOpen) + "press menu/menu/panel/about\nwait 0.3\n",
      // 5: a notification card.
      std::string(kOpen) + page + "press menu/menu/tutorial/close\nnotify \"Can't find P!cat.png\"\nwait 0.4\n",
      // 6: the theme editor mid-edit with a strong colour.
      std::string(kOpen) +
          "press menu/menu/panel/about\npress menu/menu/panel/options\npress menu/menu/panel/theme\nwait 0.5\n"
          "picker 0.83 0.8 0.85\nwait 0.2\n",
  };
  constexpr int w = 360, h = 640, columns = 3;
  engine::ImageData sheet{columns * w, 2 * h, std::vector<std::uint8_t>(static_cast<std::size_t>(columns * w * 2 * h * 4), 0)};
  for (int i = 0; i < 6; ++i) {
    const fs::path shot = dir / ("m" + std::to_string(i) + ".png");
    ASSERT_EQ(run(shots[i] + "screenshot " + shot.string() + "\n", w, h, "data" + std::to_string(i)), 0) << "shot " << i + 1;
    auto image = engine::loadImageFile(shot.string());
    ASSERT_TRUE(image) << image.error();
    const int x0 = (i % columns) * w, y0 = (i / columns) * h;
    for (int y = 0; y < h; ++y)
      std::copy_n(&image->rgba[static_cast<std::size_t>(y * w * 4)], w * 4,
                  &sheet.rgba[static_cast<std::size_t>(((y0 + y) * columns * w + x0) * 4)]);
  }
  EXPECT_TRUE(vellory::test::matchesReviewedPicture(sheet, std::string(VELLORY_TEST_DATA_DIR) + "/dressup/menu_sheet.png"));
}

}  // namespace
