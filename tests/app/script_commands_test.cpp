// The app's script commands as a person meets them: the table in docs/scripts.md is the
// registry's, every line is checked before anything runs, and the portrait's commands are
// known whatever scene the app starts on. The runs start the vellory executable itself.

#include "engine/app/script.h"
#include "scenes/script_commands.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Outcome {
  int status = -1;
  std::string output;
};

class ScriptCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vellory_script_commands_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs `vellory --script` on `script` with the extra options; the output is stdout and stderr.
  Outcome run(const std::string& script, const std::string& options = "") const {
    std::ofstream(dir / "run.vs") << script;
    const std::string command = std::string(VELLORY_BINARY) + " --size 270x480 --seed 1 --resource-dir " +
                                VELLORY_RESOURCE_DIR + " --data-dir " + (dir / "data").string() + " " + options +
                                " --script " + (dir / "run.vs").string() + " 2>&1";
    Outcome o;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return o;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) o.output.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return o;
  }
  std::string file(const char* name) const { return (dir / name).string(); }

  fs::path dir;
};

TEST(ScriptCommandTableTest, DocsShowTheRegistrysTable) {
  scenes::registerScriptCommands();
  const std::string doc = readText(fs::path(VELLORY_SOURCE_DIR) / "docs/scripts.md");
  const std::string table = engine::Script::commandTable();
  const std::string header = table.substr(0, table.find('\n') + 1);
  const auto start = doc.find(header);
  ASSERT_NE(start, std::string::npos) << "docs/scripts.md has no command table";
  auto end = start;
  while (end < doc.size() && doc[end] == '|') end = doc.find('\n', end) + 1;
  EXPECT_EQ(doc.substr(start, end - start), table)
      << "the command table of docs/scripts.md differs from the commands' own docs; the table they give:\n"
      << table;
}

TEST_F(ScriptCommandsTest, ABadArgumentOnTheLastLineStopsTheRunBeforeAnythingIsWritten) {
  const std::string before = "pref string seen yes\nframes 2\nscreenshot " + file("a.png") + "\ndump " +
                             file("b.json") + "\nwear glasses glasses_hart\n";
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"wear glasses glasses_hart #zz", "line 6: wear: argument 3 must be a colour #rrggbb, not \"#zz\""},
      {"wear glases glasses_hart", "line 6: wear: KIND must be an item kind such as glasses, not \"glases\""},
      {"frames 3000000000", "line 6: frames: N must be a whole number from 0 to 2073600, not \"3000000000\""},
      {"wait 1e30", "line 6: wait: SECONDS must be a number from 0 to 86400, not \"1e30\""},
  };
  for (const Case& c : cases) {
    const Outcome o = run(before + c.line + "\n");
    EXPECT_EQ(o.status, 2) << c.line << "\n" << o.output;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << o.output;
    EXPECT_FALSE(fs::exists(file("a.png"))) << c.line << ": the screenshot before it was written";
    EXPECT_FALSE(fs::exists(file("b.json"))) << c.line << ": the dump before it was written";
  }
  // The stored setting of the first line was not written either, and the same script without
  // its bad line runs whole.
  ASSERT_EQ(run("dump " + file("c.json") + "\n").status, 0);
  EXPECT_EQ(readText(file("c.json")).find("\"seen\""), std::string::npos);
  const Outcome good = run(before);
  EXPECT_EQ(good.status, 0) << good.output;
  EXPECT_TRUE(fs::exists(file("a.png")) && fs::exists(file("b.json")));
}

// The executable ends its process without tearing the GL context down: what the run wrote
// last (a stored setting saved at the end, the log) must be on the disk all the same.
TEST_F(ScriptCommandsTest, WhatARunWritesLastOutlivesItsProcess) {
  ASSERT_EQ(run("frames 1\npref string lastWritten yes\n").status, 0);
  ASSERT_EQ(run("dump " + file("after.json") + "\n").status, 0);
  EXPECT_NE(readText(file("after.json")).find("\"lastWritten\": \"yes\""), std::string::npos);
  const std::string log = readText(dir / "data" / "vellory.log");
  EXPECT_NE(log.find("loading scene 0"), std::string::npos) << log;
}

TEST_F(ScriptCommandsTest, PortraitCommandsAreKnownUnderTheGallery) {
  // Checked before the first frame like on the stage...
  const Outcome bad = run("frames 1\nwear glasses glasses_hart #zz\n", "--gallery");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("line 2: wear: argument 3 must be a colour #rrggbb"), std::string::npos) << bad.output;
  // ...and where the scene has no portrait, the run says so.
  const Outcome none = run("wear glasses glasses_hart\n", "--gallery");
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.output.find("line 1: wear: there is no portrait"), std::string::npos) << none.output;
}

}  // namespace
