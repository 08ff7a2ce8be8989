// The desktop's advertising host: its settings, the simulated card with its countdown, and
// when the reward message is sent.

#include "src/ads/desktop_ad_host.h"

#include "engine/app/host_bridge.h"
#include "engine/io/config.h"
#include "engine/ui/event_system.h"
#include "scene_test_support.h"
#include "src/ads/ad_manager.h"
#include "src/ads/simulated_ad.h"

namespace {

using Mode = DesktopAdHost::Mode;

class DesktopAdHostTest : public engine::test::SceneTest {
 protected:
  // Settings are cleared so that the defaults apply, and any host is removed before InitializeAds,
  // because InitializeAds keeps a host that is already installed and would then not put the
  // desktop one in place.
  void SetUp() override {
    SceneTest::SetUp();
    engine::Config::clear();
    ADManager::resetForTests();
    engine::HostBridge::install(nullptr);
    ADManager::InitializeAds("0123456789abcdef0123456789abcdef");
  }
  void TearDown() override {
    engine::HostBridge::install(nullptr);
    ADManager::resetForTests();
    engine::Config::clear();
    SceneTest::TearDown();
  }

  // A failed ASSERT only leaves this helper, not the calling test, which would carry on with the
  // old setting.
  void set(const std::string& assignment) { ASSERT_TRUE(engine::Config::setOverride(assignment)); }
  // Counts 24 frames to the second and rounds to the nearest whole frame: 0.5 gives 12 frames, 2
  // gives 48.
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 24 + 0.5f); ++i) frame();
  }
  void watchVideo() {
    ADManager::ShowAD(ADName::BuyStarVideo, [this] { stars += 10; });
  }
  // Looks the card up again on each press, so a card that has been destroyed gives false instead
  // of a stale pointer. A button that is missing or inactive gives false as well.
  bool press(const char* path) {
    engine::GameObject* card = engine::findObject(SimulatedAd::kObjectName);
    engine::GameObject* button = card ? card->find(path) : nullptr;
    return button && button->activeInHierarchy() && engine::EventSystem::sendClick(*button);
  }

  int stars = 0;
};

TEST_F(DesktopAdHostTest, SettingsAndTheirDefaults) {
  EXPECT_EQ(DesktopAdHost::interstitialMode(), Mode::Off);
  EXPECT_EQ(DesktopAdHost::rewardedMode(), Mode::Simulated);
  struct Case {
    const char* assignment;
    Mode interstitial, rewarded;
  };
  // The overrides add up, since nothing clears them between rows: the second row still sees the
  // simulated interstitials of the first. In the last row an unknown word reads as Off, while
  // rewarded keeps the Off of the row before.
  for (const Case& c : {Case{"ads.interstitial=simulated", Mode::Simulated, Mode::Simulated},
                        {"ads.rewarded=instant", Mode::Simulated, Mode::Instant},
                        {"ads.rewarded=off", Mode::Simulated, Mode::Off},
                        {"ads.interstitial=sometimes", Mode::Off, Mode::Off}}) {
    set(c.assignment);
    EXPECT_EQ(DesktopAdHost::interstitialMode(), c.interstitial) << c.assignment;
    EXPECT_EQ(DesktopAdHost::rewardedMode(), c.rewarded) << c.assignment;
  }
}

TEST_F(DesktopAdHostTest, InitializingKeepsAHostThatIsThere) {
  engine::HostBridge::Host* desktop = engine::HostBridge::host();
  ASSERT_NE(dynamic_cast<DesktopAdHost*>(desktop), nullptr);
  // A second initialisation must leave the very same host object in place, which the pointer
  // comparison shows.
  ADManager::InitializeAds("");
  EXPECT_EQ(engine::HostBridge::host(), desktop);
  EXPECT_FALSE(engine::HostBridge::call("OpenTheStore"));
}

