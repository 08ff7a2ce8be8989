// The living portrait, driven like a person would: scripted headless runs of the real
// stage, checked through the state dump.

#include "engine/app/app.h"
#include "engine/app/script.h"
#include "engine/gfx/renderer.h"
#include "engine/io/image_codec.h"
#include "engine/scene/scene.h"
#include "scenes/stage_scene.h"

#include "tests/support/golden.h"
#include "tests/support/vellory_app.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class StageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vellory_stage_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs a script on the stage at 1080 x 1920 and returns the dump it wrote last.
  json run(const std::string& body) {
    const std::string script = body + "dump " + (dir / "dump.json").string() + "\n";
    std::ofstream(dir / "run.vs") << script;
    engine::AppOptions o = vellory::test::headlessRun(dir / "run.vs", dir / "data");
    o.configOverrides = {"wallet.star_password=\"0123456789\"", "wallet.date_password=\"abcdefghij\"",
                         "wallet.rewards_password=\"ABCDEFGHIJ\"", "wallet.init_vector=\"0123456789abcdef\""};
    EXPECT_EQ(engine::App::run(vellory::test::velloryConfig(scenes::registerStageScene), o), 0);
    std::ifstream in(dir / "dump.json");
    return json::parse(in);
  }

  static json find(const json& objects, const std::string& path) {
    // path of names, e.g. "Stage/portrait/face/w_hites#1/iris" (#n: the n-th of that name)
    json current = objects;
    json found;
    std::size_t start = 0;
    while (start < path.size()) {
      auto slash = path.find('/', start);
      std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      int nth = 0;
      if (auto hash = part.find('#'); hash != std::string::npos) {
        nth = std::stoi(part.substr(hash + 1));
        part = part.substr(0, hash);
      }
      found = nullptr;
      for (const auto& o : current)
        if (o["name"] == part && nth-- == 0) { found = o; break; }
      if (found.is_null()) return found;
      current = found["children"];
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return found;
  }
  static json stageRoots(const json& dump) { return dump["scenes"][0]["roots"]; }
  static float x(const json& o) { return o["rect"]["anchoredPosition"][0].get<float>(); }

  fs::path dir;
};

TEST_F(StageTest, IrisesFollowATapToTheScreenEdges) {
  struct Case {
    float tapX;
    float rightIris, leftIris;
  };
  for (const Case& c : {Case{0, -24.1f, 10.8f}, Case{1080, 10.8f, -24.1f}}) {
    const json dump = run("pref int intro 1\npref int motion 1\ntap " + std::to_string(c.tapX) + " 960\nwait 2\n");
    const json roots = stageRoots(dump);
    EXPECT_NEAR(x(find(roots, "Stage/portrait/face/w_hites#1/iris")), c.rightIris, 1e-3) << c.tapX;
    EXPECT_NEAR(x(find(roots, "Stage/portrait/face/w_hites#0/iris")), c.leftIris, 1e-3) << c.tapX;
  }
}

TEST_F(StageTest, TheFaceStaysStillUntilTheFirstTap) {
  const json before = run("pref int intro 1\nframes 1\n");
  const json after = run("pref int intro 1\nwait 3\n");
  EXPECT_EQ(find(stageRoots(before), "Stage/portrait/face/w_hites#1")["rect"],
            find(stageRoots(after), "Stage/portrait/face/w_hites#1")["rect"]);
  EXPECT_FALSE(find(stageRoots(after), "Stage")["animating"].get<bool>());
}

TEST_F(StageTest, TwoTouchesAQuarterSecondApartOpenTheMenuAndTheStageIgnoresTaps) {
  // Touches begin 6 frames (0.25 s) apart: a double tap.
  json dump = run("pref int intro 1\ntap 540 900\nframes 4\ntap 540 900\nframes 2\n");
  ASSERT_EQ(dump["scenes"].size(), 2u);
  EXPECT_EQ(dump["scenes"][1]["name"], "menu");
  const json stage = find(stageRoots(dump), "Stage");
  EXPECT_FALSE(stage["gestures"]["touchReader"].get<bool>());
  EXPECT_EQ(stage["gestures"]["doubleTap"], 0);

  // 9 frames (0.375 s) apart: two single taps, no menu.
  dump = run("pref int intro 1\ntap 540 900\nframes 7\ntap 540 900\nframes 2\n");
  EXPECT_EQ(dump["scenes"].size(), 1u);
}

