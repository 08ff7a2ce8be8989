// The dress-up menu's shell on the real engine: opening and closing a visit, pages and their
// highlight, the colour panel loaded once, the theme tint of the tab bar, tutorial tips.

#include "tests/src/dressup/menu_visit_fixture.h"

#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "src/dressup/color_picker.h"
#include "src/dressup/tab_manager.h"
#include "src/lang/notification_manager.h"
#include "engine/ui/slider.h"

using namespace engine;

namespace {

constexpr Vec2 kPortrait{540, 1500};

std::size_t scenesNamed(const std::string& name) {
  std::size_t n = 0;
  for (const auto& s : World::scenes()) n += s->isLoaded() && s->name() == name;
  return n;
}

void expectColor(Color actual, Color expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
  EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
}

using MenuTest = MenuVisitFixture;

TEST_F(MenuTest, TheMenuFadesInIgnoringTapsAndATapOnThePortraitEndsTheVisit) {
  open(false);
  // A tap during the 0.25 s fade-in does not close the menu.
  frames(2);
  EXPECT_GT(panelGroup()->alpha(), 0.0f);
  EXPECT_LT(panelGroup()->alpha(), 1.0f);
  EXPECT_FALSE(panelGroup()->interactable);
  EXPECT_FALSE(dm->check);
  // The tap begins 0.21 s in, while the panel still fades; the fade ends at 0.25 s, the
  // frame the tap ends, and the panel takes taps from then on.
  tap(kPortrait);
  ASSERT_NE(menuScene(), nullptr);
  EXPECT_EQ(panelGroup()->alpha(), 1.0f);
  EXPECT_TRUE(panelGroup()->interactable);
  EXPECT_TRUE(dm->check);

  // A tap on a menu button does not close it either; the page change loads the colour panel.
  tap(Vec2(button("panel/categories/row/eye_")->gameObject()->transform().position()));
  frames(3);
  EXPECT_EQ(dm->lastTab, 0);
  ASSERT_NE(masterScene(), nullptr);
  EXPECT_TRUE(dm->colorPanelFound());

  // A tap that begins on the portrait closes everything; the gestures come back 0.1 s after.
  tap(kPortrait);
  EXPECT_FALSE(dm->check);
  seconds(0.2f);
  EXPECT_NE(menuScene(), nullptr);
  EXPECT_FALSE(static_cast<bool>(fm->updateDelegate));
  seconds(0.3f);
  EXPECT_EQ(menuScene(), nullptr);
  EXPECT_EQ(masterScene(), nullptr);
  seconds(0.15f);
  EXPECT_TRUE(static_cast<bool>(fm->updateDelegate));
  EXPECT_EQ(fm->OnDoubleTap.size(), 1u);
}

TEST_F(MenuTest, TheColourPanelLoadsOncePerVisitAndThePageOnShowIsNotRebuilt) {
  open();
  EXPECT_EQ(dm->lastTab, DressManager::kNoPage);
  for (const char* page : {"eye_", "eyes_", "lips_", "eye_", "effects", "bg_"}) press(std::string("panel/categories/row/") + page);
  frames(2);
  EXPECT_EQ(scenesNamed("master"), 1u);
  EXPECT_EQ(dm->lastTab, 10);
  EXPECT_NE(dm->colorPickerObject(), nullptr);
  EXPECT_TRUE(static_cast<bool>(dm->x));

  // Pressing the page on show runs nothing: the clean-up waits for the next page change.
  int cleanUps = 0;
  dm->Switch.addListener([&cleanUps] { ++cleanUps; });
  press("panel/categories/row/bg_");
  EXPECT_EQ(cleanUps, 0);
  EXPECT_EQ(dm->lastTab, 10);
  press("panel/categories/row/xtra_");
  EXPECT_EQ(cleanUps, 1);
  dm->callSwitch();  // the list is one-shot
  EXPECT_EQ(cleanUps, 1);

  // The page change scrolls the item list back to the top.
  dm->actualContent->transform().setAnchoredPosition({0, 250});
  press("panel/categories/row/hair_");
  EXPECT_EQ(dm->actualContent->transform().anchoredPosition().y, 0.0f);

  // The done button of the colour panel ends the visit.
  Button* done = masterScene()->root(0)->child(0)->child(1)->getComponent<Button>();
  done->onClick.invoke();
  seconds(0.5f);
  EXPECT_EQ(menuScene(), nullptr);
  EXPECT_EQ(masterScene(), nullptr);
}

TEST_F(MenuTest, TheHighlightDarkensALightButtonAndLightensADarkOneUntilTheNextPage) {
  struct Case {
    int theme[3];
    Color highlight;
    Color label;
  };
  const auto byte = [](int v) { return v / 255.0f; };
  const float light = (byte(230) + byte(200) + byte(180)) / 3.0f;
  const Case cases[] = {
      {{35, 35, 35}, Color(1 - 0.7f * byte(35), 1 - 0.7f * byte(35), 1 - 0.7f * byte(35), 1), Color::black()},
      {{230, 200, 180},
       Color((light - 0.3f) * byte(230), (light - 0.3f) * byte(200), (light - 0.3f) * byte(180), 1),
       Color::white()},
  };
  for (const Case& c : cases) {
    SetUp();
    setTheme(c.theme[0], c.theme[1], c.theme[2]);
    open();
    Button* eye = button("panel/categories/row/eye_");
    Label* eyeLabel = label("panel/categories/row/eye_/label");
    const ColorBlock before = eye->colors();
    const Color labelBefore = eyeLabel->color();
    expectColor(before.normalColor, Color::fromBytes(c.theme[0], c.theme[1], c.theme[2]), 1e-4f, "theme");
    press("panel/categories/row/eye_");
    expectColor(eye->colors().normalColor, c.highlight, 1e-4f, "highlight");
    expectColor(eye->colors().highlightedColor, c.highlight, 1e-4f, "highlighted");
    expectColor(eyeLabel->color(), c.label, 0, "label");
    press("panel/categories/row/eyes_");
    ColorBlock restored = before;
    restored.highlightedColor = before.normalColor;
    EXPECT_EQ(eye->colors(), restored);
    EXPECT_EQ(eyeLabel->color(), labelBefore);
    TearDown();
  }
}

TEST_F(MenuTest, TheThemeTintsTheTabBarAndTheTabOnShowIsPink) {
  open();
  const std::vector<Button*> tabs = dm->tabButtons();
  ASSERT_EQ(tabs.size(), 5u);
  // Theme (35, 35, 35): (35.3, 27.7, 21.0, 171) for the tabs that are not on show.
  const Color dim(35.3f / 255, 27.7f / 255, 21.0f / 255, 171.0f / 255);
  expectColor(tabs[0]->colors().normalColor, TabManager::selectedColor(), 1e-4f, "customize");
  for (std::size_t i = 1; i < 5; ++i) expectColor(tabs[i]->colors().normalColor, dim, 0.05f / 255, tabs[i]->gameObject()->name());

  auto icon = [&](std::size_t i) { return tabs[i]->gameObject()->child(0)->getComponent<Image>()->color(); };
  press("panel/photo");
  auto* tm = dm->panel()->getComponent<TabManager>();
  for (std::size_t i = 0; i < 5; ++i) {
    const bool selected = i == 1;
    expectColor(tabs[i]->colors().normalColor, selected ? TabManager::selectedColor() : dim, 0.05f / 255,
                tabs[i]->gameObject()->name());
    EXPECT_EQ(icon(i), selected ? Color::black() : Color::white()) << i;
  }
  EXPECT_FALSE(dm->panel()->child(0)->activeSelf());
  EXPECT_FALSE(dm->panel()->child(2)->activeSelf()) << "the photo tab opens the camera, not a page";
  EXPECT_EQ(tm->nextCaller.get(), tabs[1]);
  // The same tab again keeps the look and makes itself the previous tab.
  press("panel/photo");
  EXPECT_EQ(tm->lastCaller.get(), tabs[1]);
  expectColor(tabs[1]->colors().normalColor, TabManager::selectedColor(), 1e-4f, "photo again");

  // InvokeLast: once the colour panel is there, its cancel returns to the tab before.
  press("panel/about");
  tm->InvokeLast();
  dm->callSwitch();
  frames(4);
  ASSERT_TRUE(static_cast<bool>(dm->x));
  dm->x->onClick.invoke();
  EXPECT_EQ(tm->nextCaller.get(), tabs[1]);

  // switchToClothes brings the dress-up page back through the first tab.
  dm->switchToClothes();
  frame();
  EXPECT_TRUE(dm->panel()->child(0)->activeSelf());
  EXPECT_TRUE(dm->panel()->child(1)->activeSelf());
  EXPECT_EQ(tm->nextCaller.get(), tabs[0]);
}

TEST_F(MenuTest, EachTipShowsOnceAndAgainAfterTheRecordIsCleared) {
  open();
  GameObject* tip = dm->tutorialPanel.get();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(placements("ClothesAD"), 1);
  press("panel/categories/row/eye_");
  EXPECT_TRUE(tip->activeSelf());
  EXPECT_EQ(tip->child(0)->getComponent<Label>()->text(), "Pick the eyes you like here");
  EXPECT_EQ(Prefs::getInt("EyeTutored"), 1);
  EXPECT_EQ(placements("TutorialAD"), 1);
  press("tutorial/close");
  EXPECT_FALSE(tip->activeSelf());

  press("panel/categories/row/eyes_");
  EXPECT_EQ(placements("TutorialAD"), 2);
  press("tutorial/close");
  press("panel/categories/row/eye_");  // seen before: no tip
  EXPECT_FALSE(tip->activeSelf());
  EXPECT_EQ(placements("TutorialAD"), 2);

  dm->clearTutorialRecord();
  for (const char* flag : DressManager::kTutorialFlags) EXPECT_EQ(Prefs::getInt(flag, -1), 0) << flag;
  press("panel/categories/row/eyes_");
  EXPECT_TRUE(tip->activeSelf());
  EXPECT_EQ(placements("TutorialAD"), 3);

  // The tip comes in the stored language.
  Prefs::setInt("Lang", 2);
  press("panel/categories/row/bg_");
  EXPECT_EQ(tip->child(0)->getComponent<Label>()->text(), "ここで好きな背景を選べます");
}

TEST_F(MenuTest, AFadeOutStopsAFadeInThatIsStillRunning) {
  open();
  dm->callSwitch();
  frames(3);
  CanvasGroup* cp = dm->colorPanelGroup();
  ASSERT_NE(cp, nullptr);
  dm->TurnOn(cp, false);
  frames(2);
  dm->TurnOff(cp, true);
  seconds(0.6f);
  EXPECT_EQ(cp->alpha(), 0.0f);
  EXPECT_FALSE(cp->interactable);
  EXPECT_FALSE(cp->blocksRaycasts);
  EXPECT_TRUE(dm->check);
}

TEST_F(MenuTest, TheWelcomeOverlayGoesAtTheFirstPressOfAMainButton) {
  open();
  ASSERT_NE(dm->panel()->child(1)->child(2), nullptr);
  press("stars/overlay");
  frame();
  EXPECT_EQ(dm->panel()->child(1)->childCount(), 2u);
  for (Button* b : dm->tabButtons()) EXPECT_EQ(b->onClick.listenerCount(), b == dm->tabButtons().back() ? 1u : 0u);
}

TEST_F(MenuTest, IdleMotionOffIsStoredAndTheNextVisitOpensWithTheToggleOff) {
  open();
  GameObject* toggleObject = menuObject("panel/optMotion/toggle");
  auto* toggle = toggleObject->getComponent<Toggle>();
  EXPECT_TRUE(toggle->isOn());
  toggle->setIsOn(false);
  EXPECT_EQ(Prefs::getInt("motion"), 1);
  EXPECT_FALSE(fm->AnimateRoutine.isRunning());
  dm->TurnOffEnd(dm->panelGroup());
  seconds(0.7f);
  ASSERT_EQ(menuScene(), nullptr);
  open();
  EXPECT_FALSE(menuObject("panel/optMotion/toggle")->getComponent<Toggle>()->isOn());
  EXPECT_EQ(Prefs::getInt("motion"), 1);
}

TEST_F(MenuTest, TheLegendShowsTheFiveTabIconsInARowWithTheirNames) {
  open();
  press("panel/about");
  GameObject* about = dm->panel()->child(8);
  std::vector<GameObject*> icons;
  for (std::size_t i = 0; i < about->childCount(); ++i)
    if (about->child(i)->childCount() > 0) icons.push_back(about->child(i));
  ASSERT_EQ(icons.size(), 5u);
  const float xs[] = {-425, -175, 25, 225, 425};
  const char* names[] = {"customize", "take photo", "randomize", "save/\nload", "about/\noptions"};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(icons[i]->transform().anchoredPosition(), Vec2(xs[i], -45.5f)) << i;
    EXPECT_EQ(icons[i]->transform().anchorMin(), Vec2(0.5f, 0.89f));
    EXPECT_EQ(icons[i]->getComponent<Image>()->color(), Color::white());
    EXPECT_EQ(icons[i]->child(0)->getComponent<Label>()->text(), names[i]);
    EXPECT_TRUE(icons[i]->child(0)->getComponent<Label>()->underline());
    EXPECT_EQ(icons[i]->child(0)->transform().anchoredPosition(), Vec2(0, -97.5f));
  }
  // Built once: the about tab no longer builds it.
  press("panel/customize");
  press("panel/about");
  std::size_t withChildren = 0;
  for (std::size_t i = 0; i < about->childCount(); ++i) withChildren += about->child(i)->childCount() > 0;
  EXPECT_EQ(withChildren, 5u);
}

}  // namespace

