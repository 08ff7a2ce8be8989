// The saves tab on screen, kept as one reviewed sheet: the page with several slots, the
// new-portrait panel, the notes editor and the load panel with its notes, in English (top
// row) and Korean.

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

// Runs the app headless twice, once per language, from a generated script that fills four slots
// and takes four screenshots. Each run's shots are copied into one row of a shared sheet, and the
// sheet is compared once at the end. Both runs write the same shot names, so a row must be copied
// before the next run starts.
TEST(SaveScreensShotsTest, TheSavesTabAndItsPanelsMatchTheReviewedSheet) {
  // The process id keeps test processes running at the same time out of each other's folder; the
  // removal below clears what an earlier process with the same id left.
  const fs::path dir = fs::temp_directory_path() / ("vellory_save_shots_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  constexpr int w = 270, h = 480;
  constexpr int kShots = 4;
  // 1080 x 960 pixels at four bytes each, zeroed.
  engine::ImageData sheet{kShots * w, 2 * h,
                          std::vector<std::uint8_t>(static_cast<std::size_t>(kShots * w * 2 * h * 4), 0)};
  for (int row = 0; row < 2; ++row) {
    const std::string lang = row == 0 ? "0" : "7";
    // The name holds a space, so the script needs the path in quotes.
    const std::string slot0 = "\"menu/menu/panel/pages/saves/scroll/viewport/slots/slot 0\"";
    std::ofstream(dir / "run.vs")
        << "pref int intro 1\npref int motion 1\npref int Lang " << lang << "\nframes 1\n"
        << "wear iris ir1 #c0587e\ndoubletap 135 420\nwait 1\npress menu/menu/panel/saves\nwait 0.5\n"
        << "save Mia\nsave \"Night sky\"\nsave 보라\nsave \"A long portrait name\"\n"
        << "wait 0.5\nscreenshot " << (dir / "s0.png").string() << "\n"
        << "press menu/menu/panel/pages/saves/save\nwait 0.5\nscreenshot " << (dir / "s1.png").string() << "\n"
        << "press menu/menu/portraitUI/cancel\nwait 0.5\n"
        << "press " << slot0 << "\nwait 0.5\npress menu/menu/LoadUI/notes\nwait 0.5\n"
        << "type menu/menu/NotesUI/notes \"Blue eyes and a pink blush; try the night background next.\"\n"
        << "screenshot " << (dir / "s2.png").string() << "\n"
        << "press menu/menu/NotesUI/ok\nwait 0.5\nscreenshot " << (dir / "s3.png").string() << "\n";
    // A data folder per language keeps the first run's slots out of the second.
    engine::AppOptions o = vellory::test::headlessRun(dir / "run.vs", dir / ("data" + lang), w, h, 11);
    ASSERT_EQ(engine::App::run(vellory::test::velloryConfig([] {
                scenes::registerScriptCommands();
                scenes::registerStageScene();
              }), o), 0) << "language " << lang;
    for (int i = 0; i < kShots; ++i) {
      auto image = engine::loadImageFile((dir / ("s" + std::to_string(i) + ".png")).string());
      ASSERT_TRUE(image) << image.error();
      // Rows are copied singly because the sheet is four shots wide: row 1, shot 2 starts at byte
      // (480 * 1080 + 540) * 4 = 2075760.
      for (int y = 0; y < h; ++y)
        std::copy_n(&image->rgba[static_cast<std::size_t>(y * w * 4)], w * 4,
                    &sheet.rgba[static_cast<std::size_t>(((row * h + y) * kShots * w + i * w) * 4)]);
    }
  }
  // EXPECT lets the removal below run after a mismatch too.
  EXPECT_TRUE(vellory::test::matchesReviewedPicture(sheet, std::string(VELLORY_TEST_DATA_DIR) + "/saves/save_screens.png"));
  fs::remove_all(dir);
}

}  // namespace
