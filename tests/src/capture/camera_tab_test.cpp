// The camera tab driven by scripts as a person would: the photo tab turns the colour panel
// into a camera; the shutter keeps a PNG of the frame in the album (without the camera's own
// controls, with the portrait and the watermark); in GIF mode it records 61 frames and keeps
// a looping GIF, leaving no recording behind; the cancel button puts everything back.

#include "engine/app/app.h"
#include "engine/app/script.h"
#include "engine/io/image_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "scenes/script_commands.h"
#include "scenes/stage_scene.h"
#include "src/assets/loading.h"
#include "src/capture/camera_save.h"

#include "tests/support/contact_sheet.h"
#include "tests/support/golden.h"
#include "tests/support/vellory_app.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kShutter = "master/master/panel/done";

// The loading ring's fill at each step of `untilsaved`.
std::vector<float> ringFills;

class CameraTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vellory_camera_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs a script whose file names starting with "@/" are in the test's folder.
  int run(std::string script, int width = 540, int height = 960) {
    for (std::size_t at; (at = script.find("@/")) != std::string::npos;) script.replace(at, 2, dir.string() + "/");
    std::ofstream(dir / "run.vs") << script;
    engine::AppOptions o = vellory::test::headlessRun(dir / "run.vs", dir / "data", width, height, 5);
    o.configOverrides = {"capture.album_dir=" + (dir / "album").string()};
    return engine::App::run(vellory::test::velloryConfig([] {
      scenes::registerScriptCommands();
      scenes::registerStageScene();
      // Two presses of the shutter within one frame, then the flash overlays there are.
      engine::Script::addCommand(
          {.name = "twoshots", .usage = "", .doc = "press the shutter twice in one frame", .frames = "1", .arity = 0},
          [](const std::vector<std::string>&) {
            engine::GameObject* menu = engine::GameObject::findWithTag("Respawn");
            CameraSave* cs = menu ? menu->getComponent<CameraSave>() : nullptr;
            if (!cs) return std::string("no camera");
            cs->TakeImage();
            cs->TakeImage();
            engine::App::step();
            int flashes = 0;
            engine::Scene* master = engine::SceneManager::getSceneByName("master");
            engine::GameObject* root = master->root(0);
            for (std::size_t i = 0; i < root->childCount(); ++i) flashes += root->child(i)->name() == "flash";
            return flashes == 1 ? std::string() : "flash overlays: " + std::to_string(flashes);
          });
      // Files of this process may not grow past N bytes from now on, as on a full disk (0:
      // no limit again); a write past the limit fails with EFBIG.
      engine::Script::addCommand(
          {.name = "filelimit", .usage = "N", .doc = "limit the size of written files", .frames = "0", .arity = 1},
          [](const std::vector<std::string>& words) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit r{};
            ::getrlimit(RLIMIT_FSIZE, &r);
            const long long n = std::stoll(words[0]);
            r.rlim_cur = n > 0 ? static_cast<rlim_t>(n) : r.rlim_max;
            return ::setrlimit(RLIMIT_FSIZE, &r) == 0 ? std::string() : std::string("setrlimit failed");
          });
      // Runs frames until the camera has finished a recording and its GIF (at most a minute).
      engine::Script::addCommand(
          {.name = "untilsaved", .usage = "", .doc = "run frames until the GIF is kept", .frames = "until", .arity = 0},
          [](const std::vector<std::string>&) {
            engine::GameObject* menu = engine::GameObject::findWithTag("Respawn");
            CameraSave* cs = menu ? menu->getComponent<CameraSave>() : nullptr;
            if (!cs) return std::string("no camera");
            const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            ringFills.clear();
            while (cs->busy() && std::chrono::steady_clock::now() < end) {
              engine::App::step();
              const Loading* loading = cs->l.get();
              const engine::Image* ring = loading ? loading->l.get() : nullptr;
              if (ring && loading->isLoading) ringFills.push_back(ring->fillAmount());
            }
            return cs->busy() ? std::string("the GIF was not finished") : std::string();
          });
    }), o);
  }
  nlohmann::json dump(const std::string& name = "dump.json") {
    std::ifstream in(dir / name);
    return nlohmann::json::parse(in);
  }
  std::vector<fs::path> album(const std::string& extension) const {
    std::vector<fs::path> out;
    if (fs::exists(dir / "album"))
      for (const auto& e : fs::directory_iterator(dir / "album"))
        if (e.path().extension() == extension) out.push_back(e.path());
    return out;
  }
  static engine::ImageData load(const fs::path& p) {
    auto image = engine::loadImageFile(p.string());
    EXPECT_TRUE(image) << p;
    return image ? *image : engine::ImageData{};
  }
  // Mean absolute difference of two pictures (rows from the top) over a rectangle given from
  // the lower left, as the capture counts.
  static double difference(const engine::ImageData& a, const engine::ImageData& b, int x, int y, int w, int h) {
    double sum = 0;
    for (int row = a.height - y - h; row < a.height - y; ++row)
      for (int col = x; col < x + w; ++col)
        for (int c = 0; c < 3; ++c) {
          const std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(a.width) + static_cast<std::size_t>(col)) * 4 + static_cast<std::size_t>(c);
          sum += std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i]));
        }
    return sum / (w * h * 3);
  }
  static std::string openCamera() {
    return "pref int intro 1\nframes 2\nscreenshot @/stage.png\ndoubletap 270 600\nwait 1\n"
           "press menu/menu/panel/photo\nwait 1\n";
  }
  static const nlohmann::json* find(const nlohmann::json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    if (node.contains("children"))
      for (const auto& c : node["children"])
        if (const auto* f = find(c, name)) return f;
    return nullptr;
  }
  static const nlohmann::json* findIn(const nlohmann::json& d, const std::string& scene, const std::string& name) {
    for (const auto& s : d["scenes"])
      if (s["name"] == scene)
        for (const auto& r : s["roots"])
          if (const auto* f = find(r, name)) return f;
    return nullptr;
  }
  fs::path dir;
};

