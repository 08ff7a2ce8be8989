// The rasterised picture library: every folder holds exactly the pictures the lookup table,
// the menu pages and the stage rely on, in the order they rely on, each one decodes, and
// every picture of a kind is named with the kind's key.

#include "engine/base/log.h"
#include "engine/io/paths.h"
#include "engine/io/resources.h"
#include "src/core/item_type.h"
#include "src/core/kind_registry.h"
#include "tests/engine/io/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Resources;
using engine::SpritePtr;
using Names = std::vector<std::string>;

Names namesOf(const std::vector<SpritePtr>& sprites) {
  Names names;
  for (const SpritePtr& s : sprites) names.push_back(s->name);
  return names;
}

// The built-in folders in their order. Indexes matter: the lookup table below and the menu
// pages address pictures by position.
const std::map<std::string, Names>& builtInFolders() {
  static const std::map<std::string, Names> folders = {
      {"eye", {"ir1", "w_1", "ey1", "Se", "se1", "se4", "se5", "se6", "xe1", "xe2"}},
      {"ey", {"e_1", "e_2", "e_3", "e_4", "e_5", "e_hpy", "e_sq"}},
      {"ebrows", {"eb1", "eb2", "eb3", "eb4", "eb5"}},
      {"l_ps", {"l_1", "l_2", "l_3", "l_4", "l_5", "l_6"}},
      {"n_se", {"n_1", "n_2", "n_3", "n_4"}},
      {"b_", {"b_1", "b_2", "b_3", "b_4", "b_5", "b_6", "b_7", "b_8", "b_9", "b_91", "b_92"}},
      {"bh", {"bh1", "bh2", "bh3", "bh4", "bh5", "bh6", "bh7", "bh8", "bh9", "bh99"}},
      {"clothes", {"BOW", "BOribbon", "choker", "chokerbow", "chsf", "glasses", "glasses_circle",
                   "glasses_hart", "overalls", "t_a", "t_b", "t_c", "t_d", "t_e", "t_f", "t_g",
                   "t_h"}},
      {"bg", {"bgasoft", "bgbdots", "bgcstripes", "bgdhearts", "bgestars", "bgfcheck", "bgpcandy",
              "bgpnight", "bgpsunset", "bgqlaid", "bgrlace", "bgt", "bgu", "bgv", "bgxmag",
              "bgyleaves", "bgzsky"}},
      {"body", {"blush", "bronzer", "BRbridge", "ear", "escar", "FGlitter", "freckles", "lipring",
                "mole", "nosering", "nyseptum", "scar", "UEye"}},
      {"xtra", {"b0plaster", "bDaid", "boheart", "bubble", "ctcr", "ctband", "eecat", "eebunny",
                "eefox", "eebear", "EPatch", "flower", "GXlitch", "hart", "hartic", "hdphones",
                "hedevil", "heram", "hedragon", "hrclip", "hrstar", "hwrstrand", "JBandage", "msk",
                "P0", "P1", "P2", "sl1", "Stheart", "Ststar", "Stsmile", "starfreckles", "sx",
                "unicorn"}},
      {"hands", {}},
      {"stage", {"half", "blink", "shine", "HD", "CH", "BY", "watermark"}},
      {"ui", {"upload", "random", "tick", "ring", "camera", "play", "stop", "crop", "cropbutt",
              "butt", "butt3", "curtain", "star", "wig", "mascot", "speech", "pointer", "sparks",
              "ic_eye", "ic_lash", "ic_brow", "ic_lips", "ic_nose", "ic_body", "ic_bangs",
              "ic_hair", "ic_clothes", "ic_hands", "ic_bg", "ic_xtra", "ic_effects", "tab_custom",
              "tab_photo", "tab_random", "tab_save", "tab_about", "appicon", "cross", "copy", "knob", "handle", "h_angle", "h_opacity", "card",
              "sheet", "round", "plus", "globe", "motion", "palette", "tips", "pill", "shutter", "clearbg", "size2x"}},
      {"textures", {"Star", "Hart", "BN", "WaterfallTexture", "Water"}},
  };
  return folders;
}

