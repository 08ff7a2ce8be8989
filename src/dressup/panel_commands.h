#pragma once
// Script commands of the colour panel (docs/scripts.md):
//   picker H S B   moves the picker's hue, saturation and brightness sliders to H, S and B
//                  (0..1), in that order, as a person would: their change events run.
// and the hook that makes `wear` open the colour panel for what it put on while the menu is
// open.

namespace PanelCommands {

// Registers the commands with Script (safe to call more than once); the app does, in every
// mode (scenes/script_commands.cpp).
void registerAll();

}  // namespace PanelCommands
