/*
 * Pins down the VLRUtils helpers: item sets, number and angle mapping, which kinds keep a
 * picture's native size, hair size ranges and the translation of old item names. Checks on kinds
 * walk allItemTypes(), so a newly listed kind is tested against the expected sets too. The size
 * ranges are compared row by row with reference tables parsed from text. Some returned containers
 * are altered and then fetched again, which proves that callers cannot change what the next caller
 * sees.
 */
#include "src/core/vlr_utils.h"

#include "tests/support/kind_tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using ::testing::UnorderedElementsAre;

TEST(VLRUtilsSets, DefaultItemsAreTheFifteenFixedKeys) {
  auto keys = VLRUtils::getDefaultItems();
  EXPECT_THAT(keys, UnorderedElementsAre("ea", "b_", "ir", "w_", "ey", "bh", "e_", "eb", "l_", "n_",
                                         "bg", "BY", "CH", "HD", "t_"));
  // Every default key is the key of a real kind.
  for (const std::string& key : keys) {
    // itemKey goes from kind to key, so the reverse question needs a search over the kinds.
    bool found = false;
    for (itemType it : allItemTypes()) found = found || itemKey(it) == key;
    EXPECT_TRUE(found) << key;
  }
  // A new set on every call: changing one leaves the next untouched.
  keys.erase("ea");
  keys.insert("gl");
  const auto again = VLRUtils::getDefaultItems();
  EXPECT_EQ(again.size(), 15u);
  EXPECT_TRUE(again.contains("ea"));
  EXPECT_FALSE(again.contains("gl"));
}

TEST(VLRUtilsSets, IapItemsAreEarAndIris) {
  auto kinds = VLRUtils::getIAPItems();
  EXPECT_THAT(kinds, UnorderedElementsAre(itemType::ear, itemType::iris));
  // Emptying this set must not affect the next call, which still has to return both kinds.
  kinds.clear();
  EXPECT_EQ(VLRUtils::getIAPItems().size(), 2u);
}

// One row maps a from the range 0..max onto min2..max2, which may run downwards.
struct TurnCase {
  float a, max, min2, max2, expected;
};

// The result is min2 plus the fraction a / max of the way to max2, without clamping. For 540 of
// 1080 onto 12..-12 that is 12 + 0.5 * -24 = 0, and for 2160 it is 12 + 2 * -24 = -36.
TEST(VLRUtilsMaths, TurnRatioMapsLinearlyAndExactlyAtTheEnds) {
  const TurnCase cases[] = {
      {0, 1080, 12, -12, 12},       // a = 0 gives min2
      {1080, 1080, 12, -12, -12},   // a = max gives max2
      {540, 1080, 12, -12, 0},
      {2160, 1080, 12, -12, -36},   // beyond the range extrapolates
      {-1080, 1080, 12, -12, 36},
      {0.5f, 1, 0, 100, 50},
      {1920, 1920, -30, 30, 30},
      {7, 7, 0.1f, 0.3f, 0.3f},
      {5, 0, 3, 9, 3},              // an empty source range gives min2, not NaN
      {0, 0, 3, 9, 3},
  };
  for (const TurnCase& c : cases) {
    const float got = VLRUtils::turnRatio(c.a, c.max, c.min2, c.max2);
    EXPECT_FLOAT_EQ(got, c.expected)
        << c.a << " of " << c.max << " onto " << c.min2 << ".." << c.max2;
    EXPECT_TRUE(std::isfinite(got));
  }
  // The ends are exact, not merely close.
  EXPECT_EQ(VLRUtils::turnRatio(1080, 1080, 12, -12), -12.0f);
  // Compared with EXPECT_EQ because adding max2 - min2 back to min2 in floats can miss max2 by a
  // rounding step.
  EXPECT_EQ(VLRUtils::turnRatio(7, 7, 0.1f, 0.3f), 0.3f);
}

