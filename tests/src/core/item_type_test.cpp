#include "src/core/item_type.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct KindCase {
  int value;
  const char* name;
  const char* key;
};

// Every kind as saves, item IDs and the portrait's slots know it.
const KindCase kKinds[] = {
    {0, "w_hites", "w_"},        {1, "eyelid", "ey"},         {2, "iris", "ir"},
    {3, "se", "se"},             {4, "Se", "Se"},             {5, "xe", "xe"},
    {6, "t_clothes", "t_"},      {7, "BOW", "BO"},            {8, "chneckwear", "ch"},
    {9, "glasses", "gl"},        {10, "overalls", "ov"},      {11, "b0odnos", "b0"},
    {12, "bDaid", "bD"},         {13, "bood", "bo"},          {14, "bubble", "bu"},
    {15, "ctetopband", "ct"},    {16, "eear", "ee"},          {17, "EPatch", "EP"},
    {18, "flower", "fl"},        {19, "harts", "ha"},         {20, "hdphones", "hd"},
    {21, "hesidehorn", "he"},    {22, "hrclip", "hr"},        {23, "hwrstrand", "hw"},
    {24, "JBandage", "JB"},      {25, "msk", "ms"},           {26, "P0", "P0"},
    {27, "P1", "P1"},            {28, "P2", "P2"},            {29, "sl1", "sl"},
    {30, "Sticker", "St"},       {31, "starfreckles", "st"},  {32, "sx_tears", "sx"},
    {33, "unicorn", "un"},       {34, "GXlitch", "GX"},       {35, "blush", "bl"},
    {36, "bronzer", "br"},       {37, "BRpierce", "BR"},      {38, "ear", "ea"},
    {39, "escar", "es"},         {40, "FGliter", "FG"},       {41, "freckles", "fr"},
    {42, "lippiercing", "li"},   {43, "mole", "mo"},          {44, "nosepiercing", "no"},
    {45, "nysepierce", "ny"},    {46, "scar", "sc"},          {47, "UEye", "UE"},
    {48, "ebrow", "eb"},         {49, "bh_air", "bh"},        {50, "b_ngs", "b_"},
    {51, "e_ye", "e_"},          {52, "l_p", "l_"},           {53, "n_se", "n_"},
    {54, "wdEluxeScript", "wd"}, {55, "wfFallScript", "wf"},  {56, "FRGradient", "FR"},
    {57, "bg", "bg"},            {58, "BNry", "BN"},          {59, "BMlm", "BM"},
    {60, "RPamp", "RP"},         {61, "CXolor", "CX"},        {62, "skin", "sk"},
    {63, "CHIN", "CH"},          {64, "HD", "HD"},            {65, "BY_ODY", "BY"},
    {66, "cyborg", "cy"},        {67, "braces", "br"},        {68, "maid", "ma"},
    {69, "veil", "ve"},          {70, "Zt", "Zt"},            {71, "HANDS", "HA"},
    {72, "Halo", "Ha"},          {73, "WINGS", "WI"},         {74, "Moon", "Mo"},
    {75, "elashes", "el"},       {76, "ELiner", "EL"},        {77, "EShadow", "ES"},
    {78, "P3", "P3"},            {79, "P4", "P4"},            {80, "P5", "P5"},
    {81, "P6", "P6"},            {82, "P7", "P7"},            {83, "P8", "P8"},
};

TEST(ItemType, EveryKindHasItsNumberNameAndKey) {
  ASSERT_EQ(std::size(kKinds), 84u);
  ASSERT_EQ(itemTypeCount, 84);
  ASSERT_EQ(allItemTypes().size(), 84u);
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    const itemType it = static_cast<itemType>(c.value);
    EXPECT_EQ(static_cast<int>(allItemTypes()[static_cast<std::size_t>(c.value)]), c.value);
    EXPECT_EQ(itemTypeName(it), c.name);
    EXPECT_EQ(itemKey(it), c.key);
    EXPECT_EQ(parseItemType(c.name), it);
    EXPECT_EQ(itemTypeFromInt(c.value), it);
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
    EXPECT_EQ(kinds.size(), group.size()) << group.front();
  }
}

TEST(ItemType, ParseAndNumbersRejectWhatIsNotAKind) {
  for (const char* text : {"", "Iris", "IRIS", "iris_3", "w_hite", "whites", " iris", "P9"})
    EXPECT_EQ(parseItemType(text), std::nullopt) << text;
  EXPECT_EQ(itemTypeFromInt(-1), std::nullopt);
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

// The download folder rule of the resource lookup, tested on the picture name's beginning.
std::string folderForName(const std::string& n) {
  auto starts = [&n](std::initializer_list<const char*> prefixes) {
    for (const char* p : prefixes)
      if (n.rfind(p, 0) == 0) return true;
    return false;
  };
  if (starts({"b_"})) return "bangs";
  if (starts({"bh"})) return "hair";
  if (starts({"HA"})) return "hands";
  if (starts({"l_"})) return "lips";
  if (starts({"eb"})) return "brow";
  if (starts({"P"})) return "effects";
  if (starts({"ir", "se"})) return "eye";
  if (starts({"br", "cy", "ea"})) return "body";
  if (starts({"e_", "el", "EL", "ES"})) return "lash";
  if (starts({"ch", "hr", "ma", "t_", "ve", "Zt"})) return "clothes";
  return "misc";
}

TEST(ItemType, DownloadFolderAgreesWithTheNameRule) {
  for (itemType it : allItemTypes())
    EXPECT_EQ(downloadFolder(it), folderForName(std::string(itemKey(it)))) << itemTypeName(it);
}

TEST(ItemType, BuiltInCollectionsCoverTheirKindRanges) {
  auto expected = [](int v) -> std::string {
    if (v <= 5) return "eye";
    if (v <= 10) return "clothes";
    if (v <= 34) return "xtra";
    if (v <= 47) return "body";
    switch (v) {
      case 48: return "brows";
      case 49: return "hair";
      case 50: return "bangs";
      case 51: return "eyes";
      case 52: return "lips";
      case 53: return "nose";
      case 57: return "bg";
      default: return "";
    }
  };
  for (itemType it : allItemTypes())
    EXPECT_EQ(builtInCollection(it), expected(static_cast<int>(it))) << itemTypeName(it);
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
  EXPECT_FALSE(isUploadName("p!/x"));
  EXPECT_EQ(uploadPath("bgsky"), "");
}

}  // namespace