TEST_F(CameraTabTest, PhotoHasThePortraitAndWatermarkButNotTheCamera) {
  ASSERT_EQ(run(openCamera() + "screenshot @/camera.png\ndump @/dump.json\npress " + kShutter +
                "\nframes 8\ndump @/after.json\npress master/master/panel/cancel\nwait 1\ndump @/exit.json\n"),
            0);
  const nlohmann::json d = dump();
  for (const char* name : {"cropButton", "fullButton", "crop", "cropC", "done"})
    EXPECT_NE(findIn(d, "master", name), nullptr) << name;
  const auto& camera = findIn(d, "menu", "menu")->at("camera");
  ASSERT_TRUE(camera["on"].get<bool>());
  EXPECT_EQ(camera["frame"], nlohmann::json::array({0, 0, 540, 960}));

  const auto photos = album(".png");
  ASSERT_EQ(photos.size(), 1u);
  EXPECT_EQ(photos[0].filename().string().rfind("VLR", 0), 0u);
  const engine::ImageData photo = load(photos[0]), stage = load(dir / "stage.png"), shown = load(dir / "camera.png");
  ASSERT_EQ(photo.width, 540);
  ASSERT_EQ(photo.height, 960);
  // The camera bar (shutter, crop and full-screen buttons, the switch) is on the screen but
  // not in the photo: there the photo shows the stage as it was before the menu.
  EXPECT_GT(difference(shown, stage, 0, 0, 540, 110), 20);
  EXPECT_LT(difference(photo, stage, 0, 0, 540, 110), 4);
  // The watermark is in the photo where the camera put it, and nowhere on the bare stage.
  const auto& mark = camera["watermark"];
  const int mx = static_cast<int>(mark[0].get<float>()), my = static_cast<int>(mark[1].get<float>());
  const int mw = static_cast<int>(mark[2].get<float>()), mh = static_cast<int>(mark[3].get<float>());
  ASSERT_TRUE(mx >= 0 && my >= 0 && mx + mw <= 540 && my + mh <= 960) << mark;
  EXPECT_GT(difference(photo, stage, mx, my, mw, mh), 3);
  // The card says where the photo went.
  EXPECT_NE(dump("after.json").dump().find(photos[0].string()), std::string::npos);

  // The cancel button takes the camera down and puts the watermark back (hidden).
  const nlohmann::json e = dump("exit.json");
  EXPECT_FALSE(findIn(e, "menu", "menu")->at("camera")["on"].get<bool>());
  for (const char* name : {"cropButton", "fullButton", "crop", "cropC"}) EXPECT_EQ(findIn(e, "master", name), nullptr) << name;
  const auto* watermark = findIn(e, "stage", "watermark");
  ASSERT_NE(watermark, nullptr);
  EXPECT_FALSE((*watermark)["active"].get<bool>());
  const auto* done = findIn(e, "master", "done");
  const auto* doneBefore = findIn(d, "master", "done");
  EXPECT_NE((*done)["rect"], (*doneBefore)["rect"]);
}

