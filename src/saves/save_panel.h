#pragma once
// What the save screens' pop-up panels share: fading in and out (0.2 s, ease-out cubic),
// the menu below them switched off while one is open, the clamped theme colour of their
// buttons, and reaching a child's label or input field by position.

#include "engine/base/math.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class InputField;
class Label;
}  // namespace engine

namespace SavePanel {

inline constexpr float kFadeSeconds = 0.2f;

// Fades the panel's fade group in; it becomes interactive and takes touches at once.
void fadeIn(engine::GameObject* panel);
// Makes the panel non-interactive at once and, after `delay`, fades it out; at the end it
// no longer takes touches.
void fadeOut(engine::GameObject* panel, float delay = 0);
// Whether the panel is open (interactive).
bool isOpen(const engine::GameObject* panel);
// The menu (the scene root's child 0) takes taps or not.
void setMenuInteractive(engine::GameObject* panel, bool on);

// The theme colour clamped for the panels' buttons: red 160..200, green 100..200, blue
// 90..200, alpha 1.
engine::Color buttonColor();
// Normal and highlighted colour of the button set to buttonColor().
void setButtonColor(engine::Button* b);

engine::GameObject* child(engine::GameObject* o, std::size_t i);
engine::GameObject* lastChild(engine::GameObject* o);
engine::Button* button(engine::GameObject* o);
// The label of a control: its child 0's label.
engine::Label* labelOf(engine::GameObject* o);
void setLabel(engine::GameObject* o, const std::string& text);
engine::InputField* field(engine::GameObject* o);

}  // namespace SavePanel
