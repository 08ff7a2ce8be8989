// The star balance and counter, the stars page and its watch-video button, the daily reset
// of the reward counters, unlocking locked items, and buying downloadable items under the
// curtains.

#include "tests/src/dressup/pages_fixture.h"

#include "src/ads/ad_manager.h"
#include "src/assets/game_data.h"
#include "src/assets/vlr_assets.h"
#include "src/assets/wallet.h"
#include "src/lang/vlr_lang.h"
#include "engine/ui/canvas.h"

#include <filesystem>

using namespace engine;

namespace {

// Drives the dress-up screen through its own buttons and reads the results back from the balance,
// the counter label, the worn pictures and the picture cache. A test opens the screen, then a
// page, then presses an item, and lets slow frames pass so that timed steps can finish. The buy
// and back buttons of an offer live in the master scene and come and go, so they are looked up
// afresh each time. The reward counters are stored encrypted and are decrypted before they are
// compared.
class StarsTest : public PagesFixture {
 protected:
  // The label is found by its place, the second child of the screen's object, so reordering those
  // children breaks each counter check.
  std::string counter() const { return dm->gameObject()->child(1)->getComponent<Label>()->text(); }
  // Counts matching lines, not matches: a line holding the text twice still adds one.
  int logCount(const std::string& text) const {
    int n = 0;
    for (const std::string& line : logs->last_formatted()) n += line.find(text) != std::string::npos;
    return n;
  }
  // Reads the left brow only. An empty name means that no picture is worn there.
  std::string browName() const { return fm->leftE[2]->sprite() ? fm->leftE[2]->sprite()->name : ""; }
  // Null means either no master scene or no such button in it, so tests take null as the sign that
  // the offer has closed.
  GameObject* offerButton(const char* name) const {
    Scene* master = masterScene();
    return master ? master->root(0)->find(name) : nullptr;
  }
  // A failed decryption gives "?", which shows up as a plain mismatch instead of reading an empty
  // result.
  static std::string decipheredAd(const GameData& GD) {
    auto plain = VLRUtils::Decrypt(GD.rewardsLeft->at("ad"), VLRUtils::rewardsPassword());
    return plain ? *plain : "?";
  }
  static std::string decipheredQuest(const GameData& GD) {
    auto plain = VLRUtils::Decrypt(GD.rewardsLeft->at("quest"), VLRUtils::rewardsPassword());
    return plain ? *plain : "?";
  }
  // Presses an offer and waits until its buy and back buttons are up.
  void openOffer(std::size_t p) {
    itemButton(p)->onClick.invoke();
    slowFrames(32);
    // A failed ASSERT leaves only this helper, not the test that called it, so that test would
    // still run on.
    ASSERT_NE(offerButton("buy"), nullptr);
    ASSERT_NE(offerButton("back"), nullptr);
  }
};

TEST_F(StarsTest, SpendingAndEarningChangeTheBalanceAndTheCounter) {
  open();
  fm->setStars(100);
  // 100 - 30 leaves 70. The next call asks for 500 more than that can cover, and the balance stops
  // at 0 because the count is unsigned and must not wrap.
  dm->addStars(-30);
  EXPECT_EQ(dm->GetStar(), 70u);
  EXPECT_EQ(counter(), "<sprite=0>70");
  dm->addStars(-500);  // never below nothing
  EXPECT_EQ(dm->GetStar(), 0u);
  // The video reward: the host is asked for the placement and its reward message adds 10.
  dm->WatchVideo();
  EXPECT_EQ(placements("BuyStarVideo"), 1);
  // Stands in for the host reporting a watched video. The balance was 0, so exactly 10 shows that
  // the reward was added once.
  HostBridge::sendMessage(ADManager::kObjectName, ADManager::kCallBackMessage);
  EXPECT_EQ(dm->GetStar(), 10u);
  EXPECT_EQ(counter(), "<sprite=0>10");
}

TEST_F(StarsTest, TheStarsPageBuildsOnceAndItsVideoButtonFollowsTheRewardsLeft) {
  open();
  openPage(0);
  press("stars/overlay");
  press("stars/add");
  slowFrames(4);
  EXPECT_EQ(dm->lastTab, DressManager::kStarsPage);
  // Two different buttons asked for the stars page, but the line logged while it is set up must
  // appear once. The text has to match the logged spelling exactly.
  EXPECT_EQ(logCount("set watchvide + dailyQ"), 1);
  ASSERT_TRUE(active(0));
  EXPECT_FALSE(active(1));
  GameObject* text = dm->items[0]->find("text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getComponent<Label>()->text(), "<size=80%><sprite=0>10\n</size>watch\n<line-height=120%>video\n");
  EXPECT_TRUE(itemButton(0)->interactable());
  itemButton(0)->onClick.invoke();
  EXPECT_EQ(placements("BuyStarVideo"), 1);
  // The next page takes the look away again.
  openPage(4);
  // The item objects are reused from page to page, so the label and strip added for the stars look
  // must go, or the next page's item would still carry them.
  EXPECT_EQ(dm->items[0]->find("text"), nullptr);
  EXPECT_EQ(dm->items[0]->find("img"), nullptr);

  // No video left today: the button stays but cannot be pressed.
  GameData GD = VLRUtils::GetData();
  (*GD.rewardsLeft)["ad"] = VLRUtils::Encrypt("0", VLRUtils::rewardsPassword());
  // Today's date matters here: with an older one the daily reset would put the counter back to 20
  // and the button could be pressed again.
  GD.lastDateTime = VLRUtils::Encrypt(VLRUtils::today(), VLRUtils::datePassword());
  VLRUtils::SaveData(GD);
  press("stars/add");
  slowFrames(4);
  EXPECT_TRUE(active(0));
  EXPECT_FALSE(itemButton(0)->interactable());
}

// The reset works on the data passed to it, so no screen is opened. Missing counters become 20
// videos and 1 quest, stamped with today's date.
TEST_F(StarsTest, TheDailyResetRenewsMissingOrOldCountersAndKeepsTodays) {
  GameData missing;
  DressManager::checkResetRewards(missing);
  ASSERT_TRUE(missing.rewardsLeft);
  EXPECT_EQ(decipheredAd(missing), "20");
  EXPECT_EQ(decipheredQuest(missing), "1");
  EXPECT_EQ(*VLRUtils::Decrypt(missing.lastDateTime, VLRUtils::datePassword()), VLRUtils::today());

  GameData today = missing;
  (*today.rewardsLeft)["ad"] = VLRUtils::Encrypt("3", VLRUtils::rewardsPassword());
  DressManager::checkResetRewards(today);
  EXPECT_EQ(decipheredAd(today), "3");

  GameData old = today;
  old.lastDateTime = VLRUtils::Encrypt("01/31/2020", VLRUtils::datePassword());
  // Renewing old counters leaves the old date in place, so a second check renews them again: 3
  // goes back to 20 on both passes.
  for (int check = 0; check < 2; ++check) {
    (*old.rewardsLeft)["ad"] = VLRUtils::Encrypt("3", VLRUtils::rewardsPassword());
    DressManager::checkResetRewards(old);
    EXPECT_EQ(decipheredAd(old), "20") << "check " << check;
    EXPECT_EQ(decipheredQuest(old), "1");
  }
  EXPECT_EQ(*VLRUtils::Decrypt(old.lastDateTime, VLRUtils::datePassword()), "01/31/2020");
}

TEST_F(StarsTest, ALockedItemUnlocksForItsPriceAndOnlyTheNextPressPutsItOn) {
  open();
  openPage(2);
  ASSERT_TRUE(priceTag(1));
  EXPECT_FALSE(priceTag(0)) << "the worn brow is never locked";
  const std::string before = browName();
  // One star short of the price of 10, so the press must change neither the balance nor the price
  // tag.
  fm->setStars(9);
  itemButton(1)->onClick.invoke();
  EXPECT_EQ(fm->stars(), 9u);
  EXPECT_TRUE(priceTag(1));
  fm->setStars(10);
  itemButton(1)->onClick.invoke();
  EXPECT_EQ(fm->stars(), 0u);
  EXPECT_FALSE(priceTag(1));
  // Despite its name, GetIsLock gives true once the item has been unlocked.
  EXPECT_TRUE(DressManager::GetIsLock("ebrow_1"));
  slowFrames(2);
  EXPECT_EQ(browName(), before);
  // The paying press left the brow as it was. This second one puts it on and must not charge
  // again.
  itemButton(1)->onClick.invoke();
  slowFrames(2);
  EXPECT_EQ(browName(), "eb2");
  EXPECT_EQ(fm->stars(), 0u);
  // The flag is stored: it is there after the program starts again.
  const std::string store = (dir / "unlock.sqlite").string();
  ASSERT_TRUE(Prefs::open(store));
  DressManager::UnlockItem("ebrow_1");
  ASSERT_TRUE(Prefs::save());
  Prefs::close();
  // With the store closed the key reads 0, so the true result after reopening can only come from
  // the saved file.
  EXPECT_EQ(Prefs::getInt("ebrow_1"), 0);
  ASSERT_TRUE(Prefs::open(store));
  EXPECT_TRUE(DressManager::GetIsLock("ebrow_1"));
}

TEST_F(StarsTest, AnOfferIsPreviewedUnderTheCurtainsAndBoughtForExactlyItsPrice) {
  open();
  openPage(2);
  fm->setStars(40);
  openOffer(5);  // "ebnatural", 40 stars
  EXPECT_EQ(browName(), "ebnatural") << "the preview is on after one second";
  Image* buy = offerButton("buy")->getComponent<Image>();
  EXPECT_EQ(buy->color(), Color(0, 0, 0, 0.8f));
  EXPECT_EQ(offerButton("buy")->find("text")->getComponent<Label>()->text(), VLRLang::BUY(0, 40, 40));
  // The screen under the offer takes no presses while the offer is up, and gets them back after
  // the curtains have gone.
  EXPECT_FALSE(dm->gameObject()->getComponent<Canvas>()->raycasting);
  ASSERT_TRUE(EventSystem::sendClick(*offerButton("buy")));
  slowFrames(6);
  EXPECT_EQ(fm->stars(), 0u);
  // Bought means stored: the picture can now be loaded from the local cache.
  EXPECT_TRUE(VLRAssets::LoadSpriteLocal("ebnatural"));
  EXPECT_EQ(offerButton("buy"), nullptr);
  EXPECT_FALSE(item(5)->isOffer()) << "the page shows it as bought";
  slowFrames(60);
  EXPECT_TRUE(dm->gameObject()->getComponent<Canvas>()->raycasting);
  EXPECT_TRUE(dm->check);
}

TEST_F(StarsTest, AShortBalanceGreysTheBuyButtonAndBackCancelsThePreview) {
  open();
  openPage(2);
  const std::string before = browName();
  // One star below the price of 40, which is where the "1 more to buy" in the text comes from.
  fm->setStars(39);
  openOffer(6);  // "ebfirm", 40 stars
  EXPECT_EQ(browName(), "ebfirm");
  EXPECT_EQ(offerButton("buy")->getComponent<Image>()->color(), Color(0.5f, 0.5f, 0.51f, 0.8f));
  const std::string text = offerButton("buy")->find("text")->getComponent<Label>()->text();
  EXPECT_NE(text.find("<s>buy</s>"), std::string::npos) << text;
  EXPECT_NE(text.find("1 more to buy"), std::string::npos) << text;
  ASSERT_TRUE(EventSystem::sendClick(*offerButton("back")));
  slowFrames(20);
  EXPECT_EQ(browName(), before);
  EXPECT_EQ(fm->stars(), 39u);
  EXPECT_EQ(offerButton("back"), nullptr);
  EXPECT_FALSE(VLRAssets::LoadSpriteLocal("ebfirm"));
}

TEST_F(StarsTest, TheCyborgStoresItsSecondPictureFirstAndChargesOnce) {
  open();
  openPage(5);
  // Guards the index: if the page's order changes, the test stops here instead of buying another
  // item.
  ASSERT_EQ(item(20)->picture()->name, "cyborg");
  fm->setStars(200);
  openOffer(20);
  // While "cyborg2" cannot be stored, "cyborg" is not bought either.
  const std::filesystem::path blocked = VLRAssets::cachePath("cyborg2");
  // A folder standing at the file's path makes the write fail.
  std::filesystem::create_directories(blocked);
  ASSERT_TRUE(EventSystem::sendClick(*offerButton("buy")));
  slowFrames(10);
  EXPECT_FALSE(VLRAssets::LoadSpriteLocal("cyborg"));
  EXPECT_EQ(fm->stars(), 200u);
  std::filesystem::remove_all(blocked);
  ASSERT_TRUE(EventSystem::sendClick(*offerButton("buy")));
  slowFrames(10);
  EXPECT_TRUE(VLRAssets::LoadSpriteLocal("cyborg2"));
  EXPECT_TRUE(VLRAssets::LoadSpriteLocal("cyborg"));
  // The price is 160, and 200 - 160 = 40. A second charge, or one for the failed try, would have
  // left 0.
  EXPECT_EQ(fm->stars(), 40u);
}

TEST_F(StarsTest, ThePreviewAppliesOneSecondAfterThePressEvenWhenThePageChanged) {
  open();
  openPage(2);
  const std::string before = browName();
  itemButton(7)->onClick.invoke();  // "ebsad"
  press("panel/categories/row/nose_");
  // The second runs out between 20 and 26 slow frames after the press, and changing the page
  // neither cancels nor restarts it.
  slowFrames(20);
  EXPECT_EQ(browName(), before) << "not before the second is up";
  slowFrames(6);
  EXPECT_EQ(browName(), "ebsad");
}

TEST_F(StarsTest, AStarPackButtonGrantsOnlyTheFixedPacks) {
  open();
  openPage(4);
  ShopItem* si = item(0);
  si->currentDM = Weak<DressManager>(dm);
  fm->setStars(0);
  // The balance carries over from row to row. 300 and -200 are no packs and add nothing, so 200
  // stays 200 and 3700 stays 3700.
  for (auto [pack, balance] : {std::pair{200, 200u}, {300, 200u}, {500, 700u}, {1000, 1700u}, {2000, 3700u}, {-200, 3700u}}) {
    si->starWaitForAdded = pack;
    si->BuyStar_CallBack();
    EXPECT_EQ(fm->stars(), balance) << pack;
  }
  EXPECT_EQ(counter(), "<sprite=0>3700");
}

TEST_F(StarsTest, TheStarBurstGrowsWithThePrice) {
  // The counts fit 3 plus 6 for each 100 stars, rounded down: 10 gives 3.6 and so 3, 500 gives 33.
  for (auto [price, count] : {std::pair{0u, 3u}, {10u, 3u}, {100u, 9u}, {200u, 15u}, {500u, 33u}})
    EXPECT_EQ(ShopItem::burstCount(price), count) << price;
}

TEST_F(StarsTest, TheWideLookReusesItsLabelAndStripAndTheRegistryRefusesAnEmptyID) {
  open();
  openPage(4);
  ShopItem* si = item(1);
  auto [label, image] = si->setImageTextPurchase(Color::fromBytes(179, 244, 255, 255));
  auto [again, imageAgain] = si->setImageTextPurchase(Color(1, 0, 0, 1));
  EXPECT_EQ(again, label);
  EXPECT_EQ(imageAgain, image);
  EXPECT_EQ(image->color(), Color(1, 0, 0, 1));
  int texts = 0, strips = 0;
  // Counted by name, since a second call that built new children would leave two of each.
  for (std::size_t c = 0; c < si->gameObject()->childCount(); ++c) {
    texts += si->gameObject()->child(c)->name() == "text";
    strips += si->gameObject()->child(c)->name() == "img";
  }
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(strips, 1);
  EXPECT_EQ(si->gameObject()->child(1)->name(), "img");
  EXPECT_FALSE(label->raycastTarget()) << "the label never takes the button's presses";

  // Registered under its ID ("n_se_1"); a button without an ID is refused.
  EXPECT_EQ(dm->shopItemDic.at("n_se_1").get(), si->gameObject());
  // Clearing the item also empties its ID, which is what makes the registry refuse it.
  si->clearItem();
  EXPECT_FALSE(dm->SetSIDic(si));
  EXPECT_TRUE(logged("value of shopItem.ID can't be null"));
}

TEST_F(StarsTest, AFailedStoreKeepsTheStarsAndTheOfferOpen) {
  open();
  openPage(2);
  // More than the price, so only the failed write can be what stops the purchase.
  fm->setStars(50);
  openOffer(8);  // "ebTP", 40 stars
  // Its cache file cannot be written: a folder stands where it goes.
  std::filesystem::create_directories(VLRAssets::cachePath("ebTP"));
  ASSERT_TRUE(EventSystem::sendClick(*offerButton("buy")));
  slowFrames(6);
  EXPECT_EQ(fm->stars(), 50u);
  EXPECT_NE(offerButton("buy"), nullptr);
  EXPECT_TRUE(item(8)->isOffer());
  ASSERT_TRUE(EventSystem::sendClick(*offerButton("back")));
  slowFrames(20);
  EXPECT_EQ(offerButton("back"), nullptr);
  EXPECT_TRUE(dm->check);
}

}  // namespace
