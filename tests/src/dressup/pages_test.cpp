// The 13 category pages: which item goes to which position with which kind and picture, the
// downloadable offers with and without the bundles, price labels, and late answers.

#include "tests/src/dressup/pages_fixture.h"

#include "src/assets/resources_manager.h"
#include "src/assets/vlr_assets.h"
#include "src/effects/four_gradient.h"

#include <sstream>

using namespace engine;

namespace {

// Each page's active positions as "position id kind picture" ("-" for no picture); offers
// (not bought) carry their picture name as id and end in "offer".
const char* const kPages[13] = {
    // eye_: the six offers follow the ten built-in positions.
    "0 iris_0 iris ir1;1 w_hites_1 w_hites w_1;2 eyelid_2 eyelid ey1;3 Se_3 Se Se;4 se_4 se se1;5 se_5 se se4;"
    "6 se_6 se se5;7 se_7 se se6;8 xe_8 xe xe1;9 xe_9 xe xe2;10 irblind iris irblind offer;"
    "11 ircat iris ircat offer;12 irgoat iris irgoat offer;13 irring iris irring offer;14 se7 se se7 offer;"
    "15 se8 se se8 offer",
    "0 e_ye_0 e_ye e_1;1 e_ye_1 e_ye e_2;2 e_ye_2 e_ye e_3;3 e_ye_3 e_ye e_4;4 e_ye_4 e_ye e_5;5 e_ye_5 e_ye e_hpy;"
    "6 e_ye_6 e_ye e_sq;7 e_natural e_ye e_natural offer;8 e_lidded e_ye e_lidded offer;9 e_nyan e_ye e_nyan offer;"
    "10 e_milkgore e_ye e_milkgore offer;11 e_toopoor e_ye e_toopoor offer;12 elashes elashes elashes offer;"
    "13 ELiner ELiner ELiner offer;14 EShadow EShadow EShadow offer",
    "0 ebrow_0 ebrow eb1;1 ebrow_1 ebrow eb2;2 ebrow_2 ebrow eb3;3 ebrow_3 ebrow eb4;4 ebrow_4 ebrow eb5;"
    "5 ebnatural ebrow ebnatural offer;6 ebfirm ebrow ebfirm offer;7 ebsad ebrow ebsad offer;8 ebTP ebrow ebTP offer",
    "0 l_p_0 l_p l_1;1 l_p_1 l_p l_2;2 l_p_2 l_p l_3;3 l_p_3 l_p l_4;4 l_p_4 l_p l_5;5 l_p_5 l_p l_6;6 sl1_27 sl1 sl1;"
    "7 l_pcat l_p l_pcat offer;8 l_pvampire l_p l_pvampire offer;9 l_pvoid l_p l_pvoid offer",
    "0 n_se_0 n_se n_1;1 n_se_1 n_se n_2;2 n_se_2 n_se n_3;3 n_se_3 n_se n_4",
    "0 skin_0 skin -;1 BY_ODY_4 BY_ODY BY;2 HD_1 HD HD;3 CHIN_8 CHIN CH;4 ear_0 ear ear;5 earelf ear earelf offer;"
    "6 earfin ear earfin offer;7 blush_0 blush blush;8 UEye_12 UEye UEye;9 bronzer_1 bronzer bronzer;"
    "10 freckles_6 freckles freckles;11 mole_8 mole mole;12 braces braces braces offer;13 scar_11 scar scar;"
    "14 escar_4 escar escar;15 FGliter_5 FGliter FGlitter;16 lippiercing_7 lippiercing lipring;"
    "17 nosepiercing_9 nosepiercing nosering;18 nysepierce_10 nysepierce nyseptum;19 BRpierce_2 BRpierce BRbridge;"
    "20 cyborg cyborg cyborg offer",
    "0 b_ngs_0 b_ngs b_1;1 b_ngs_1 b_ngs b_2;2 b_ngs_2 b_ngs b_3;3 b_ngs_3 b_ngs b_4;4 b_ngs_4 b_ngs b_5;"
    "5 b_ngs_5 b_ngs b_6;6 b_ngs_6 b_ngs b_7;7 b_ngs_7 b_ngs b_8;8 b_ngs_8 b_ngs b_9;9 b_ngs_9 b_ngs b_91;"
    "10 b_ngs_10 b_ngs b_92;11 b_curl b_ngs b_curl offer;12 b_elf b_ngs b_elf offer;13 b_floof b_ngs b_floof offer;"
    "14 b_hallucineon b_ngs b_hallucineon offer;15 b_infront b_ngs b_infront offer;"
    "16 b_pulledback b_ngs b_pulledback offer;17 b_toopoor b_ngs b_toopoor offer",
    "0 bh_air_0 bh_air bh1;1 bh_air_1 bh_air bh2;2 bh_air_2 bh_air bh3;3 bh_air_3 bh_air bh4;4 bh_air_4 bh_air bh5;"
    "5 bh_air_5 bh_air bh6;6 bh_air_6 bh_air bh7;7 bh_air_7 bh_air bh8;8 bh_air_8 bh_air bh9;9 bh_air_9 bh_air bh99;"
    "10 bhside bh_air bhside offer;11 bhpig bh_air bhpig offer;12 bhgab bh_air bhgab offer;"
    "13 bhtoopoor bh_air bhtoopoor offer;14 bhselena bh_air bhselena offer",
    "0 t_clothes_9 t_clothes t_a;1 t_clothes_10 t_clothes t_b;2 t_clothes_11 t_clothes t_c;"
    "3 t_clothes_12 t_clothes t_d;4 t_clothes_13 t_clothes t_e;5 t_clothes_14 t_clothes t_f;"
    "6 t_clothes_15 t_clothes t_g;7 t_clothes_16 t_clothes t_h;8 t_tank t_clothes t_tank offer;"
    "9 t_cat t_clothes t_cat offer;10 BOW_0 BOW BOW;11 BOW_1 BOW BOribbon;12 chneckwear_2 chneckwear choker;"
    "13 chneckwear_3 chneckwear chokerbow;14 chneckwear_4 chneckwear chsf;15 chokerbell chneckwear chokerbell offer;"
    "16 chokerheart chneckwear chokerheart offer;17 chokerthrone chneckwear chokerthrone offer;"
    "18 glasses_5 glasses glasses;19 glasses_6 glasses glasses_circle;20 glasses_7 glasses glasses_hart;"
    "21 hrclip_19 hrclip hrclip;22 hrclip_20 hrclip hrstar;23 hrheart hrclip hrheart offer;24 EPatch_10 EPatch EPatch;"
    "25 msk_23 msk msk;26 ctetopband_4 ctetopband ctcr;27 ctetopband_5 ctetopband ctband;28 maid maid maid offer;"
    "29 overalls_8 overalls overalls;30 Zt_net Zt Zt_net offer;31 veil veil veil offer",
    "1 HAheart HANDS HAheart offer;2 HAmiddle HANDS HAmiddle offer;3 HApeace HANDS HApeace offer;"
    "4 HAswipe HANDS HAswipe offer;5 HAmilk HANDS HAmilk offer;6 HApaw HANDS HApaw offer",
    "0 - - upload;1 bg_0 bg -;2 bg_0 bg bgasoft;3 bg_1 bg bgbdots;4 bg_2 bg bgcstripes;5 bg_3 bg bgdhearts;"
    "6 bg_4 bg bgestars;7 bg_5 bg bgfcheck;8 bg_6 bg bgpcandy;9 bg_7 bg bgpnight;10 bg_8 bg bgpsunset;"
    "11 bg_9 bg bgqlaid;12 bg_10 bg bgrlace;13 bg_11 bg bgt;14 bg_12 bg bgu;15 bg_13 bg bgv;16 bg_14 bg bgxmag;"
    "17 bg_15 bg bgyleaves;18 bg_16 bg bgzsky",
    "0 Sticker_28 Sticker Stheart;1 Sticker_29 Sticker Ststar;2 Sticker_30 Sticker Stsmile;"
    "3 Stbutterfly Sticker Stbutterfly offer;4 StDVA Sticker StDVA offer;5 Moon Moon Moon offer;"
    "6 starfreckles_31 starfreckles starfreckles;7 hwrstrand_21 hwrstrand hwrstrand;8 bubble_3 bubble bubble;"
    "9 hdphones_15 hdphones hdphones;10 eear_6 eear eecat;11 eear_7 eear eebunny;12 eear_8 eear eefox;"
    "13 eear_9 eear eebear;14 hesidehorn_16 hesidehorn hedevil;15 hesidehorn_17 hesidehorn heram;"
    "16 hesidehorn_18 hesidehorn hedragon;17 unicorn_33 unicorn unicorn;18 harts_13 harts hart;"
    "19 flower_11 flower flower;20 b0odnos_0 b0odnos b0plaster;21 bood_2 bood boheart;22 JBandage_22 JBandage JBandage;"
    "23 bDaid_1 bDaid bDaid;24 sx_tears_32 sx_tears sx;25 Halo Halo Halo offer;26 WIangel WINGS WIangel offer;"
    "27 WIdevil WINGS WIdevil offer",
    "0 P0_24 P0 P0;1 P1_25 P1 P1;2 P2_26 P2 P2;3 P3 P3 P3 offer;4 P4 P4 P4 offer;5 P5 P5 P5 offer;6 P6 P6 P6 offer;"
    "7 P7 P7 P7 offer;8 P8 P8 P8 offer;9 FRGradient_0 FRGradient wig;10 CXolor_0 CXolor CX;11 BNry_0 BNry BN;"
    "12 RPamp_0 RPamp RP;13 wdEluxeScript_0 wdEluxeScript -;14 wfFallScript_0 wfFallScript -;15 GXlitch_0 GXlitch -;"
    "16 BMlm_0 BMlm -"};

// Rows are cut at ';' alone. std::getline gives no empty piece at the end, so a page's last row
// needs no ';' after it, and an empty string gives no rows.
std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, ';');) out.push_back(part);
  return out;
}

