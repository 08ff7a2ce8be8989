#pragma once
// Script commands of the item buttons (docs/scripts.md):
//   item N        presses the item button at position N of the page on show, as a tap would
//   choose FILE   the file the next picture chooser answers with (headless runs)

namespace ItemCommands {

// Registers the commands with Script (safe to call more than once); the app does, in every
// mode (scenes/script_commands.cpp).
void registerAll();

}  // namespace ItemCommands