TEST_F(StageTest, ClosingTheMenuGivesTheGesturesBackATenthOfASecondLater) {
  // The menu takes a tap outside it once it has faded in.
  const std::string open = "pref int intro 1\ndoubletap 540 1300\nwait 0.3\n";
  // A tap on the portrait closes it: the panel fades out over 0.4 s, then 0.1 s later the
  // stage reads touches again.
  json dump = run(open + "tap 540 1300\nwait 0.2\n");
  EXPECT_EQ(dump["scenes"].size(), 2u);
  EXPECT_FALSE(find(stageRoots(dump), "Stage")["gestures"]["touchReader"].get<bool>());
  dump = run(open + "tap 540 1300\nwait 0.6\n");
  EXPECT_EQ(dump["scenes"].size(), 1u);
  const json stage = find(stageRoots(dump), "Stage");
  EXPECT_TRUE(stage["gestures"]["touchReader"].get<bool>());
  EXPECT_EQ(stage["gestures"]["singleTap"], 1);
  EXPECT_EQ(stage["gestures"]["doubleTap"], 1);
}

TEST_F(StageTest, FirstStartStoresIntroAndASecondStartDropsTheTutorial) {
  json dump = run("frames 1\n");
  EXPECT_EQ(dump["prefs"]["intro"], 1);
  EXPECT_EQ(dump["prefs"]["themeR"], 35);
  // The first run shows the tutorial; only its own handler is on the stage.
  const json tutorial = find(stageRoots(dump), "Stage/tutorial");
  ASSERT_FALSE(tutorial.is_null());
  EXPECT_TRUE(tutorial["active"].get<bool>());
  EXPECT_EQ(find(stageRoots(dump), "Stage")["gestures"]["singleTapHandlers"], json::array({"Change"}));
  dump = run("frames 1\n");  // same data folder: intro is stored now
  EXPECT_TRUE(find(stageRoots(dump), "Stage/tutorial").is_null());
}

}  // namespace

namespace {

TEST_F(StageTest, TheDefaultPortraitMatchesTheReviewedPicture) {
  // Looking straight ahead from the screen's centre, at 270 x 480.
  std::ofstream(dir / "shot.vs") << "pref int intro 1\nframes 2\nscreenshot " << (dir / "shot.png").string() << "\n";
  const engine::AppOptions o = vellory::test::headlessRun(dir / "shot.vs", dir / "data", 270, 480);
  ASSERT_EQ(engine::App::run(vellory::test::velloryConfig(scenes::registerStageScene), o), 0);
  auto shot = engine::loadImageFile((dir / "shot.png").string());
  ASSERT_TRUE(shot) << shot.error();
  EXPECT_TRUE(vellory::test::matchesReviewedPicture(*shot, std::string(VELLORY_TEST_DATA_DIR) + "/portrait/default_portrait.png"));
}

// The turn after a tap and the idle wander later, drawn as the app draws them (only what
// changed, the still lowest layers copied from a picture of them), show exactly the pixels
// of the same frames drawn with every layer.
TEST_F(StageTest, FramesThatCopyTheStillLayersMatchFramesThatDrawThem) {
  std::vector<engine::ImageData> shots[2];
  double copied[2] = {0, 0};
  for (int keep = 0; keep < 2; ++keep) {
    engine::Script::addCommand(
        {.name = "stillshots", .usage = "N", .doc = "read N frames", .frames = "N", .arity = 1},
        [&](const std::vector<std::string>& args) -> std::string {
          engine::App::renderer()->keepStillLayers(keep == 1);
          for (int i = 0; i < std::stoi(args[0]); ++i) {
            shots[keep].push_back(engine::App::readScreen());
            copied[keep] += engine::App::renderer()->lastFrameStats().copiedPixels;
          }
          return {};
        });
    std::ofstream(dir / "still.vs") << "pref int intro 1\nstillshots 1\ntap 270 600\nstillshots 10\nwait 6\nstillshots 12\n";
    const engine::AppOptions o = vellory::test::headlessRun(dir / "still.vs", dir / ("data" + std::to_string(keep)), 540, 960);
    ASSERT_EQ(engine::App::run(vellory::test::velloryConfig(scenes::registerStageScene), o), 0);
  }
  EXPECT_EQ(copied[0], 0);
  EXPECT_GT(copied[1], 0) << "the still layers came from their picture";
  ASSERT_EQ(shots[0].size(), shots[1].size());
  for (std::size_t i = 0; i < shots[0].size(); ++i) {
    ASSERT_FALSE(shots[0][i].rgba.empty());
    EXPECT_TRUE(shots[0][i].rgba == shots[1][i].rgba) << "frame " << i;
  }
}

}  // namespace