// rows() writes the buttons on show in the same text that split() takes out of kPages, so a failed
// comparison prints both lists in the table's own form.
class PagesTest : public PagesFixture {
 protected:
  // The page on show as the table's rows.
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (std::size_t p = 0; p < dm->items.size(); ++p) {
      // Hidden positions are left out but p still counts them, so a row's number is its position.
      // The hands page therefore starts at "1 HAheart": its position 0 is hidden.
      if (!active(p)) continue;
      const ShopItem* si = item(p);
      const Image* img = dm->items[p]->getComponent<Image>();
      const std::string picture = img && img->sprite() ? img->sprite()->name : "-";
      std::string row = std::to_string(p) + " ";
      if (si->ItemID().empty())
        row += "- - " + picture;
      else
        row += si->ItemID() + " " + std::string(itemTypeName(si->kind())) + " " + picture;
      // The test without the bundles tells offers apart by a row ending in " offer", so this
      // ending and that check must stay the same.
      if (si->isOffer()) row += " offer";
      out.push_back(row);
    }
    return out;
  }
};

// The pages are opened one after another on the same buttons, so a smaller page must hide what a
// larger one left. The skin page fills positions 0 to 20 and the next page 0 to 17; if 18 to 20
// stayed active, rows() would return three rows too many.
TEST_F(PagesTest, EveryPageLaysOutItsItemsAndOffersAndHidesTheRest) {
  open();
  for (int page = 0; page < 13; ++page) {
    SCOPED_TRACE(kPageButtons[page]);
    openPage(page);
    EXPECT_EQ(dm->lastTab, page);
    EXPECT_EQ(rows(), split(kPages[page]));
    EXPECT_FALSE(dm->load->isLoading);
  }
  // The largest page is the clothes page; buttons are made once and reused.
  EXPECT_EQ(dm->items.size(), 32u);
}

