/*
 * Checks how Resources turns a folder of fixture pictures and its manifest into sprites. Loading a
 * folder lists its sprites in manifest order without decoding pixels; these are decoded when an
 * image is first asked for. The lists are cached for the whole process, so the fixture points
 * Paths at the test data and empties the cache around each test. A last table covers the file-name
 * rule that keeps names from leading out of a folder.
 */
#include "engine/io/resources.h"

#include "engine/base/log.h"
#include "engine/io/detail/safe_name.h"
#include "engine/io/image_codec.h"
#include "engine/io/paths.h"
#include "tests/engine/io/temp_dir.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setQuiet(true);
    // The second path holds the fixtures: folder "ordered" is found at pictures/ordered below it.
    ASSERT_TRUE(Paths::configure(data.path(), std::string(VELLORY_TEST_DATA_DIR) + "/io").ok());
    Resources::unloadAll();
  }
  void TearDown() override { Resources::unloadAll(); }

  test::TempDir data;
};

std::vector<std::string> namesOf(const std::vector<SpritePtr>& sprites) {
  std::vector<std::string> names;
  for (const SpritePtr& s : sprites) names.push_back(s->name);
  return names;
}

TEST_F(ResourcesTest, PicturesComeInManifestOrderWithTheirSpriteSettings) {
  const auto& sprites = Resources::loadAll("ordered");
  // Neither alphabetical nor reversed, so a list sorted by name would fail.
  ASSERT_EQ(namesOf(sprites), (std::vector<std::string>{"zeta", "alpha", "mid"}));

  struct Expected {
    int width, height;
    Vec2 pivot;
    float pixelsPerUnit;
    Vec4 border;
  };
  const Expected expected[] = {
      {1, 1, {0.25f, 0.75f}, 50.0f, {1, 2, 3, 4}},
      {2, 1, {0.5f, 0.5f}, 100.0f, {0, 0, 0, 0}},  // defaults
      {1, 3, {0.0f, 1.0f}, 200.0f, {0, 0, 0, 0}},
  };
  // Pairs sprites with expected rows by index, which the check of the names above makes valid.
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    SCOPED_TRACE(sprites[i]->name);
    const Sprite& s = *sprites[i];
    ASSERT_TRUE(s.texture);
    EXPECT_EQ(s.texture->width(), expected[i].width);
    EXPECT_EQ(s.texture->height(), expected[i].height);
    EXPECT_EQ(s.rect, (Rect{0, 0, static_cast<float>(expected[i].width), static_cast<float>(expected[i].height)}));
    EXPECT_EQ(s.pivot, expected[i].pivot);
    EXPECT_EQ(s.pixelsPerUnit, expected[i].pixelsPerUnit);
    EXPECT_EQ(s.border, expected[i].border);
  }
}

TEST_F(ResourcesTest, ListingDecodesNothingAndPixelsMatchTheFile) {
  const auto& sprites = Resources::loadAll("ordered");
  ASSERT_EQ(sprites.size(), 3u);
  // Must come before image() is called below, as that call decodes the picture.
  for (const SpritePtr& s : sprites) EXPECT_TRUE(s->texture->isDeferred()) << s->name;
  auto file = loadImageFile(std::string(VELLORY_TEST_DATA_DIR) + "/io/pictures/ordered/mid.png");
  ASSERT_TRUE(file.ok()) << file.error();
  const SpritePtr mid = Resources::load("ordered", "mid");
  EXPECT_EQ(mid->texture->image().rgba, file->rgba);
}

TEST_F(ResourcesTest, BadEntriesAndPicturesAreSkippedAndTheRestKeepTheirOrder) {
  const auto& sprites = Resources::loadAll("mixed");
  ASSERT_EQ(namesOf(sprites), (std::vector<std::string>{"good1", "good2"}));
  EXPECT_EQ(sprites[1]->texture->width(), 4);
  EXPECT_EQ(sprites[1]->border, (Vec4{1, 0, 1, 0}));
}

TEST_F(ResourcesTest, DamagedUnknownOrUnsafeFoldersGiveAnEmptyList) {
  // "../pictures/ordered" and "ordered/" would both reach a real folder if simply joined to the
  // path. An empty list shows the name itself was refused.
  for (const char* folder : {"broken", "wrongshape", "absent", "../pictures/ordered", "ordered/", ""}) {
    SCOPED_TRACE(folder);
    EXPECT_TRUE(Resources::loadAll(folder).empty());
  }
}

TEST_F(ResourcesTest, FoldersLoadOnceAndLookupsShareTheCachedSprites) {
  const auto& first = Resources::loadAll("ordered");
  const auto& second = Resources::loadAll("ordered");
  // Compares addresses: the second call returns the same cached list, not an equal copy.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(Resources::load("ordered", "alpha"), first[1]);
  EXPECT_EQ(Resources::load("ordered", "nothing"), nullptr);
  EXPECT_EQ(Resources::load("absent", "alpha"), nullptr);

  // A copy of the pointer, because the list behind the reference may not be used after
  // unloadAll(). Holding it also keeps the old sprite's address taken, so the newly loaded one is
  // sure to differ.
  const SpritePtr kept = first[0];
  Resources::unloadAll();
  EXPECT_NE(Resources::load("ordered", "zeta"), kept) << "loaded again after unloadAll";
  EXPECT_EQ(kept->texture->width(), 1) << "a sprite still held stays usable";
}

TEST(SafeNameTest, OnlyPlainNamesBecomePaths) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view name;
    bool safe;
  };
  // Dots are fine inside a name but not at its start. The sv suffix keeps the NUL as a fourth
  // character; as a C string that entry would read as the plain name "nul".
  const Case cases[] = {
      {"iris1.png", true}, {"b_ngs-2", true}, {"A.b.c", true}, {"x", true},
      {"", false}, {".", false}, {"..", false}, {".hidden", false}, {"../up", false},
      {"a/b", false}, {"a\\b", false}, {"/abs", false}, {"sp ace", false}, {"semi;colon", false},
      {"nul\0"sv, false}, {"\xC3\xA9t\xC3\xA9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(detail::isSafeFileName(c.name), c.safe) << c.name;
}

}  // namespace
}  // namespace engine