// The downloadable folders hold exactly the offers of the menu pages and the second
// pictures of the two-picture items.
const std::map<std::string, Names>& bundleFolders() {
  static const std::map<std::string, Names> folders = {
      {"eye", {"irblind", "ircat", "irgoat", "irring", "se7", "se8"}},
      {"lash", {"e_natural", "e_lidded", "e_nyan", "e_milkgore", "e_toopoor", "elashes", "ELiner",
                "EShadow"}},
      {"brow", {"ebnatural", "ebfirm", "ebsad", "ebTP"}},
      {"lips", {"l_pcat", "l_pvampire", "l_pvoid"}},
      {"body", {"earelf", "earfin", "braces", "cyborg", "cyborg2"}},
      {"bangs", {"b_curl", "b_elf", "b_floof", "b_hallucineon", "b_infront", "b_pulledback",
                 "b_toopoor"}},
      {"hair", {"bhside", "bhpig", "bhgab", "bhtoopoor", "bhselena"}},
      {"clothes", {"t_tank", "t_cat", "chokerbell", "chokerheart", "chokerthrone", "hrheart",
                   "maid", "Zt_net", "veil"}},
      {"hands", {"HAheart", "HAmiddle", "HApeace", "HAswipe", "HAmilk", "HAmilk2", "HApaw",
                 "HApaw2"}},
      {"misc", {"Stbutterfly", "StDVA", "Moon", "Halo", "WIangel", "WIdevil"}},
      {"effects", {"P3", "P4", "P5", "P6", "P7", "P8"}},
  };
  return folders;
}

// The collection folder of each built-in collection the lookup uses.
const std::map<std::string, std::string> kCollectionFolder = {
    {"eye", "eye"},     {"eyes", "ey"},       {"brows", "ebrows"}, {"lips", "l_ps"},
    {"nose", "n_se"},   {"bangs", "b_"},      {"hair", "bh"},      {"clothes", "clothes"},
    {"bg", "bg"},       {"body", "body"},     {"xtra", "xtra"}};

// Names that code and item rules ask for by position or by name.
struct Named {
  const char* folder;
  int index;
  const char* name;
};
const Named kNamed[] = {
    {"body", 3, "ear"},      // "body/ear", the ear of the body page and the stage
    {"xtra", 25, "P1"},      // "xtra/P1", the star burst's texture
    {"xtra", 13, "hart"},    {"xtra", 14, "hartic"},  {"xtra", 24, "P0"},  {"xtra", 26, "P2"},
    {"xtra", 27, "sl1"},     {"xtra", 32, "sx"},      {"xtra", 4, "ctcr"}, {"xtra", 5, "ctband"},
    {"clothes", 0, "BOW"},   {"clothes", 2, "choker"}, {"clothes", 3, "chokerbow"},
    {"clothes", 4, "chsf"},  {"eye", 3, "Se"},        {"eye", 4, "se1"},   {"eye", 5, "se4"},
    {"eye", 6, "se5"},       {"eye", 7, "se6"},       {"b_", 10, "b_92"},  {"body", 0, "blush"},
    {"body", 1, "bronzer"},  {"body", 12, "UEye"},
};

// Pictures the code finds by name anywhere in a folder.
const std::pair<const char*, const char*> kByName[] = {
    {"ey", "e_hpy"},     {"ey", "e_sq"},          {"clothes", "glasses_hart"},
    {"clothes", "glasses_circle"}, {"clothes", "t_c"}, {"clothes", "t_b"},
    // Current names of the legacy backgrounds.
    {"bg", "bgqlaid"},   {"bg", "bgrlace"},       {"bg", "bgt"},     {"bg", "bgu"},
    {"bg", "bgv"},       {"bg", "bgxmag"},        {"bg", "bgyleaves"}, {"bg", "bgzsky"},
    // The stage's default portrait.
    {"stage", "HD"}, {"stage", "CH"}, {"stage", "BY"}, {"stage", "half"}, {"stage", "blink"},
    {"bh", "bh1"}, {"b_", "b_1"}, {"clothes", "t_a"}, {"bg", "bgasoft"},
};

// Sliced interface pictures carry their nine-slice borders (left, bottom, right, top).
struct Sliced {
  const char* name;
  engine::Vec4 border;
};
const Sliced kSliced[] = {
    {"butt", {40, 40, 40, 40}}, {"butt3", {40, 40, 40, 40}}, {"speech", {96, 48, 48, 48}}, {"card", {48, 48, 48, 48}},
    {"sheet", {64, 8, 64, 64}}, {"pill", {32, 32, 32, 32}}};

// The kind of every picture of the whole-folder collections.
const std::map<std::string, itemType> kWholeFolderKind = {
    {"ey", itemType::e_ye},   {"ebrows", itemType::ebrow}, {"l_ps", itemType::l_p},
    {"n_se", itemType::n_se}, {"b_", itemType::b_ngs},     {"bh", itemType::bh_air},
    {"bg", itemType::bg}};