// Angles above 180 lose one full turn, so 270 becomes -90. Exactly 180 stays as it is, and so does
// -180, so both ends of the range can come back.
TEST(VLRUtilsMaths, NormalizeRotationFoldsAbove180) {
  const std::pair<float, float> cases[] = {
      {0, 0},       {90, 90},     {180, 180},  {180.5f, -179.5f}, {181, -179},
      {270, -90},   {359, -1},    {360, 0},    {-30, -30},        {-180, -180},
  };
  for (const auto& [angle, expected] : cases)
    EXPECT_FLOAT_EQ(VLRUtils::normalizeRotation(angle), expected) << angle;
}

TEST(VLRUtilsNative, SetNativeIsFalseOnlyForResizedKinds) {
  const std::set<itemType> resized = {itemType::iris, itemType::ear, itemType::mole,
                                      itemType::e_ye, itemType::n_se, itemType::bg,
                                      itemType::CHIN};
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = "irblind";
  for (itemType it : allItemTypes()) {
    EXPECT_EQ(VLRUtils::setNative(it), !resized.contains(it)) << itemTypeName(it);
    // Passing a sprite as well must not change the answer for the kind.
    EXPECT_EQ(VLRUtils::setNative(it, sprite), !resized.contains(it)) << itemTypeName(it);
  }
}

// The lookup by key differs from the one by kind in back hair alone: bh_air gives true, while "bh"
// gives false. Keys match whole and by case, so "BG", "ir2" and the empty string fall through to
// true.
TEST(VLRUtilsNative, SetNativeByKeyAlsoKeepsBackHairSized) {
  const std::set<std::string> resized = {"bg", "n_", "e_", "bh", "CH", "mo", "ir", "ea"};
  for (itemType it : allItemTypes()) {
    const std::string key(itemKey(it));
    EXPECT_EQ(VLRUtils::setNativeDressManager(key), !resized.contains(key)) << key;
  }
  EXPECT_TRUE(VLRUtils::setNative(itemType::bh_air));
  EXPECT_FALSE(VLRUtils::setNativeDressManager("bh"));
  for (const char* other : {"BG", "IR", "Mo", "ir2", "", "ea2"})
    EXPECT_TRUE(VLRUtils::setNativeDressManager(other)) << other;
}

using vellory::test::unquote;

// The reference table of bang size ranges.
TEST(VLRUtilsSizes, BangDimensionsTable) {
  const auto rows = vellory::test::tableRows(vellory::test::kBangSizesTable);
  ASSERT_EQ(rows.size(), 18u);
  const auto bangs = VLRUtils::getBangDimensions();
  // Equal counts, together with the lookup of each row's name below, rule out extra entries as
  // long as the table's names are distinct.
  ASSERT_EQ(bangs.size(), rows.size());
  for (const auto& row : rows) {
    const std::string name = unquote(row[0]);
    ASSERT_TRUE(bangs.contains(name)) << name;
    EXPECT_EQ(bangs.at(name).widthRange, std::stof(row[1])) << name;
    EXPECT_EQ(bangs.at(name).heightRange, std::stof(row[2])) << name;
  }
  EXPECT_FALSE(bangs.contains("b_10"));
  EXPECT_FALSE(bangs.contains("B_1"));

  // A bang has no base size of its own, so the caller passes one and sizeAt adds the given share
  // of the range. For b_7 the full range adds 70 and 308; half of it adds 35 and 154, turning 500
  // x 400 into 535 x 554.
  const auto& b7 = bangs.at("b_7");
  EXPECT_EQ(b7.sizeAt({500, 400}, 0), engine::Vec2(500, 400));
  EXPECT_EQ(b7.sizeAt({500, 400}, 1), engine::Vec2(570, 708));
  EXPECT_EQ(b7.sizeAt({500, 400}, 0.5f), engine::Vec2(535, 554));
}

