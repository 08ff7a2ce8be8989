/*
 * Runs script commands on sliders, input fields, drop-downs and toggles by calling the widget and
 * then stepping the app. Readers only turn words into values; finding the widget and checking its
 * state wait until the command runs. There widgetAt() returns either a widget that can be used or
 * null with the error filled in, which the command passes on as its result. A command refused for
 * any reason steps no frame.
 */
#include "engine/app/widget_commands.h"

#include "engine/app/app.h"
#include "engine/app/script.h"
#include "engine/platform/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

#include <climits>
#include <fmt/format.h>

namespace engine {
namespace {

// The widget of type W at the command's path, or the reason there is none that takes input.
template <class W>
W* widgetAt(const std::string& path, const char* kind, std::string& error) {
  // The checks go from the path to the component to its state, so the message names the first
  // thing that is wrong.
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

// The value is a finite number but is not checked against the slider's range here; setValue()
// deals with that.
struct SliderMove {
  std::string path;
  float value;
};

// The reader makes sure index is not negative; the upper end is checked in selectOption(), since
// the number of options is known only when the command runs.
struct Choice {
  std::string path;
  int index;
};

struct Switch {
  std::string path;
  bool on;
};

std::string moveSlider(const SliderMove& m) {
  std::string error;
  Slider* slider = widgetAt<Slider>(m.path, "slider", error);
  if (!slider) return error;
  slider->setValue(m.value);
  App::step();
  return {};
}

std::string typeText(const std::vector<std::string>& a) {
  std::string error;
  InputField* field = widgetAt<InputField>(a[0], "input field", error);
  if (!field) return error;
  // Tested before the field is activated, so a refused command does not start an edit.
  if (field->readOnly) return fmt::format("the input field at \"{}\" is read-only", a[0]);
  field->activateInputField();
  // The typed text replaces the whole field, whatever onFocusSelectAll says.
  field->setSelection(0, field->text().size());
  // The text goes to Input and not to the field, so the edit has to stay open through the next
  // step for the field to receive it.
  Input::textInput(a[1]);
  // Code that runs during the frame may destroy the field; the weak handle then reads as null and
  // the plain pointer must not be used again.
  const Weak<InputField> weak(field);
  App::step();
  if (InputField* still = weak.get()) still->deactivateInputField();
  // Runs even when the field is gone, so the command takes its two frames either way.
  App::step();
  return {};
}

std::string selectOption(const Choice& c) {
  std::string error;
  Dropdown* dropdown = widgetAt<Dropdown>(c.path, "drop-down", error);
  if (!dropdown) return error;
  const auto count = static_cast<int>(dropdown->options().size());
  // With 3 options the indices 0 to 2 pass and 3 is refused; an empty list refuses every index.
  if (c.index >= count)
    return fmt::format("the drop-down at \"{}\" has {} option{}: index {} is out of range", c.path, count,
                       count == 1 ? "" : "s", c.index);
  // Closes the list in case it is open, before the value changes.
  dropdown->hide();
  dropdown->setValue(c.index);
  App::step();
  return {};
}

std::string switchToggle(const Switch& s) {
  std::string error;
  Toggle* toggle = widgetAt<Toggle>(s.path, "toggle", error);
  if (!toggle) return error;
  toggle->setIsOn(s.on);
  App::step();
  return {};
}

}  // namespace

void WidgetCommands::registerAll() {
  Script::addCommand(
      {.name = "slider", .usage = "PATH VALUE",
       .doc = "move the slider at PATH to VALUE (clamped to its range, rounded with whole numbers); its "
              "value-changed listeners run",
       .frames = "1", .arity = 2},
      [](ScriptArgs& a) { return SliderMove{a.text(0), a.number(1)}; }, moveSlider);
  // Has no reader: typeText() gets the words as written, the path first and the text second.
  Script::addCommand(
      {.name = "type", .usage = "PATH TEXT",
       .doc = "focus the input field at PATH, type TEXT in place of its text (through the same text entry as the "
              "keyboard), end the edit (end-of-edit listeners run)",
       .frames = "2", .arity = 2},
      typeText);
  // The limits 0 and INT_MAX make the cast to int lossless.
  Script::addCommand(
      {.name = "select", .usage = "PATH INDEX",
       .doc = "choose option INDEX (from 0) of the drop-down at PATH, as a pick from its list would", .frames = "1",
       .arity = 2},
      [](ScriptArgs& a) { return Choice{a.text(0), static_cast<int>(a.whole(1, 0, INT_MAX))}; }, selectOption);
  // "on" is word 0, hence the comparison with 0. A wrong word also gives 0, but it has marked the
  // line as failed by then.
  Script::addCommand(
      {.name = "toggle", .usage = "PATH on|off",
       .doc = "switch the toggle at PATH on or off (its group switches the others off)", .frames = "1", .arity = 2},
      [](ScriptArgs& a) { return Switch{a.text(0), a.oneOf(1, {"on", "off"}) == 0}; }, switchToggle);
}

}  // namespace engine
