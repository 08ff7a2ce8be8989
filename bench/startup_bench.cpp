// Cold start to the first presented frame: the whole vellory process, headless, stopping
// after its first frame (which loads scene 0 and draws it), against a bare SDL2 + GL program
// (bench/bare_gl_start.cpp) that creates the same window and context, clears and presents.
// Counter peakMiB: the child's peak resident memory. The ratios are the two rows' times and
// peakMiB side by side.

#include "bench/child_process.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// VELLORY_BENCH_EXECUTABLE runs another build of vellory instead (an older one, for a
// before-and-after comparison).
std::string vellory() {
  const char* other = std::getenv("VELLORY_BENCH_EXECUTABLE");
  return other && *other ? other : VELLORY_EXECUTABLE;
}

void runColdStart(benchmark::State& state, const std::vector<std::string>& argv) {
  double peak = 0;
  for (auto _ : state) {
    const bench::ChildRun run = bench::runChild(argv);
    if (!run.ok) {
      state.SkipWithError((argv[0] + " did not exit cleanly").c_str());
      break;
    }
    peak = std::max(peak, run.peakMiB);
  }
  state.counters["peakMiB"] = peak;
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
  const std::string data = (std::filesystem::temp_directory_path() / "vellory_bench_data").string();
  runColdStart(state, {vellory(), "--headless", "--frames", "1", "--data-dir", data, "--seed", "1"});
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_ColdStartBareSdlGl(benchmark::State& state) { runColdStart(state, {VELLORY_BARE_GL_START}); }
BENCHMARK(BM_ColdStartBareSdlGl)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
