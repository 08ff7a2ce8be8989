// FaceManager on its own: the blink rule and the star balance kept in the wallet.

#include "src/portrait/face_manager.h"

#include "engine/io/config.h"
#include "engine/io/paths.h"
#include "engine/io/prefs.h"
#include "engine/motion/routines.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "tests/support/engine_reset.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The buffer holds 2 x 2 pixels at 4 bytes each, 16 in all. Each call makes a new sprite, so tests
// that compare sprites by pointer must keep the one they set.
SpritePtr named(const std::string& name) {
  ImageData img{2, 2, std::vector<std::uint8_t>(16, 255)};
  return Sprite::fromTexture(Texture::create(std::move(img), name), name);
}

class FaceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vellory_fm_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    vellory::test::resetEngine();
    ASSERT_TRUE(Paths::configure(dir.string()));
    // These settings go in after the engine reset and before any test builds a FaceManager, whose
    // balance lives in the wallet file.
    for (const char* s : {"wallet.star_password=\"0123456789\"", "wallet.date_password=\"abcdefghij\"",
                          "wallet.rewards_password=\"ABCDEFGHIJ\"", "wallet.init_vector=\"0123456789abcdef\""})
      ASSERT_TRUE(Config::setOverride(s));
    Prefs::setInt("intro", 1);
    // Scene 0 gets an empty builder, so loading it adds no objects and each test builds its own
    // stage.
    SceneManager::registerScene(0, "stage", [](Scene&) {});
    scene = SceneManager::loadScene(0);
  }
  void TearDown() override {
    vellory::test::resetEngine();
    fs::remove_all(dir);
  }

  // Fills only the two eye slots of `skin` and the two blink sprites. `eyes` is overwritten on
  // each call, so after a reload it points at the new stage's images.
  FaceManager* makeStage() {
    GameObject* stage = GameObject::create("Stage", *scene);
    for (int i = 0; i < 2; ++i) {
      GameObject* eye = GameObject::create("eye", stage);
      eyes[i] = eye->addComponent<Image>();
    }
    auto* fm = stage->addComponent<FaceManager>();
    fm->skin[2] = eyes[0];
    fm->skin[3] = eyes[1];
    fm->half = named("half");
    fm->blink = named("blink");
    return fm;
  }
  // One step of 1/24 s. Time moves first so that updates and routines see the new time, and
  // destroyed objects are flushed last.
  void frame() {
    Time::advance(1.0f / 24);
    World::runUpdates();
    Routines::resumeFrame();
    World::flushDestroyed();
  }

  fs::path dir;
  Scene* scene = nullptr;
  Image* eyes[2] = {};
};

TEST_F(FaceManagerTest, EyesShowingHappyOrSquintOrClosedNeverBlink) {
  FaceManager* fm = makeStage();
  frame();  // start(): installs the touch reader
  // "e_round" is the control: it must blink, or the two negative cases would also pass with a
  // `startBlink` that does nothing.
  for (const char* name : {"e_hpy", "e_sq", "e_round"}) {
    const SpritePtr shape = named(name);
    eyes[0]->setSprite(shape);
    eyes[1]->setSprite(shape);
    bool changed = false;
    fm->startBlink();
    for (int i = 0; i < 40; ++i) {
      frame();
      // The flag latches, because the eye is back on `shape` by the end and a final check alone
      // would miss the blink. 40 frames cover about 1.67 s.
      changed = changed || eyes[0]->sprite() != shape;
    }
    EXPECT_EQ(changed, std::string(name) == "e_round") << name;
    EXPECT_EQ(eyes[0]->sprite(), shape) << name;  // a blink always ends on the eye it began with
  }
  eyes[0]->setSprite(fm->blink);
  fm->startBlink();
  for (int i = 0; i < 40; ++i) {
    frame();
    EXPECT_EQ(eyes[0]->sprite(), fm->blink);
  }
}

TEST_F(FaceManagerTest, TheStarBalanceSurvivesARestart) {
  FaceManager* fm = makeStage();
  EXPECT_EQ(fm->stars(), 0u);
  fm->setStars(42);
  // The data directory stays in place across this reset. `scene` is reloaded and `fm` is not used
  // again.
  World::reset();
  scene = SceneManager::loadScene(0);
  FaceManager* again = makeStage();
  EXPECT_EQ(again->stars(), 42u);
}

TEST_F(FaceManagerTest, AWalletThatCannotBeReadLeavesTheBalanceUnknownUntilItReads) {
  // Storing 42 first puts a real wallet file on disk for the rename below.
  makeStage()->setStars(42);
  const fs::path wallet = dir / "AssetData" / "SD.dat";
  fs::rename(wallet, dir / "kept.dat");
  fs::create_directory(wallet);  // in the wallet's place, something that cannot be read
  World::reset();
  scene = SceneManager::loadScene(0);
  FaceManager* fm = makeStage();
  EXPECT_TRUE(fm->starsUnavailable());
  EXPECT_EQ(fm->stars(), 0u);
  fm->setStars(5);
  EXPECT_EQ(fm->stars(), 0u) << "a change computed from an unknown balance is not kept";
  nlohmann::json out;
  fm->dump(out);
  EXPECT_EQ(out["walletUnavailable"], true);

  // The directory must go first, since a file cannot be renamed over a directory.
  fs::remove(wallet);
  fs::rename(dir / "kept.dat", wallet);
  // This call makes the wallet readable again but drops its own 6: the balance returns to the
  // stored 42. Only the next call, made from a known balance, is kept.
  fm->setStars(6);
  EXPECT_FALSE(fm->starsUnavailable());
  EXPECT_EQ(fm->stars(), 42u) << "the stored balance comes back";
  fm->setStars(43);
  EXPECT_EQ(fm->stars(), 43u);
}

TEST_F(FaceManagerTest, ASecondFaceManagerRemovesItself) {
  FaceManager* first = makeStage();
  GameObject* other = GameObject::create("Stage2", *scene);
  other->addComponent<FaceManager>();
  // Removal takes effect at this flush, and the whole "Stage2" object goes, not just its
  // component.
  World::flushDestroyed();
  EXPECT_EQ(FaceManager::Instance(), first);
  EXPECT_EQ(findObject("Stage2"), nullptr);
}

TEST_F(FaceManagerTest, TheDumpShowsEffectMarkersAsNullAndPicturesByName) {
  FaceManager* fm = makeStage();
  for (const char* marker : {"GX", "P0", "P8", "FR", "BN", "BM", "RP", "CX"}) fm->xtraStuff[marker] = FaceManager::ImageRef();
  GameObject* hat = GameObject::create("hat", fm->gameObject());
  auto* picture = hat->addComponent<Image>();
  picture->setSprite(named("h_3"));
  fm->xtraStuff["HT"] = picture;
  nlohmann::json out;
  fm->dump(out);
  for (const char* marker : {"GX", "P0", "P8", "FR", "BN", "BM", "RP", "CX"})
    EXPECT_TRUE(out["xtraStuff"][marker].is_null()) << marker;
  // A picture is dumped as object name, colon, sprite name.
  EXPECT_EQ(out["xtraStuff"]["HT"], "hat:h_3");
}

}  // namespace
