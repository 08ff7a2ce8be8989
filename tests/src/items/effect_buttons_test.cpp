// The effects page's water, waterfall and tint buttons and the backgrounds page's plain-colour
// button pressed as a person would: the press puts the effect on and opens its options, the
// picker drives it, and cancel puts back what was there, whether the effect is new or was worn.

#include "tests/src/items/options_fixture.h"

#include "engine/io/prefs.h"
#include "src/effects/water_script.h"
#include "src/effects/waterfall_script.h"

#include <chrono>
#include <thread>

using namespace engine;

namespace {

class EffectButtonsTest : public OptionsFixture {
 protected:
  void SetUp() override {
    OptionsFixture::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so without this check
    // the code below would go on with a fixture that is not ready.
    if (HasFatalFailure()) return;
    for (const char* id : {"wdEluxeScript_0", "wfFallScript_0", "CXolor_0", "bg_0"}) DressManager::UnlockItem(id);
  }
  // Opens the effects page and waits for its built-in buttons (after the offers answer or
  // time out).
  void openEffects() {
    dm->effects(false);
    // Up to 48 rounds of a 6 ms sleep and a frame, so at least 288 ms of real time before giving
    // up. The size is tested first, because items[14] may not exist yet.
    for (int i = 0; i < 48 && !(dm->items.size() > 14 && dm->items[14]->activeSelf()); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(6));
      frame();
    }
    // An ASSERT here ends this helper and not the test that called it, which is why callers wrap
    // it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(dm->items.size() > 14 && dm->items[14]->activeSelf());
  }
  // The position is not checked, so the page must be open and the item known to exist before the
  // call.
  void pressItem(std::size_t p) {
    dm->items[p]->getComponent<Button>()->onClick.invoke();
    settle();
  }
  // Done keeps the change and closes the menu; the menu is then opened again.
  void doneAndReopen() {
    // Closing the menu unloads scene 1, and the reopened one has its own manager, picker and
    // panel. That is why dm, cpa and panel are fetched again before a test goes on; fm is kept.
    panel->child(1)->getComponent<Button>()->onClick.invoke();
    frames(24);
    ASSERT_EQ(SceneManager::getSceneByBuildIndex(1), nullptr);
    SceneManager::loadAdditive(1);
    frames(2);
    dm = GameObject::findWithTag("Respawn")->getComponent<DressManager>();
    ASSERT_NE(dm, nullptr);
    dm->callSwitch();
    for (int i = 0; i < 10 && !dm->cpa; ++i) frame();
    ASSERT_TRUE(dm->cpa);
    cpa = dm->cpa.get();
    panel = dm->colorPanel();
    settle();
  }
  bool equipped(std::size_t p) const { return dm->items[p]->child(0)->activeSelf(); }
  // What the picker drives: the water's colour, the waterfall's light.
  static Color shade(Image& picture) {
    // The waterfall is told by its script; a picture without one, the water included, is read by
    // the image's own colour.
    if (auto* fall = picture.getComponent<WaterfallScript>()) return fall->LightColor;
    return picture.color();
  }
};

struct WaterCase {
  const char* key;
  std::size_t position;
  itemType kind;
};
// 13 is below 14, the item openEffects waits for, so both positions exist once it returns.
constexpr WaterCase kWaters[] = {{"wd", 13, itemType::wdEluxeScript}, {"wf", 14, itemType::wfFallScript}};

TEST_F(EffectButtonsTest, ANewWaterOpensItsOptionsOverTheBackgroundAndCancelTakesItOff) {
  for (const WaterCase& c : kWaters) {
    SCOPED_TRACE(c.key);
    ASSERT_NO_FATAL_FAILURE(openEffects());
    const std::string before = portrait(Digits::Exact);
    pressItem(c.position);
    EXPECT_TRUE(panelOpen());
    EXPECT_TRUE(cpa->gameObject()->activeSelf());
    Image* water = fm->getImage(c.key);
    ASSERT_NE(water, nullptr) << "the press puts the effect on";
    EXPECT_EQ(water->gameObject()->name(), c.key);
    EXPECT_TRUE(c.kind == itemType::wdEluxeScript ? water->getComponent<WaterScript>() != nullptr
                                                   : water->getComponent<WaterfallScript>() != nullptr);
    ASSERT_TRUE(water->sprite());
    // Right over the background and under the portrait, covering the whole background.
    Image* background = fm->getImage("bg");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(water->gameObject()->siblingIndex(), background->gameObject()->siblingIndex() + 1);
    EXPECT_EQ(water->transform().rect().size(), background->transform().rect().size());
    cpa->UpdateColor(Hsv{0.55f, 0.7f, 0.9f, 1});
    // Compared with the picker's own colour and not with the HSV numbers, so the test does not
    // depend on how the conversion rounds.
    EXPECT_EQ(shade(*water), cpa->Color);
    cancelPanel();
    EXPECT_EQ(fm->xtraStuff.count(c.key), 0u);
    EXPECT_EQ(fm->gameObject()->find(c.key), nullptr);
    EXPECT_EQ(portrait(Digits::Exact), before);
  }
}