// The reference table of back-hair size ranges.
TEST(VLRUtilsSizes, HairDimensionsTable) {
  const auto rows = vellory::test::tableRows(vellory::test::kHairSizesTable);
  ASSERT_EQ(rows.size(), 15u);
  auto hair = VLRUtils::getHairDimensions();
  ASSERT_EQ(hair.size(), rows.size());
  for (const auto& row : rows) {
    const std::string name = unquote(row[0]);
    // Columns run width range, height range, base width, base height. Back hair carries its own
    // base, so sizeAt takes only the share: 0 gives the base (z, w) and 1 adds the whole range (x,
    // y).
    const engine::Vec4 v(std::stof(row[1]), std::stof(row[2]), std::stof(row[3]), std::stof(row[4]));
    ASSERT_TRUE(hair.contains(name)) << name;
    const auto& h = hair.at(name);
    EXPECT_EQ(engine::Vec4(h.widthRange, h.heightRange, h.baseWidth, h.baseHeight), v) << name;
    EXPECT_EQ(h.sizeAt(0), engine::Vec2(v.z, v.w)) << name;
    EXPECT_EQ(h.sizeAt(1), engine::Vec2(v.z + v.x, v.w + v.y)) << name;
  }
  // A new map on every call.
  hair.erase("bh1");
  EXPECT_TRUE(VLRUtils::getHairDimensions().contains("bh1"));
}

// Two old names, bgjk and bgjjk, both become bgv, so the conversion cannot be reversed for every
// name.
TEST(VLRUtilsLegacy, FromLegacyStringEveryRow) {
  const std::pair<const char*, const char*> rows[] = {
      {"t_tur", "t_c"},          {"t_rim", "t_b"},          {"bgplaid", "bgqlaid"},
      {"bglace", "bgrlace"},     {"bgwood", "bgt"},         {"bgoc", "bgu"},
      {"bgjk", "bgv"},           {"bgjjk", "bgv"},          {"bgmag", "bgxmag"},
      {"bgleaves", "bgyleaves"}, {"bgsky", "bgzsky"},       {"Particle_petal", "P2"},
      {"pArticle_sparkle", "P1"}, {"particle_snow", "P0"},
  };
  for (const auto& [oldName, current] : rows) {
    EXPECT_EQ(VLRUtils::FromLegacyString(oldName), current) << oldName;
    // Current names come back unchanged, so converting twice changes nothing.
    EXPECT_EQ(VLRUtils::FromLegacyString(current), current) << current;
  }
}

// Only a whole, exact name is translated. A path ending in bgjk, a stray space or a different
// letter case leaves the input as it was.
TEST(VLRUtilsLegacy, FromLegacyStringLeavesOtherNamesAlone) {
  for (const char* name : {"", "bgv", "irblind", "b_92", "P!/home/me/bgjk", "BGJK", "T_tur",
                           "Particle_Petal", "particle_Snow", "bgjk ", " t_tur", "t_tu"})
    EXPECT_EQ(VLRUtils::FromLegacyString(name), name) << "'" << name << "'";
}

// Anything but P0, P1 and P2 gives an empty string, even t_c and bgv, which do have old names.
// Callers therefore have to read empty as "no old name", not as a name to use.
TEST(VLRUtilsLegacy, ToLegacyStringOnlyForTheThreeOldestParticles) {
  EXPECT_EQ(VLRUtils::ToLegacyString("P2"), "Particle_petal");
  EXPECT_EQ(VLRUtils::ToLegacyString("P1"), "pArticle_sparkle");
  EXPECT_EQ(VLRUtils::ToLegacyString("P0"), "particle_snow");
  for (const char* key : {"P3", "P4", "P5", "P6", "P7", "P8", "", "p0", "P", "t_c", "bgv",
                          "Particle_petal"})
    EXPECT_EQ(VLRUtils::ToLegacyString(key), "") << key;
  // Both directions agree on the particle keys.
  for (const char* key : {"P0", "P1", "P2"})
    EXPECT_EQ(VLRUtils::FromLegacyString(VLRUtils::ToLegacyString(key)), key);
}

}  // namespace
