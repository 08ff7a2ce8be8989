// Putting items on the real stage and taking them off: where each kind's pictures go, what
// the undo record holds, and the rules' edge cases.

#include "src/portrait/face_manager.h"

#include "engine/io/config.h"
#include "engine/io/paths.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/io/web_request.h"
#include "engine/motion/routines.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "scenes/stage_scene.h"
#include "tests/support/engine_reset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FaceSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vellory_faceset_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    vellory::test::resetEngine();
    ASSERT_TRUE(Paths::configure(dir.string(), VELLORY_RESOURCE_DIR));
    Prefs::setInt("intro", 1);
    scenes::registerStageScene();
    SceneManager::loadScene(0);
    frame();
    fm = FaceManager::Instance();
    ASSERT_NE(fm, nullptr);
  }
  void TearDown() override {
    vellory::test::resetEngine();
    fs::remove_all(dir);
  }
  void frame() {
    Time::advance(1.0f / 24);
    WebRequest::poll();
    World::runUpdates();
    Routines::resumeFrame();
    World::flushDestroyed();
  }
  // A picture of the library by folder and name (any picture, for kinds the library leaves
  // to downloads a stand-in with the right name).
  static SpritePtr pic(const std::string& folder, const std::string& name) {
    if (auto s = Resources::load(folder, name)) return s;
    ImageData img{4, 4, std::vector<std::uint8_t>(64, 255)};
    return Sprite::fromTexture(Texture::create(std::move(img), name), name);
  }
  static std::string parentName(const Image* i) { return i->gameObject()->parent()->name(); }

  fs::path dir;
  FaceManager* fm = nullptr;
};

TEST_F(FaceSetTest, CreatedPicturesGoToTheirParentPositionAndLayer) {
  struct Case {
    itemType kind;
    const char* folder;
    const char* picture;
    const char* parent;
    Vec2 position;
    bool pair;
  };
  const Case cases[] = {
      {itemType::glasses, "clothes", "glasses_circle", "face", {-7.5f, 72.5f}, false},
      {itemType::harts, "xtra", "hart", "face", {6, 524.4f}, false},
      {itemType::hrclip, "xtra", "hrclip", "face", {354.7f, 197.8f}, false},
      {itemType::freckles, "body", "freckles", "face", {0, -92.4f}, false},
      {itemType::b0odnos, "xtra", "b0plaster", "nose", {24.1f, -30.4f}, false},
      {itemType::sl1, "xtra", "sl1", "lips", {0.55f, 11.1f}, false},
      {itemType::se, "eye", "se1", "w_hites", {-3, 7.783465f}, true},
      {itemType::eear, "xtra", "eecat", "face", {-328.1f, 505.5f}, true},
      {itemType::veil, "clothes", "veil", "body", {2, 1410}, false},
      {itemType::Halo, "misc", "Halo", "head", {-8, 648.9f}, false},
  };
  for (const Case& c : cases) {
    const UndoInfo u = fm->faceSet(pic(c.folder, c.picture), c.kind);
    ASSERT_TRUE(u.set) << c.picture;
    EXPECT_EQ(parentName(u.set.get()), c.parent) << c.picture;
    EXPECT_EQ(u.set->transform().anchoredPosition(), c.position) << c.picture;
    EXPECT_EQ(u.set->sprite()->name, c.picture);
    EXPECT_EQ(u.before, nullptr) << c.picture;  // a new picture: nothing shown before
    EXPECT_EQ(static_cast<bool>(u.set2), c.pair) << c.picture;
    const std::string key = std::string(c.picture).substr(0, 2);
    EXPECT_EQ(fm->getImage(key), u.set.get()) << c.picture;
  }
  // Layers: the hair clip goes right after the bangs, the glasses in front of everything.
  Image* clip = fm->getImage("hr");
  Image* bangs = fm->bangs.get();
  EXPECT_EQ(clip->gameObject()->siblingIndex(), bangs->gameObject()->siblingIndex() + 1);
  // Lips' sparkle gets the additive material.
  EXPECT_EQ(fm->getImage("sl")->material()->shader(), Shader::uiAdditive());
}

