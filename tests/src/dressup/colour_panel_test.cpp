// The colour panel opened for a change: what the picker recolours, the skin rule, removal,
// and the ramp picture.

#include "tests/src/dressup/menu_fixture.h"

#include "engine/base/hsv.h"
#include "src/effects/waterfall_script.h"

using namespace engine;

namespace {

using ColourPanelTest = MenuFixture;

TEST_F(ColourPanelTest, OpeningSwapsThePanelsAndCancelReturns) {
  wear(pic("clothes", "glasses_circle"), itemType::glasses);
  EXPECT_TRUE(panelOpen());
  // The menu's own panel must stop taking input while the colour panel is open, or both would
  // react to taps.
  EXPECT_FALSE(dm->panelGroup()->interactable);
  cancel()->onClick.invoke();
  // The fades need some frames to finish, so the groups are checked after them.
  settle();
  EXPECT_FALSE(dm->colorPanelGroup()->interactable);
  EXPECT_TRUE(dm->panelGroup()->interactable);
  EXPECT_EQ(cancel()->onClick.listenerCount(), 0u);  // each opening starts clean
}

TEST_F(ColourPanelTest, DoneKeepsTheChangeAndClosesTheMenu) {
  UndoInfo ui = wear(pic("clothes", "glasses_circle"), itemType::glasses);
  cpa->UpdateColor(Hsv{0.3f, 1, 1, 1});
  // Copied while the menu is still open; after it closes the glasses are looked up again by their
  // key, "gl", to show the tint lasted.
  const Color tint = ui.set->color();
  panel->child(1)->getComponent<Button>()->onClick.invoke();
  // Long enough for the closing fade and for both scenes to unload: the menu, build index 1, and
  // the colour panel, "master".
  frames(24);
  EXPECT_EQ(engine::SceneManager::getSceneByBuildIndex(1), nullptr);
  EXPECT_EQ(engine::SceneManager::getSceneByName("master"), nullptr);
  ASSERT_EQ(fm->xtraStuff.count("gl"), 1u);
  EXPECT_EQ(fm->xtraStuff.at("gl")->color(), tint);
}

TEST_F(ColourPanelTest, BackgroundsFadeOutUnlessTheirThirdLetterIsP) {
  struct Case {
    const char* picture;
    bool fades;
  };
  // The third letter is p in "bgpnight" and a in "bgasoft", so just the second one fades.
  for (const Case c : {Case{"bgpnight", false}, Case{"bgasoft", true}}) {
    SCOPED_TRACE(c.picture);
    UndoInfo ui = wear(pic("bg", c.picture), itemType::bg);
    Image* bg = ui.set.get();
    ASSERT_NE(bg, nullptr);
    const Color before = bg->color();
    // Brightness goes to 1 first and stays there while hue and saturation move, so a fading
    // background must end fully clear. The camera's background takes the picker's colour in both
    // cases.
    cpa->slider(2)->setValue(1.0f);
    cpa->slider(0)->setValue(0.6f);
    cpa->slider(1)->setValue(0.8f);
    EXPECT_EQ(Camera::main()->backgroundColor(), cpa->Color);
    if (c.fades) {
      EXPECT_EQ(bg->color(), Color(1, 1, 1, 0));  // brightness 1: gone
    } else {
      EXPECT_EQ(bg->color(), before);
    }
    // Alpha is one minus brightness: 1 - 0.25 = 0.75.
    cpa->slider(2)->setValue(0.25f);
    if (c.fades) {
      EXPECT_FLOAT_EQ(bg->color().a, 0.75f);
    }
    // Closes the panel so that the next picture opens it afresh.
    cancel()->onClick.invoke();
    settle();
  }
}

TEST_F(ColourPanelTest, TheHeadColoursSkinAndLipsThroughTheSkinRule) {
  Image* lips = fm->lips.get();
  const Color lipsBefore = lips->color();
  // Puts on the picture the head already wears, so the colour is what changes in this test.
  UndoInfo ui = wear(fm->skin[1]->sprite(), itemType::skin);
  ASSERT_EQ(ui.set->gameObject()->name(), "head");
  cpa->UpdateColor(Hsv{0.08f, 0.5f, 0.7f, 1});
  // The picker's colour is not used as it is: saturation 0.5 arrives as 0.35 and brightness 0.7 as
  // 0.73, with the hue kept.
  const Color skin = hsvToRgb(0.08f, 0.35f, 0.73f, 1);
  // Three skin parts are sampled, one colour channel each, to show that the rule reaches beyond
  // the head.
  EXPECT_NEAR(fm->skin[1]->color().r, skin.r, 1e-4f);
  EXPECT_NEAR(fm->skin[4]->color().g, skin.g, 1e-4f);
  EXPECT_NEAR(fm->skin[9]->color().b, skin.b, 1e-4f);
  EXPECT_NE(lips->color(), lipsBefore);
  // Cancel gives skin and lips back through the same rule.
  cancel()->onClick.invoke();
  EXPECT_EQ(fm->skin[1]->color(), ui.beforeC);
}

TEST_F(ColourPanelTest, WhiteSkinLeavesTheLipsAndWhitensTheNose) {
  const Color lips(0.8f, 0.4f, 0.5f, 1);
  dm->changeSkin(Color::white(), lips, true);
  EXPECT_EQ(fm->skin[0]->color(), Color::white());
  EXPECT_EQ(fm->lips->color(), lips);
  EXPECT_EQ(fm->skin[2]->color(), Color::white());
  // The blush is tinted 80% of the way to (1.1, 1, 1).
  EXPECT_NEAR(fm->skin[6]->color().g, 1.0f, 1e-5f);
  // Darker skin: the nose is a lighter shade of it.
  dm->changeSkin(Color(0.4f, 0.3f, 0.2f, 1), lips, false);
  // For this skin a is 0.15 - 0.0545 = 0.0955, so the nose's red becomes 0.0955 + 1.2 x 0.4 =
  // 0.5755 and its blue 0.0955 + 1.2 x 0.2 = 0.3355.
  const float a = 0.15f - 0.3f / 5.5f, k = 1.2f;
  EXPECT_NEAR(fm->skin[0]->color().r, a + k * 0.4f, 1e-5f);
  EXPECT_NEAR(fm->skin[0]->color().b, a + k * 0.2f, 1e-5f);
  // The head takes the given colour unaltered; the lightening applies to the nose.
  EXPECT_EQ(fm->skin[1]->color(), Color(0.4f, 0.3f, 0.2f, 1));
}

TEST_F(ColourPanelTest, PairsFollowThePickerAndTheBangsShineDimsWithBrightness) {
  UndoInfo ui = wear(pic("ebrows", "eb2"), itemType::ebrow);
  cpa->UpdateColor(Hsv{0.3f, 1, 1, 1});
  // Brows come as two pictures, held in set and set2, and one picker change must colour both.
  EXPECT_EQ(ui.set->color(), cpa->Color);
  EXPECT_EQ(ui.set2->color(), cpa->Color);
  cancel()->onClick.invoke();
  settle();

  wear(pic("b_", "b_3"), itemType::b_ngs);
  // The shine is a separate picture on the first child of the bangs, so its alpha can change while
  // the bangs take the picker's colour.
  Image* shine = fm->bangs->gameObject()->child(0)->getComponent<Image>();
  cpa->UpdateColor(Hsv{0.1f, 0.5f, 1, 1});
  // The shine's alpha runs against the brightness: 0.35 at brightness 1 and 1.0 at brightness 0.
  EXPECT_NEAR(shine->color().a, 0.35f, 1e-5f);
  cpa->UpdateColor(Hsv{0.1f, 0.5f, 0, 1});
  EXPECT_NEAR(shine->color().a, 1.0f, 1e-5f);
  EXPECT_EQ(fm->bangs->color(), cpa->Color);
}

TEST_F(ColourPanelTest, TheWaterfallTakesThePickerAsItsLight) {
  // 4 x 4 pixels of 4 bytes are 64 bytes, all opaque white. The buffer is moved into the texture,
  // so it must not be used after the next line.
  ImageData pixels{4, 4, std::vector<std::uint8_t>(64, 255)};
  const SpritePtr water = Sprite::fromTexture(Texture::create(std::move(pixels), "wf1"), "wf1");
  UndoInfo ui = wear(water, itemType::wfFallScript);
  ASSERT_TRUE(ui.set);
  ASSERT_EQ(ui.set->gameObject()->name(), "wf");
  cpa->UpdateColor(Hsv{0.6f, 1, 1, 1});
  // The colour goes to the script's light, not to the tint of the picture.
  EXPECT_EQ(ui.set->getComponent<WaterfallScript>()->LightColor, cpa->Color);
  cancel()->onClick.invoke();  // a new waterfall: taken off
  EXPECT_EQ(fm->xtraStuff.count("wf"), 0u);
}

TEST_F(ColourPanelTest, RemovalIsOfferedOnlyForAWornItemThatIsNotADefault) {
  // Stands in for an item button's worn mark. It is shared by all cases, so its state is set anew
  // in each pass before the panel opens.
  GameObject* marker = GameObject::create("equipped", dm->gameObject());
  struct Case {
    const char* folder;
    const char* picture;
    itemType kind;
    bool shown;
    bool offered;
  };
  // Removal needs both conditions: a mark that is showing and an item that is not a default. The
  // second and third cases each break one of them.
  const Case cases[] = {
      {"clothes", "glasses_circle", itemType::glasses, true, true},
      {"b_", "b_2", itemType::b_ngs, true, false},               // a default key
      {"clothes", "glasses_circle", itemType::glasses, false, false},  // not shown as worn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    marker->setActive(c.shown);
    wear(pic(c.folder, c.picture), c.kind, marker);
    EXPECT_EQ(removeGroup()->child(0)->activeSelf(), c.offered);
    EXPECT_EQ(removeFade()->alpha(), c.offered ? 1.0f : 0.0f);
    // Without an offer there is nothing to remove, so the panel is closed by cancel and the
    // removal checks are skipped.
    if (!c.offered) {
      cancel()->onClick.invoke();
      settle();
      continue;
    }
    // Removing must undo the whole opening: the item comes off, its mark goes dark, the offer
    // fades and the menu takes input again. Both buttons must also lose their listeners, or the
    // next opening would add to them.
    removeButton()->onClick.invoke();
    settle();
    EXPECT_EQ(fm->xtraStuff.count("gl"), 0u);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(removeGroup()->child(0)->activeSelf());
    EXPECT_EQ(removeFade()->alpha(), 0.0f);
    EXPECT_EQ(cancel()->onClick.listenerCount(), 0u);
    EXPECT_EQ(removeButton()->onClick.listenerCount(), 0u);
    EXPECT_TRUE(dm->panelGroup()->interactable);
  }
}

TEST_F(ColourPanelTest, AListOfChangesIsTakenBackInOrder) {
  // A braced list is evaluated left to right, so the glasses go on before the bangs and the list
  // holds the changes in that order.
  std::vector<UndoInfo> changes = {fm->faceSet(pic("clothes", "glasses_circle"), itemType::glasses),
                                   fm->faceSet(pic("b_", "b_4"), itemType::b_ngs)};
  dm->colorPick(changes);
  settle();
  EXPECT_TRUE(panelOpen());
  cancel()->onClick.invoke();
  settle();
  // The two changes end differently: the glasses were an addition and disappear, while the bangs
  // return to their earlier picture.
  EXPECT_EQ(fm->xtraStuff.count("gl"), 0u);
  EXPECT_EQ(fm->bangs->sprite()->name, "b_1");
  EXPECT_TRUE(dm->panelGroup()->interactable);
}

TEST(CreateRampTest, TwoAtTheBottomOneAtTheTop) {
  // Red is passed first and blue second, so the red and blue bytes of a pixel tell which end of
  // the ramp it belongs to.
  const SpritePtr ramp = DressManager::CreateRamp(Color(1, 0, 0, 1), Color(0, 0, 1, 1));
  const ImageData& image = ramp->texture->image();
  ASSERT_EQ(image.width, 256);
  ASSERT_EQ(image.height, 256);
  EXPECT_EQ(image.rgba[0], 255);  // top row: one
  EXPECT_EQ(image.rgba[2], 0);
  const std::size_t bottom = 255u * 256u * 4u;
  EXPECT_EQ(image.rgba[bottom], 0);  // bottom row: two
  EXPECT_EQ(image.rgba[bottom + 2], 255);
  EXPECT_EQ(ramp->pivot, Vec2(0, 1));
  EXPECT_EQ(ramp->pixelsPerUnit, 233.0f);
  // Point filtering shows the nearest pixel without blending it with its neighbours.
  EXPECT_EQ(ramp->texture->filter, FilterMode::Point);
}

}  // namespace