TEST_F(EffectButtonsTest, AWornWaterStartsThePickerOnItsColourAndCancelGivesItBack) {
  for (const WaterCase& c : kWaters) {
    SCOPED_TRACE(c.key);
    ASSERT_NO_FATAL_FAILURE(openEffects());
    pressItem(c.position);
    cpa->UpdateColor(Hsv{0.3f, 0.6f, 0.8f, 1});
    // A copy, since doneAndReopen replaces the picker that cpa points to.
    const Color kept = cpa->Color;
    ASSERT_NO_FATAL_FAILURE(doneAndReopen());
    ASSERT_NO_FATAL_FAILURE(openEffects());
    EXPECT_TRUE(equipped(c.position));
    const std::string before = portrait(Digits::Exact);
    pressItem(c.position);
    EXPECT_EQ(cpa->Color, kept) << "the picker starts on the worn colour";
    // Far from the kept colour, so a cancel that did nothing would fail the checks below.
    cpa->UpdateColor(Hsv{0.9f, 1, 1, 1});
    cancelPanel();
    ASSERT_NE(fm->getImage(c.key), nullptr) << "a worn effect stays on";
    EXPECT_EQ(shade(*fm->getImage(c.key)), kept);
    EXPECT_EQ(portrait(Digits::Exact), before);
    // Cancel leaves a worn effect on, so it is taken off by hand; otherwise the waterfall's round
    // would start with the water still worn.
    fm->Remove(c.key);
    frame();
  }
}

TEST_F(EffectButtonsTest, TheTintButtonRegistersTheTintSoThatAWornOneIsRestoredOnCancel) {
  ASSERT_NO_FATAL_FAILURE(openEffects());
  pressItem(10);
  EXPECT_EQ(fm->xtraStuff.count("CX"), 1u);
  cpa->UpdateColor(Hsv{0.6f, 0.8f, 0.9f, 1});
  ASSERT_NO_FATAL_FAILURE(doneAndReopen());
  ASSERT_NO_FATAL_FAILURE(openEffects());
  EXPECT_TRUE(equipped(10));
  const std::string before = portrait(Digits::Exact);
  pressItem(10);
  cpa->UpdateColor(Hsv{0.1f, 1, 1, 1});
  // Shows that the print does notice the tint; without this the equality after cancel could hold
  // for nothing.
  EXPECT_NE(portrait(Digits::Exact), before);
  cancelPanel();
  EXPECT_EQ(fm->xtraStuff.count("CX"), 1u);
  EXPECT_EQ(portrait(Digits::Exact), before);
}

TEST_F(EffectButtonsTest, ThePlainColourBackgroundShowsThePickedColourAndCancelGivesThePictureBack) {
  dm->bg_(false);
  for (int i = 0; i < 24 && !(dm->items.size() > 2 && dm->items[2]->activeSelf()); ++i) frame();
  ASSERT_TRUE(dm->items.size() > 2 && dm->items[1]->activeSelf());
  Image* background = fm->getImage("bg");
  ASSERT_NE(background, nullptr);
  ASSERT_TRUE(background->sprite());
  // Copied before the press, which swaps the sprite on this same Image.
  const std::string picture = background->sprite()->name;
  const Color camera = Camera::main()->backgroundColor();
  const std::string before = portrait(Digits::Exact);
  pressItem(1);
  EXPECT_TRUE(panelOpen());
  ASSERT_TRUE(background->sprite());
  EXPECT_EQ(background->sprite()->name, " ") << "the background picture gives way to a clear one";
  // Two colours, so that a camera which took just the first pick would fail.
  for (const Hsv& hsv : {Hsv{0.6f, 0.5f, 0.3f, 1}, Hsv{0.1f, 0.8f, 1, 1}}) {
    cpa->UpdateColor(hsv);
    EXPECT_EQ(Camera::main()->backgroundColor(), cpa->Color) << "the screen shows the picked colour";
  }
  cancelPanel();
  ASSERT_TRUE(background->sprite());
  EXPECT_EQ(background->sprite()->name, picture);
  EXPECT_EQ(Camera::main()->backgroundColor(), camera);
  EXPECT_EQ(portrait(Digits::Exact), before);
}

}  // namespace
