// Cold start to first presented frame: the whole vellory process, headless, stopping after
// its first frame (which loads scene 0 and draws it).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void BM_ColdStartToFirstFrame(benchmark::State& state) {
  const std::string data = (std::filesystem::temp_directory_path() / "vellory_bench_data").string();
  for (auto _ : state) {
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      execl(VELLORY_EXECUTABLE, VELLORY_EXECUTABLE, "--headless", "--frames", "1", "--data-dir", data.c_str(),
            "--seed", "1", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("vellory did not exit cleanly");
      break;
    }
  }
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
