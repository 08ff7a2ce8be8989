// The randomizer: what it draws (the kinds, the clashing pairs, the palettes), and a press of
// the randomize tab on the real stage and menu: what it puts on, hides and colours, what
// cancel and done do, the locks, and that a seed repeats a result.

#include "src/randomizer/randomize.h"

#include "engine/app/scene_dump.h"
#include "engine/app/script.h"
#include "engine/base/random.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/camera.h"
#include "engine/ui/toggle.h"
#include "src/assets/resources_manager.h"
#include "src/core/vlr_utils.h"
#include "src/randomizer/randomizer_commands.h"
#include "tests/src/dressup/menu_visit_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

namespace {

using engine::Color;
using engine::Random;

// Kinds that every draw must contain. The tests count whatever else is drawn as an extra.
const std::set<itemType> kBase = {itemType::ebrow, itemType::bh_air, itemType::b_ngs,    itemType::e_ye,
                                  itemType::bg,    itemType::t_clothes, itemType::skin};
// The first kind of each group is its pivot: it clashes with each of the others, while those may
// still appear together when the pivot is absent.
const std::vector<std::vector<itemType>> kGroups = {
    {itemType::msk, itemType::b0odnos, itemType::bood, itemType::JBandage, itemType::lippiercing, itemType::bubble},
    {itemType::BOW, itemType::chneckwear},
    {itemType::harts, itemType::flower},
    {itemType::hesidehorn, itemType::unicorn, itemType::eear, itemType::flower},
};

// Checks the rules on 3000 fixed seeds, so a failure can be repeated from the seed it prints. The
// extremes over all seeds are checked at the end: some draw must have no extras, and the largest
// must have between 10 and 15.
TEST(RandomItemsTest, BaseKindsAlwaysAndUpToFifteenSmallExtrasWithoutClashes) {
  std::size_t fewest = 100, most = 0;
  for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
    Random::seed(seed);
    const std::set<itemType> items = randomize::getRandomItems();
    for (itemType k : kBase) ASSERT_TRUE(items.count(k)) << seed;
    std::size_t extras = 0;
    for (itemType k : items) {
      if (kBase.count(k)) continue;
      // This relies on the numeric order of itemType: a kind inserted among the first 26 moves the
      // range that counts as small extras.
      const int v = static_cast<int>(k);
      ASSERT_TRUE(v >= 5 && v <= 25) << seed << " drew kind " << v;
      ++extras;
    }
    fewest = std::min(fewest, extras);
    most = std::max(most, extras);
    EXPECT_FALSE(items.count(itemType::unicorn));
    // A pivot that stayed shares the set with no other member of its group.
    for (const auto& g : kGroups) {
      // Without its pivot a group sets no limit, so its other members are not checked.
      if (!items.count(g[0])) continue;
      for (std::size_t i = 1; i < g.size(); ++i) EXPECT_FALSE(items.count(g[i])) << seed;
    }
  }
  EXPECT_EQ(fewest, 0u);
  EXPECT_LE(most, 15u);
  EXPECT_GE(most, 10u);
}

// Exactly one of the two must survive, and neither may be favoured strongly. An even choice would
// keep each about 100 times in 200 with a standard deviation near 7, so a floor of 60 leaves wide
// room.
TEST(RandomItemsTest, BowWithNeckwearKeepsExactlyOneEitherWay) {
  std::map<itemType, int> kept;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    Random::seed(seed);
    std::set<itemType> items = {itemType::BOW, itemType::chneckwear};
    randomize::RemoveBadMatches(items);
    ASSERT_EQ(items.size(), 1u);
    ++kept[*items.begin()];
  }
  EXPECT_GT(kept[itemType::BOW], 60);
  EXPECT_GT(kept[itemType::chneckwear], 60);
}