TEST_F(PagesTest, WithoutTheBundlesEveryPageShowsItsBuiltInItemsAfterHalfASecond) {
  // Both addresses name files that do not exist, and they are set before open() so that they hold
  // from the first page on.
  ASSERT_TRUE(Config::setOverride("assets.base_url=file:///nonexistent/bundles"));
  ASSERT_TRUE(Config::setOverride("assets.probe_url=file:///nonexistent/index.json"));
  Prefs::setInt("cache", 0);
  open();
  for (int page = 0; page < 13; ++page) {
    SCOPED_TRACE(kPageButtons[page]);
    // The expected rows are the table without its offers. They keep their numbers: the skin page
    // goes from position 4 to 7, and the hands page, which has nothing but offers, must show no
    // rows.
    std::vector<std::string> builtIn;
    bool hasOffers = false;
    for (const std::string& row : split(kPages[page])) {
      const bool isOffer = row.ends_with(" offer");
      hasOffers |= isOffer;
      if (!isOffer) builtIn.push_back(row);
    }
    // Cleared for each page, or the timeout line logged for an earlier page would satisfy the
    // check below.
    clearLogs();
    press(std::string("panel/categories/row/") + kPageButtons[page]);
    // Two looks at one wait: after 4 slow frames the offers are still awaited, after 16 the wait
    // is over. The nose and background pages have no offers, so their ring must be off at the
    // first look too.
    slowFrames(4);
    EXPECT_EQ(dm->load->isLoading, hasOffers) << "the ring turns while the offers are awaited";
    slowFrames(12);
    EXPECT_FALSE(dm->load->isLoading);
    EXPECT_EQ(logged("链接超时,加载本地资源"), hasOffers);
    EXPECT_EQ(rows(), builtIn);
  }
}

