// The installed bundles: the build step packs the eleven folders, the default configuration
// reaches them through file:// addresses with no network at all, and the bundle builder
// packs what it is given exactly, refusing what a bundle may not hold.

#include "engine/io/bundle.h"
#include "src/assets/resources_manager.h"
#include "src/assets/vlr_assets.h"
#include "tests/src/assets_bundles/assets_test_support.h"
#include "tools/bundle_builder/bundle_builder.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>

namespace fs = std::filesystem;
using engine::BundlePtr;
using engine::SpritePtr;
using vellory::test::AssetsTest;

namespace {

// The folder operations of ResourcesManager, in preload order, with one picture of each
// folder's fixture.
struct Folder {
  // The same name is the fixture folder under src/, the file name of the packed bundle and the
  // name expected in the index, so the three have to stay equal.
  const char* name;
  // A function and not a stored address: the table is set up before a test loads its
  // configuration, and the address has to be worked out after install() has done so.
  std::string (*url)();
  const char* picture;
};
// The order is part of the check, since BuildStepTest compares entry i of the index with entry i
// here. A folder added to the table also needs a fixture folder of its name, and the count of 11
// awaited below has to follow.
const std::array<Folder, 11> kFolders = {{
    {"bangs", &ResourcesManager::bangUrl, "b_curl"},
    {"hair", &ResourcesManager::hairUrl, "bhside"},
    {"hands", &ResourcesManager::handsUrl, "HAheart"},
    {"lips", &ResourcesManager::lipUrl, "l_pcat"},
    {"brow", &ResourcesManager::browUrl, "ebnatural"},
    {"effects", &ResourcesManager::effectsUrl, "P3"},
    {"eye", &ResourcesManager::eyeUrl, "irblind"},
    {"body", &ResourcesManager::bodyUrl, "earelf"},
    {"lash", &ResourcesManager::eyelashUrl, "e_natural"},
    {"clothes", &ResourcesManager::clothesUrl, "t_tank"},
    {"misc", &ResourcesManager::miscUrl, "Moon"},
}};

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class DefaultBundlesTest : public AssetsTest {
 protected:
  // An installation in the test's resources folder: the shipped settings file and the
  // eleven bundles packed from the fixture pictures.
  void install() {
    const std::string resources = dir.file("resources");
    fs::create_directories(resources + "/bundles");
    fs::copy_file(std::string(VELLORY_SOURCE_DIR) + "/resources/vellory.toml", resources + "/vellory.toml");
    std::vector<std::string> names;
    for (const Folder& f : kFolders) {
      BundleBuildOptions o;
      o.inputDir = engine::test::fixture(std::string("src/") + f.name);
      o.outputFile = resources + "/bundles/" + f.name;
      auto built = BundleBuilder::build(o);
      ASSERT_TRUE(built) << built.error();
      names.push_back(f.name);
    }
    ASSERT_TRUE(BundleBuilder::writeIndex(resources + "/bundles", names));
    // The old configuration is dropped first, so that the addresses come from the copied file. The
    // wallet settings go in last, because a clear after them would take them away.
    engine::Config::clear();
    ASSERT_TRUE(engine::Config::loadFile(resources + "/vellory.toml"));
    vellory::test::setWalletSettings();
  }
};

// Follows a real start: preload the addresses, ask for one picture of each folder, then ask again
// after an unload with the installed files deleted. The second half passes only if the first one
// stored the bundles in the engine cache.
TEST_F(DefaultBundlesTest, DefaultConfigurationDeliversAPictureFromEveryBundleWithoutNetwork) {
  install();
  std::vector<std::string> urls;
  for (const Folder& f : kFolders) {
    urls.push_back(f.url());
    // With start position 0, rfind can match only at the very beginning, so this is a prefix test:
    // 0 for a file address, npos for others.
    EXPECT_EQ(urls.back().rfind("file://", 0), 0u) << urls.back();
  }
  engine::Prefs::setInt("cache", 0);
  VLRAssets::LoadAll(urls);
  ASSERT_TRUE(framesUntil([] { return engine::Prefs::getInt("cache") == 1; }));
  for (const Folder& f : kFolders) {
    SCOPED_TRACE(f.name);
    EXPECT_TRUE(engine::BundleCache::isCached(f.url(), VLRAssets::kBundleVersion));
    int calls = 0;
    SpritePtr sprite;
    // No frame runs between the request and the checks, so a count of 1 shows that a loaded bundle
    // answers within the call.
    VLRAssets::getSpriteFromAsset(f.picture, f.url(), [&](SpritePtr s, bool purchased) {
      ++calls;
      sprite = std::move(s);
      EXPECT_FALSE(purchased);
    });
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name, f.picture);
  }

  // The menu closes and opens again; the pictures now come from the engine cache, even with
  // the installed bundles gone.
  VLRAssets::unloadAll();
  // unloadAll() has already dropped the bundles from memory; deleting the installed files as well
  // leaves the engine cache as the one place the pictures can come from.
  fs::remove_all(dir.file("resources/bundles"));
  int delivered = 0;
  for (const Folder& f : kFolders) {
    // A picture that arrives adds 1 and a null one adds 0, so the total reaches 11 only when every
    // folder has delivered. The answers may come in later frames, hence the wait.
    VLRAssets::getSpriteFromAsset(f.picture, f.url(), [&](SpritePtr s, bool) { delivered += s != nullptr; });
  }
  ASSERT_TRUE(framesUntil([&] { return delivered == 11; }));

