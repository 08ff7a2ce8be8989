// Twelve randomized portraits from twelve seeds, as a person keeps them (done pressed), on a
// contact sheet compared with the reviewed one (tests/data/randomizer/README.md). The same
// seeds must give the same sheet on every run.

#include "engine/app/app.h"
#include "engine/io/image_codec.h"
#include "scenes/script_commands.h"
#include "scenes/stage_scene.h"

#include "tests/support/contact_sheet.h"
#include "tests/support/golden.h"
#include "tests/support/vellory_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One run of the app makes all twelve pictures in turn. Done keeps each result, so every round
// after the first starts from the portrait the round before left behind, and a change in one
// picture can carry into later ones.
TEST(RandomizePicturesTest, TwelveSeedsMatchTheReviewedSheet) {
  const fs::path dir = fs::temp_directory_path() / ("vellory_randomize_pictures_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  constexpr int w = 270, h = 480, columns = 6, rows = 2;
  // The preferences come before the first frame so that the stage starts with them; a stored intro
  // keeps the tutorial off the portrait.
  std::string script =
      "pref int intro 1\npref int themeR 35\npref int themeG 35\npref int themeB 35\npref int motion 1\n"
      "frames 1\nunlock all\n";
  // The seed is set after the page is open and directly before the press, so draws made while
  // opening the menu cannot shift the result. The last wait lets the menu go before the
  // screenshot.
  for (int s = 1; s <= columns * rows; ++s)
    script += "doubletap 135 330\nwait 0.4\npress menu/menu/panel/randomize\nseed " + std::to_string(s) +
              "\npress menu/menu/panel/pages/randomize/press\nwait 0.3\npress master/0/panel/done\nwait 0.6\n"
              "screenshot " + (dir / ("p" + std::to_string(s) + ".png")).string() + "\n";
  std::ofstream(dir / "run.vs") << script;

  engine::AppOptions o = vellory::test::headlessRun(dir / "run.vs", dir / "data", w, h, 4);
  ASSERT_EQ(engine::App::run(vellory::test::velloryConfig([] {
              scenes::registerScriptCommands();
              scenes::registerStageScene();
            }),
                             o),
            0);

  std::vector<std::string> shots;
  // The names are built by number because a sorted folder listing would put p10 before p2 and
  // change the order on the sheet.
  for (int i = 1; i <= columns * rows; ++i) shots.push_back((dir / ("p" + std::to_string(i) + ".png")).string());
  auto sheet = vellory::test::contactSheet(shots, columns, w, h);
  ASSERT_TRUE(sheet) << sheet.error();
  // The sheet already holds the pixels, so the screenshots can go before the comparison.
  fs::remove_all(dir);
  EXPECT_TRUE(vellory::test::matchesReviewedPicture(*sheet, std::string(VELLORY_TEST_DATA_DIR) +
                                                               "/randomizer/twelve_seeds.png"));
}

}  // namespace