TEST_F(PagesTest, PriceLabelsGoAtThePageChangeAndABoughtOfferIsAnItem) {
  open();
  openPage(2);
  // Position 5 is "ebnatural", the first offer on the brows page. Its label text is markup: a
  // sprite tag, then the price 40.
  ASSERT_NE(priceLabel(5), nullptr);
  EXPECT_EQ(priceLabel(5)->getComponent<Label>()->text(), "<sprite=0>40");
  // A locked built-in item shows the price tag with 10; the worn brow is never locked.
  EXPECT_FALSE(priceTag(0));
  EXPECT_TRUE(priceTag(1));
  EXPECT_EQ(dm->items[1]->child(1)->child(1)->getComponent<Label>()->text(), "10");
  openPage(4);  // the nose page has no offers
  frame();
  // Hidden buttons are checked as well. The nose page shows positions 0 to 3, while the brows page
  // had its offers on 5 to 8, where a leftover label would not be seen until a later page shows
  // those buttons.
  for (std::size_t p = 0; p < dm->items.size(); ++p)
    if (dm->items[p]) {
      EXPECT_EQ(priceLabel(p), nullptr) << p;
    }

  // "ebfirm" bought (stored on the device) and worn.
  bool stored = false;
  // The callbacks set stored by reference, so the frames that let them run are stepped while the
  // test is still in scope. A failed ASSERT inside a lambda leaves only the lambda; the check of
  // stored below is what ends the test.
  VLRAssets::getSpriteFromAsset("ebfirm", ResourcesManager::browUrl(), [&](SpritePtr s, bool) {
    ASSERT_TRUE(s);
    VLRAssets::PurchaseSpriteToLocal(s, [&](bool ok) { stored = ok; });
  });
  slowFrames(10);
  ASSERT_TRUE(stored);
  // Read back from the device and put on before the page opens, so that the page finds the item
  // both stored and worn.
  SpritePtr ebfirm = VLRAssets::LoadSpriteLocal("ebfirm");
  ASSERT_TRUE(ebfirm);
  fm->faceSet(ebfirm, itemType::ebrow);
  openPage(2);
  // Buying does not move the item: it keeps position 6, where its offer was. Position 5 was not
  // bought and still has its label.
  ASSERT_TRUE(active(6));
  EXPECT_FALSE(item(6)->isOffer());
  EXPECT_EQ(priceLabel(6), nullptr);
  EXPECT_TRUE(dm->items[6]->child(0)->activeSelf()) << "the worn test";
  EXPECT_NE(priceLabel(5), nullptr);
}

TEST_F(PagesTest, ReturningToTheEyePageScrollsToTheTopAndPressingItAgainDoesNothing) {
  open();
  openPage(0);
  // Another page has to come in between, since a press on the page already on show is ignored, as
  // the end of this test checks.
  openPage(3);
  GameObject* list = dm->actualContent.get();
  list->transform().setAnchoredPosition({0, 300});
  openPage(0);
  EXPECT_EQ(list->transform().anchoredPosition().y, 0);
  // Taken once the page is back, so an equal number after the next press means that no new build
  // was started.
  const int build = dm->pageBuild();
  std::size_t labels = 0;
  // Adds 1 for a button where "text" is found and 0 for one without it or for an empty slot.
  for (const auto& o : dm->items) labels += o && o->find("text");
  openPage(0);
  EXPECT_EQ(dm->pageBuild(), build);
  std::size_t after = 0;
  for (const auto& o : dm->items) after += o && o->find("text");
  EXPECT_EQ(after, labels);
}

