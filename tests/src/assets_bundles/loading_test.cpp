// The busy indicator: the spinning ring refills on every turn, stop() ends with the tick,
// StopLoading() hides at once, the progress mode follows a value set from another thread;
// and headless screenshots of the ring and the tick, compared with reviewed pictures.

#include "src/assets/loading.h"

#include "engine/app/app.h"
#include "engine/io/image_codec.h"
#include "engine/motion/tween.h"
#include "engine/scene/time.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "tests/src/assets_bundles/assets_test_support.h"
#include "tests/support/golden.h"
#include "tests/support/vellory_app.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using vellory::test::AssetsTest;

namespace {

float smootherstep(float b) { return b * b * b * (b * (6 * b - 15) + 10); }

class LoadingTest : public AssetsTest {
 protected:
  void SetUp() override {
    AssetsTest::SetUp();
    engine::GameObject* canvas = engine::GameObject::create("Canvas", *stage);
    canvas->addComponent<engine::Canvas>();
    loading = Loading::create(canvas);
  }
  engine::Image* ring() const { return loading->l.get(); }
  bool shown() const { return loading->gameObject()->activeInHierarchy(); }

  Loading* loading = nullptr;
};

TEST_F(LoadingTest, SpinningRingRefillsFromEmptyOnEveryTurn) {
  EXPECT_FALSE(shown()) << "created hidden";
  loading->startLoading(false, 1.5f);
  EXPECT_TRUE(loading->isLoading);
  EXPECT_TRUE(shown());
  EXPECT_EQ(ring()->fillAmount(), 0.0f);
  EXPECT_EQ(ring()->type(), engine::Image::Type::Filled);

  // The routine adds each frame's time after setting the fill, and wraps past the turn; its
  // first step ran inside startLoading with the time of the frame then.
  float elapsed = engine::Time::deltaTime();
  int refills = 0;
  float previous = 0.0f;
  for (int i = 0; i < 24 * 4; ++i) {
    frame();
    const float expected = smootherstep(elapsed / 1.5f);
    ASSERT_NEAR(ring()->fillAmount(), expected, 1e-4f) << "frame " << i;
    if (ring()->fillAmount() < previous) ++refills;
    previous = ring()->fillAmount();
    elapsed += 1.0f / 24.0f;
    if (elapsed > 1.5f) elapsed -= 1.5f;
  }
  EXPECT_EQ(refills, 2) << "four seconds of 1.5 s turns refill twice";

  loading->stop();
  frame();
  EXPECT_FALSE(shown()) << "without check the ring just goes";
  EXPECT_FALSE(loading->isLoading);
}

TEST_F(LoadingTest, StopWithCheckShowsTheTickFillsItAndFadesItOut) {
  loading->startLoading(true, 1.5f);
  ring()->transform().setLocalEulerAngles({0, 0, 40});
  frames(5);
  const engine::SpritePtr ringSprite = ring()->sprite();
  vellory::test::CapturedLog log;
  loading->stop();
  frame();  // the routine sees the end of the busy state and shows the tick
  EXPECT_TRUE(log.contains("check!"));
  EXPECT_EQ(ring()->sprite(), loading->tickSprite);
  EXPECT_EQ(ring()->transform().localEulerAngles(), engine::Vec3(0, 0, 0));
  const engine::Color tint = ring()->color();
  EXPECT_NEAR(tint.r, 200 / 255.0f, 1e-6f);
  EXPECT_NEAR(tint.g, 1.0f, 1e-6f);
  EXPECT_NEAR(tint.b, 220 / 255.0f, 1e-6f);
  EXPECT_GT(ring()->fillAmount(), 0.0f);
  EXPECT_LT(ring()->fillAmount(), 0.05f) << "ease-in-out quintic starts slowly";

  frames(6);  // 7 frames: 0.29 s
  EXPECT_LT(ring()->fillAmount(), 1.0f);
  EXPECT_EQ(ring()->color().a, 1.0f);
  frame();  // 0.33 s: filled
  EXPECT_EQ(ring()->fillAmount(), 1.0f);
  frames(5);
  EXPECT_GT(ring()->color().a, 0.2f);
  EXPECT_LT(ring()->color().a, 0.8f);
  EXPECT_TRUE(shown());
  frames(6);  // 0.4 s of fading are over
  EXPECT_FALSE(shown());
  EXPECT_FALSE(loading->enabled());
  EXPECT_EQ(ring()->sprite(), ringSprite) << "the ring picture is back for next time";

  // The next busy state starts cleanly.
  loading->startLoading(false, 1.0f);
  EXPECT_TRUE(shown());
  EXPECT_TRUE(loading->enabled());
  EXPECT_NEAR(ring()->color().a, 230 / 255.0f, 1e-6f);
}

TEST_F(LoadingTest, StopLoadingHidesAtOnceEvenDuringTheTick) {
  loading->startLoading(false, 1.5f);
  frames(10);
  loading->StopLoading();
  EXPECT_FALSE(shown());
  EXPECT_EQ(ring()->fillAmount(), 0.0f);
  EXPECT_FALSE(loading->isLoading);

  loading->startLoading(true, 1.5f);
  frames(3);
  loading->stop();
  frames(3);  // in the middle of the tick
  loading->StopLoading();
  EXPECT_FALSE(shown());
  EXPECT_EQ(ring()->sprite(), loading->ringSprite);
  frames(30);
  EXPECT_FALSE(shown());
  EXPECT_EQ(engine::Tweens::activeCount(), 0u);
}

TEST_F(LoadingTest, BusyColoursComeFromTheListWithAlpha230) {
  const std::set<std::array<int, 3>> allowed = {
      {108, 252, 253}, {255, 222, 202}, {255, 190, 185}, {113, 178, 181}, {177, 207, 221}, {235, 98, 115}};
  std::set<std::array<int, 3>> seen;
  for (int i = 0; i < 200; ++i) {
    loading->Init(false);
    const engine::Color c = ring()->color();
    const std::array<int, 3> bytes{static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                                   static_cast<int>(std::lround(c.b * 255))};
    ASSERT_TRUE(allowed.count(bytes)) << bytes[0] << "," << bytes[1] << "," << bytes[2];
    EXPECT_EQ(std::lround(c.a * 255), 230);
    seen.insert(bytes);
  }
  EXPECT_EQ(seen.size(), allowed.size()) << "every colour is picked";
}

TEST_F(LoadingTest, ProgressModeFollowsAValueSetFromAnotherThread) {
  loading->Init(false);
  int finished = 0;
  loading->updateThis([&] { ++finished; });
  EXPECT_EQ(ring()->fillAmount(), 0.0f);
  std::thread encoder([this] {
    for (int i = 0; i <= 1000; ++i) loading->setProgress(i, static_cast<float>(i) / 1000.0f * 0.75f);
  });
  encoder.join();
  frame();
  EXPECT_FLOAT_EQ(ring()->fillAmount(), 0.75f);
  loading->setProgress(0, 0.9f);
  frame();
  EXPECT_FLOAT_EQ(ring()->fillAmount(), 0.9f);
  EXPECT_EQ(finished, 0);

  loading->stop();
  frame();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(shown());
  EXPECT_EQ(ring()->fillAmount(), 0.0f);
  frames(3);
  EXPECT_EQ(finished, 1);
}

// ---- Headless pictures ------------------------------------------------------------------

// Starts the indicator with a turn of 2 s when the scene starts and stops it (with the
// tick) at 2.5 s.
class LoadingDriver : public engine::ComponentT<LoadingDriver> {
 public:
  static constexpr const char* kTypeName = "LoadingDriver";
  engine::Weak<Loading> target;