namespace {

using MenuDesktopTest = MenuVisitFixture;

void pressEscape() { Input::textKey(TextKey::Escape); }

TEST_F(MenuDesktopTest, EscapeClosesWhatIsOnTopThenTheMenu) {
  open();
  press("panel/categories/row/eye_");  // shows the eye page's tip and loads the colour panel
  frames(2);
  GameObject* tip = dm->tutorialPanel.get();
  ASSERT_TRUE(tip->activeSelf());
  GameObject* card = NotificationManager::Instance()->Notify("card");
  const Weak<GameObject> cardRef(card);  // taken while the card lives: it is destroyed below
  frames(7);

  pressEscape();
  frame();
  frame();
  EXPECT_FALSE(static_cast<bool>(cardRef));
  EXPECT_TRUE(tip->activeSelf());

  // The theme editor's colour panel: Escape cancels it and the tint in force comes back.
  press("panel/about");
  press("panel/options");
  press("panel/theme");
  frames(8);
  ASSERT_TRUE(dm->colorPanelGroup()->interactable);
  const Color before = button("panel/theme")->colors().normalColor;
  dm->cpa->slider(0)->setValue(0.9f);
  dm->cpa->slider(1)->setValue(1.0f);
  EXPECT_NE(button("panel/theme")->colors().normalColor, before);
  pressEscape();
  frame();
  EXPECT_EQ(button("panel/theme")->colors().normalColor, before);
  EXPECT_FALSE(dm->colorPanelGroup()->interactable);
  EXPECT_NE(menuScene(), nullptr);

  pressEscape();  // the tip
  frame();
  EXPECT_FALSE(tip->activeSelf());
  EXPECT_NE(menuScene(), nullptr);
  pressEscape();  // the menu
  frame();
  seconds(0.5f);
  EXPECT_EQ(menuScene(), nullptr);
}

TEST_F(MenuDesktopTest, TheWheelScrollsTheItemList) {
  open();
  press("panel/categories/row/eye_");
  press("tutorial/close");
  GameObject* list = dm->actualContent.get();
  for (int i = 0; i < 24; ++i) instantiate(*list->child(0), list)->setActive(true);
  frames(2);
  const Vec2 over(list->parent()->transform().position());
  Input::pointerMove(0, over);
  frame();
  Input::scroll(-3);
  frames(3);
  EXPECT_GT(list->transform().anchoredPosition().y, 100.0f);
}

}  // namespace

