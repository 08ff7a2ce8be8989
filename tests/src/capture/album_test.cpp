// The album: where it is (the setting, $XDG_PICTURES_DIR from the environment or the
// user-dirs file, ~/Pictures), unique time-based names, and saving that either writes the
// whole file or leaves nothing.

#include "src/capture/album.h"

#include "engine/io/config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class AlbumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vellory_album_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"}) {
      const char* v = std::getenv(name);
      saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    ::setenv("HOME", (dir / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    ::unsetenv("XDG_PICTURES_DIR");
    engine::Config::clear();
  }
  void TearDown() override {
    for (auto& [name, value] : saved)
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    engine::Config::clear();
    fs::remove_all(dir);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  fs::path dir;
};

TEST_F(AlbumTest, FolderFromSettingEnvironmentUserDirsOrHome) {
  const std::string home = (dir / "home").string();
  EXPECT_EQ(Album::folder(), home + "/Pictures/Vellory");
  std::ofstream(dir / "config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                      "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                      "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(Album::folder(), home + "/Bilder/Vellory");
  ::setenv("XDG_PICTURES_DIR", "/srv/pics", 1);
  EXPECT_EQ(Album::folder(), "/srv/pics/Vellory");
  ASSERT_TRUE(engine::Config::setOverride("capture.album_dir=" + (dir / "mine").string()));
  EXPECT_EQ(Album::folder(), (dir / "mine").string());
}

TEST_F(AlbumTest, NamesAreTimeBasedAndSavesNeverOverwrite) {
  const auto when = std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + std::chrono::milliseconds(5);
  const std::string name = Album::fileName(when, ".png");
  EXPECT_EQ(name.rfind("VLR2026030", 0), 0u) << name;  // local time: the 3rd or the 4th
  EXPECT_EQ(name.substr(name.size() - 8), "_005.png") << name;

  ASSERT_TRUE(engine::Config::setOverride("capture.album_dir=" + (dir / "album").string()));
  auto a = Album::save("first", ".png"), b = Album::save("second", ".png");
  ASSERT_TRUE(a) << a.error();
  ASSERT_TRUE(b) << b.error();
  EXPECT_NE(a.value(), b.value());
  std::ifstream in(a.value());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "first");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "album"), fs::directory_iterator()), 2);
}

TEST_F(AlbumTest, AnAlbumThatCannotBeWrittenGivesAnErrorAndNoFile) {
  std::ofstream(dir / "blocker") << "x";  // a file where the album folder should be
  ASSERT_TRUE(engine::Config::setOverride("capture.album_dir=" + (dir / "blocker" / "album").string()));
  auto r = Album::save("bytes", ".gif");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("album"), std::string::npos) << r.error();
  EXPECT_EQ(Album::saveAndNotify("bytes", ".gif"), "");
  EXPECT_TRUE(fs::is_regular_file(dir / "blocker"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);  // config and blocker
}

}  // namespace
