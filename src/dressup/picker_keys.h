#pragma once
// PickerKeys: the colour panel's desktop extras, on the picker's object.
//   - The colour code field shows the current colour as #rrggbb; typing or pasting a code
//     (#rrggbb, rrggbb or #rgb) and ending the edit moves the sliders to it and applies it.
//     A code that is not a colour turns the field's text red and changes nothing.
//   - The copy button puts the current code on the clipboard.
//   - The brightness slider's track runs from black to the colour at full brightness.
//   - The arrow keys move the focused slider of the panel by 1/100 of its range (left and
//     down lower it); Tab moves the focus to the next slider on show, Shift+Tab back.

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/scene/game_object.h"

#include <optional>
#include <string>
#include <string_view>

class ColorPicker;
namespace engine {
class Button;
class InputField;
class Slider;
}  // namespace engine

class PickerKeys : public engine::ComponentT<PickerKeys> {
 public:
  static constexpr const char* kTypeName = "PickerKeys";

  engine::Weak<engine::InputField> codeField;
  engine::Weak<engine::Button> copyButton;

  // Binds the field's end of edit and the copy button (scene bindings).
  void bind();
  // "#rrggbb" of a colour.
  static std::string code(const engine::Color& c);
  // The colour of a code, or none when the text is not one.
  static std::optional<engine::Color> parseCode(std::string_view text);
  // Moves the picker to a code and applies it; false (and the field's text turns red) when
  // it is not a colour code.
  bool applyCode(const std::string& text);
  void copyCode();

  void remapReferences(const engine::ObjectRemap& remap) override;

 protected:
  void update() override;

 private:
  ColorPicker* picker() const;
  void showCode();
  void keys();
  engine::Slider* focusedSlider() const;
  void moveFocus(int step);

  std::string shown_;
  engine::Color textColor_ = engine::Color::black();
  bool invalid_ = false;
};