// The built-in folders, decoded once for all tests of the suite (the loader caches them).
class PictureLibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::log::setQuiet(true);
    data = std::make_unique<engine::test::TempDir>();
    Resources::unloadAll();
  }
  static void TearDownTestSuite() {
    Resources::unloadAll();
    data.reset();
  }
  void SetUp() override { ASSERT_TRUE(engine::Paths::configure(data->path(), VELLORY_RESOURCE_DIR).ok()); }

  static Names names(const std::string& folder) { return namesOf(Resources::loadAll(folder)); }

  static std::unique_ptr<engine::test::TempDir> data;
};
std::unique_ptr<engine::test::TempDir> PictureLibraryTest::data;

// The downloadable folders, read through the same loader: a resources folder whose
// pictures/ is the bundle output folder.
class BundleLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setQuiet(true);
    const std::string root = data.file("bundle-root");
    std::filesystem::create_directories(root);
    std::filesystem::create_directory_symlink(VELLORY_ART_BUNDLE_DIR, root + "/pictures");
    ASSERT_TRUE(engine::Paths::configure(data.path(), root).ok());
    Resources::unloadAll();
  }
  void TearDown() override { Resources::unloadAll(); }

  engine::test::TempDir data;
};

TEST_F(PictureLibraryTest, BuiltInFoldersHoldTheirPicturesInOrderAndEveryOneDecodes) {
  // A picture that fails to decode is skipped by the loader, so an exact match of the names
  // also shows that every file decodes.
  for (const auto& [folder, expected] : builtInFolders()) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(names(folder), expected);
    for (const SpritePtr& s : Resources::loadAll(folder)) {
      ASSERT_TRUE(s->texture) << s->name;
      EXPECT_GT(s->texture->width(), 0) << s->name;
    }
  }
}

// The lookup rows of the kind registry (checked against the reference table in kind_registry_test)
// find pictures of their kind in the pictures that ship.
TEST_F(PictureLibraryTest, EveryLookupRowFindsPicturesOfItsKindAtItsIndexes) {
  int rows = 0;
  for (const kinds::Kind& kind : kinds::all()) {
    if (!kind.lookup.hasRow()) continue;
    ++rows;
    const std::string collection(kind.lookup.collection);
    SCOPED_TRACE(std::string(kind.name) + " in " + collection);
    ASSERT_TRUE(kCollectionFolder.count(collection));
    const Names all = names(kCollectionFolder.at(collection));
    const int count = kind.lookup.count == 0 ? 1 : kind.lookup.count;
    ASSERT_LE(kind.lookup.first + count, static_cast<int>(all.size()));
    for (int i = kind.lookup.first; i < kind.lookup.first + count; ++i) {
      EXPECT_EQ(pictureKey(all[static_cast<std::size_t>(i)]), kind.key()) << all[static_cast<std::size_t>(i)];
    }
  }
  EXPECT_EQ(rows, 48);
}

TEST_F(PictureLibraryTest, NamedPicturesSitWhereTheCodeLooksForThem) {
  for (const Named& n : kNamed) {
    SCOPED_TRACE(std::string(n.folder) + "/" + n.name);
    const Names all = names(n.folder);
    ASSERT_LT(static_cast<std::size_t>(n.index), all.size());
    EXPECT_EQ(all[static_cast<std::size_t>(n.index)], n.name);
  }
  for (const auto& [folder, name] : kByName) {
    EXPECT_TRUE(Resources::load(folder, name)) << folder << "/" << name;
  }
}

TEST_F(PictureLibraryTest, SlicedPicturesCarryTheirBorders) {
  for (const Sliced& s : kSliced) {
    const SpritePtr sprite = Resources::load("ui", s.name);
    ASSERT_TRUE(sprite) << s.name;
    EXPECT_EQ(sprite->border, s.border) << s.name;
  }
  EXPECT_FALSE(Resources::load("ui", "star")->hasBorder());
}

TEST_F(PictureLibraryTest, WholeFolderCollectionsHoldOnlyTheirKind) {
  for (const auto& [folder, kind] : kWholeFolderKind) {
    for (const std::string& name : names(folder)) {
      EXPECT_EQ(pictureKey(name), itemKey(kind)) << folder << "/" << name;
    }
  }
}

