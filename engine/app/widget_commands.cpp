#include "engine/app/widget_commands.h"

#include "engine/app/app.h"
#include "engine/app/script.h"
#include "engine/platform/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace engine {
namespace {

// The widget of type W at the command's path, or the reason there is none that takes input.
template <class W>
W* widgetAt(const std::string& path, const char* kind, std::string& error) {
  GameObject* o = Script::resolvePath(path);
  if (!o) {
    error = fmt::format("no object at path \"{}\"", path);
    return nullptr;
  }
  W* w = o->getComponent<W>();
  if (!w) {
    error = fmt::format("the object at \"{}\" has no {}", path, kind);
    return nullptr;
  }
  if (!w->isActiveAndEnabled()) {
    error = fmt::format("the {} at \"{}\" is not active", kind, path);
    return nullptr;
  }
  if (!w->isInteractable()) {
    error = fmt::format("the {} at \"{}\" is not interactable", kind, path);
    return nullptr;
  }
  return w;
}

std::string sliderCommand(const ScriptCommand& c) {
  float value = 0;
  const std::string& s = c.args[1];
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(value))
    return fmt::format("the value must be a number, not \"{}\"", s);
  std::string error;
  Slider* slider = widgetAt<Slider>(c.args[0], "slider", error);
  if (!slider) return error;
  slider->setValue(value);
  App::step();
  return {};
}

std::string typeCommand(const ScriptCommand& c) {
  std::string error;
  InputField* field = widgetAt<InputField>(c.args[0], "input field", error);
  if (!field) return error;
  if (field->readOnly) return fmt::format("the input field at \"{}\" is read-only", c.args[0]);
  field->activateInputField();
  // The typed text replaces the whole field, whatever onFocusSelectAll says.
  field->setSelection(0, field->text().size());
  Input::textInput(c.args[1]);
  const Weak<InputField> weak(field);
  App::step();
  if (InputField* still = weak.get()) still->deactivateInputField();
  App::step();
  return {};
}

std::string selectCommand(const ScriptCommand& c) {
  long long index = 0;
  const std::string& s = c.args[1];
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), index);
  if (ec != std::errc() || ptr != s.data() + s.size()) return fmt::format("the index must be a whole number, not \"{}\"", s);
  std::string error;
  Dropdown* dropdown = widgetAt<Dropdown>(c.args[0], "drop-down", error);
  if (!dropdown) return error;
  const auto count = static_cast<long long>(dropdown->options().size());
  if (index < 0 || index >= count)
    return fmt::format("the drop-down at \"{}\" has {} option{}: index {} is out of range", c.args[0], count,
                       count == 1 ? "" : "s", index);
  dropdown->hide();
  dropdown->setValue(static_cast<int>(index));
  App::step();
  return {};
}

std::string toggleCommand(const ScriptCommand& c) {
  const std::string& state = c.args[1];
  if (state != "on" && state != "off") return fmt::format("the state must be on or off, not \"{}\"", state);
  std::string error;
  Toggle* toggle = widgetAt<Toggle>(c.args[0], "toggle", error);
  if (!toggle) return error;
  toggle->setIsOn(state == "on");
  App::step();
  return {};
}

}  // namespace

void WidgetCommands::registerAll() {
  Script::addCommand("slider", 2, sliderCommand);
  Script::addCommand("type", 2, typeCommand);
  Script::addCommand("select", 2, selectCommand);
  Script::addCommand("toggle", 2, toggleCommand);
}

}  // namespace engine
