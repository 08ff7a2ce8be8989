#pragma once
// Builders of the default widgets in their usual structure, with the default look (white
// rounded pictures tinted by colour, dark labels). Every widget is created centred in its
// parent at the given size; the caller places it. The structures, by child position:
//
//   panel        "Panel": Image (sliced rounded rectangle)
//   button       "Button": Image (sliced) + Button
//                  0 "Text": Label, centred, stretched over the button
//   slider       "Slider": Image (transparent, catches presses over the whole height) + Slider
//                  0 "Background": Image (sliced track across the middle half)
//                     0 "Fill": Image (sliced), from the start to the value
//                  1 "Handle": Image (disc), at the value; the slider's target graphic
//   toggle       "Toggle": Image (transparent) + Toggle
//                  0 "Background": Image (sliced box)
//                     0 "Checkmark": Image, the toggle's graphic
//                  1 "Label": Label
//   scroll view  "Scroll View": Image (sliced) + ScrollRect (vertical, elastic)
//                  0 "Viewport": Image + Mask (clips the content, not drawn itself)
//                     0 "Content": anchored at the top, full width
//   input field  "InputField": Image (sliced) + InputField
//                  0 "Text Area": Image + Mask (clips the text), inset by the padding
//                     0 "Placeholder": Label (grey)
//                     1 "Caret": InputCaret
//                     2 "Text": Label (rich text off)
//   drop-down    "Dropdown": Image (sliced) + Dropdown
//                  0 "Label": Label, the caption
//                  1 "Arrow": Image
//                  2 "Template" (inactive): Image (sliced) + ScrollRect, below the drop-down
//                     0 "Viewport": Image + Mask
//                        0 "Content": one item high
//                           0 "Item": Toggle
//                              0 "Item Background": Image, the item's target graphic
//                              1 "Item Checkmark": Image
//                              2 "Item Label": Label

#include "engine/base/math.h"
#include "engine/ui/input_field.h"

#include <string>
#include <vector>

namespace engine {

class Button;
class Dropdown;
class GameObject;
class Image;
class Label;
class ScrollRect;
class Slider;
class Toggle;

class WidgetBuilder {
 public:
  static constexpr float kFontSize = 44.0f;
  static Color textColor() { return Color::fromBytes(50, 50, 60); }
  static Color accentColor() { return Color::fromBytes(124, 58, 237); }
  // Backgrounds of buttons and drop-downs, and of input fields.
  static Color controlColor() { return Color::fromBytes(221, 214, 254); }
  static Color fieldColor() { return Color::fromBytes(243, 241, 250); }

  static Label* label(GameObject* parent, const std::string& text, Vec2 size, float fontSize = kFontSize);
  static Image* panel(GameObject* parent, Vec2 size, Color color = Color::white());
  static Button* button(GameObject* parent, const std::string& text, Vec2 size = {360, 110});
  static Slider* slider(GameObject* parent, Vec2 size = {600, 64});
  static Toggle* toggle(GameObject* parent, const std::string& text, Vec2 size = {420, 80});
  static ScrollRect* scrollView(GameObject* parent, Vec2 size);
  static InputField* inputField(GameObject* parent, const std::string& placeholder, Vec2 size = {600, 110},
                                InputField::LineType lineType = InputField::LineType::SingleLine);
  static Dropdown* dropdown(GameObject* parent, const std::vector<std::string>& options, Vec2 size = {480, 110});
};

}  // namespace engine
