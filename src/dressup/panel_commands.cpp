/*
 * Lets scripts work the colour panel through the same sliders and menu calls that the interface
 * uses. The picker command moves the sliders of a panel already on show, and the hook run after
 * wear opens the panel for the new item, loading it first if necessary. Both reach parts of the
 * panel by child position, so reordering its children breaks them.
 */
#include "src/dressup/panel_commands.h"

#include "engine/app/app.h"
#include "engine/app/script.h"
#include "engine/scene/scene.h"
#include "engine/ui/slider.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "src/dressup/color_picker.h"
#include "src/dressup/dress_manager.h"
#include "src/portrait/portrait_commands.h"

namespace PanelCommands {
namespace {

// The picker of the loaded colour panel, or null.
ColorPicker* loadedPicker() {
  // The path is first root, its child 0, then that one's child 2; a gap at any step gives null,
  // which movePicker reports as not loaded.
  engine::Scene* scene = engine::SceneManager::getSceneByName("master");
  engine::GameObject* root = scene && scene->isLoaded() ? scene->root(0) : nullptr;
  engine::GameObject* panel = root ? root->child(0) : nullptr;
  engine::GameObject* picker = panel ? panel->child(2) : nullptr;
  return picker ? picker->getComponent<ColorPicker>() : nullptr;
}

// Kept in the order of the picker's slider indices: 0 hue, 1 saturation, 2 brightness.
struct PickerValues {
  float hsb[3];
};

// An empty string means success, any other text is the error. All three sliders are checked before
// the first one moves, so a refused command leaves the colour as it was.
std::string movePicker(const PickerValues& v) {
  ColorPicker* cpa = loadedPicker();
  if (!cpa) return std::string("the colour panel is not loaded");
  for (int i = 0; i < 3; ++i) {
    engine::Slider* s = cpa->slider(i);
    if (!s || !s->isActiveAndEnabled() || !s->isInteractable())
      return std::string("the colour picker is not on show (open the colour panel first)");
  }
  for (int i = 0; i < 3; ++i) cpa->slider(i)->setValue(v.hsb[i]);
  // Runs the one frame that the command declares in its registration.
  engine::App::step();
  return std::string();
}

// Until the item buttons exist, `wear` stands in for pressing one: while the menu is open
// the colour panel opens for what was put on, with the picker at the item's colour. A panel
// already open keeps its change, as when a person picks another item.
void openPanelForWear(const UndoInfo& ui, itemType it) {
  engine::GameObject* menu = engine::GameObject::findWithTag("Respawn");
  DressManager* dm = menu ? menu->getComponent<DressManager>() : nullptr;
  if (!dm) return;
  if (!dm->cpa) {
    dm->callSwitch();
    // Loading needs frames to pass, so the app is stepped here until the picker appears. After 48
    // frames without one the hook gives up and the item simply stays on.
    for (int frames = 0; !dm->cpa && frames < 48; ++frames) engine::App::step();
    if (!dm->cpa) return;
  }
  ColorPicker* cpa = dm->cpa.get();
  // Handlers left from the previous item would otherwise also run at the next cancel and act on
  // that item's change. They are cleared before colorPick is called for the new item.
  if (engine::Button* cancel = dm->x.get()) cancel->onClick.removeAllListeners();
  if (engine::GameObject* panel = dm->colorPanel())
    if (engine::GameObject* removeGroup = panel->child(4)) {
      // An invisible group could still catch clicks, so interaction and raycasts are switched off
      // together with the alpha.
      if (auto* fade = removeGroup->getComponent<engine::CanvasGroup>()) {
        fade->setAlpha(0);
        fade->interactable = false;
        fade->blocksRaycasts = false;
      }
      if (engine::GameObject* remove = removeGroup->child(0)) remove->setActive(false);
    }
  // The picker starts from the colour of the picture just put on, or from white when the record
  // has no picture.
  if (engine::Image* set = ui.set.get()) cpa->Color = set->color();
  else cpa->Color = engine::Color::white();
  cpa->Reset();
  dm->colorPick(ui, it, nullptr);
}

}  // namespace

void registerAll() {
  engine::Script::addCommand(
      {.name = "picker", .usage = "H S B",
       .doc = "move the colour panel's hue, saturation and brightness sliders to H, S and B (0..1), in that order, as "
              "a person would: their change events recolour the target. The panel must be open (scene \"master\" "
              "loaded and on show)",
       .frames = "1", .arity = 3},
      [](engine::ScriptArgs& a) { return PickerValues{{a.number(0, 0, 1), a.number(1, 0, 1), a.number(2, 0, 1)}}; },
      movePicker);
  // With the menu closed the hook returns at once, so wear then only puts the item on.
  PortraitCommands::setAfterWear(openPanelForWear);
}

}  // namespace PanelCommands
