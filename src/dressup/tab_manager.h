#pragma once
// TabManager: the tab bar of the dress-up panel. The panel's children are the tab contents
// followed by the five tab buttons; each tab button's press is bound in the scene to
// SwitchTab(itself), followed by what shows that tab's content. The tab on show is pink with
// a black icon, the others take their disabled (theme) colour with a white icon.

#include "engine/motion/routine.h"
#include "engine/scene/game_object.h"

#include <vector>

namespace engine {
class Button;
class Image;
}  // namespace engine

class TabManager : public engine::ComponentT<TabManager> {
 public:
  static constexpr const char* kTypeName = "TabManager";

  // The colour of the tab on show (255, 176, 181).
  static engine::Color selectedColor();

  // ---- fields ----
  // The five tab buttons in tab order; set in the scene.
  std::vector<engine::Weak<engine::Button>> buttons;
  // The icon of each tab button (the image on its child 0); filled at the first switch.
  std::vector<engine::Weak<engine::Image>> image;
  engine::Weak<engine::Button> lastCaller;
  engine::Weak<engine::Button> nextCaller;

  void SwitchTab(engine::Button* caller);
  // Hides every child of the panel except the last five (the tab buttons).
  void TurnOffChildren();
  // Lets the colour panel's cancel button return to the previous tab.
  void InvokeLast();
  // Rebuilds the category page on show.
  void RefreshClothes();

  void dump(nlohmann::json& out) const override;
  void remapReferences(const engine::ObjectRemap& remap) override;

 private:
  engine::Routine invokeLastRoutine();
};
