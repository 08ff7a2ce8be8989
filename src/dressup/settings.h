#pragma once
// Settings: the about/options tab. The idle-motion switch, and the legend of the five tab
// icons with their names that the about page shows from its first opening on. It sits on
// the menu's root object, whose child 0 carries the TabManager.

#include "engine/scene/game_object.h"

namespace engine {
class Button;
}

class Settings : public engine::ComponentT<Settings> {
 public:
  static constexpr const char* kTypeName = "Settings";

  // Positions of the legend (in the about label's rectangle).
  static constexpr float kLegendFirstX = -425.0f;
  static constexpr float kLegendStep = 200.0f;
  static constexpr float kLegendFirstStep = 250.0f;  // from the first icon to the second
  static constexpr float kLegendY = -45.5f;

  // Stores "motion" (0 on, 1 off) and starts or stops the portrait's idle motion.
  void Motion(bool on);
  // Builds the tab legend on the about page, then removes the handlers of `remove`.
  void LoadAbout(engine::Button* remove);

 protected:
  void start() override;
};
