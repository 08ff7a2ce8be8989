#include "src/dressup/panel_commands.h"

#include "engine/app/app.h"
#include "engine/app/script.h"
#include "engine/scene/scene.h"
#include "engine/ui/slider.h"
#include "src/dressup/color_picker.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace PanelCommands {
namespace {

// The picker of the loaded colour panel, or null.
ColorPicker* loadedPicker() {
  engine::Scene* scene = engine::SceneManager::getSceneByName("master");
  engine::GameObject* root = scene && scene->isLoaded() ? scene->root(0) : nullptr;
  engine::GameObject* panel = root ? root->child(0) : nullptr;
  engine::GameObject* picker = panel ? panel->child(2) : nullptr;
  return picker ? picker->getComponent<ColorPicker>() : nullptr;
}

std::string pickerCommand(const engine::ScriptCommand& c) {
  float values[3];
  for (int i = 0; i < 3; ++i) {
    const std::string& s = c.args[static_cast<std::size_t>(i)];
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), values[i]);
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(values[i]))
      return fmt::format("picker: the value must be a number, not \"{}\"", s);
  }
  ColorPicker* cpa = loadedPicker();
  if (!cpa) return std::string("picker: the colour panel is not loaded");
  for (int i = 0; i < 3; ++i) {
    engine::Slider* s = cpa->slider(i);
    if (!s || !s->isActiveAndEnabled() || !s->isInteractable())
      return std::string("picker: the colour picker is not on show (open the colour panel first)");
  }
  for (int i = 0; i < 3; ++i) cpa->slider(i)->setValue(values[i]);
  engine::App::step();
  return std::string();
}

}  // namespace

void registerAll() {
  engine::Script::addCommand("picker", 3, pickerCommand);
}

}  // namespace PanelCommands