TEST_F(FaceSetTest, FixedPartsKeepWhatTheyShowedBefore) {
  const SpritePtr iris1 = fm->leftE[1]->sprite();
  const UndoInfo u = fm->faceSet(pic("eye", "ir1"), itemType::iris);
  EXPECT_EQ(u.set.get(), fm->leftE[1].get());
  EXPECT_EQ(u.set2.get(), fm->rightE[1].get());
  EXPECT_EQ(u.before, iris1);

  // Back hair: the size before is kept in beforeC2 as width / 1500, height / 2500.
  const Vec2 size = fm->hair->transform().size();
  const UndoInfo h = fm->faceSet(pic("bh", "bh2"), itemType::bh_air);
  EXPECT_FLOAT_EQ(h.beforeC2.r, size.x / 1500);
  EXPECT_FLOAT_EQ(h.beforeC2.g, size.y / 2500);

  // Bangs: "b_92" hangs lower.
  fm->faceSet(pic("b_", "b_92"), itemType::b_ngs);
  EXPECT_FLOAT_EQ(fm->bangs->transform().anchoredPosition().y, 588.1f);
  fm->faceSet(pic("b_", "b_3"), itemType::b_ngs);
  EXPECT_FLOAT_EQ(fm->bangs->transform().anchoredPosition().y, 465.0f);
}

TEST_F(FaceSetTest, ReusedPicturesAndRemovals) {
  // Hearts twice: one picture; removing takes its particles too.
  const UndoInfo first = fm->faceSet(pic("xtra", "hart"), itemType::harts);
  const UndoInfo again = fm->faceSet(pic("xtra", "hart"), itemType::harts);
  EXPECT_EQ(first.set.get(), again.set.get());
  EXPECT_EQ(again.before->name, "hart");
  GameObject* particles = GameObject::create("hartic", GameObject::findWithTag("Finish"));
  Weak<GameObject> weakParticles(particles);
  Weak<Image> heart = first.set;
  fm->Remove("ha");
  frame();
  EXPECT_FALSE(heart);
  EXPECT_FALSE(weakParticles);
  EXPECT_EQ(fm->xtraStuff.count("ha"), 0u);

  // Bronzer then braces (both "br"): braces move the first bronzer picture, the second stays.
  const UndoInfo bronzer = fm->faceSet(pic("body", "bronzer"), itemType::bronzer);
  ASSERT_TRUE(bronzer.set2);
  EXPECT_EQ(bronzer.set->transform().anchorMin(), Vec2(0, 0.5f));
  EXPECT_EQ(bronzer.set2->transform().anchorMin(), Vec2(1, 0.5f));
  const UndoInfo braces = fm->faceSet(pic("body", "braces"), itemType::braces);
  EXPECT_EQ(braces.set.get(), bronzer.set.get());
  EXPECT_EQ(braces.set->transform().anchoredPosition(), Vec2(0, 33.4f));
  EXPECT_TRUE(fm->xtraStuff.count("br2"));

  // A default key stays on.
  fm->faceSet(pic("clothes", "t_b"), itemType::t_clothes);
  fm->Remove("t_");
  frame();
  EXPECT_TRUE(fm->clothes);
  EXPECT_TRUE(fm->xtraStuff.count("t_"));

  // The blush is only hidden.
  fm->faceSet(pic("body", "blush"), itemType::blush);
  EXPECT_TRUE(fm->skin[6]->gameObject()->activeSelf());
  fm->Remove("bl");
  EXPECT_FALSE(fm->skin[6]->gameObject()->activeSelf());
  EXPECT_TRUE(fm->skin[6]);
}

