#pragma once
// Script commands that work the interface widgets like a person would (docs/scripts.md):
// slider, type, select and toggle. The widget must be active and interactable; each command
// then runs its frames. Script registers them on first use.

namespace engine {

class WidgetCommands {
 public:
  static void registerAll();
};

}  // namespace engine