// The camera bar's photo options: a clear background and twice the size, kept as stored
// settings; the photo then has clear corners and twice the window's size.
TEST_F(CameraTabTest, PhotoOptionsOnTheBarMakeAClearDoubleSizePhoto) {
  ASSERT_EQ(run(openCamera() + "press master/master/panel/clearButton\npress master/master/panel/sizeButton\nframes 1\n"
                "press " + kShutter + "\nframes 8\n"),
            0);
  const auto photos = album(".png");
  ASSERT_EQ(photos.size(), 1u);
  const engine::ImageData photo = load(photos[0]);
  ASSERT_EQ(photo.width, 1080);
  ASSERT_EQ(photo.height, 1920);
  EXPECT_EQ(photo.rgba[(10 * 1080 + 10) * 4 + 3], 0) << "no background in the corner";
  EXPECT_EQ(photo.rgba[(800 * 1080 + 540) * 4 + 3], 255) << "the face is opaque";
}

// A photo on a full disk: a card says why it was not kept, nothing is left in the album,
// and the app goes on (the script runs to its end). The run is a child process: the file
// limit holds for the whole process.
TEST_F(CameraTabTest, AFullDiskGivesACardAndNoFile) {
  const pid_t child = ::fork();
  if (child == 0)
    ::_exit(run(openCamera() + "filelimit 20000\npress " + kShutter + "\nframes 8\nfilelimit 0\ndump @/full.json\n"
                "press master/master/panel/cancel\nwait 1\n"));
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string said = dump("full.json").dump();
  EXPECT_NE(said.find("Not saved: cannot write"), std::string::npos);
  EXPECT_NE(said.find("File too large"), std::string::npos);
  ASSERT_TRUE(fs::is_directory(dir / "album"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "album"), fs::directory_iterator()), 0);
}

// A frame dragged with the crop button (positions from the lower left) is the dragged
// rectangle; the dress-up panel stays away under the camera. Two quick shutters make one
// flash.
TEST_F(CameraTabTest, DraggedFrameAndTwoQuickShutters) {
  ASSERT_EQ(run(openCamera() + "press master/master/panel/cropButton\nframes 1\ndrag 430 250 110 800 0.5\nframes 2\n"
                "dump @/drag.json\nscreenshot @/drag.png\ntwoshots\nframes 10\n"),
            0);
  const nlohmann::json d = dump("drag.json");
  const auto& frame = findIn(d, "menu", "menu")->at("camera")["frame"];
  const float expected[] = {110, 250, 320, 550};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(frame[i].get<float>(), expected[i], 1.0f) << frame;
  // The shade darkens the screen beside the frame and leaves the frame as the stage shows it.
  const engine::ImageData shown = load(dir / "drag.png"), stage = load(dir / "stage.png");
  EXPECT_GT(difference(shown, stage, 450, 300, 80, 400), 20);
  EXPECT_GT(difference(shown, stage, 120, 820, 300, 100), 20);
  EXPECT_LT(difference(shown, stage, 150, 400, 240, 80), 6);  // below the eyes, which follow the drag
  EXPECT_FALSE((*findIn(d, "menu", "panel"))["interactable"].get<bool>());
}

