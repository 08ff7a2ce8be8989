#pragma once
// Script commands of saved portraits (docs/scripts.md), all through the open menu's
// SaveManager:
//   save NAME      a new save of the portrait on screen, to its end
//   update SLOT    slot SLOT rewritten with the portrait on screen
//   load SLOT      slot SLOT back onto the portrait
//   delete SLOT    slot SLOT removed

namespace SaveCommands {

// Registers the commands with Script (safe to call more than once).
void registerAll();

}  // namespace SaveCommands
