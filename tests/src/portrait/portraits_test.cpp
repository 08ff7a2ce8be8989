// Eight portraits wearing items from every collection and bundle, drawn headless and kept as
// one reviewed sheet: nothing floats off the face and layers stack as a person expects.

#include "engine/app/app.h"
#include "engine/io/image_codec.h"
#include "scenes/script_commands.h"
#include "scenes/stage_scene.h"

#include "tests/support/golden.h"
#include "tests/support/reviewed_portraits.h"
#include "tests/support/vellory_app.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {


// Each portrait gets its own run of the app: the loop writes a script, runs it, loads the
// screenshot and copies it into a sheet four wide and two high, so one picture comparison covers
// all eight.
TEST(PortraitsTest, EightPortraitsMatchTheReviewedSheet) {
  const fs::path dir = fs::temp_directory_path() / ("vellory_portraits_test_" + std::to_string(::getpid()));
  // A failed ASSERT returns before the clean-up at the end, and process ids come round again, so
  // an old folder may still be here.
  fs::remove_all(dir);
  fs::create_directories(dir);
  constexpr int w = 270, h = 480;
  engine::ImageData sheet{4 * w, 2 * h, std::vector<std::uint8_t>(static_cast<std::size_t>(4 * w * 2 * h * 4), 0)};
  for (int i = 0; i < 8; ++i) {
    const fs::path shot = dir / ("p" + std::to_string(i) + ".png");
    // The unnamed stream closes at the end of the statement, so the script is complete on disk
    // before the run reads it.
    std::ofstream(dir / "run.vs") << "pref int intro 1\nframes 1\n"
                                  << vellory::test::kReviewedPortraits[i] << "frames 3\nscreenshot " << shot.string() << "\n";
    // Each portrait has its own data folder, so nothing stored by one run reaches the next.
    engine::AppOptions o = vellory::test::headlessRun(dir / "run.vs", dir / ("data" + std::to_string(i)), w, h, 11);
    ASSERT_EQ(engine::App::run(vellory::test::velloryConfig([] {
                scenes::registerScriptCommands();
                scenes::registerStageScene();
              }), o), 0) << "portrait " << i + 1;
    auto image = engine::loadImageFile(shot.string());
    ASSERT_TRUE(image) << image.error();
    // Portrait 5 lands at x0 = 270, y0 = 480.
    const int x0 = (i % 4) * w, y0 = (i / 4) * h;
    for (int y = 0; y < h; ++y)
      std::copy_n(&image->rgba[static_cast<std::size_t>(y * w * 4)], w * 4,
                  &sheet.rgba[static_cast<std::size_t>(((y0 + y) * 4 * w + x0) * 4)]);
  }
  EXPECT_TRUE(vellory::test::matchesReviewedPicture(sheet, std::string(VELLORY_TEST_DATA_DIR) + "/portrait/eight_portraits.png"));
  fs::remove_all(dir);
}

}  // namespace
