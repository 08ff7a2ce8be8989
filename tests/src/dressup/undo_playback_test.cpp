// Cancelling a change from the colour panel: each case of the undo playback on the real
// stage.

#include "tests/src/dressup/menu_fixture.h"

#include "src/core/vlr_utils.h"

using namespace engine;

namespace {

using UndoPlaybackTest = MenuFixture;

// Puts an item on, changes it as the colour panel or the sliders would, then cancels and compares
// the stage with what it was before. Wearing an item returns a record: the image that changed, its
// earlier picture and its earlier colour. The playback picks its case from that record and the
// kind of item: with no earlier picture the item is taken off, otherwise the picture, the colour
// and, for some kinds, size, position or camera colour come back. The last two tests hand a record
// to the playback themselves.
TEST_F(UndoPlaybackTest, CancellingANewItemTakesItOffByItsKey) {
  UndoInfo ui = wear(pic("clothes", "glasses_circle"), itemType::glasses);
  ASSERT_TRUE(ui.set);
  ASSERT_FALSE(ui.before);
  cpa->UpdateColor(Hsv{0.5f, 1, 1, 1});
  cancel()->onClick.invoke();
  frame();
  EXPECT_EQ(fm->xtraStuff.count("gl"), 0u);
  // The record does not keep the removed item alive: after the frame its reference is empty.
  EXPECT_FALSE(ui.set);
}

TEST_F(UndoPlaybackTest, CancellingARecolourRestoresPictureColourAndNativeSize) {
  Image* clothes = fm->clothes.get();
  const SpritePtr before = clothes->sprite();
  const Color colour = clothes->color();
  const Vec2 size = clothes->transform().sizeDelta();
  wear(pic("clothes", "t_b"), itemType::t_clothes);
  cpa->UpdateColor(Hsv{0.9f, 1, 0.5f, 1});
  // A size that is plainly wrong, so the later check shows that cancelling sets the size and does
  // not merely leave it alone.
  clothes->transform().setSizeDelta({10, 10});
  cancel()->onClick.invoke();
  EXPECT_EQ(clothes->sprite(), before);
  EXPECT_EQ(clothes->color(), colour);
  EXPECT_EQ(clothes->transform().sizeDelta(), size);  // its picture's own size again
}

TEST_F(UndoPlaybackTest, TheBangsB92GoBackTo465) {
  wear(pic("b_", "b_92"), itemType::b_ngs);
  // Checked first because this picture sits higher than the usual 465. Without the move, the check
  // after the cancel would prove nothing.
  ASSERT_FLOAT_EQ(fm->bangs->transform().anchoredPosition().y, 588.1f);
  cancel()->onClick.invoke();
  EXPECT_FLOAT_EQ(fm->bangs->transform().anchoredPosition().y, 465.0f);
  EXPECT_EQ(fm->bangs->sprite()->name, "b_1");
}

TEST_F(UndoPlaybackTest, HairGetsItsSizeBackFromTheEncodedRecord) {
  Image* hair = fm->hair.get();
  const Vec2 size = hair->transform().sizeDelta();
  const Color colour = hair->color();
  UndoInfo ui = wear(pic("bh", "bh2"), itemType::bh_air);
  hair->transform().setSizeDelta({900, 1500});  // as the hair sliders would
  cpa->UpdateColor(Hsv{0.7f, 0.5f, 0.5f, 1});
  cancel()->onClick.invoke();
  // Compared within a hundredth, not exactly as for the clothes, because this size is read back
  // from an encoded record.
  EXPECT_NEAR(hair->transform().sizeDelta().x, size.x, 0.01f);
  EXPECT_NEAR(hair->transform().sizeDelta().y, size.y, 0.01f);
  EXPECT_EQ(hair->sprite()->name, "bh1");
  EXPECT_EQ(hair->color(), colour);
}

TEST_F(UndoPlaybackTest, ABackgroundGetsPictureColourAndCameraColourBack) {
  Image* bg = fm->xtraStuff.at("bg").get();
  const SpritePtr before = bg->sprite();
  const Color colour = bg->color();
  const Color camera = Camera::main()->backgroundColor();
  wear(pic("bg", "bgcstripes"), itemType::bg);
  cpa->UpdateColor(Hsv{0.2f, 1, 0.6f, 1});
  // Recolouring a background also recolours the camera. This makes sure it did, so that the last
  // check means something.
  ASSERT_NE(Camera::main()->backgroundColor(), camera);
  cancel()->onClick.invoke();
  EXPECT_EQ(bg->sprite(), before);
  EXPECT_EQ(bg->color(), colour);
  EXPECT_EQ(Camera::main()->backgroundColor(), camera);
}

TEST_F(UndoPlaybackTest, PairsGetBothPicturesBack) {
  // Left and right are kept apart because each side has its own picture to get back.
  const SpritePtr left = fm->leftE[2]->sprite(), right = fm->rightE[2]->sprite();
  const Color colour = fm->rightE[2]->color();
  wear(pic("ebrows", "eb3"), itemType::ebrow);
  cpa->UpdateColor(Hsv{0.2f, 1, 0.6f, 1});
  cancel()->onClick.invoke();
  EXPECT_EQ(fm->leftE[2]->sprite(), left);
  EXPECT_EQ(fm->rightE[2]->sprite(), right);
  EXPECT_EQ(fm->rightE[2]->color(), colour);
}

TEST_F(UndoPlaybackTest, MarkersWithoutAPictureAreTakenOffExceptGlitchAndParticles) {
  struct Case {
    const char* name;
    itemType kind;
    const char* key;
    bool removed;
  };
  // The gradient is removed by the playback, while the other two kinds stay on although their
  // records look the same.
  const Case cases[] = {
      {"FRGradient", itemType::FRGradient, "FR", true},
      {"P3", itemType::P3, "P3", false},
      {"GXlitch", itemType::GXlitch, "GX", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 4 x 4 pixels of 4 bytes each make the 64 bytes.
    ImageData pixels{4, 4, std::vector<std::uint8_t>(64, 255)};
    const SpritePtr s = Sprite::fromTexture(Texture::create(std::move(pixels), c.name), c.name);
    UndoInfo ui = fm->faceSet(s, c.kind);
    ui.before = s;  // the record of a marker names the added item's picture
    ASSERT_EQ(fm->xtraStuff.count(c.key), 1u);
    // Called directly, so that the record edited above is the one played back.
    dm->UndoChanges(ui);
    EXPECT_EQ(fm->xtraStuff.count(c.key), c.removed ? 0u : 1u);
  }
}

TEST_F(UndoPlaybackTest, AnItemAlreadyTakenOffOnlyGetsItsColourBack) {
  UndoInfo ui;
  ui.set = fm->skin[6].get();  // the blush, showing no picture now
  // With no earlier picture in the record this looks like a new item, but the image shows nothing
  // any more, so there is nothing to take off and only the colour is restored.
  fm->skin[6]->setSprite(nullptr);
  ui.beforeC = Color(0.2f, 0.3f, 0.4f, 1);
  dm->UndoChanges(ui);
  EXPECT_EQ(fm->skin[6]->color(), ui.beforeC);
}

}  // namespace
