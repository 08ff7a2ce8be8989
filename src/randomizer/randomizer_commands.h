#pragma once
// Script commands for trying the randomizer (docs/scripts.md):
//   seed N       seeds the random generator, so that a randomize press after it repeats
//   unlock all   unlocks every built-in item, as buying each would, so that the randomizer
//                (which only draws items the person may use) can draw from all of them.

namespace RandomizerCommands {

// Registers the commands with Script (safe to call more than once).
void registerAll();

// Stores the unlock flag of every built-in picture of every kind.
void unlockAll();

}  // namespace RandomizerCommands