TEST_F(PictureLibraryTest, PicturesHaveTheSizesTheStageAndTheSizeTablesAssume) {
  struct Size {
    const char* folder;
    const char* name;
    int width, height;
  };
  const Size sizes[] = {
      // The back hair at the base sizes of the size table.
      {"bh", "bh1", 1080, 1229}, {"bh", "bh2", 1125, 1228}, {"bh", "bh3", 1085, 1509},
      {"bh", "bh4", 1064, 1554}, {"bh", "bh5", 1146, 1418}, {"bh", "bh6", 1105, 1908},
      {"bh", "bh7", 1227, 1930}, {"bh", "bh8", 1080, 1045}, {"bh", "bh9", 1059, 967},
      {"bh", "bh99", 1051, 1861},
      // The fixed parts at the layout's sizes.
      {"stage", "HD", 780, 1060}, {"stage", "BY", 1080, 900}, {"stage", "CH", 300, 460},
      {"stage", "half", 270, 200}, {"stage", "blink", 270, 200}, {"ey", "e_1", 270, 200},
      {"ey", "e_hpy", 270, 200}, {"ey", "e_sq", 270, 200}, {"eye", "w_1", 230, 170},
      {"eye", "ir1", 150, 150}, {"eye", "ey1", 280, 120}, {"ebrows", "eb1", 220, 70},
      {"n_se", "n_1", 110, 110}, {"l_ps", "l_1", 200, 110}, {"body", "ear", 150, 230},
      {"body", "blush", 620, 160}, {"b_", "b_1", 900, 620}, {"stage", "shine", 900, 620},
      {"clothes", "t_a", 1080, 900}, {"bg", "bgasoft", 1080, 1920},
  };
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::string(s.folder) + "/" + s.name);
    const SpritePtr sprite = Resources::load(s.folder, s.name);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture->width(), s.width);
    EXPECT_EQ(sprite->texture->height(), s.height);
  }
}

// The alpha of the pixel at the middle of a picture (the eye white's centre for eye shapes).
int centreAlpha(const SpritePtr& sprite) {
  const engine::ImageData& image = sprite->texture->image();
  const std::size_t at = (static_cast<std::size_t>(image.height / 2) * static_cast<std::size_t>(image.width) +
                          static_cast<std::size_t>(image.width / 2)) * 4 + 3;
  return image.rgba[at];
}

TEST_F(PictureLibraryTest, OpenEyeShapesFillTheMaskAndClosedOnesHideTheEye) {
  // The eye shape is the mask of the white and iris: an open shape needs a (nearly clear)
  // inside, a closed one none, or the iris would show through a shut eye.
  const std::pair<const char*, const char*> open[] = {
      {"ey", "e_1"}, {"ey", "e_2"}, {"ey", "e_3"}, {"ey", "e_4"}, {"ey", "e_5"}, {"stage", "half"}};
  for (const auto& [folder, name] : open) {
    const int alpha = centreAlpha(Resources::load(folder, name));
    EXPECT_GE(alpha, 1) << name;
    EXPECT_LE(alpha, 8) << name << " must stay nearly clear over the eye white";
  }
  const std::pair<const char*, const char*> closed[] = {{"ey", "e_hpy"}, {"ey", "e_sq"}, {"stage", "blink"}};
  for (const auto& [folder, name] : closed) EXPECT_EQ(centreAlpha(Resources::load(folder, name)), 0) << name;
}

TEST_F(PictureLibraryTest, TintedPicturesAreDrawnInNeutralGreys) {
  // Tinting multiplies by a colour, so a hue drawn into a tinted part would spoil every tint.
  // Backgrounds whose third letter is "p" and the glitch button keep their own colours.
  const char* tinted[] = {"eye", "ey", "ebrows", "l_ps", "n_se", "b_", "bh", "clothes", "bg", "body", "xtra", "stage"};
  for (const char* folder : tinted) {
    for (const SpritePtr& sprite : Resources::loadAll(folder)) {
      if ((sprite->name.size() > 2 && sprite->name.rfind("bgp", 0) == 0) || sprite->name == "GXlitch") continue;
      const auto& px = sprite->texture->image().rgba;
      int coloured = 0;
      for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        if (px[i + 3] < 16) continue;  // edges of soft shapes carry no colour worth checking
        if (std::abs(px[i] - px[i + 1]) > 2 || std::abs(px[i + 1] - px[i + 2]) > 2) ++coloured;
      }
      EXPECT_EQ(coloured, 0) << folder << "/" << sprite->name;
    }
  }
}

TEST_F(BundleLibraryTest, DownloadableFoldersHoldExactlyTheirOffersNamedByKind) {
  for (const auto& [folder, expected] : bundleFolders()) {
    SCOPED_TRACE(folder);
    const Names all = namesOf(Resources::loadAll(folder));
    EXPECT_EQ(all, expected);
    for (const std::string& name : all) {
      // Each picture's key leads back to the folder it is downloaded from.
      const std::string key(pictureKey(name));
      bool found = false;
      for (const itemType kind : allItemTypes()) {
        if (itemKey(kind) == key && downloadFolder(kind) == folder) found = true;
      }
      EXPECT_TRUE(found) << name << " is not a picture of a kind downloaded from " << folder;
    }
  }
}

}  // namespace