  // The connection check answers from the cache flag.
  EXPECT_EQ(checkConnection(true).callsWithinTheCall, 1);
}

TEST_F(DefaultBundlesTest, DefaultProbeIsTheInstalledIndex) {
  install();
  EXPECT_EQ(VLRAssets::probeUrl(), "file://" + dir.file("resources") + "/bundles/index.json");
  EXPECT_TRUE(checkConnection(false).connected);
  // The call does not consult the cache flag, so its answer hangs on this file: removing the index
  // turns the same check from connected to not connected.
  fs::remove(dir.file("resources/bundles/index.json"));
  EXPECT_FALSE(checkConnection(false).connected);
}

TEST(BuildStepTest, PacksElevenValidBundlesListedInTheIndex) {
  // Looks at the output of the real build step, not at bundles packed by a test, so it fails if
  // that step has not run.
  const std::string dir = std::string(VELLORY_RESOURCE_DIR) + "/bundles";
  std::ifstream in(dir + "/index.json");
  ASSERT_TRUE(in) << "the build step writes " << dir << "/index.json";
  // With exceptions turned off, bad JSON comes back as a discarded value, which is not an object,
  // so the next line ends the test with a plain failure.
  const auto index = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(index.is_object());
  ASSERT_EQ(index["bundles"].size(), kFolders.size());
  for (std::size_t i = 0; i < kFolders.size(); ++i) {
    const Folder& f = kFolders[i];
    SCOPED_TRACE(f.name);
    EXPECT_EQ(index["bundles"][i]["name"], f.name);
    EXPECT_EQ(index["bundles"][i]["bytes"].get<std::uintmax_t>(), fs::file_size(dir + "/" + f.name));
    auto bundle = engine::Bundle::open(dir + "/" + f.name, engine::Bundle::Check::Full);
    ASSERT_TRUE(bundle) << bundle.error();
    // Every picture of a bundle is one the lookup sends to that folder.
    for (const engine::BundlePicture& p : bundle.value()->pictures()) {
      const std::string url = ResourcesManager::getUrlFromName(p.name);
      // The part after the last slash is the folder: an address ending in /bundles/hair gives
      // "hair". An address without a slash would be compared whole, because npos + 1 wraps to 0.
      EXPECT_EQ(url.substr(url.rfind('/') + 1), f.name) << p.name;
    }
  }
  std::ifstream settings(std::string(VELLORY_RESOURCE_DIR) + "/vellory.toml");
  const std::string text((std::istreambuf_iterator<char>(settings)), {});
  EXPECT_NE(text.find("base_url = \"file://{resources}/bundles\""), std::string::npos);
  EXPECT_NE(text.find("probe_url = \"file://{resources}/bundles/index.json\""), std::string::npos);
}

class BundleBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::setQuiet(true); }
  void TearDown() override { engine::log::setQuiet(false); }

  BundleBuildOptions options(const std::string& input, const std::string& output) {
    BundleBuildOptions o;
    o.inputDir = input;
    o.outputFile = dir.file(output);
    return o;
  }
  engine::test::TempDir dir;
};

TEST_F(BundleBuilderTest, ManifestGivesOrderAndSettingsAndLeavesOthersOut) {
  auto report = BundleBuilder::build(options(engine::test::fixture("src/hair"), "hair"));
  ASSERT_TRUE(report) << report.error();
  EXPECT_EQ(report->pictures, 2u);
  // draft.png lies in the folder but not in the manifest; the builder leaves it out and says so in
  // a note instead of failing.
  ASSERT_EQ(report->notes.size(), 1u);
  EXPECT_NE(report->notes[0].find("draft.png"), std::string::npos);

  auto bundle = engine::Bundle::open(dir.file("hair"), engine::Bundle::Check::Full);
  ASSERT_TRUE(bundle) << bundle.error();
  const auto& p = bundle.value()->pictures();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].name, "bhpig");
  EXPECT_EQ(p[0].width, 5);
  EXPECT_EQ(p[0].height, 7);
  EXPECT_EQ(p[0].pivot, engine::Vec2(0.5f, 1.0f));
  EXPECT_EQ(p[0].pixelsPerUnit, 50.0f);
  EXPECT_EQ(p[0].border, engine::Vec4(1, 2, 1, 2));
  EXPECT_EQ(p[1].name, "bhside");
  EXPECT_EQ(p[1].pivot, engine::Vec2(0.5f, 0.5f));
}

TEST_F(BundleBuilderTest, WithoutManifestEveryPngGoesInByFileName) {
  auto report = BundleBuilder::build(options(engine::test::fixture("src/misc"), "misc"));
  ASSERT_TRUE(report) << report.error();
  auto bundle = engine::Bundle::open(dir.file("misc"), engine::Bundle::Check::Full);
  ASSERT_TRUE(bundle) << bundle.error();
  ASSERT_EQ(bundle.value()->pictures().size(), 1u);
  EXPECT_EQ(bundle.value()->pictures()[0].name, "Moon");
  EXPECT_TRUE(bundle.value()->loadSprite("Moon"));
}

