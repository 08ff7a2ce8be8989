// vellory_bundle_builder: packs folders of PNG pictures into asset bundles, lists them in an
// index, and checks bundles the way the app does before it keeps a download.
//
//   vellory_bundle_builder build INPUT_DIR OUTPUT_FILE [--manifest FILE] [--stamp FILE]
//                                [--missing-is-empty]
//   vellory_bundle_builder index BUNDLES_DIR NAME...
//   vellory_bundle_builder check BUNDLE...

#include "engine/io/bundle.h"
#include "tools/bundle_builder/bundle_builder.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace {

// Returns the process exit status: 1 only when the build reports an error, 0 when it wrote, left
// the output unchanged or skipped. Errors and notes go to stderr, so stdout carries nothing but
// the result line.
int runBuild(const BundleBuildOptions& options) {
  auto report = BundleBuilder::build(options);
  if (!report) {
    std::fprintf(stderr, "bundle builder: %s\n", report.error().c_str());
    return 1;
  }
  // Notes are printed before the up-to-date return, so a skipped run still shows those it has.
  for (const std::string& note : report->notes) std::fprintf(stderr, "bundle builder: note: %s\n", note.c_str());
  if (report->upToDate) return 0;
  std::printf("%s: %zu pictures%s\n", options.outputFile.c_str(), report->pictures,
              report->written ? "" : " (unchanged)");
  return 0;
}

// One bad bundle does not end the run: with three files of which the second fails to open, the
// first and third are still listed and the result is 1. No later success resets the status to 0.
int runCheck(const std::vector<std::string>& files) {
  int status = 0;
  for (const std::string& file : files) {
    auto bundle = engine::Bundle::open(file, engine::Bundle::Check::Full);
    if (!bundle) {
      std::fprintf(stderr, "%s\n", bundle.error().c_str());
      status = 1;
      continue;
    }
    std::printf("%s: %zu pictures\n", file.c_str(), bundle.value()->pictures().size());
    for (const engine::BundlePicture& p : bundle.value()->pictures()) {
      std::printf("  %s  %d x %d  pivot %g,%g  ppu %g  border %g,%g,%g,%g\n", p.name.c_str(), p.width, p.height,
                  p.pivot.x, p.pivot.y, p.pixelsPerUnit, p.border.x, p.border.y, p.border.z, p.border.w);
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Packs PNG pictures into Vellory asset bundles"};
  // Exactly one subcommand must be given; the unconditional runCheck at the end of main relies on
  // this.
  cli.require_subcommand(1);

  // The options below are bound to these variables by reference and filled during parsing, so the
  // variables must outlive the parse and hold only their defaults before it.
  BundleBuildOptions build;
  auto* buildCommand = cli.add_subcommand("build", "Pack a folder of PNG pictures into one bundle");
  buildCommand->add_option("input", build.inputDir, "Folder of PNG pictures (and an optional manifest.json)")->required();
  buildCommand->add_option("output", build.outputFile, "Bundle file to write")->required();
  buildCommand->add_option("--manifest", build.manifestFile, "Manifest to use instead of INPUT/manifest.json");
  buildCommand->add_option("--stamp", build.stampFile, "Skip packing when the input is unchanged since this stamp");
  buildCommand->add_flag("--missing-is-empty", build.missingIsEmpty, "Pack an empty bundle when INPUT does not exist");

  std::string indexDir;
  std::vector<std::string> indexNames;
  auto* indexCommand = cli.add_subcommand("index", "Write index.json listing the bundles of a folder");
  indexCommand->add_option("dir", indexDir, "Folder of bundles")->required();
  indexCommand->add_option("names", indexNames, "Bundle file names, in order")->required();

  std::vector<std::string> checkFiles;
  auto* checkCommand = cli.add_subcommand("check", "Check bundles fully and list their pictures");
  checkCommand->add_option("bundles", checkFiles, "Bundle files")->required();

  // On a parse error or a help request this macro returns from main with CLI11's exit code, so the
  // code below sees only complete arguments.
  CLI11_PARSE(cli, argc, argv);

  // A subcommand converts to true when it was given on the command line.
  if (*buildCommand) return runBuild(build);
  if (*indexCommand) {
    if (engine::Status s = BundleBuilder::writeIndex(indexDir, indexNames); !s) {
      std::fprintf(stderr, "bundle builder: %s\n", s.error().c_str());
      return 1;
    }
    return 0;
  }
  // Neither build nor index was given, so the subcommand must be check.
  return runCheck(checkFiles);
}
