// The album: where it is (the setting, $XDG_PICTURES_DIR from the environment or the
// user-dirs file, ~/Pictures), unique time-based names, and saving that either writes the
// whole file or leaves nothing, also when the disk fills up.

#include "src/capture/album.h"

#include "engine/io/config.h"
#include "src/capture/gif_encoder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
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

// Runs `body` in a child process whose files may not grow past `limit` bytes (as on a full
// disk: writes past it fail with EFBIG); true when the child's body returned true.
bool underFileLimit(rlim_t limit, const std::function<bool()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit r{};
    ::getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &r);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A photo or GIF larger than the space left: an error, and neither the file nor its
// temporary copy is left in the album.
TEST_F(AlbumTest, AFullDiskGivesAnErrorAndLeavesNoPartialFile) {
  ASSERT_TRUE(engine::Config::setOverride("capture.album_dir=" + (dir / "album").string()));
  fs::create_directories(dir / "album");
  const std::string big(200000, 'x');
  EXPECT_TRUE(underFileLimit(50000, [&] {
    auto r = Album::save(big, ".png");
    return !r && r.error().find("too large") != std::string::npos;
  }));
  std::vector<Frame> frames(3);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    frames[i].Width = 300;
    frames[i].Height = 300;
    frames[i].Data.resize(300 * 300);
    for (std::size_t p = 0; p < frames[i].Data.size(); ++p)
      frames[i].Data[p] = {static_cast<std::uint8_t>(p * 7 + i), static_cast<std::uint8_t>(p * 13), static_cast<std::uint8_t>(p / 300), 255};
  }
  ASSERT_TRUE(GifEncoder().encode(frames, (dir / "unlimited.gif").string()));
  ASSERT_GT(fs::file_size(dir / "unlimited.gif"), 50000u) << "the GIF must be larger than the space left";
  EXPECT_TRUE(underFileLimit(50000, [&] { return !GifEncoder().encode(frames, (dir / "album" / "x.gif").string()); }));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "album"), fs::directory_iterator()), 0);
}

}  // namespace