 protected:
  void start() override { target->startLoading(true, 2.0f); }
  void update() override {
    if (!stopped_ && engine::Time::time() >= 2.5f - 1e-4f) {
      stopped_ = true;
      target->stop();
    }
  }

 private:
  bool stopped_ = false;
};

void buildLoadingScene(engine::Scene& scene) {
  engine::GameObject* cam = engine::GameObject::create("Main Camera", scene);
  cam->setTag("MainCamera");
  cam->addComponent<engine::Camera>()->setBackgroundColor(engine::Color::fromBytes(30, 41, 59));
  engine::GameObject* canvas = engine::GameObject::create("Canvas", scene);
  canvas->addComponent<engine::Canvas>();
  Loading* loading = Loading::create(canvas, 600.0f);
  canvas->addComponent<LoadingDriver>()->target = loading;
}

nlohmann::json findObject(const nlohmann::json& objects, const std::string& name) {
  for (const auto& o : objects) {
    if (o["name"] == name) return o;
    if (auto found = findObject(o["children"], name); !found.is_null()) return found;
  }
  return nullptr;
}

TEST(LoadingPictures, RingAtTheStartMiddleAndEndOfItsTurnAndTheTick) {
  engine::test::TempDir dir;
  const std::vector<std::pair<std::string, std::string>> shots = {
      {"ring_0", "frames 0"},         // frame 2: the turn has just begun, the ring is empty
      {"ring_quarter", "frames 10"},  // frame 13: a quarter of the turn, from the top clockwise
      {"ring_half", "frames 11"},     // frame 25: 1 s of the 2 s turn
      {"ring_full", "frames 22"},     // frame 48: the turn's last frame
      {"tick", "frames 18"},          // frame 67: the tick has filled in
      {"tick_fading", "frames 4"},    // frame 72: half faded
  };
  std::string script;
  for (const auto& [name, wait] : shots) script += wait + "\nscreenshot " + dir.file(name + ".png") + "\n";
  script += "frames 10\ndump " + dir.file("dump.json") + "\n";
  std::ofstream(dir.file("run.vs")) << script;

  engine::AppOptions o;
  o.headless = true;
  o.width = 270;
  o.height = 480;
  o.seed = 7;
  o.scriptPath = dir.file("run.vs");
  o.dataDir = dir.file("data");
  ASSERT_EQ(engine::App::run(vellory::test::velloryConfig([] { engine::SceneManager::registerScene(0, "loading", buildLoadingScene); }), o), 0);

  for (const auto& [name, wait] : shots) {
    SCOPED_TRACE(name);
    auto shot = engine::loadImageFile(dir.file(name + ".png"));
    ASSERT_TRUE(shot) << shot.error();
    EXPECT_TRUE(vellory::test::matchesReviewedPicture(
        *shot, std::string(VELLORY_TEST_DATA_DIR) + "/bundles/loading/" + name + ".png", 6, 500));
  }

  std::ifstream in(dir.file("dump.json"));
  const auto dump = nlohmann::json::parse(in);
  const auto indicator = findObject(dump["scenes"][0]["roots"], "Loading");
  ASSERT_FALSE(indicator.is_null());
  EXPECT_EQ(indicator["active"], false) << "hidden after the tick";
  EXPECT_EQ(indicator["isLoading"], false);
}

}  // namespace