TEST_F(PagesTest, AnswersForAnEarlierPageNeverLandOnTheNextPagesButtons) {
  open();
  // The brows page asks for its offers; the nose page follows in the same frame.
  press("panel/categories/row/brows_");
  // No frame runs between the two presses, so the brows page has no time to settle before the nose
  // page replaces it.
  press("panel/categories/row/nose_");
  slowFrames(20);
  EXPECT_EQ(rows(), split(kPages[4]));
  // rows() sees active buttons alone, so a late label on the hidden positions 5 to 8 would slip
  // past it; this loop looks there too.
  for (std::size_t p = 0; p < dm->items.size(); ++p)
    if (dm->items[p]) {
      EXPECT_EQ(priceLabel(p), nullptr) << p;
    }
}

TEST_F(PagesTest, PressingAnUnlockedItemPutsItOnAndOpensTheColourPanel) {
  open();
  openPage(7);
  // The first press only unlocks: 100 stars become 90 and the hair stays as it was. The second
  // press puts the hair on and costs nothing, so 90 remain.
  fm->setStars(100);
  itemButton(3)->onClick.invoke();  // unlocks hair 3
  EXPECT_EQ(fm->stars(), 90u);
  EXPECT_NE(fm->hair->sprite()->name, "bh4");
  itemButton(3)->onClick.invoke();
  seconds(0.5f);
  EXPECT_EQ(fm->hair->sprite()->name, "bh4");
  EXPECT_EQ(fm->stars(), 90u);
  EXPECT_GT(dm->colorPanelGroup()->alpha(), 0.99f);
}

TEST_F(PagesTest, AWornItemsButtonTakesTheColourTheItemHasOnThePortrait) {
  open();
  Image* brow = fm->getImage("eb");
  ASSERT_NE(brow, nullptr);
  brow->setColor(Color(0.2f, 0.4f, 0.6f, 1));
  openPage(2);
  // The colour is taken over for a worn item only, so the worn mark is asserted before the colours
  // of the worn and the unworn button are compared.
  ASSERT_TRUE(dm->items[0]->child(0)->activeSelf());
  EXPECT_EQ(dm->items[0]->getComponent<Image>()->color(), Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(dm->items[1]->getComponent<Image>()->color(), Color::white()) << "not worn: its own colours";
}

TEST_F(PagesTest, TheEffectsPageDecoratesItsButtonsByKindUntilThePageChanges) {
  open();
  // Locked buttons are not decorated: these are unlocked.
  for (const char* id : {"FRGradient_0", "BNry_0", "wdEluxeScript_0", "wfFallScript_0", "GXlitch_0", "BMlm_0"})
    DressManager::UnlockItem(id);
  // By the table, 9 is FRGradient_0, 11 BNry_0, 13 wdEluxeScript_0, 14 wfFallScript_0, 15
  // GXlitch_0 and 16 BMlm_0.
  openPage(12);
  auto image = [this](std::size_t p) { return dm->items[p]->getComponent<Image>(); };
  EXPECT_NE(dm->items[9]->getComponent<FourGradient>(), nullptr);
  EXPECT_EQ(image(10)->color(), Color(0.4f, 0.4f, 0.4f, 1)) << "the colour tint, not worn";
  EXPECT_EQ(image(11)->type(), Image::Type::Tiled);
  // The table has "-" for both, as nothing is unlocked there. The assert comes first because the
  // names below are read through the sprite pointers.
  ASSERT_TRUE(image(13)->sprite() && image(14)->sprite());
  EXPECT_EQ(image(13)->sprite()->name, "Water");
  EXPECT_EQ(image(14)->sprite()->name, "WaterfallTexture");
  EXPECT_EQ(image(15)->type(), Image::Type::Sliced);
  EXPECT_EQ(image(16)->type(), Image::Type::Sliced);
  // Rebuilt (as after the colour panel closes): still one gradient on the button.
  dm->RefreshClothes();
  slowFrames(16);
  // Counted with getComponents, since getComponent would not show that a second gradient had been
  // added.
  EXPECT_EQ(dm->items[9]->getComponents<FourGradient>().size(), 1u);
  // This page fills positions 0 to 14 of the same buttons, so 9 and 11 become offers while 15 and
  // 16 are hidden. The decorations must be gone from the hidden ones too.
  openPage(1);
  frame();
  EXPECT_EQ(dm->items[9]->getComponent<FourGradient>(), nullptr);
  EXPECT_TRUE(logged("destroy prev!"));
  for (std::size_t p : {11u, 15u, 16u}) EXPECT_EQ(image(p)->type(), Image::Type::Simple) << p;
}

}  // namespace