TEST(PaletteTest, TwelveAndThirtyAnswerTwiceOverThirtyTwoThousandDraws) {
  // Palettes told apart by their whole colour list.
  std::map<std::vector<std::uint32_t>, int> byPalette;
  // Packs each colour into 24 bits, so bytes 228, 240, 245 become 0xE4F0F5. Alpha is left out; the
  // loop below checks that it is 1 in every palette.
  auto keyOf = [](const std::vector<Color>& p) {
    std::vector<std::uint32_t> k;
    for (const Color& c : p) k.push_back(static_cast<std::uint32_t>(c.byte(0)) << 16 | c.byte(1) << 8 | c.byte(2));
    return k;
  };
  for (int d = 0; d < randomize::kPaletteDraws; ++d) {
    const auto p = randomize::palette(d);
    ASSERT_TRUE(p.size() == 6 || p.size() == 7) << d;
    for (const Color& c : p) EXPECT_EQ(c.a, 1.0f);
  }
  // Two neighbouring draw numbers share one palette here and again at 30, which is why there are
  // fewer distinct palettes than draw numbers.
  EXPECT_EQ(keyOf(randomize::palette(12)), keyOf(randomize::palette(13)));
  EXPECT_EQ(keyOf(randomize::palette(30)), keyOf(randomize::palette(31)));
  EXPECT_EQ(randomize::palette(0)[0], Color::fromBytes(228, 240, 245));
  EXPECT_EQ(randomize::palette(14)[0], Color::fromBytes(208, 167, 146));
  EXPECT_EQ(randomize::palette(29)[5], Color::fromBytes(136, 175, 197));

  // The fixed seed makes the counts below the same on every run, so the tolerances cannot fail by
  // chance now and then.
  Random::seed(11);
  constexpr int kDraws = 32000;
  for (int i = 0; i < kDraws; ++i) ++byPalette[keyOf(randomize::getRandColor())];
  ASSERT_EQ(byPalette.size(), static_cast<std::size_t>(randomize::kPaletteCount));
  // One value in 32: 1000 expected, standard deviation about 31; two values: 2000, about 44.
  for (int d = 0; d < randomize::kPaletteDraws; ++d) {
    const int n = byPalette[keyOf(randomize::palette(d))];
    const bool twice = d == 12 || d == 13 || d == 30 || d == 31;
    // Both tolerances are about five standard deviations: 155 against 31, and 220 against 44.
    EXPECT_NEAR(n, twice ? 2000 : 1000, twice ? 220 : 155) << "draw " << d;
  }
}

// `seed N` holds for the whole run: a stage that starts again seeds from N, not the clock.
TEST(SeedCommandTest, HoldsWhenTheStageSeedsAgain) {
  // The seed command has to be registered before a script that uses it is read and run.
  RandomizerCommands::registerAll();
  auto script = engine::Script::parse("seed 5\n");
  ASSERT_TRUE(script) << script.error();
  ASSERT_TRUE(engine::Script::run(*script));
  const std::uint32_t first = Random::next();
  // Different ticks would normally start another sequence. Getting the first number again shows
  // that the generator went back to the start of seed 5.
  Random::seedFromTicks(987654);
  EXPECT_EQ(Random::next(), first);
  // The fixed seed outlives the script, so it is cleared here; otherwise later tests in this
  // process that seed from ticks would still get 5.
  Random::setFixedSeed(std::nullopt);
}

// Opens the menu on the randomize page with everything unlocked, so each test begins one press
// away from a result. Tests usually go through randomizeWith, then pressPanel, and compare
// portrait() dumps taken around them.
class RandomizeTest : public MenuVisitFixture {
 protected:
  void SetUp() override {
    MenuVisitFixture::SetUp();
    // The tests compare whole portraits for exact equality, which idle movement between two dumps
    // would upset.
    fm->doMotion(false);
    RandomizerCommands::unlockAll();
    open();
    press("panel/randomize");
    // The component is on the menu scene's first root, so the lookup has to follow open().
    r = menuScene()->root(0)->getComponent<randomize>();
    ASSERT_NE(r, nullptr);
  }

  // Presses the page's button (or the colour panel's "again") with a seed, and waits for
  // the result with the panel open.
  void randomizeWith(std::uint32_t seed, bool again = false) {
    // Seeding directly before the click keeps other draws from using up the start of the sequence.
    Random::seed(seed);
    // The again button needs a result already on show, so this path is only for a second or later
    // call in a row.
    if (again) {
      engine::GameObject* a = dm->colorPanel()->find("again");
      ASSERT_NE(a, nullptr);
      ASSERT_TRUE(a->activeInHierarchy());
      ASSERT_TRUE(engine::EventSystem::sendClick(*a));
      frame();
    } else {
      press("panel/pages/randomize/press");
    }
    // Cancel and done are pressed on the colour panel, so the wait must last until its group is
    // interactable. A failed ASSERT leaves only this helper, and the calling test goes on.
    seconds(0.6f);
    ASSERT_TRUE(r->resultOnShow());
    ASSERT_TRUE(dm->colorPanelGroup()->interactable);
  }
  // Runs just one frame after the click. Callers that need the panel closed and the menu back add
  // their own wait.
  void pressPanel(const char* name) {
    engine::GameObject* b = dm->colorPanel()->find(name);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(engine::EventSystem::sendClick(*b));
    frame();
  }

