// The program itself killed with SIGKILL at random moments of a scripted loop of saves and
// rewrites, 30 times: the store opens after every kill, and every slot below the counter is
// whole and of one save (the iris colour of a slot named kN is the one save N wore). Ten
// data folders are killed side by side, three times each, each run going on from what the
// last one left. Each kill comes up to 0.4 s after the run's first save began.

#include "engine/io/prefs.h"
#include "src/saves/save_manager.h"
#include "tests/src/saves/whole_slots.h"
#include "tests/support/engine_reset.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 10, kKillsEach = 3, kSaves = 300;

std::string script() {
  std::ostringstream s;
  s << "pref int intro 1\npref int motion 1\nframes 1\ndoubletap 135 420\nwait 0.3\n";
  for (int k = 1; k <= kSaves; ++k) {
    s << "wear iris ir1 " << vellory::test::colourCodeOfSave(k) << "\n";
    // Every third save rewrites slot 0 (its name stays); the others add a slot.
    s << (k % 3 == 0 ? std::string("update 0") : "save k" + std::to_string(k)) << "\n";
  }
  return s.str();
}

// Starts the program on the script with its output in `log`; -1 when it cannot start.
pid_t start(const fs::path& folder, const fs::path& scriptFile, const fs::path& log) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) ::_exit(126);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(out, STDERR_FILENO);
  const std::string data = folder.string(), file = scriptFile.string();
  const char* argv[] = {VELLORY_BINARY, "--headless", "--size", "270x480", "--data-dir", data.c_str(),
                        "--script", file.c_str(), nullptr};
  ::execv(argv[0], const_cast<char* const*>(argv));
  ::_exit(127);
}

bool logSays(const fs::path& log, const std::string& what) {
  std::ifstream in(log);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.find(what) != std::string::npos;
}

// One run of a folder: started, killed `delay` after its first save began. "" or what went
// wrong.
std::string runAndKill(const fs::path& folder, const fs::path& scriptFile, std::chrono::milliseconds delay) {
  const fs::path log = folder / "run.log";
  const pid_t pid = start(folder, scriptFile, log);
  if (pid < 0) return "the program did not start";
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!logSays(log, "saving at")) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return "the program ended before saving: see " + log.string();
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::this_thread::sleep_for(delay);
  const bool running = ::waitpid(pid, &status, WNOHANG) == 0;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return running ? "" : "the program ended on its own: see " + log.string();
}

TEST(SaveKillBinaryTest, KillsDuringASaveLoopLeaveEverySlotWholeAndOfOneSave) {
  const fs::path dir = fs::temp_directory_path() / ("vellory_save_kills_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path scriptFile = dir / "loop.vs";
  std::ofstream(scriptFile) << script();
  std::mt19937 random(18);
  std::vector<int> seen(kFolders, 0);
  int kills = 0;
  for (int round = 0; round < kKillsEach; ++round) {
    std::vector<std::string> failures(kFolders);
    std::vector<std::thread> runs;
    for (int f = 0; f < kFolders; ++f) {
      const fs::path folder = dir / ("data" + std::to_string(f));
      fs::create_directories(folder);
      const std::chrono::milliseconds delay(random() % 400);
      runs.emplace_back([&failures, f, folder, scriptFile, delay] { failures[f] = runAndKill(folder, scriptFile, delay); });
    }
    for (std::thread& t : runs) t.join();

    for (int f = 0; f < kFolders; ++f) {
      SCOPED_TRACE("folder " + std::to_string(f) + ", kill " + std::to_string(round));
      ASSERT_EQ(failures[f], "");
      ++kills;
      vellory::test::resetEngine();
      ASSERT_TRUE(engine::Prefs::open((dir / ("data" + std::to_string(f)) / "settings.sqlite").string()));
      int count = 0;
      ASSERT_NO_FATAL_FAILURE(vellory::test::expectWholeSlots(count));
      EXPECT_GE(count, seen[f]) << "a saved slot was lost";
      seen[f] = count;
      engine::Prefs::close();
    }
  }
  vellory::test::resetEngine();
  EXPECT_EQ(kills, kFolders * kKillsEach);
  int slots = 0;
  for (int s : seen) slots += s;
  RecordProperty("slots", slots);
  EXPECT_GE(slots, kFolders) << "the kills came while saves ran";
  fs::remove_all(dir);
}

}  // namespace
