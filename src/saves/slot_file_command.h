#pragma once
// `vellory export SLOT FILE [--data-dir DIR]` writes a saved portrait to a portable
// ".vellory" file; `vellory import FILE [--data-dir DIR]` stores such a file as a new slot
// (docs/saves.md). Both work on the data folder the app uses (or DIR, which must exist) and
// are meant for when the app is closed: a running app keeps its own copy of the stored
// settings.

#include <iosfwd>

// argv as main received it, argv[1] the command's name ("export" or "import"). Returns 0
// on success (with one line on `out`), 1 with the reason on `err` when the slot or file is
// refused, the parser's status for bad arguments (0 for --help).
int runSlotFileCommand(int argc, char** argv, std::ostream& out, std::ostream& err);
int runSlotFileCommand(int argc, char** argv);
