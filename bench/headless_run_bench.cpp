// Whole headless runs of vellory, measured from outside (wall time and peak resident memory,
// counter peakMiB):
// - the first `wear` of a built-in picture against the same number of frames without it
//   (the difference of the two rows is what wearing costs);
// - 24 and 480 frames after a tap, the portrait moving all the while (peak memory must stay
//   flat as the run grows).
// VELLORY_BENCH_EXECUTABLE runs another build of vellory instead (before-and-after).

#include "bench/child_process.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string vellory() {
  const char* other = std::getenv("VELLORY_BENCH_EXECUTABLE");
  return other && *other ? other : VELLORY_EXECUTABLE;
}

std::string scriptFile(const std::string& name, const std::string& text) {
  const auto path = std::filesystem::temp_directory_path() / ("vellory_bench_" + name + ".vs");
  std::ofstream(path) << text;
  return path.string();
}

void runScript(benchmark::State& state, const std::string& name, const std::string& text) {
  const std::string data = (std::filesystem::temp_directory_path() / "vellory_bench_data").string();
  const std::string script = scriptFile(name, text);
  double peak = 0;
  for (auto _ : state) {
    const bench::ChildRun run = bench::runChild({vellory(), "--script", script, "--data-dir", data, "--seed", "1"});
    if (!run.ok) {
      state.SkipWithError("vellory did not exit cleanly");
      break;
    }
    peak = std::max(peak, run.peakMiB);
  }
  state.counters["peakMiB"] = peak;
}

void BM_RunWithoutWear(benchmark::State& state) { runScript(state, "nowear", "frames 2\n"); }
BENCHMARK(BM_RunWithoutWear)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

void BM_RunWithFirstWear(benchmark::State& state) {
  runScript(state, "wear", "wear glasses glasses_hart\nframes 1\n");
}
BENCHMARK(BM_RunWithFirstWear)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

void BM_HeadlessFramesAfterTap(benchmark::State& state) {
  const auto frames = std::to_string(state.range(0));
  runScript(state, "frames" + frames, "tap 540 1100\nframes " + frames + "\n");
}
BENCHMARK(BM_HeadlessFramesAfterTap)->Arg(24)->Arg(480)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
