// The recorder: frames queue while the writer thread stores them as raw files, at most 10
// wait, the recording ends after 61 frames or at the stop, and every queued frame ends up
// written (the frames a GIF is made from).

#include "src/capture/cam_video.h"

#include "engine/io/paths.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "tests/support/engine_reset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class CamVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vellory_camvideo_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    vellory::test::resetEngine();
    ASSERT_TRUE(engine::Paths::configure(dir.string(), VELLORY_RESOURCE_DIR));
    engine::SceneManager::registerScene(0, "stage", [](engine::Scene&) {});
    engine::Scene* stage = engine::SceneManager::loadScene(0);
    ASSERT_NE(stage, nullptr);
    host = engine::GameObject::create("camera", *stage);
    cv = host->addComponent<CamVideo>();
    cv->persistentDataPath = (dir / "RECORDING_VLR").string();
  }
  void TearDown() override {
    vellory::test::resetEngine();
    fs::remove_all(dir);
  }
  // A 40 x 80 screen, every pixel (i, i, i).
  static engine::ImageData screen(int i) {
    return {40, 80, std::vector<std::uint8_t>(40 * 80 * 4, static_cast<std::uint8_t>(i))};
  }
  std::size_t written() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir / "RECORDING_VLR"), fs::directory_iterator()));
  }
  fs::path dir;
  engine::GameObject* host = nullptr;
  CamVideo* cv = nullptr;
};

TEST_F(CamVideoTest, EndsAfterSixtyOneFramesWithEveryFrameWritten) {
  int ended = -1, calls = 0;
  cv->init({0, 0, 40, 80}, {0, 0, 40, 80}, [&](int n) { ended = n, ++calls; }, nullptr);
  for (int i = 0; i < 80; ++i) {
    while (cv->queued() >= CamVideo::kMaxQueued) std::this_thread::yield();  // a writer that keeps up
    cv->captureStep(screen(i));
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cv->frameNumber, 61);
  cv->stopWriter();
  EXPECT_EQ(cv->savingFrameNumber, 61);
  EXPECT_EQ(written(), 61u);
  EXPECT_EQ(fs::file_size(cv->framePath(60)), 40u * 80u * 3u);
  EXPECT_LE(ended, 61);
}

TEST_F(CamVideoTest, ATallFrameIsScaledTo600AndQueuedFramesAreKept) {
  int ended = -1;
  // A 1200-high capture of a 2400-high screen: frames of 600, half as wide.
  cv->init({0, 0, 400, 1200}, {0, 0, 800, 2400}, [&](int n) { ended = n; }, nullptr);
  EXPECT_EQ(cv->w, 200);
  EXPECT_EQ(cv->h, 600);
  engine::ImageData big{800, 2400, std::vector<std::uint8_t>(800u * 2400u * 4u, 9)};
  for (int i = 0; i < 25; ++i) cv->captureStep(big);  // faster than the writer may go
  EXPECT_LE(cv->queued(), CamVideo::kMaxQueued);
  const int taken = cv->frameNumber;
  cv->done = true;
  cv->captureStep(big);
  EXPECT_GE(ended, 0);
  cv->stopWriter();
  EXPECT_EQ(cv->savingFrameNumber, taken) << "the frames still queued at the stop are written too";
  EXPECT_EQ(written(), static_cast<std::size_t>(taken));
  EXPECT_EQ(fs::file_size(cv->framePath(0)), 200u * 600u * 3u);
}

}  // namespace
