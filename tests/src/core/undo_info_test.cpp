/*
 * Exercises UndoInfo as a plain value that pairs handles to images with the pictures and colours
 * they had before. The fixture resets the engine on both sides of a test and loads a scene, which
 * the tests that create game objects build on. The last test covers a second use of the colour,
 * carrying a hair size through encodeHairSize and decodeHairSize.
 */
#include "src/core/undo_info.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "src/core/vlr_utils.h"
#include "tests/support/engine_reset.h"

#include <gtest/gtest.h>

namespace {

class UndoInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vellory::test::resetEngine();
    // Registered under index 0 first, because loadScene(0) asks for the scene by that index.
    engine::SceneManager::registerScene(0, "stage", [](engine::Scene&) {});
    stage = engine::SceneManager::loadScene(0);
  }
  void TearDown() override { vellory::test::resetEngine(); }

  engine::Scene* stage = nullptr;
};

TEST_F(UndoInfoTest, NewRecordIsEmptyAndWhite) {
  const UndoInfo u;
  EXPECT_FALSE(u.set);
  EXPECT_FALSE(u.set2);
  EXPECT_EQ(u.before, nullptr);
  EXPECT_EQ(u.before2, nullptr);
  EXPECT_EQ(u.beforeC, engine::Color(1, 1, 1, 1));
  EXPECT_EQ(u.beforeC2, engine::Color(1, 1, 1, 1));
}

TEST_F(UndoInfoTest, CopiesAreIndependentValues) {
  auto* eye = engine::GameObject::create("leftIris", *stage);
  auto* image = eye->addComponent<engine::Image>();
  auto picture = std::make_shared<engine::Sprite>();
  picture->name = "irblind";

  UndoInfo a;
  a.set = image;
  a.before = picture;
  a.beforeC = engine::Color(0.2f, 0.3f, 0.4f, 1);

  UndoInfo b = a;
  b.beforeC = engine::Color::black();
  // Nulling the copy's pointer drops only its own reference, so a.before still holds the picture.
  b.before = nullptr;
  EXPECT_EQ(a.beforeC, engine::Color(0.2f, 0.3f, 0.4f, 1));
  EXPECT_EQ(a.before, picture);
  EXPECT_EQ(b.set.get(), image);  // both records point at the same portrait image
}

TEST_F(UndoInfoTest, DestroyedImageReadsAsNone) {
  auto* ear = engine::GameObject::create("leftEar", *stage);
  UndoInfo u;
  u.set = ear->addComponent<engine::Image>();
  ASSERT_TRUE(u.set);
  engine::destroy(ear);
  // The handle is read only after this flush; the test promises nothing about its state between
  // destroy and flush.
  engine::World::flushDestroyed();
  EXPECT_FALSE(u.set);
  EXPECT_EQ(u.set.get(), nullptr);
}

TEST_F(UndoInfoTest, SecondImageFallsBackToTheFirstPicture) {
  auto left = std::make_shared<engine::Sprite>();
  auto right = std::make_shared<engine::Sprite>();
  UndoInfo u;
  u.before = left;
  EXPECT_EQ(u.pictureForSet2(), left);
  u.before2 = right;
  EXPECT_EQ(u.pictureForSet2(), right);
}

TEST_F(UndoInfoTest, HairSizeRoundTripsThroughTheSecondColour) {
  // Width is stored as a fraction of 1500 in r and height as a fraction of 2500 in g: 1080 becomes
  // 0.72 and 1229 becomes 0.4916.
  const engine::Color c = UndoInfo::encodeHairSize({1080, 1229});
  EXPECT_FLOAT_EQ(c.r, 1080.0f / 1500.0f);
  EXPECT_FLOAT_EQ(c.g, 1229.0f / 2500.0f);
  const engine::Vec2 back = UndoInfo::decodeHairSize(c);
  EXPECT_FLOAT_EQ(back.x, 1080);
  EXPECT_FLOAT_EQ(back.y, 1229);

  // Every size the hair sliders reach stays inside a colour's 0..1 range.
  for (const auto& [name, h] : VLRUtils::getHairDimensions()) {
    const engine::Color big = UndoInfo::encodeHairSize(h.sizeAt(1));
    EXPECT_LE(big.r, 1.0f) << name;
    EXPECT_LE(big.g, 1.0f) << name;
    const engine::Vec2 size = UndoInfo::decodeHairSize(big);
    // The tolerance absorbs float rounding from dividing and multiplying back.
    EXPECT_NEAR(size.x, h.sizeAt(1).x, 1e-3) << name;
    EXPECT_NEAR(size.y, h.sizeAt(1).y, 1e-3) << name;
  }
}

}  // namespace