TEST_F(DesktopAdHostTest, InterstitialsShowNothingByDefault) {
  for (ADName name : {ADName::LaunchAD, ADName::TutorialAD, ADName::ClothesAD}) ADManager::ShowAD(name, nullptr);
  frame();
  EXPECT_EQ(SimulatedAd::current(), nullptr);
  EXPECT_EQ(engine::findObject(SimulatedAd::kObjectName), nullptr);
}

TEST_F(DesktopAdHostTest, TheSimulatedVideoRewardsOnlyWhenItRanToTheEnd) {
  watchVideo();
  SimulatedAd* ad = SimulatedAd::current();
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->kind(), SimulatedAd::Kind::Rewarded);
  EXPECT_FALSE(press("card/close"));  // not there until the video has run
  seconds(SimulatedAd::kVideoSeconds - 0.5f);
  EXPECT_FALSE(ad->ranToTheEnd());
  EXPECT_FALSE(press("card/close"));
  // The clock stood half a second before the end, so one more second takes it half a second past
  // the end.
  seconds(1);
  EXPECT_TRUE(ad->ranToTheEnd());
  EXPECT_EQ(stars, 0);  // the reward comes as the card closes
  EXPECT_TRUE(press("card/close"));
  EXPECT_EQ(stars, 10);
  press("card/close");  // pressed again before the card goes: still one reward
  EXPECT_EQ(stars, 10);
  // The closed card is removed by the next frame, which is why the press above could still find
  // it.
  frame();
  EXPECT_EQ(engine::findObject(SimulatedAd::kObjectName), nullptr);
  EXPECT_EQ(stars, 10);
}

TEST_F(DesktopAdHostTest, SkippingTheVideoSendsNothing) {
  watchVideo();
  seconds(2);
  EXPECT_TRUE(press("card/skip"));
  // Runs on well past the point where the countdown would have ended, so a skipped card that kept
  // counting and paid out late would show up here.
  seconds(6);
  EXPECT_EQ(stars, 0);
  EXPECT_EQ(engine::findObject(SimulatedAd::kObjectName), nullptr);
}

TEST_F(DesktopAdHostTest, ASecondRequestWhileOneShowsIsDropped) {
  watchVideo();
  SimulatedAd* first = SimulatedAd::current();
  // This call registers the same callback again, but replaces the entry instead of adding one, and
  // the card on screen stays the first. One close therefore pays 10, not 20.
  watchVideo();
  EXPECT_EQ(SimulatedAd::current(), first);
  seconds(SimulatedAd::kVideoSeconds + 0.5f);
  EXPECT_TRUE(press("card/close"));
  EXPECT_EQ(stars, 10);  // one reward for one video
}

TEST_F(DesktopAdHostTest, InstantRewardsArriveOnTheNextFrame) {
  set("ads.rewarded=instant");
  watchVideo();
  EXPECT_EQ(stars, 0);  // never from inside the request
  frame();
  EXPECT_EQ(stars, 10);
  // One more frame shows that the reward is delivered once and not repeated.
  frame();
  EXPECT_EQ(engine::findObject(SimulatedAd::kObjectName), nullptr);
  EXPECT_EQ(stars, 10);
}

TEST_F(DesktopAdHostTest, RewardedOffAndSimulatedInterstitialsNeverReward) {
  set("ads.rewarded=off");
  watchVideo();
  seconds(6);
  EXPECT_EQ(SimulatedAd::current(), nullptr);

  set("ads.interstitial=simulated");
  ADManager::ShowAD(ADName::BuyStarVideo, [this] { stars += 10; });  // registers, shows nothing
  // Rewarded videos are still off from the first half of the test, so the card that appears can
  // only come from this call.
  ADManager::ShowAD(ADName::ClothesAD, nullptr);
  SimulatedAd* ad = SimulatedAd::current();
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->kind(), SimulatedAd::Kind::Interstitial);
  // Waits half a second beyond the interstitial's own length so that the close button is there to
  // press; closing this kind of card pays nothing.
  seconds(SimulatedAd::kInterstitialSeconds + 0.5f);
  EXPECT_TRUE(press("card/close"));
  EXPECT_EQ(stars, 0);
}

}  // namespace
