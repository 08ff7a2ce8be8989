// The first-run tutorial as a person sees it: one shot of each of its six steps, in English
// and in Thai, compared with reviewed sheets (tests/data/portrait/intro/README.md).

#include "engine/app/app.h"
#include "engine/io/image_codec.h"
#include "scenes/stage_scene.h"

#include "tests/support/contact_sheet.h"
#include "tests/support/golden.h"
#include "tests/support/vellory_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class IntroPicturesTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vellory_intro_pictures_" + std::to_string(::getpid()) + "_" + GetParam());
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::setenv("VELLORY_LANGUAGE", GetParam(), 1);
  }
  void TearDown() override {
    ::unsetenv("VELLORY_LANGUAGE");
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_P(IntroPicturesTest, SixStepsMatchTheReviewedSheet) {
  constexpr int w = 270, h = 480, n = 6;
  // Taps on the portrait: each one advances a step once its bubble is up.
  const std::string face = " 135 330\n";
  std::string script;
  auto shot = [&](int i) { script += "screenshot " + (dir / ("s" + std::to_string(i) + ".png")).string() + "\n"; };
  script += "wait 1.2\n";
  shot(0);  // hello
  script += "tap" + face + "wait 1.2\n";
  shot(1);  // tapOnce
  script += "tap" + face + "wait 1\n";
  shot(2);  // tap: the pointer over the face
  script += "tap" + face + "wait 1\n";
  shot(3);  // tapTwice
  script += "tap" + face + "wait 1.1\n";
  shot(4);  // tapT: the pointer with its sparks
  script += "doubletap" + face + "wait 1.3\n";
  shot(5);  // thatsIt over the opening menu
  std::ofstream(dir / "run.vs") << script;

  engine::AppOptions o = vellory::test::headlessRun(dir / "run.vs", dir / "data", w, h);
  ASSERT_EQ(engine::App::run(vellory::test::velloryConfig(scenes::registerStageScene), o), 0);

  std::vector<std::string> shots;
  for (int i = 0; i < n; ++i) shots.push_back((dir / ("s" + std::to_string(i) + ".png")).string());
  auto sheet = vellory::test::contactSheet(shots, n, w, h);
  ASSERT_TRUE(sheet) << sheet.error();
  EXPECT_TRUE(vellory::test::matchesReviewedPicture(
      *sheet, std::string(VELLORY_TEST_DATA_DIR) + "/portrait/intro/steps_" + GetParam() + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Languages, IntroPicturesTest, ::testing::Values("en", "th"));

}  // namespace
