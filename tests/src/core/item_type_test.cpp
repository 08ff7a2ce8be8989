/*
 * Checks the table of item kinds and the text rules built on it. A reference table kept apart from
 * the code under test supplies number, name, key, collection and folder, and one test walks its
 * rows through the lookups in both directions. The other tests pin by hand what a row walk shows
 * poorly: odd spellings, shared keys, letter case, rejected input, and how item IDs, worn keys and
 * upload names are put together from text.
 */
#include "src/core/item_type.h"

#include "tests/support/kind_tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using vellory::test::tableRows;
using vellory::test::unquote;

// Every kind as saves, item IDs and the portrait's slots know it: the reference table (value,
// enumerator, key, built-in collection, download folder).
TEST(ItemType, EveryKindHasItsNumberNameKeyCollectionAndFolder) {
  const auto rows = tableRows(vellory::test::kKindsTable);
  ASSERT_EQ(rows.size(), 84u);
  ASSERT_EQ(itemTypeCount, 84);
  ASSERT_EQ(allItemTypes().size(), 84u);
  for (const auto& row : rows) {
    const int value = std::stoi(row[0]);
    const std::string name = unquote(row[1]);
    SCOPED_TRACE(name);
    const itemType it = static_cast<itemType>(value);
    // The list must be in number order, so that a kind's number is also its position in it.
    EXPECT_EQ(static_cast<int>(allItemTypes()[static_cast<std::size_t>(value)]), value);
    EXPECT_EQ(itemTypeName(it), name);
    EXPECT_EQ(itemKey(it), unquote(row[2]));
    EXPECT_EQ(parseItemType(name), it);
    EXPECT_EQ(itemTypeFromInt(value), it);
    // The table writes "-" for a kind without a built-in collection, where the function returns
    // empty text.
    EXPECT_EQ(builtInCollection(it), row[3] == "-" ? "" : row[3]);
    EXPECT_EQ(downloadFolder(it), row[4]);
  }
}

TEST(ItemType, TrickyNamesAndEnumeratorsMatch) {
  EXPECT_EQ(itemTypeName(itemType::w_hites), "w_hites");
  EXPECT_EQ(itemTypeName(itemType::b0odnos), "b0odnos");
  EXPECT_EQ(itemTypeName(itemType::BY_ODY), "BY_ODY");
  EXPECT_EQ(itemTypeName(itemType::GXlitch), "GXlitch");
  EXPECT_EQ(itemTypeName(itemType::wdEluxeScript), "wdEluxeScript");
  EXPECT_EQ(static_cast<int>(itemType::P8), 83);
  EXPECT_EQ(static_cast<int>(itemType::P3), 78);
}

// 84 kinds give 83 keys because one key is shared. ElementsAre also checks order, so bronzer must
// come before braces in the list.
TEST(ItemType, KeysAreUniqueExceptBronzerAndBraces) {
  std::map<std::string, std::vector<itemType>> byKey;
  for (itemType it : allItemTypes()) byKey[std::string(itemKey(it))].push_back(it);
  EXPECT_EQ(byKey.size(), 83u);
  for (const auto& [key, kinds] : byKey) {
    if (key == "br") {
      EXPECT_THAT(kinds, ::testing::ElementsAre(itemType::bronzer, itemType::braces));
    } else {
      EXPECT_EQ(kinds.size(), 1u) << key;
    }
  }
}

TEST(ItemType, KeysDifferingOnlyInCaseAreDifferentKinds) {
  const std::vector<std::vector<std::string>> groups = {
      {"ha", "Ha", "HA"}, {"st", "St"}, {"se", "Se"}, {"mo", "Mo"}, {"bo", "BO"}, {"hd", "HD"}};
  for (const auto& group : groups) {
    std::set<itemType> kinds;
    for (const std::string& key : group)
      for (itemType it : allItemTypes())
        if (itemKey(it) == key) kinds.insert(it);
    // A lookup that ignored case or lost a key would leave fewer kinds than spellings: "ha", "Ha"
    // and "HA" must give three.
    EXPECT_EQ(kinds.size(), group.size()) << group.front();
  }
}

TEST(ItemType, ParseAndNumbersRejectWhatIsNotAKind) {
  // Parsing takes the exact name only: no other case, no item ID such as "iris_3", no leading
  // space.
  for (const char* text : {"", "Iris", "IRIS", "iris_3", "w_hite", "whites", " iris", "P9"})
    EXPECT_EQ(parseItemType(text), std::nullopt) << text;
  EXPECT_EQ(itemTypeFromInt(-1), std::nullopt);
  // Numbers run from 0 to 83, so 84 is the first one past the end.
  EXPECT_EQ(itemTypeFromInt(84), std::nullopt);
  EXPECT_EQ(itemTypeName(static_cast<itemType>(84)), "");
  EXPECT_EQ(itemKey(static_cast<itemType>(-3)), "");
}

TEST(ItemType, ItemIdIsNameUnderscoreIndex) {
  EXPECT_EQ(itemId(itemType::iris, 3), "iris_3");
  EXPECT_EQ(itemId(itemType::w_hites, 0), "w_hites_0");
  EXPECT_EQ(itemId(itemType::BY_ODY, 12), "BY_ODY_12");
  EXPECT_EQ(itemId(itemType::sx_tears, 101), "sx_tears_101");
}

TEST(ItemType, WornItemKeyComesFromThePictureUnlessBloomOrNoPicture) {
  auto picture = [](std::string name) {
    engine::Sprite s;
    s.name = std::move(name);
    return s;
  };
  const engine::Sprite irblind = picture("irblind");
  const engine::Sprite braces = picture("braces");
  const engine::Sprite oddBloom = picture("glowy");
  const engine::Sprite tooShort = picture("b");
  const engine::Sprite renamedUpload = picture("bg");

  EXPECT_EQ(wornItemKey(itemType::iris, &irblind), "ir");
  EXPECT_EQ(wornItemKey(itemType::bronzer, &braces), "br");  // the two share one slot
  EXPECT_EQ(wornItemKey(itemType::BMlm, &oddBloom), "BM");
  EXPECT_EQ(wornItemKey(itemType::BMlm, nullptr), "BM");
  EXPECT_EQ(wornItemKey(itemType::P5, nullptr), "P5");
  // A one-letter name is too short for a key, and the result is empty rather than the kind's own
  // key; that fallback applies when there is no picture at all.
  EXPECT_EQ(wornItemKey(itemType::b_ngs, &tooShort), "");
  EXPECT_EQ(wornItemKey(itemType::bg, &renamedUpload), "bg");
}

TEST(ItemType, PictureNamesPairsAndUploads) {
  EXPECT_EQ(pictureKey("e_lidded"), "e_");
  EXPECT_EQ(pictureKey("x"), "");
  EXPECT_EQ(pictureKey(""), "");
  EXPECT_EQ(secondName("ir"), "ir2");
  EXPECT_EQ(secondName("HApaw"), "HApaw2");

  const std::string name = uploadName("/home/me/Pictures/my cat.png");
  EXPECT_EQ(name, "P!/home/me/Pictures/my cat.png");
  EXPECT_TRUE(isUploadName(name));
  EXPECT_EQ(uploadPath(name), "/home/me/Pictures/my cat.png");
  EXPECT_FALSE(isUploadName("P0"));
  // The "P!" prefix is case-sensitive, and "P0" shows that the "P" alone is not enough.
  EXPECT_FALSE(isUploadName("p!/x"));
  EXPECT_EQ(uploadPath("bgsky"), "");
}

}  // namespace
