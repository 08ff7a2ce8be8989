// The advertising bridge: placements, the callback table, the host's reward message, and
// hosts that are missing, lack a method or fail.

#include "src/ads/ad_manager.h"

#include "engine/app/host_bridge.h"
#include "scene_test_support.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records what the bridge asks for; answers only the placements it was given.
class RecordingHost : public engine::HostBridge::Host {
 public:
  explicit RecordingHost(std::vector<std::string> methods, bool throws = false)
      : methods_(std::move(methods)), throws_(throws) {}
  bool call(std::string_view method, std::string_view) override {
    // Recording comes before the throw, so a request to a failing host is still counted; the last
    // test of this suite expects exactly one call from such a host.
    calls.emplace_back(method);
    if (throws_) throw std::runtime_error("the activity is gone");
    return std::find(methods_.begin(), methods_.end(), method) != methods_.end();
  }
  std::vector<std::string> calls;

 private:
  std::vector<std::string> methods_;
  bool throws_;
};

class ADManagerTest : public engine::test::SceneTest {
 protected:
  // The base scene comes first, then the reset, then a new host, so each test starts with an empty
  // call list and without callbacks left by an earlier one.
  void SetUp() override {
    SceneTest::SetUp();
    ADManager::resetForTests();
    host = std::make_shared<RecordingHost>(std::vector<std::string>{"LaunchAD", "TutorialAD", "BuyStarVideo", "ClothesAD"});
    engine::HostBridge::install(host);
  }
  void TearDown() override {
    engine::HostBridge::install(nullptr);
    ADManager::resetForTests();
    SceneTest::TearDown();
  }

  // What the host does when a rewarded video was watched.
  static void hostRewards() { engine::HostBridge::sendMessage(ADManager::kObjectName, ADManager::kCallBackMessage); }

  // Shared with HostBridge, so a test can still read the recorded calls after the host was
  // installed.
  std::shared_ptr<RecordingHost> host;
  int stars = 0;
};

// ClothesAD is shown first so that there is a current placement which None could wrongly replace.
// The reward message then goes to ClothesAD, whose callback is null, and the stars stay at 0.
TEST_F(ADManagerTest, ShowingNoneDoesNothing) {
  ADManager::ShowAD(ADName::ClothesAD, nullptr);
  ADManager::ShowAD(ADName::None, [this] { stars += 10; });
  EXPECT_EQ(ADManager::CurrentAD(), ADName::ClothesAD);
  EXPECT_FALSE(ADManager::CallBackDictionary()[ADName::None]);
  EXPECT_EQ(host->calls, std::vector<std::string>{"ClothesAD"});
  hostRewards();
  EXPECT_EQ(stars, 0);
}

TEST_F(ADManagerTest, TheHostIsAskedByPlacementNameAndItsCallbackReachesTheCaller) {
  ADManager::ShowAD(ADName::BuyStarVideo, [this] { stars += 10; });
  EXPECT_EQ(host->calls, std::vector<std::string>{"BuyStarVideo"});
  engine::GameObject* bridge = engine::findObject("ADManager");
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(bridge->getComponent<ADManager>(), ADManager::Instance());
  hostRewards();
  EXPECT_EQ(stars, 10);
  hostRewards();  // the callback stays registered
  EXPECT_EQ(stars, 20);
}

TEST_F(ADManagerTest, ALateCallbackRunsThePlacementShownLast) {
  ADManager::ShowAD(ADName::BuyStarVideo, [this] { stars += 10; });
  ADManager::ShowAD(ADName::TutorialAD, nullptr);
  hostRewards();
  // The message carries no placement, so it goes to TutorialAD, the current one, and finds a null
  // callback there. The 10 stars of BuyStarVideo are not paid out.
  EXPECT_EQ(stars, 0);
  EXPECT_TRUE(ADManager::CallBackDictionary()[ADName::BuyStarVideo]);  // still there for next time
}

TEST_F(ADManagerTest, ASecondRequestReplacesTheFirstCallback) {
  int first = 0;
  ADManager::ShowAD(ADName::BuyStarVideo, [&] { ++first; });
  ADManager::ShowAD(ADName::BuyStarVideo, [this] { stars += 10; });
  hostRewards();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(stars, 10);
}

TEST_F(ADManagerTest, CallbacksRegisteredBeforeTheBridgeExistsSurviveItsCreation) {
  EXPECT_EQ(engine::findObject("ADManager"), nullptr);
  ADManager::SetCallBack(ADName::BuyStarVideo, [this] { stars += 10; });
  ADManager* bridge = ADManager::Instance();
  ASSERT_NE(bridge, nullptr);
  // Filling in the callback table must leave an existing entry alone: the size is five, and the
  // BuyStarVideo callback set before the bridge existed can still be called.
  EXPECT_EQ(ADManager::InitCallBacks().size(), 5u);
  ASSERT_TRUE(ADManager::CallBackDictionary()[ADName::BuyStarVideo]);
  ADManager::CallBackDictionary()[ADName::BuyStarVideo]();
  EXPECT_EQ(stars, 10);
  ADManager::ShowAD(std::string("BuyStarVideo"));  // by name: only the host call
  EXPECT_EQ(host->calls, std::vector<std::string>{"BuyStarVideo"});
  // The overload that takes a string leaves the current placement untouched, so it is still None
  // after the host was asked.
  EXPECT_EQ(ADManager::CurrentAD(), ADName::None);
  EXPECT_EQ(ADManager::Instance(), bridge);  // one bridge, found again
  frame();
  EXPECT_EQ(ADManager::Instance(), bridge);
}

// The inner ShowAD replaces the entry whose callback is running at that moment. The first message
// adds 10 and swaps in the small callback, the second adds 1, hence 11; had the outer callback
// stayed registered, the total would be 20.
TEST_F(ADManagerTest, ACallbackMayShowAnotherPlacement) {
  ADManager::ShowAD(ADName::BuyStarVideo, [this] {
    stars += 10;
    ADManager::ShowAD(ADName::BuyStarVideo, [this] { stars += 1; });
  });
  hostRewards();
  hostRewards();
  EXPECT_EQ(stars, 11);
}

TEST_F(ADManagerTest, MissingFailingOrIncompleteHostsAreSilent) {
  struct Case {
    const char* name;
    std::shared_ptr<RecordingHost> host;
  };
  const Case cases[] = {
      {"no host", nullptr},
      {"no such method", std::make_shared<RecordingHost>(std::vector<std::string>{})},
      {"a host that throws", std::make_shared<RecordingHost>(std::vector<std::string>{"BuyStarVideo"}, true)},
  };
  for (const Case& c : cases) {
    engine::HostBridge::install(c.host);
    EXPECT_NO_THROW(ADManager::ShowAD(ADName::BuyStarVideo, [this] { stars += 10; })) << c.name;
    // No reward message is sent in this loop, so the callbacks stay registered and unused whatever
    // the host did.
    EXPECT_EQ(stars, 0) << c.name;
    // The first case has no host and therefore no call list to look at. The others each have their
    // own host, so one call means one request for that case.
    if (c.host) {
      EXPECT_EQ(c.host->calls.size(), 1u) << c.name;
    }
  }
  // The throwing host of the last case is still installed here, so the exception has to come out
  // of HostBridge::call as a plain false.
  EXPECT_FALSE(engine::HostBridge::call("BuyStarVideo"));
  EXPECT_FALSE(engine::HostBridge::sendMessage("NoSuchObject", ADManager::kCallBackMessage));
}

}  // namespace
