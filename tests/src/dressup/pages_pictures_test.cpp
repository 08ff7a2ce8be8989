// The 13 category pages, the stars page and the downloadable offers drawn headless by
// scripts, kept as three reviewed sheets (tests/data/dressup/README.md says what each cell
// shows and what was checked by eye).

#include "engine/app/app.h"
#include "engine/app/script.h"
#include "engine/scene/scene.h"
#include "scenes/script_commands.h"
#include "scenes/stage_scene.h"
#include "src/dressup/dress_manager.h"
#include "src/portrait/face_manager.h"

#include "tests/support/contact_sheet.h"
#include "tests/support/golden.h"
#include "tests/support/vellory_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kW = 360, kH = 640;
constexpr const char* kPages[] = {"eye_",    "eyes_",  "brows_", "lips_", "nose_", "body_",  "bangs_",
                                  "hair_",   "clothes_", "hands_", "bg_", "xtra_", "effects"};

class PagesPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vellory_pages_pictures_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The menu open over the stage, every tip seen, no stars.
  static std::string openMenu() {
    std::string s = "pref int intro 1\npref int motion 1\npref int themeR 35\npref int themeG 35\npref int themeB 35\n";
    for (const char* flag : DressManager::kTutorialFlags) s += std::string("pref int ") + flag + " 1\n";
    return s + "doubletap 180 430\nwait 0.4\n";
  }
  std::string shot(int i) const { return (dir / ("s" + std::to_string(i) + ".png")).string(); }
  std::string page(int p, int shotIndex) const {
    return std::string("press menu/menu/panel/categories/row/") + kPages[p] + "\nwait 0.3\nscreenshot " + shot(shotIndex) + "\n";
  }
  // Presses the offer at position p and shoots it once the curtains have closed; back then
  // takes it down again.
  std::string offer(int p, int shotIndex) const {
    return "press menu/menu/panel/scroll/viewport/items/item" + std::to_string(p) + "\nwait 1.3\nscreenshot " +
           shot(shotIndex) + "\npress master/0/back\nwait 0.7\n";
  }

  int run(const std::string& script) {
    std::ofstream(dir / "run.vs") << openMenu() << script;
    engine::AppOptions o = vellory::test::headlessRun(dir / "run.vs", dir / "data", kW, kH, 5);
    o.configOverrides = {"ads.interstitial=\"off\""};
    return engine::App::run(vellory::test::velloryConfig([] {
                              scenes::registerScriptCommands();
                              scenes::registerStageScene();
                              // The balance, as watched videos would have raised it.
                              engine::Script::addCommand(
                                  {.name = "teststars", .usage = "N", .doc = "set the star balance", .frames = "1", .arity = 1},
                                  [](engine::ScriptArgs& a) { return a.whole(0, 0, 100000); },
                                  [](const long long& n) -> std::string {
                                    FaceManager* fm = FaceManager::Instance();
                                    if (!fm) return "there is no portrait";
                                    fm->setStars(static_cast<std::uint32_t>(n));
                                    engine::Scene* menu = engine::SceneManager::getSceneByBuildIndex(1);
                                    if (menu && menu->rootCount())
                                      if (auto* dm = menu->root(0)->getComponent<DressManager>()) dm->setStars();
                                    engine::App::step();
                                    return {};
                                  });
                            }),
                            o);
  }
  void expectSheet(int shots, int columns, const char* name) {
    std::vector<std::string> paths;
    for (int i = 0; i < shots; ++i) paths.push_back(shot(i));
    auto sheet = vellory::test::contactSheet(paths, columns, kW, kH);
    ASSERT_TRUE(sheet) << sheet.error();
    EXPECT_TRUE(vellory::test::matchesReviewedPicture(*sheet, std::string(VELLORY_TEST_DATA_DIR) + "/dressup/" + name));
  }

  fs::path dir;
};

TEST_F(PagesPicturesTest, TheFirstSevenPagesAndTheStarsPageMatchTheReviewedSheet) {
  std::string script;
  for (int p = 0; p < 7; ++p) script += page(p, p);
  script += "press menu/menu/stars/add\nwait 0.4\nscreenshot " + shot(7) + "\n";
  ASSERT_EQ(run(script), 0);
  expectSheet(8, 4, "pages_sheet_1.png");
}

TEST_F(PagesPicturesTest, TheLastSixPagesMatchTheReviewedSheet) {
  std::string script;
  for (int p = 7; p < 13; ++p) script += page(p, p - 7);
  ASSERT_EQ(run(script), 0);
  expectSheet(6, 3, "pages_sheet_2.png");
}

TEST_F(PagesPicturesTest, OffersUnderTheCurtainsMatchTheReviewedSheet) {
  // The brows page's "ebnatural" (40 stars) with a short and with a covering balance.
  std::string script = page(2, 0) + offer(5, 0) + "teststars 40\n" + offer(5, 1);
  // Thai, chosen on the options page as a person would: the clothes page and its "t_tank"
  // offer (60 stars, 20 short).
  script += "press menu/menu/panel/about\npress menu/menu/panel/options\nselect menu/menu/panel/language 7\n"
            "press menu/menu/panel/customize\nwait 0.3\n" + page(8, 2) + offer(8, 3);
  ASSERT_EQ(run(script), 0);
  expectSheet(4, 4, "offers_sheet.png");
}

}  // namespace
