// The stars page and the counter while the wallet cannot be read: the balance shows as
// unknown, and the page says so instead of offering a reward that could not be kept.

#include "tests/src/dressup/pages_fixture.h"

#include "src/lang/vlr_lang.h"

namespace fs = std::filesystem;

namespace {

class StarsPageTest : public PagesFixture {
 protected:
  std::string counterText() const { return dm->gameObject()->child(1)->getComponent<engine::Label>()->text(); }
  std::string pageText() const { return item(0)->gameObject()->find("text")->getComponent<engine::Label>()->text(); }
};

TEST_F(StarsPageTest, AnUnreadableWalletShowsAsUnknownUntilItReadsAgain) {
  fm->setStars(42);
  const fs::path wallet = dir / "AssetData" / "SD.dat";
  fs::rename(wallet, dir / "kept.dat");
  fs::create_directory(wallet);  // in the wallet's place, something that cannot be read
  fm->setStars(43);
  ASSERT_TRUE(fm->starsUnavailable());

  open();
  EXPECT_EQ(counterText(), "<sprite=0>?");
  dm->addStars();
  slowFrames(4);
  EXPECT_EQ(pageText(), VLRLang::StarsUnavailable(engine::Prefs::getInt("Lang")));
  EXPECT_FALSE(itemButton(0)->interactable()) << "no reward for a balance that cannot be kept";

  // Readable again: the stored balance and the video offer come back.
  fs::remove(wallet);
  fs::rename(dir / "kept.dat", wallet);
  dm->addStars(0);
  EXPECT_FALSE(fm->starsUnavailable());
  EXPECT_EQ(counterText(), "<sprite=0>42");
  openPage(0);
  dm->addStars();
  slowFrames(4);
  EXPECT_NE(pageText().find(VLRLang::WatchVideo(engine::Prefs::getInt("Lang"))), std::string::npos) << pageText();
  EXPECT_TRUE(itemButton(0)->interactable());
}

}  // namespace
