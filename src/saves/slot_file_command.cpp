/*
 * Runs a slot export or import from the command line. The arguments are parsed first, then the
 * data folder is set and the settings store opened, since the transfer and the slot name in the
 * success line both rely on them. SlotTransfer does the actual work, and its result becomes one
 * line of output and an exit status.
 */
#include "src/saves/slot_file_command.h"

#include "engine/io/paths.h"
#include "engine/io/prefs.h"
#include "src/saves/slot_transfer.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Returns the failure status itself, so a caller can report and leave in a single statement.
int fail(std::ostream& err, std::string_view command, const std::string& message) {
  err << "vellory " << command << ": " << message << "\n";
  return 1;
}

}  // namespace

int runSlotFileCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  if (argc < 2) return fail(err, "export", "no command");
  const std::string command = argv[1];
  const bool exporting = command == "export";
  std::vector<char*> args(argv, argv + argc);
  // Drops the command name so that the parser sees only its own arguments: "vellory export 3
  // a.vellory" is parsed as "vellory 3 a.vellory". The argc check above guarantees that this
  // element exists.
  args.erase(args.begin() + 1);

  CLI::App cli{exporting ? "Writes a saved portrait to a portable .vellory file"
                         : "Stores a portable .vellory file as a new saved portrait",
               "vellory " + command};
  int slot = -1;
  std::string file, dataDir;
  if (exporting) cli.add_option("SLOT", slot, "The slot number")->required()->check(CLI::Range(0, 1'000'000));
  cli.add_option("FILE", file, exporting ? "The file to write" : "The file to read")->required();
  cli.add_option("--data-dir", dataDir, "Data folder of the saved portraits (default: the app's)")->type_name("DIR");
  try {
    cli.parse(static_cast<int>(args.size()), args.data());
  } catch (const CLI::ParseError& e) {
    // CLI11 signals --help by an exception too; exit() prints the help or the error and gives the
    // matching status.
    return cli.exit(e, out, err);
  }
  spdlog::set_level(spdlog::level::warn);
  std::error_code ec;
  // The error_code overload makes a failed lookup count as "no such folder" instead of throwing.
  if (!dataDir.empty() && !std::filesystem::is_directory(dataDir, ec)) return fail(err, command, "--data-dir " + dataDir + ": no such folder");
  if (engine::Status s = engine::Paths::configure(dataDir); !s) return fail(err, command, s.error());
  if (engine::Status s = engine::Prefs::open(engine::Paths::persistentDataPath() + "/settings.sqlite"); !s)
    return fail(err, command, s.error());

  // From here on failures are kept in status instead of returned at once, so that the store opened
  // above is closed on either outcome.
  int status = 0;
  if (exporting) {
    std::string notes;
    if (engine::Status s = SlotTransfer::exportSlot(slot, file, &notes); !s) status = fail(err, command, s.error());
    else out << "exported slot " << slot << " (" << engine::Prefs::getString("SAVE" + std::to_string(slot)) << ") to " << file
             << (notes.empty() ? "" : "; " + notes) << "\n";
  } else if (auto imported = SlotTransfer::importSlot(file); !imported) {
    status = fail(err, command, imported.error() + "; nothing was changed");
  } else {
    out << "imported " << file << " as slot " << *imported << " ("
        << engine::Prefs::getString("SAVE" + std::to_string(*imported)) << ")\n";
  }
  engine::Prefs::close();
  return status;
}

int runSlotFileCommand(int argc, char** argv) { return runSlotFileCommand(argc, argv, std::cout, std::cerr); }
