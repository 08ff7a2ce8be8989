// The installed program: `cmake --install` of the build into a temporary prefix gives a tree
// that runs from any working folder with no settings and carries the launcher entry, the
// icons, the AppStream metadata and the man page, all accepted by the validators. The build
// folder's own program runs from anywhere as well.

#include "engine/io/image_codec.h"

#include "tests/engine/io/temp_dir.h"
#include "tests/support/golden.h"
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using vellory::test::runProgram;

namespace {

// The environment a person's fresh account has: no folder settings, a home of its own.
std::vector<std::string> plainEnvironment(const std::string& home) {
  return {"VELLORY_RESOURCE_DIR", "VELLORY_DATA_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "HOME=" + home};
}

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto installed = runProgram({VELLORY_CMAKE, "--install", VELLORY_BUILD_DIR, "--prefix", prefix()}, work.path());
    ASSERT_EQ(installed.status, 0) << installed.output;
  }
  std::string prefix() const { return work.file("prefix"); }

  engine::test::TempDir work;
};

TEST_F(InstallTest, TheTreeHoldsTheProgramItsResourcesAndTheDesktopFiles) {
  const std::vector<std::string> files = {
      "bin/vellory",
      "share/vellory/vellory.toml",
      "share/vellory/pictures/stage/manifest.json",
      "share/vellory/bundles/index.json",
      "share/applications/vellory.desktop",
      std::string("share/metainfo/") + VELLORY_APP_ID + ".metainfo.xml",
      "share/man/man1/vellory.1.gz",
      "share/icons/hicolor/scalable/apps/vellory.svg",
  };
  for (const std::string& file : files) EXPECT_TRUE(fs::is_regular_file(prefix() + "/" + file)) << file;
  EXPECT_FALSE(fs::exists(prefix() + "/share/vellory/CMakeFiles"));

  // Each raster icon is drawn at the size of the folder it is in.
  std::istringstream sizes(VELLORY_ICON_SIZES);
  int count = 0;
  for (int size = 0; sizes >> size; ++count) {
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    auto icon = engine::loadImageFile(prefix() + "/share/icons/hicolor/" + dim + "/apps/vellory.png");
    ASSERT_TRUE(icon) << icon.error();
    EXPECT_EQ(icon->width, size);
    EXPECT_EQ(icon->height, size);
  }
  EXPECT_GE(count, 8);
}

TEST_F(InstallTest, TheValidatorsAcceptTheDesktopEntryAndTheMetadata) {
  const auto entry = runProgram({DESKTOP_FILE_VALIDATE, prefix() + "/share/applications/vellory.desktop"}, work.path());
  EXPECT_EQ(entry.status, 0) << entry.output;
  EXPECT_EQ(entry.output, "");  // it prints hints and warnings without failing
  // --strict: hints (infos) fail too, so the metadata stays free of them.
  const auto tree = runProgram({APPSTREAMCLI, "validate-tree", "--no-net", "--strict", prefix()}, work.path());
  EXPECT_EQ(tree.status, 0) << tree.output;
  EXPECT_NE(tree.output.find(std::string(VELLORY_APP_ID) + ".metainfo.xml"), std::string::npos) << tree.output;
}

TEST_F(InstallTest, VersionPrintsTheProjectVersion) {
  const auto run = runProgram({prefix() + "/bin/vellory", "--version"}, work.path(), plainEnvironment(work.path()));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, std::string("vellory ") + VELLORY_VERSION + "\n");
}

// The default portrait, shot the way the stage test shoots it, from a folder that is
// neither the build nor the prefix; the program finds its resources by itself.
struct Program {
  const char* name;
  bool installed;
};
void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

class RunFromElsewhereTest : public InstallTest, public ::testing::WithParamInterface<Program> {};

TEST_P(RunFromElsewhereTest, RendersTheDefaultPortraitWithTheResourcesBesideIt) {
  const std::string elsewhere = work.file("elsewhere");
  fs::create_directories(elsewhere);
  std::ofstream(elsewhere + "/shot.vs") << "pref int intro 1\nframes 2\nscreenshot shot.png\n";
  const std::string program = GetParam().installed ? prefix() + "/bin/vellory" : std::string(VELLORY_PROGRAM);
  const std::string resources =
      GetParam().installed ? prefix() + "/share/vellory" : fs::path(VELLORY_PROGRAM).parent_path().string() + "/resources";

  const auto run = runProgram({program, "--script", "shot.vs", "--size", "270x480", "--seed", "3"}, elsewhere,
                              plainEnvironment(work.path()));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("configuration: read " + resources + "/vellory.toml"), std::string::npos) << run.output;
  EXPECT_TRUE(fs::is_directory(work.path() + "/.local/share/vellory")) << "the data folder goes to the home";
  auto shot = engine::loadImageFile(elsewhere + "/shot.png");
  ASSERT_TRUE(shot) << shot.error();
  EXPECT_TRUE(vellory::test::matchesReviewedPicture(*shot, std::string(VELLORY_TEST_DATA_DIR) + "/portrait/default_portrait.png"));
}

INSTANTIATE_TEST_SUITE_P(Programs, RunFromElsewhereTest,
                         ::testing::Values(Program{"Installed", true}, Program{"BuildFolder", false}),
                         [](const ::testing::TestParamInfo<Program>& p) { return std::string(p.param.name); });

}  // namespace
