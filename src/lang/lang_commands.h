#pragma once
// Script commands of the notification cards (docs/scripts.md):
//   notify TEXT   shows a notification card with TEXT over the open menu, as a failure the
//                 person must see would.

namespace LangCommands {

// Registers the commands with Script (safe to call more than once).
void registerAll();

}  // namespace LangCommands