TEST_F(CameraTabTest, GifRecordsSixtyOneFramesAndLeavesNoRecording) {
  ASSERT_EQ(run(openCamera() + "press master/master/panel/remove/Iris/right\nframes 2\npress " + kShutter +
                "\nuntilsaved\nframes 2\n"),
            0);
  const auto gifs = album(".gif");
  ASSERT_EQ(gifs.size(), 1u);
  int err = 0;
  GifFileType* gif = DGifOpenFileName(gifs[0].c_str(), &err);
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  EXPECT_EQ(gif->ImageCount, 61);
  EXPECT_EQ(gif->SHeight, 600);
  EXPECT_EQ(gif->SWidth, 540 * 600 / 960);
  GraphicsControlBlock gcb{};
  DGifSavedExtensionToGCB(gif, 30, &gcb);
  EXPECT_EQ(gcb.DelayTime, 7);
  DGifCloseFile(gif, &err);
  // The ring filled steadily over the whole wait, reading the frames back included (one
  // frame read per drawn frame: 61 steps or more).
  ASSERT_GE(ringFills.size(), 61u);
  EXPECT_GT(ringFills[30], 0.1f) << "halfway through reading the frames back";
  EXPECT_TRUE(std::is_sorted(ringFills.begin(), ringFills.end()));
  EXPECT_GT(ringFills.back(), 0.9f);
  // Nothing of the recording is left in the data folder.
  EXPECT_FALSE(fs::exists(dir / "data" / "RECORDING_VLR"));
  for (const auto& e : fs::recursive_directory_iterator(dir / "data"))
    EXPECT_NE(e.path().extension(), ".gif") << e.path();
}

// The capture command behind `vellory render`: a photo at twice the window's size on a clear
// background, and a GIF of 61 frames of the window.
TEST_F(CameraTabTest, CaptureCommandWritesPhotosAndGifs) {
  ASSERT_EQ(run("pref int intro 1\nframes 2\ncapture @/big.png 2 clear\ncapture @/plain.png\ncapture @/anim.gif\n"), 0);
  const engine::ImageData big = load(dir / "big.png"), plain = load(dir / "plain.png");
  ASSERT_EQ(big.width, 1080);
  ASSERT_EQ(big.height, 1920);
  ASSERT_EQ(plain.width, 540);
  auto alpha = [](const engine::ImageData& i, int x, int y) { return i.rgba[(static_cast<std::size_t>(y) * i.width + x) * 4 + 3]; };
  EXPECT_EQ(alpha(big, 10, 10), 0) << "no background in the corner";
  EXPECT_EQ(alpha(big, 540, 800), 255) << "the face is opaque";
  EXPECT_EQ(alpha(plain, 5, 5), 255);
  // The doubled photo shows what the window shows, at twice the size.
  double d = 0;
  for (int y = 300; y < 500; ++y)
    for (int x = 200; x < 340; ++x)
      for (int c = 0; c < 3; ++c)
        d += std::abs(static_cast<int>(plain.rgba[(static_cast<std::size_t>(y) * 540 + x) * 4 + c]) -
                      static_cast<int>(big.rgba[(static_cast<std::size_t>(2 * y) * 1080 + 2 * x) * 4 + c]));
  EXPECT_LT(d / (200 * 140 * 3), 12);

  int err = 0;
  GifFileType* gif = DGifOpenFileName((dir / "anim.gif").c_str(), &err);
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  EXPECT_EQ(gif->ImageCount, 61);
  EXPECT_EQ(gif->SHeight, 600);
  DGifCloseFile(gif, &err);
}

