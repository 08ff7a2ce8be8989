/*
 * Checks how ResourcesManager maps an asset name to a download folder and how it picks a sprite
 * for an item kind. The fixture resets the engine, loads a scene and fills the clothes and eye
 * collections with tiny named sprites before each test. Unlock state comes from Prefs, so the
 * sprite tests set a key and ask again, while the URL tests depend only on the base URL override
 * in Config.
 */
#include "src/assets/resources_manager.h"

#include "engine/io/config.h"
#include "engine/io/prefs.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "tests/support/engine_reset.h"
#include "tests/support/kind_tables.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

SpritePtr named(const std::string& name) {
  // Two by two pixels at four bytes each need exactly 16 bytes; the tests look at names, not at
  // the picture.
  ImageData img{2, 2, std::vector<std::uint8_t>(16, 255)};
  return Sprite::fromTexture(Texture::create(std::move(img), name), name);
}

ResourcesManager::Collection collection(std::initializer_list<const char*> names) {
  ResourcesManager::Collection c;
  for (const char* n : names) c.push_back(named(n));
  return c;
}

class ResourcesManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first, so that scenes, settings and prefs of an earlier test cannot reach
    // the scene registered next.
    vellory::test::resetEngine();
    SceneManager::registerScene(0, "stage", [](Scene&) {});
    Scene* scene = SceneManager::loadScene(0);
    rm = GameObject::create("Stage", *scene)->addComponent<ResourcesManager>();
    // Order matters: an entry's position is the number in its unlock key. Counting from 0,
    // overalls is 8, t_c is 9 and t_b is 10, so inserting a name earlier breaks the keys used
    // below.
    rm->clothes = collection({"BOW", "bow2", "choker", "chokerbow", "chsf", "glasses_hart", "glasses_circle", "g3",
                              "overalls", "t_c", "t_b"});
    rm->eye = collection({"iris1", "white1", "lid1"});
  }
  void TearDown() override { vellory::test::resetEngine(); }
  // Not owned: the component belongs to the Stage object, and the fixture never deletes it.
  ResourcesManager* rm = nullptr;
};

TEST_F(ResourcesManagerTest, UrlFromNameFollowsThePrefixOrderCaseSensitively) {
  // This base ends in a slash and the next test's does not; both expect exactly one slash before
  // the folder.
  ASSERT_TRUE(Config::setOverride("assets.base_url=\"https://cdn.example/v2/\""));
  // Near misses pin the order and the case: b_92 is bangs but braces is body, se7 is eye but Se2
  // is misc. An empty name also falls to misc.
  const std::pair<const char*, const char*> cases[] = {
      {"b_92", "bangs"},   {"bhgab", "hair"},  {"HAmilk", "hands"},  {"l_heart", "lips"}, {"ebthin", "brow"},
      {"P!/tmp/x.png", "effects"}, {"Pstars", "effects"}, {"iris9", "eye"}, {"se7", "eye"}, {"Se2", "misc"},
      {"braces", "body"},  {"cyborg", "body"}, {"ear3", "body"},     {"e_cat", "lash"},   {"elong", "lash"},
      {"ELwing", "lash"},  {"ESpink", "lash"}, {"chokerbell", "clothes"}, {"hrclip2", "clothes"},
      {"maid", "clothes"}, {"t_c", "clothes"}, {"veil", "clothes"}, {"Zt1", "clothes"}, {"xyz", "misc"}, {"", "misc"},
  };
  for (const auto& [name, folder] : cases)
    EXPECT_EQ(ResourcesManager::getUrlFromName(name), std::string("https://cdn.example/v2/") + folder) << name;
}

// The download folder of every kind (reference table) is the folder of a name that begins with
// its key.
TEST_F(ResourcesManagerTest, UrlFromNameAgreesWithEveryKindsDownloadFolder) {
  ASSERT_TRUE(Config::setOverride("assets.base_url=\"https://cdn.example/v2\""));
  const auto rows = vellory::test::tableRows(vellory::test::kKindsTable);
  // Without this count, an empty table would let the loop pass without checking anything.
  ASSERT_EQ(rows.size(), 84u);
  for (const auto& row : rows) {
    const std::string key = row[2].substr(1, 2);  // "w_" -> w_
    EXPECT_EQ(ResourcesManager::getUrlFromName(key + "x"), "https://cdn.example/v2/" + row[4]) << key;
    // The bare two-character key must match too, with nothing after it.
    EXPECT_EQ(ResourcesManager::getUrlFromName(key), "https://cdn.example/v2/" + row[4]) << key;
  }
}

TEST_F(ResourcesManagerTest, GetSpriteHonoursTheUnlockFlags) {
  // overalls: first index 8, count 0, one picture.
  EXPECT_EQ(rm->getSprite(itemType::overalls, ""), nullptr);
  Prefs::setInt("overalls_8", 1);
  ASSERT_NE(rm->getSprite(itemType::overalls, ""), nullptr);
  EXPECT_EQ(rm->getSprite(itemType::overalls, "")->name, "overalls");

  // A named picture that is locked gives nothing even when others of the kind are unlocked.
  Prefs::setInt("t_clothes_9", 1);
  EXPECT_EQ(rm->getSprite(itemType::t_clothes, "t_c")->name, "t_c");
  // t_b sits at position 10, and only t_clothes_9 was set.
  EXPECT_EQ(rm->getSprite(itemType::t_clothes, "t_b"), nullptr);
  // Legacy names convert first.
  EXPECT_EQ(rm->getSprite(itemType::t_clothes, "t_tur")->name, "t_c");

  // iris is an extra-entry kind: only the named walk, which checks entry 0.
  EXPECT_EQ(rm->getSprite(itemType::iris, "iris1"), nullptr);
  Prefs::setInt("iris_0", 1);
  EXPECT_EQ(rm->getSprite(itemType::iris, "iris1")->name, "iris1");
  EXPECT_EQ(rm->getSprite(itemType::iris, ""), rm->eye[0]);

  // Kinds without a built-in collection give nothing.
  EXPECT_EQ(rm->getSprite(itemType::wdEluxeScript, "x"), nullptr);
  EXPECT_EQ(rm->getSprite(itemType::HANDS, "HAmilk"), nullptr);
}

TEST_F(ResourcesManagerTest, BackgroundFromAFileIsNamedBg) {
  auto picture = rm->getSprite(itemType::bg, "P!/no/such/file.png");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->name, "bg");
  EXPECT_EQ(picture->texture, Texture::white());  // a missing file gives the white texture
}

TEST_F(ResourcesManagerTest, LoadAllLeavesFilledCollectionsAlone) {
  // Filled before LoadAll, so a reload would show up as a different size or name.
  rm->bg = collection({"bgzsky"});
  rm->LoadAll();
  ASSERT_EQ(rm->bg.size(), 1u);
  EXPECT_EQ(rm->bg[0]->name, "bgzsky");
  EXPECT_EQ(rm->ItemLookup[30][0], 28);
  EXPECT_EQ(rm->ItemLookup[30][1], 3);
}

}  // namespace