  // The portrait as the state dump shows it, with the camera colour.
  nlohmann::json portrait() const {
    // The camera colour and the face offsets are added to the object dump so that one comparison
    // covers them too. The order of the offsets matters: the lock test reads VertEB as index 4.
    nlohmann::json j = engine::SceneDump::object(*fm->gameObject());
    const Color c = engine::Camera::main()->backgroundColor();
    j["camera"] = {c.r, c.g, c.b, c.a};
    j["offsets"] = {fm->HorzEye, fm->VertEye, fm->VertNose, fm->VertLip, fm->VertEB};
    return j;
  }

  // Borrowed from the menu scene; SetUp fills it in.
  randomize* r = nullptr;
};

TEST_F(RandomizeTest, CancelRightAfterRandomizingGivesBackTheExactPortrait) {
  const nlohmann::json before = portrait();
  randomizeWith(5);
  const nlohmann::json changed = portrait();
  // The result must really differ, in the offsets and the camera colour as well, or the equality
  // after cancel would prove nothing about restoring them.
  EXPECT_NE(changed, before);
  EXPECT_NE(changed["offsets"], before["offsets"]);
  EXPECT_NE(changed["camera"], before["camera"]);
  pressPanel("cancel");
  seconds(0.5f);
  EXPECT_EQ(portrait(), before) << nlohmann::json::diff(before, portrait()).dump(1);
  EXPECT_FALSE(r->resultOnShow());
  EXPECT_TRUE(dm->panelGroup()->interactable);
}

// The portrait to go back to must be the one from before the first press. If the second press
// recorded it afresh, cancel would land on the result of seed 5.
TEST_F(RandomizeTest, PressingAgainMakesANewResultAndCancelStillReturnsToTheFirst) {
  const nlohmann::json before = portrait();
  randomizeWith(5);
  const nlohmann::json first = portrait();
  randomizeWith(6, true);
  EXPECT_NE(portrait(), first);
  pressPanel("cancel");
  seconds(0.5f);
  EXPECT_EQ(portrait(), before) << nlohmann::json::diff(before, portrait()).dump(1);
}

TEST_F(RandomizeTest, TheSameSeedGivesTheSamePortrait) {
  randomizeWith(21);
  const nlohmann::json first = portrait();
  // Cancelling first lets both runs start from the same portrait, so only the seed decides the
  // result.
  pressPanel("cancel");
  seconds(0.5f);
  randomizeWith(21);
  EXPECT_EQ(portrait(), first) << nlohmann::json::diff(first, portrait()).dump(1);
}

TEST_F(RandomizeTest, AWornExtraIsHiddenNotReplacedAndDoneTakesItOff) {
  ResourcesManager* rm = ResourcesManager::Instance();
  fm->faceSet(rm->getSprite(itemType::glasses, ""), itemType::glasses);
  // The raw pointer identifies the worn picture: finding the same pointer after randomizing shows
  // it was hidden in place, not swapped for another.
  engine::Image* glasses = fm->xtraStuff.at("gl").get();
  ASSERT_NE(glasses, nullptr);
  randomizeWith(3);
  EXPECT_EQ(fm->xtraStuff.at("gl").get(), glasses);
  EXPECT_FALSE(glasses->gameObject()->activeSelf());
  pressPanel("cancel");
  EXPECT_TRUE(glasses->gameObject()->activeSelf());
  seconds(0.5f);

  randomizeWith(3);
  EXPECT_FALSE(glasses->gameObject()->activeSelf());
  pressPanel("done");
  // Looked up by key, not through the old pointer, because done may have destroyed the object.
  EXPECT_EQ(fm->xtraStuff.count("gl"), 0u);
}

// The test cannot ask which palette was drawn, so it searches for one that explains the result:
// the skin is its first or second colour and both irises are in its first half.
TEST_F(RandomizeTest, IrisesComeFromTheFirstHalfOfThePaletteOfTheSkin) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    randomizeWith(seed);
    const Color skin = fm->skin[4]->color();
    const Color left = fm->leftE[1]->color(), right = fm->rightE[1]->color();
    bool found = false;
    for (int d = 0; d < randomize::kPaletteDraws && !found; ++d) {
      const auto p = randomize::palette(d);
      if (p[0] != skin && p[1] != skin) continue;
      // Whole-number division gives three colours for both palette sizes, 6 / 2 and 7 / 2. The
      // same iterator ends the search, so getting it back means not found.
      const auto half = p.begin() + static_cast<std::ptrdiff_t>(p.size() / 2);
      found = std::find(p.begin(), half, left) != half && std::find(p.begin(), half, right) != half;
    }
    EXPECT_TRUE(found) << "seed " << seed;
    pressPanel("cancel");
    seconds(0.5f);
  }
}