// `vellory render`: a portrait set up by a script kept as a PNG; wrong arguments stop with
// a message and status 2.
TEST_F(CameraTabTest, RenderCommandWritesTheFile) {
  std::ofstream(dir / "look.vs") << "pref int intro 1\nframes 2\n";
  const std::string render = std::string(VELLORY_BINARY) + " render --data-dir " + (dir / "data").string();
  ASSERT_EQ(std::system((render + " --script " + (dir / "look.vs").string() + " --size 270x480 --out " +
                         (dir / "out.png").string() + " >/dev/null 2>&1").c_str()),
            0);
  const engine::ImageData out = load(dir / "out.png");
  EXPECT_EQ(out.width, 270);
  EXPECT_EQ(out.height, 480);
  for (const std::string& wrong : {std::string(" --script ") + (dir / "look.vs").string() + " --out x.txt",
                                   std::string(" --out x.png"), std::string(" --slot 1 --out x.gif --clear")}) {
    const int status = std::system((render + wrong + " >/dev/null 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << wrong;
  }
}

// `vellory render --slot N`: a saved slot is drawn with what it wears (here glasses, worn
// after unlocking them); an empty slot fails with a message and writes nothing.
TEST_F(CameraTabTest, RenderSlotDrawsTheSlotAndRefusesAnEmptyOne) {
  ASSERT_EQ(run("pref int intro 1\nframes 2\nunlock all\ndoubletap 270 576\nwait 1\nwear glasses glasses_circle\n"
                "frames 2\nsave specs\n"),
            0);
  std::ofstream(dir / "bare.vs") << "pref int intro 1\nframes 2\n";
  const std::string render = std::string(VELLORY_BINARY) + " render --data-dir " + (dir / "data").string();
  ASSERT_EQ(std::system((render + " --slot 0 --out " + (dir / "slot.png").string() + " >/dev/null 2>&1").c_str()), 0);
  ASSERT_EQ(std::system((render + " --script " + (dir / "bare.vs").string() + " --out " + (dir / "bare.png").string() +
                         " >/dev/null 2>&1").c_str()),
            0);
  // The glasses' rims cross the eyes' row (the clothes below are the same in both).
  const engine::ImageData slot = load(dir / "slot.png"), bare = load(dir / "bare.png");
  EXPECT_GT(difference(slot, bare, 100, 500, 340, 120), 4.0);
  EXPECT_LT(difference(slot, bare, 100, 100, 340, 120), 1.0);

  const int status = std::system((render + " --slot 7 --out " + (dir / "empty.png").string() + " >" +
                                  (dir / "empty.txt").string() + " 2>&1").c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
  EXPECT_FALSE(fs::exists(dir / "empty.png"));
  std::stringstream said;
  said << std::ifstream(dir / "empty.txt").rdbuf();
  EXPECT_NE(said.str().find("slot 7 holds no portrait"), std::string::npos) << said.str();
}

// The camera tab as people see it, kept as one reviewed sheet (270 x 480 shots, left to
// right): photo mode over the whole screen; a dragged frame with the shade around it and the
// watermark clipped inside it; the card after a photo; GIF mode (amber crop icons, the photo
// options dim); the recording with its red ring half full; then in Thai the photo mode and
// the card after a photo.
TEST_F(CameraTabTest, ShotsOfTheCameraMatchTheReviewedSheet) {
  const std::string open = "frames 2\ndoubletap 135 288\nwait 1\npress menu/menu/panel/photo\nwait 1\n";
  const std::string card = "press " + std::string(kShutter) + "\nframes 12\n";
  const std::string ok = "press stage/Overlay/top2/notification(Clone)/ok\nframes 8\n";
  ASSERT_EQ(run("pref int intro 1\n" + open + "screenshot @/s1.png\npress master/master/panel/cropButton\nframes 1\n"
                "drag 215 125 55 400 0.5\nframes 2\nscreenshot @/s2.png\n" + card + "screenshot @/s3.png\n" + ok +
                "press master/master/panel/fullButton\nframes 2\npress master/master/panel/remove/Iris/right\nframes 2\n"
                "screenshot @/s4.png\npress " + kShutter + "\nframes 30\nscreenshot @/s5.png\n",
                270, 480),
            0);
  fs::remove_all(dir / "data");
  ASSERT_EQ(run("pref int intro 1\npref int Lang 5\n" + open + "screenshot @/s6.png\n" + card + "screenshot @/s7.png\n", 270, 480), 0);
  std::vector<std::string> shots;
  for (int i = 1; i <= 7; ++i) shots.push_back((dir / ("s" + std::to_string(i) + ".png")).string());
  auto sheet = vellory::test::contactSheet(shots, 7, 270, 480);
  ASSERT_TRUE(sheet) << sheet.error();
  EXPECT_TRUE(vellory::test::matchesReviewedPicture(*sheet, std::string(VELLORY_TEST_DATA_DIR) + "/capture/camera_sheet.png"));
}

}  // namespace