TEST_F(BundleBuilderTest, EmptyOrMissingFolderGivesAValidEmptyBundle) {
  fs::create_directories(dir.file("empty"));
  for (const std::string& input : {dir.file("empty"), dir.file("missing")}) {
    SCOPED_TRACE(input);
    BundleBuildOptions o = options(input, "out");
    o.missingIsEmpty = true;
    auto report = BundleBuilder::build(o);
    ASSERT_TRUE(report) << report.error();
    auto bundle = engine::Bundle::open(dir.file("out"), engine::Bundle::Check::Full);
    ASSERT_TRUE(bundle) << bundle.error();
    EXPECT_TRUE(bundle.value()->pictures().empty());
  }
  EXPECT_FALSE(BundleBuilder::build(options(dir.file("missing"), "out2"))) << "missing is an error unless allowed";
}

TEST_F(BundleBuilderTest, SameInputGivesTheSameBytesAndIsNotRewritten) {
  BundleBuildOptions o = options(engine::test::fixture("src/hair"), "hair");
  ASSERT_TRUE(BundleBuilder::build(o));
  const std::string first = readBytes(dir.file("hair"));
  auto again = BundleBuilder::build(o);
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->written);
  EXPECT_EQ(readBytes(dir.file("hair")), first);

  o.stampFile = dir.file("hair.stamp");
  // The first build with a stamp has to leave the stamp behind; the second can then find itself up
  // to date.
  ASSERT_TRUE(BundleBuilder::build(o));
  auto stamped = BundleBuilder::build(o);
  ASSERT_TRUE(stamped);
  EXPECT_TRUE(stamped->upToDate);
}

TEST_F(BundleBuilderTest, RefusesWhatABundleMayNotHold) {
  struct Case {
    const char* what;
    std::string manifest;  // empty: no manifest
    std::map<std::string, std::string> files;
    const char* reason;
  };
  const std::string png = readBytes(engine::test::fixture("src/misc/Moon.png"));
  // The reason is a piece of text the error must contain, so a refusal on other grounds does not
  // pass. The cut PNG keeps its first half: it begins like a real one and has to be caught later
  // than the fake.
  const std::vector<Case> cases = {
      {"name climbing out", R"({"pictures":[{"name":"../x","file":"Moon.png"}]})", {{"Moon.png", png}}, "../x"},
      {"absolute file", R"({"pictures":[{"name":"x","file":"/etc/passwd"}]})", {}, "/etc/passwd"},
      {"duplicate name", R"({"pictures":[{"name":"x","file":"Moon.png"},{"name":"x","file":"b.png"}]})",
       {{"Moon.png", png}, {"b.png", png}}, "twice"},
      {"not a PNG", "", {{"fake.png", "GIF89a..."}}, "not a PNG"},
      {"cut PNG", "", {{"cut.png", png.substr(0, png.size() / 2)}}, "cut.png"},
      {"bad manifest", "{ not json", {}, "not a JSON object"},
      {"missing file", R"({"pictures":[{"name":"x","file":"nothere.png"}]})", {}, "nothere.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // c is a reference into the vector, so the difference of the addresses is its index, and the
    // folders are in-0, in-1 and so on. Taking c by value would break this.
    const std::string input = dir.file(std::string("in-") + std::to_string(&c - cases.data()));
    fs::create_directories(input);
    // The unnamed stream closes at the end of its statement, so the text is in the file before
    // build() reads it.
    if (!c.manifest.empty()) std::ofstream(input + "/manifest.json") << c.manifest;
    for (const auto& [name, bytes] : c.files) std::ofstream(input + "/" + name, std::ios::binary) << bytes;
    auto report = BundleBuilder::build(options(input, "refused"));
    ASSERT_FALSE(report);
    EXPECT_NE(report.error().find(c.reason), std::string::npos) << report.error();
    EXPECT_FALSE(fs::exists(dir.file("refused")));
  }
}

TEST_F(BundleBuilderTest, CommandLinePacksAndChecks) {
  const std::string tool = VELLORY_BUNDLE_BUILDER;
  const std::string out = dir.file("cli-misc");
  // std::system gives 0 here only when the tool ran and ended with exit code 0. The redirections
  // keep the test log short: stdout is dropped where success is expected, stderr where a complaint
  // is.
  EXPECT_EQ(std::system((tool + " build " + engine::test::fixture("src/misc") + " " + out + " > /dev/null").c_str()), 0);
  EXPECT_EQ(std::system((tool + " check " + out + " > /dev/null").c_str()), 0);
  EXPECT_NE(std::system((tool + " check " + engine::test::fixture("name_climbs_out.bundle") + " 2> /dev/null").c_str()), 0);
  EXPECT_NE(std::system((tool + " build " + dir.file("nothing") + " " + out + " 2> /dev/null").c_str()), 0);
}

}  // namespace
