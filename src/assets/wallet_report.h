#pragma once
// `vellory wallet [--data-dir DIR] [--config FILE]`: prints the wallet of a data folder as
// JSON with its values deciphered (the star balance, the day of the last daily reset, the
// reward counts left and the picture sizes), a person's way to see what is stored and a
// way to check wallet files written elsewhere. The report only reads: a wallet that does not
// read is reported and left where it is, and the AssetData folder is never created (the
// default data folder is, as the app creates it, when it does not exist yet).
//
// The folders and settings are found as the app finds them: the data folder from
// --data-dir (which must exist), else the environment; then the installed and the user's
// configuration files; then --config FILE over them, the place for the pass phrases and
// vector a wallet from elsewhere was written with.
//
// Output, on stdout:
//   {"file": ".../AssetData/SD.dat", "stored": true, "balance": 1250, "day": "03/05/2024",
//    "rewardsLeft": {"ad": 7, "quest": 0}, "pictureSizes": {"body_0": {"width": 1024, "height": 2048}}}
// "stored" is false when there is no wallet and the record shown is the one a first run
// starts from. A value that does not decipher, or is not a number where one belongs, shows
// as null, with the reason on stderr. "rewardsLeft" is null when the record has no counts.

#include <iosfwd>

// argv as main received it: argv[0] is the program's name, and a first argument "wallet"
// (the command's name) is skipped. Returns 0 when the whole record was shown; 1 when the
// wallet or one of its values cannot be read, a folder or file given does not exist, or
// the wallet settings are missing; the command-line parser's status for bad options (0 for
// --help). Writes the JSON to `out`, and messages and any log output to `err`.
int runWalletReport(int argc, char** argv, std::ostream& out, std::ostream& err);
// The same on stdout and stderr.
int runWalletReport(int argc, char** argv);