TEST_F(FaceSetTest, StickersHandsAndMirroredPairs) {
  // "StDVA" makes a pair; another sticker drops the second and keeps its picture for undo.
  const UndoInfo dva = fm->faceSet(pic("misc", "StDVA"), itemType::Sticker);
  ASSERT_TRUE(dva.set2);
  EXPECT_EQ(dva.set->transform().localEulerAngles(), Vec3(0, 180, 0));  // mirrored at creation
  dva.set2->setColor(Color(0.5f, 0.5f, 0.5f, 1));
  const UndoInfo star = fm->faceSet(pic("xtra", "Ststar"), itemType::Sticker);
  EXPECT_EQ(star.set.get(), dva.set.get());
  ASSERT_NE(star.before2, nullptr);
  EXPECT_EQ(star.before2->name, "StDVA");
  EXPECT_FLOAT_EQ(star.beforeC2.r, 0.5f);
  frame();
  EXPECT_EQ(fm->xtraStuff.count("St2"), 0u);
  // Reusing the picture does not turn it again.
  EXPECT_EQ(star.set->transform().localEulerAngles(), Vec3(0, 180, 0));

  // Hands: the skin colour on first wear; "HAmilk" then "HAheart" drops the second picture and
  // keeps the hand's colour.
  fm->skin[0]->setColor(Color(0.9f, 0.8f, 0.7f, 1));
  const Color skin = fm->handSkin();
  fm->faceSet(pic("hands", "HAmilk"), itemType::HANDS);
  for (int i = 0; i < 48 && !fm->xtraStuff.count("HA2"); ++i) frame();  // the second picture downloads
  Image* hand = fm->getImage("HA");
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(parentName(hand), "head");
  ASSERT_TRUE(fm->xtraStuff.count("HA2"));
  hand->setColor(Color(0.2f, 0.3f, 0.4f, 1));
  const UndoInfo heart = fm->faceSet(pic("hands", "HAheart"), itemType::HANDS);
  frame();
  EXPECT_EQ(fm->xtraStuff.count("HA2"), 0u);
  EXPECT_EQ(heart.set->color(), Color(0.2f, 0.3f, 0.4f, 1));
  EXPECT_EQ(heart.set->transform().anchoredPosition(), Vec2(0, -882));
  EXPECT_NE(skin, Color(0.2f, 0.3f, 0.4f, 1));
}

TEST_F(FaceSetTest, SecondPicturesThatCannotBeHadLeaveOnePicture) {
  ASSERT_TRUE(Config::setOverride("assets.base_url=\"file:///nonexistent/vellory/bundles\""));
  fm->faceSet(pic("hands", "HApaw"), itemType::HANDS);
  const UndoInfo cyborg = fm->faceSet(pic("body", "cyborg"), itemType::cyborg);
  for (int i = 0; i < 24; ++i) frame();
  ASSERT_NE(fm->getImage("HA"), nullptr);
  EXPECT_EQ(fm->xtraStuff.count("HA2"), 0u);
  ASSERT_TRUE(cyborg.set2);
  EXPECT_FALSE(cyborg.set2->gameObject()->activeSelf());
  EXPECT_TRUE(cyborg.set->gameObject()->activeSelf());
  fm->Remove("cy");  // both go, the hidden one too
  frame();
  EXPECT_FALSE(cyborg.set2);
}

TEST_F(FaceSetTest, BackgroundColourAndEffectMarkers) {
  Image* bg = fm->getImage("bg");
  ASSERT_NE(bg, nullptr);
  const Color tint = bg->color();
  const UndoInfo same = fm->faceSet(bg->sprite(), itemType::bg);
  EXPECT_EQ(bg->color(), tint);  // the same picture keeps its colour
  EXPECT_EQ(same.beforeC, tint);
  fm->faceSet(pic("bg", "bgzsky"), itemType::bg);
  EXPECT_EQ(bg->color(), Color::white());

  // Markers register a key with no picture; the glitch switches on once.
  const UndoInfo glitch = fm->faceSet(pic("xtra", "GXlitch"), itemType::GXlitch);
  EXPECT_FALSE(glitch.set);
  EXPECT_EQ(glitch.before->name, "GXlitch");
  ASSERT_TRUE(fm->xtraStuff.count("GX"));
  EXPECT_EQ(fm->xtraStuff["GX"].get(), nullptr);
  fm->Remove("GX");
  EXPECT_EQ(fm->xtraStuff.count("GX"), 0u);

  // No picture: nothing changes.
  const UndoInfo none = fm->faceSet(nullptr, itemType::glasses);
  EXPECT_FALSE(none.set);
  EXPECT_EQ(fm->xtraStuff.size(), 1u);  // only the background
}

}  // namespace
