// The first-run tutorial, driven through the stage's own touch reader: the handler lists it
// leaves on the stage after each of its six steps, the double tap that opens the menu, the
// last tap over the menu, and the phrases of the device language.

#include "src/portrait/intro.h"

#include "app/vellory_identity.h"
#include "engine/base/app_identity.h"
#include "engine/base/math.h"
#include "engine/io/prefs.h"
#include "engine/scene/scene.h"
#include "tests/src/dressup/menu_visit_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

Names sorted(Names n) {
  std::sort(n.begin(), n.end());
  return n;
}

class IntroTest : public MenuVisitFixture {
 protected:
  bool firstStart() const override { return true; }

  void SetUp() override {
    engine::AppIdentity::set(velloryIdentity());  // VELLORY_LANGUAGE names the device language
    ::setenv("VELLORY_LANGUAGE", language(), 1);
    MenuVisitFixture::SetUp();
    engine::GameObject* tutorial = fm->gameObject()->child(2);
    ASSERT_NE(tutorial, nullptr);
    intro = engine::Weak<Intro>(tutorial->getComponent<Intro>());
    ASSERT_TRUE(intro);
  }
  void TearDown() override {
    MenuVisitFixture::TearDown();
    ::unsetenv("VELLORY_LANGUAGE");
    engine::AppIdentity::set({});
  }
  virtual const char* language() const { return "en"; }

  // A tap on the portrait, and two touches 2 frames apart (a double tap).
  void tapFace() { tap(kFace); }
  void doubleTapFace() {
    tap(kFace);
    tap(kFace);
  }
  // The centre of the speech bubble on the screen.
  engine::Vec2 bubbleCentre() const {
    engine::Vec3 corners[4];
    intro->speechBbl->transform().worldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  std::string spoken() const { return intro->speech->text(); }

  void expectHandlers(const Names& single, const Names& dbl, const char* step) {
    EXPECT_EQ(intro->step(), step);
    EXPECT_EQ(sorted(fm->OnSingleTap.names()), sorted(single)) << step;
    EXPECT_EQ(sorted(fm->OnDoubleTap.names()), sorted(dbl)) << step;
  }

  static constexpr engine::Vec2 kFace{540, 1300};
  engine::Weak<Intro> intro;
};

TEST_F(IntroTest, EachStepLeavesItsHandlersAndTheLastTapOverTheMenuEndsIt) {
  seconds(1.5f);
  expectHandlers({"Change"}, {}, "hello");
  EXPECT_EQ(spoken(), "hello hello~");
  EXPECT_TRUE(intro->gameObject()->activeInHierarchy());

  tapFace();
  seconds(1.5f);
  expectHandlers({"Change"}, {}, "tapOnce");
  EXPECT_EQ(spoken(), "tap once to look");

  tapFace();
  seconds(1.5f);
  expectHandlers({"Change", "look"}, {}, "tap");
  EXPECT_TRUE(intro->pointer->gameObject()->activeSelf());
  EXPECT_FALSE(intro->face->gameObject()->activeSelf());

  tapFace();
  seconds(1.5f);
  expectHandlers({"Change", "look"}, {"Change"}, "tapTwice");
  EXPECT_EQ(spoken(), "tap twice to change things up!");
  EXPECT_FALSE(intro->pointer->gameObject()->activeSelf());

  // A double tap here advances on its first touch; the second touch finds no double-tap
  // handler left, so the menu stays closed.
  tap(kFace);
  EXPECT_EQ(intro->step(), "tapT");
  tap(kFace);
  frames(3);
  EXPECT_EQ(menuScene(), nullptr);
  seconds(1.5f);
  expectHandlers({"look"}, {"menu", "Change"}, "tapT");
  EXPECT_TRUE(intro->pointer->gameObject()->activeSelf());

  // The next double tap opens the menu and shows the last phrase over it.
  seconds(0.5f);
  doubleTapFace();
  frames(2);
  ASSERT_NE(menuScene(), nullptr);
  seconds(1.5f);
  expectHandlers({"Change"}, {}, "thatsIt");
  EXPECT_EQ(spoken(), "that's it; have fun! :D");
  EXPECT_EQ(intro->gameObject()->parent(), menuScene()->root(0));
  EXPECT_TRUE(fm->updateDelegate);

  // The last tap, on the bubble over the menu: the touch reader is cleared as the open menu
  // expects, the menu stays, and the tutorial is gone once its bubble has popped away.
  tap(bubbleCentre());
  EXPECT_FALSE(fm->updateDelegate);
  EXPECT_TRUE(fm->OnSingleTap.names().empty());
  seconds(0.6f);
  EXPECT_FALSE(intro);
  ASSERT_NE(menuScene(), nullptr);
  EXPECT_TRUE(menuScene()->root(0)->getComponent<DressManager>()->panelGroup()->interactable);
}

TEST_F(IntroTest, FirstStartStoresItsSettings) {
  EXPECT_EQ(engine::Prefs::getInt("intro"), 1);
  for (const char* k : {"themeR", "themeG", "themeB"}) EXPECT_EQ(engine::Prefs::getInt(k), 35) << k;
  EXPECT_EQ(engine::Prefs::getInt("Lang"), 0);
}

// A device language without its own phrases reads the English ones; one with them reads its
// own.
class IntroGermanTest : public IntroTest {
  const char* language() const override { return "de"; }
};
class IntroThaiTest : public IntroTest {
  const char* language() const override { return "th"; }
};

TEST_F(IntroGermanTest, ShowsTheEnglishPhrases) {
  seconds(1);
  EXPECT_EQ(spoken(), "hello hello~");
}

TEST_F(IntroThaiTest, ShowsTheThaiPhrases) {
  seconds(1);
  EXPECT_EQ(engine::Prefs::getInt("Lang"), 5);
  EXPECT_EQ(spoken(), "สวัสดี สวัสดี~");
}

// Any later start: the tutorial is destroyed before it shows and the stage has its normal
// gestures.
class LaterStartTest : public MenuVisitFixture {};

TEST_F(LaterStartTest, DestroysTheTutorialUnseen) {
  frame();
  EXPECT_EQ(fm->gameObject()->find("tutorial"), nullptr);
  EXPECT_EQ(fm->OnSingleTap.names(), Names{"look"});
  EXPECT_EQ(fm->OnDoubleTap.names(), Names{"menu"});
}

}  // namespace
