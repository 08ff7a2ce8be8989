#pragma once
// Script commands that work the interface widgets like a person would (see docs/scripts.md):
//   slider PATH VALUE       moves the slider at PATH to VALUE (clamped), as a drag would
//   type PATH TEXT          focuses the input field at PATH (selecting its text), types TEXT
//                           through the text-entry path, and ends the edit
//   select PATH INDEX       picks option INDEX of the drop-down at PATH
//   toggle PATH on|off      switches the toggle at PATH
// The widget must be active and interactable; each command then runs a frame.

namespace engine {

class WidgetCommands {
 public:
  // Registers the commands with Script (safe to call more than once).
  static void registerAll();
};

}  // namespace engine
