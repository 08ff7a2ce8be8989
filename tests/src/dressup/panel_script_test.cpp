// The colour panel driven by scripts as a person would: `wear` with the menu open opens the
// panel for the item, `picker H S B` moves the sliders. The shots of the panel over the
// portrait are kept as one reviewed sheet.

#include "engine/app/app.h"
#include "engine/app/script.h"
#include "engine/io/image_codec.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas_group.h"
#include "scenes/script_commands.h"
#include "scenes/stage_scene.h"
#include "src/dressup/color_picker.h"
#include "src/dressup/iris.h"

#include "tests/support/golden.h"
#include "tests/support/vellory_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The settings a start after the first finds: the tutorial seen, the first start's theme.
constexpr const char* kLaterStart = "pref int intro 1\npref int themeR 35\npref int themeG 35\npref int themeB 35\n";

class PanelScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vellory_panel_script_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs a script on the stage at w x h; returns the exit status.
  int run(const std::string& script, int w = 540, int h = 960) {
    std::ofstream(dir / "run.vs") << script;
    engine::AppOptions o = vellory::test::headlessRun(dir / "run.vs", dir / ("data" + std::to_string(runs++)), w, h, 5);
    return engine::App::run(vellory::test::velloryConfig([] {
      scenes::registerScriptCommands();
      scenes::registerStageScene();
      // For the shots of the toggle bar: fill it as the option panels will.
      engine::Script::addCommand(
          {.name = "testbar", .usage = "N", .doc = "fill the toggle bar with 2 or 4 targets", .frames = "1", .arity = 1},
          [](const std::vector<std::string>& a) {
            engine::Scene* master = engine::SceneManager::getSceneByName("master");
            if (!master) return std::string("no colour panel");
            auto* cpa = master->root(0)->child(0)->child(2)->getComponent<ColorPicker>();
            Iris* bar = cpa->getLeftRight();
            // The option panels switch the bar's fade group (the remove group's) on.
            auto* fade = bar->gameObject()->parent()->getComponent<engine::CanvasGroup>();
            fade->setAlpha(1);
            fade->interactable = true;
            fade->blocksRaycasts = true;
            bar->fillButtons("left", "right", [] {}, [] {});
            if (a[0] == "4") bar->fill2MoreButtons("top", "bottom", [] {}, [] {}, nullptr, nullptr);
            engine::App::step();
            return std::string();
          });
    }), o);
  }
  nlohmann::json dump() {
    std::ifstream in(dir / "dump.json");
    return nlohmann::json::parse(in);
  }
  static std::string openMenu() { return std::string(kLaterStart) + "frames 1\ndoubletap 270 600\nwait 1\n"; }

  fs::path dir;
  int runs = 0;
};

TEST_F(PanelScriptTest, WearOpensThePanelAndPickerRecoloursAsAPersonWould) {
  ASSERT_EQ(run(openMenu() + "wear glasses glasses_circle\nwait 0.5\npicker 0 1 1\ndump " + (dir / "dump.json").string() +
                "\n"),
            0);
  const nlohmann::json d = dump();
  EXPECT_TRUE(d["app"]["portrait"]["xtraStuff"].contains("gl"));
  // The glasses picture under the face, red now.
  std::function<const nlohmann::json*(const nlohmann::json&)> find = [&](const nlohmann::json& o) -> const nlohmann::json* {
    if (!o.is_object()) return nullptr;
    if (o.contains("sprite") && o["sprite"].is_string() && o["sprite"] == "glasses_circle") return &o;
    if (o.contains("children"))
      for (const auto& c : o["children"])
        if (const auto* f = find(c)) return f;
    return nullptr;
  };
  const nlohmann::json* glasses = nullptr;
  for (const auto& scene : d["scenes"])
    for (const auto& root : scene["roots"])
      if (!glasses) glasses = find(root);
  ASSERT_NE(glasses, nullptr);
  EXPECT_NEAR((*glasses)["color"][0].get<float>(), 1.0f, 1e-4f);
  EXPECT_NEAR((*glasses)["color"][1].get<float>(), 0.0f, 1e-4f);
}

TEST_F(PanelScriptTest, PickerNeedsTheOpenPanel) {
  EXPECT_EQ(run(std::string(kLaterStart) + "frames 1\npicker 0 1 1\n"), 2);
  EXPECT_EQ(run(openMenu() + "picker 0 x 1\n"), 2);
}

TEST_F(PanelScriptTest, ShotsOfThePanelMatchTheReviewedSheet) {
  // The panel recolouring the hair, the skin, a background; the bar with two and four targets.
  const char* const shots[] = {
      "wear bh_air bh3\nwait 0.4\npicker 0.08 0.7 0.45\n",
      "wear skin HD\nwait 0.4\npicker 0.07 0.45 0.72\n",
      "wear bg bgestars\nwait 0.4\npicker 0.75 0.35 0.4\n",
      "wear iris ircat\nwait 0.4\npicker 0.55 0.8 0.9\ntestbar 2\n",
      "wear iris ircat\nwait 0.4\npicker 0.9 0.6 0.85\ntestbar 4\n",
  };
  constexpr int w = 270, h = 480, n = 5;
  engine::ImageData sheet{n * w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(n * w * h * 4), 0)};
  for (int i = 0; i < n; ++i) {
    const fs::path shot = dir / ("s" + std::to_string(i) + ".png");
    ASSERT_EQ(run(std::string(kLaterStart) + "frames 1\ndoubletap 135 300\nwait 1\n" + shots[i] +
                      "wait 0.5\nscreenshot " + shot.string() + "\n",
                  w, h),
              0)
        << "shot " << i;
    auto image = engine::loadImageFile(shot.string());
    ASSERT_TRUE(image) << image.error();
    for (int y = 0; y < h; ++y)
      std::copy_n(&image->rgba[static_cast<std::size_t>(y * w * 4)], w * 4,
                  &sheet.rgba[static_cast<std::size_t>((y * n * w + i * w) * 4)]);
  }
  EXPECT_TRUE(vellory::test::matchesReviewedPicture(sheet, std::string(VELLORY_TEST_DATA_DIR) + "/dressup/colour_panel.png"));
}

}  // namespace