namespace {

using MenuThemeTest = MenuVisitFixture;

TEST_F(MenuThemeTest, TheEditorRetintsLiveDoneStoresTheColourAndThenClosesTheMenuAgain) {
  open();
  press("panel/about");
  press("panel/options");
  press("panel/theme");  // loads the colour panel first
  press("panel/theme");  // a second press while it opens does nothing
  frames(8);
  press("panel/theme");  // nor one while it is up
  EXPECT_EQ(dm->x->onClick.listenerCount(), 1u);
  ColorPicker* picker = dm->cpa.get();
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(dm->colorPanelGroup()->interactable);
  // The picker starts at the theme in force.
  EXPECT_EQ(picker->Color, Color::fromBytes(35, 35, 35));
  picker->slider(0)->setValue(0.0f);
  picker->slider(1)->setValue(1.0f);
  picker->slider(2)->setValue(1.0f);
  const std::vector<Button*> bs = dm->GetButtons();
  for (std::size_t i = 0; i + 5 < bs.size(); ++i) EXPECT_EQ(bs[i]->colors().normalColor, Color(1, 0, 0, 1)) << i;
  const Color dim(1.009f, 0, 0, 0.6705f);
  EXPECT_EQ(bs[bs.size() - 4]->colors().normalColor, dim);

  Button* done = dm->colorPanel()->child(1)->getComponent<Button>();
  done->onClick.invoke();
  EXPECT_EQ(Prefs::getInt("themeR"), 255);
  EXPECT_EQ(Prefs::getInt("themeG"), 0);
  EXPECT_EQ(Prefs::getInt("themeB"), 0);
  seconds(0.5f);
  EXPECT_NE(menuScene(), nullptr);
  EXPECT_FALSE(dm->colorPanelGroup()->interactable);
  EXPECT_EQ(button("panel/theme")->colors().normalColor, Color(1, 0, 0, 1));
  // The done button closes the visit again.
  done->onClick.invoke();
  seconds(0.6f);
  EXPECT_EQ(menuScene(), nullptr);
}

}  // namespace
