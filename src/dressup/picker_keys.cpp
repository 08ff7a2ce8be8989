/*
 * Keeps the colour code field and the picker in step, and gives the panel's sliders keyboard
 * control. update() writes the picker's colour into the field when its code has changed, then
 * handles the pending key events. In the other direction, the end of an edit goes through
 * applyCode(), which parses the text and drives the picker. shown_ remembers the last code
 * written, and invalid_ holds back the refresh while a rejected text stands in the field. Focus in
 * the field stops both the refresh and the keys, so typing is not disturbed.
 */
#include "src/dressup/picker_keys.h"

#include "engine/platform/input.h"
#include "engine/base/hsv.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "src/dressup/color_picker.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <vector>

using namespace engine;

namespace {

const engine::Color kInvalidText = engine::Color::fromBytes(200, 40, 60);

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void PickerKeys::bind() {
  // Saved before a code can be rejected; a later read could take the error red for the normal
  // colour.
  if (InputField* field = codeField.get())
    if (Label* label = field->textComponent()) textColor_ = label->color();
  if (InputField* field = codeField.get())
    field->onEndEdit.addPersistentListener<PickerKeys>(this, [](PickerKeys& keys, std::string text) {
      keys.applyCode(text);
    });
  if (Button* copy = copyButton.get())
    copy->onClick.addPersistentListener<PickerKeys>(this, [](PickerKeys& keys) { keys.copyCode(); });
}

std::string PickerKeys::code(const engine::Color& c) { return fmt::format("#{:02x}{:02x}{:02x}", c.byte(0), c.byte(1), c.byte(2)); }

std::optional<engine::Color> PickerKeys::parseCode(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  // The length test comes before the digit loop, since it keeps the index inside v[6]; empty text
  // ends here too.
  if (text.size() != 6 && text.size() != 3) return std::nullopt;
  int v[6];
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((v[i] = hexDigit(text[i])) < 0) return std::nullopt;
  // Times 17 doubles a digit: "f80" gives 255, 136, 0, the same as "ff8800" below, where 8 * 16 +
  // 8 is 136.
  if (text.size() == 3) return engine::Color::fromBytes(v[0] * 17, v[1] * 17, v[2] * 17);
  return engine::Color::fromBytes(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
}

ColorPicker* PickerKeys::picker() const { return getComponent<ColorPicker>(); }

bool PickerKeys::applyCode(const std::string& text) {
  ColorPicker* cpa = picker();
  const auto color = parseCode(text);
  if (!color || !cpa) {
    invalid_ = true;
    if (InputField* field = codeField.get())
      if (Label* label = field->textComponent()) label->setColor(kInvalidText);
    return false;
  }
  invalid_ = false;
  // As a person moving the sliders to the colour would: the sliders follow, then the colour
  // is applied to the targets once.
  cpa->Color = *color;
  cpa->Reset();
  cpa->UpdateColor();
  // showCode() skips a code equal to shown_, and typing "F80" over "#ff8800" leaves the colour as
  // it was. Emptying shown_ makes it rewrite the field and drop the red.
  shown_.clear();
  showCode();
  return true;
}

void PickerKeys::copyCode() {
  if (ColorPicker* cpa = picker()) Input::setClipboardText(code(cpa->Color));
}

void PickerKeys::showCode() {
  InputField* field = codeField.get();
  ColorPicker* cpa = picker();
  if (!field || !cpa || field->isFocused()) return;
  const std::string now = code(cpa->Color);
  if (now == shown_) return;
  shown_ = now;
  // The brightness track: the gradient under the brightness slider's track.
  if (Slider* brightness = cpa->slider(2))
    if (GameObject* track = brightness->gameObject()->child(0))
      if (GameObject* gradient = track->child(0))
        if (auto* image = gradient->getComponent<Image>()) image->setColor(hsvToRgb(cpa->H, cpa->S, 1.0f));
  field->setTextWithoutNotify(now);
  if (Label* label = field->textComponent()) label->setColor(invalid_ ? kInvalidText : textColor_);
  invalid_ = false;
}

void PickerKeys::update() {
  if (!invalid_) showCode();
  keys();
}

// The current selection need not belong to this panel, so only a usable slider below this object's
// parent counts; otherwise the arrow keys could move a slider elsewhere.
Slider* PickerKeys::focusedSlider() const {
  auto* slider = dynamic_cast<Slider*>(Selectable::currentSelected());
  GameObject* panel = gameObject()->parent();
  if (!slider || !panel || !slider->gameObject()->isChildOf(panel)) return nullptr;
  return slider->isActiveAndEnabled() && slider->isInteractable() ? slider : nullptr;
}

void PickerKeys::moveFocus(int step) {
  GameObject* panel = gameObject()->parent();
  if (!panel) return;
  std::vector<Slider*> sliders;
  for (Slider* s : panel->getComponentsInChildren<Slider>())
    if (s->isInteractable()) sliders.push_back(s);
  if (sliders.empty()) return;
  const auto at = std::find(sliders.begin(), sliders.end(), focusedSlider());
  const int n = static_cast<int>(sliders.size());
  // With three sliders, stepping back from index 0 gives (0 - 1 + 3) % 3 = 2; without + n the
  // remainder would be negative. When no listed slider has the focus, Tab starts at the first and
  // Shift+Tab at the last.
  int next = at == sliders.end() ? (step > 0 ? 0 : n - 1) : (static_cast<int>(at - sliders.begin()) + step + n) % n;
  sliders[static_cast<std::size_t>(next)]->select();
}

void PickerKeys::keys() {
  if (InputField* field = codeField.get())
    if (field->isFocused()) return;
  for (const TextEvent& e : Input::textEvents()) {
    if (e.kind != TextEvent::Kind::Key) continue;
    if (e.key == TextKey::Tab) {
      moveFocus(e.shift ? -1 : 1);
      continue;
    }
    // Looked up again for each event, because a Tab earlier in the same batch may have moved the
    // focus.
    Slider* slider = focusedSlider();
    if (!slider) continue;
    const float step = (slider->maxValue() - slider->minValue()) / 100.0f;
    if (e.key == TextKey::Left || e.key == TextKey::Down) slider->setValue(slider->value() - step);
    else if (e.key == TextKey::Right || e.key == TextKey::Up) slider->setValue(slider->value() + step);
  }
}

void PickerKeys::remapReferences(const ObjectRemap& remap) {
  remap.remap(codeField);
  remap.remap(copyButton);
}
