// The Debian package made from this build (what `scripts/dev package` makes from the release):
// it holds the installed tree under /usr, and its dependencies name the libraries the program
// links (found by dpkg-shlibdeps) and the ones it loads at run time.

#include "tests/engine/io/temp_dir.h"
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using vellory::test::runProgram;

namespace {

TEST(PackageTest, TheDebianPackageHoldsTheInstalledTreeAndNamesItsDependencies) {
  engine::test::TempDir work;
  // gzip rather than xz: the same package, made in a fraction of the time.
  const auto made = runProgram({VELLORY_CPACK, "--config", std::string(VELLORY_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                                work.path(), "-D", "CPACK_OUTPUT_FILE_PREFIX=" + work.path(), "-D",
                                "CPACK_DEBIAN_COMPRESSION_TYPE=gzip"},
                               work.path());
  ASSERT_EQ(made.status, 0) << made.output;
  std::string deb;
  for (const auto& entry : fs::directory_iterator(work.path()))
    if (entry.path().extension() == ".deb") deb = entry.path().string();
  ASSERT_FALSE(deb.empty()) << made.output;
  EXPECT_EQ(fs::path(deb).filename().string().rfind(std::string("vellory_") + VELLORY_VERSION + "_", 0), 0u) << deb;

  const auto fields = runProgram({DPKG_DEB, "--field", deb, "Package", "Version", "Depends"}, work.path());
  ASSERT_EQ(fields.status, 0) << fields.output;
  EXPECT_NE(fields.output.find("Package: vellory\n"), std::string::npos) << fields.output;
  EXPECT_NE(fields.output.find(std::string("Version: ") + VELLORY_VERSION + "\n"), std::string::npos) << fields.output;
  for (const char* dependency : {"libsdl2-2.0-0", "libc6", "libgl1", "libegl1", "libgl1-mesa-dri", "libcurl4",
                                 "libsdl2-image-2.0-0", "libzip4", "libgif7", "libimagequant0", "libportal1",
                                 "libssl3", "fonts-noto-core", "fonts-noto-cjk"})
    EXPECT_NE(fields.output.find(dependency), std::string::npos) << dependency << " in " << fields.output;

  const auto contents = runProgram({DPKG_DEB, "--contents", deb}, work.path());
  ASSERT_EQ(contents.status, 0) << contents.output;
  const std::vector<std::string> files = {"./usr/bin/vellory", "./usr/share/vellory/vellory.toml", "./usr/share/vellory/bundles/index.json",
        "./usr/share/applications/vellory.desktop", "./usr/share/metainfo/" + std::string(VELLORY_APP_ID) + ".metainfo.xml",
        "./usr/share/icons/hicolor/256x256/apps/vellory.png", "./usr/share/man/man1/vellory.1.gz"};
  for (const std::string& file : files)
    EXPECT_NE(contents.output.find(" " + file + "\n"), std::string::npos) << file;
  EXPECT_EQ(contents.output.find("CMakeFiles"), std::string::npos);
  EXPECT_EQ(contents.output.find("./usr/local"), std::string::npos);
}

}  // namespace
