// The simulated video card as a person sees it, compared with reviewed pictures.
//
// Reviewed by eye: over the dimmed portrait a light card with a violet banner titled
// "Simulated video" and a skip cross; a dark "screen" with a play triangle and a progress bar;
// a countdown ring with the seconds left; a note saying that it stands in for a rewarded
// video. Once the countdown has run, the ring is empty and a violet "Close" button with a tick
// appears.

#include "engine/app/host_bridge.h"
#include "engine/scene/time.h"
#include "engine/ui/image.h"
#include "render_support.h"
#include "src/ads/ad_manager.h"
#include "src/ads/simulated_ad.h"

namespace {

using namespace engine;

class SimulatedCardPictureTest : public test::GpuSceneTest {
 protected:
  void SetUp() override {
    GpuSceneTest::SetUp();
    if (IsSkipped()) return;
    camera->getComponent<Camera>()->setBackgroundColor(Color::fromBytes(252, 228, 236));
    GameObject* face = GameObject::create("face", canvas);
    face->transform().setSizeDelta({620, 720});
    face->addComponent<Image>()->setColor(Color::fromBytes(255, 224, 204));
    HostBridge::install(nullptr);
    ADManager::resetForTests();
    ADManager::InitializeAds("");
  }
  void TearDown() override {
    HostBridge::install(nullptr);
    ADManager::resetForTests();
    GpuSceneTest::TearDown();
  }
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 24 + 0.5f); ++i) {
      Time::advance(1.0f / 24);
      World::runUpdates();
      World::flushDestroyed();
    }
  }
};

TEST_F(SimulatedCardPictureTest, CountingDownAndFinished) {
  ADManager::ShowAD(ADName::BuyStarVideo, nullptr);
  seconds(2);
  EXPECT_TRUE(test::matchesReviewedPicture(gpu().draw(270, 480), "simulated_video_counting"));
  seconds(3.5f);
  EXPECT_TRUE(test::matchesReviewedPicture(gpu().draw(270, 480), "simulated_video_finished"));
}

}  // namespace