TEST_F(RandomizeTest, AHairPictureOutsideTheSizeTableKeepsItsSize) {
  // A downloaded hair whose name the size table does not know.
  engine::Image* hair = fm->hair.get();
  // Renaming a copy leaves the shared sprite, and anything else that uses it, with its own name.
  auto custom = std::make_shared<engine::Sprite>(*hair->sprite());
  custom->name = "bhcustom";
  ASSERT_EQ(VLRUtils::getHairDimensions().count(custom->name), 0u);
  hair->setSprite(custom);
  // An unusual size, so that keeping it and replacing it are easy to tell apart.
  hair->transform().setSizeDelta({1001, 1302});
  r->randomizeParams(dm->x.get());
  EXPECT_EQ(hair->transform().sizeDelta(), engine::Vec2(1001, 1302));
  // One that it knows gets a size from its row.
  hair->setSprite(ResourcesManager::Instance()->getSprite(itemType::bh_air, "bh3"));
  r->randomizeParams(dm->x.get());
  EXPECT_NE(hair->transform().sizeDelta(), engine::Vec2(1001, 1302));
}

// An unlocked run of seed 8 is the reference for a locked run of the same seed. Locked groups must
// still use up their random draws, since a skipped draw would shift all the later ones and change
// the unlocked parts too.
TEST_F(RandomizeTest, LockedGroupsKeepTheirPicturesAndTheOthersComeOutAsWithoutLocks) {
  randomizeWith(8);
  const nlohmann::json free = portrait();
  const std::string freeHair = fm->hair->sprite()->name;
  pressPanel("cancel");
  seconds(0.5f);
  // Read after the cancel, so these are the values of the original portrait and not those of the
  // unlocked result.
  const std::string eyePicture = fm->getImage("e_")->sprite()->name;
  const engine::Vec2 irisSize = fm->leftE[1]->transform().sizeDelta();
  const Color camera = engine::Camera::main()->backgroundColor();
  for (const char* lock : {"lockEyes", "lockBackground"}) {
    engine::GameObject* t = menuObject(std::string("panel/pages/randomize/locks/") + lock + "/toggle");
    ASSERT_NE(t, nullptr) << lock;
    t->getComponent<engine::Toggle>()->setIsOn(true);
  }
  EXPECT_EQ(engine::Prefs::getInt("lockEyes"), 1);
  randomizeWith(8);
  EXPECT_EQ(fm->getImage("e_")->sprite()->name, eyePicture);
  EXPECT_EQ(fm->leftE[1]->transform().sizeDelta(), irisSize);
  EXPECT_EQ(engine::Camera::main()->backgroundColor(), camera);
  // The draws are the same, so what is not locked comes out as before.
  EXPECT_EQ(portrait()["offsets"][4], free["offsets"][4]);
  EXPECT_EQ(fm->hair->sprite()->name, freeHair);
}

}  // namespace

namespace {

TEST_F(RandomizeTest, TheHeartsEffectTakesTheColourOfTheHearts) {
  ResourcesManager* rm = ResourcesManager::Instance();
  // Guards the fixed index 14 used below.
  ASSERT_GT(rm->xtra.size(), 14u);
  // RandomizeColors is called directly here, without pressing the button, so the test hands over
  // dm itself.
  r->dm = dm;
  // The effect has to exist before the colours are drawn, or there would be nothing to recolour.
  dm->setUpParticles(rm->xtra[14], 1, Color::white(), true);
  const UndoInfo ui = fm->faceSet(rm->getSprite(itemType::harts, ""), itemType::harts);
  ASSERT_EQ(ui.set->sprite()->name, "hart");
  r->RandomizeColors({ui});
  engine::GameObject* hearts = engine::GameObject::findWithTag("Finish")->find("hartic");
  ASSERT_NE(hearts, nullptr);
  const auto& start = hearts->getComponent<engine::ParticleSystem>()->main.startColor;
  const Color c = ui.set->color();
  // Both ends of the start colour come from the item; they differ only in alpha, which is 0.2 at
  // the upper end.
  EXPECT_EQ(start.colorMin, c);
  EXPECT_EQ(start.colorMax, Color(c.r, c.g, c.b, 0.2f));
}

}  // namespace
