/*
 * Edits a string from text events and pointer input while focused, and mirrors it into a label.
 * update passes events to apply, which inserts committed text, holds a composition apart from the
 * text, or hands keys to key. Edits run through set, insert or deleteSelection, which finish in
 * changed to refresh the label and notify. Caret and anchor are byte offsets into the text, while
 * the label shows the text with the composition inserted, so displayCaret and displayAnchor
 * translate. Activation records the label's position and the starting text, for deactivation and
 * Escape to put back.
 */
#include "engine/ui/input_field.h"

#include "engine/base/redraw.h"
#include "engine/platform/input.h"
#include "engine/scene/time.h"
#include "engine/ui/detail/rect_math.h"
#include "engine/ui/detail/text_editing.h"
#include "engine/ui/input_caret.h"
#include "engine/ui/label.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

using detail::countCodePoints;
using detail::nextBoundary;
using detail::prevBoundary;

std::string InputField::clean(std::string_view s) const {
  std::string out = detail::cleanTypedText(s, multiLine());
  // Cut after cleaning, so characters that cleaning drops do not use up the limit.
  if (characterLimit_ > 0) out = std::string(detail::firstCodePoints(out, static_cast<std::size_t>(characterLimit_)));
  return out;
}

void InputField::setText(std::string text) { set(std::move(text), true); }
void InputField::setTextWithoutNotify(std::string text) { set(std::move(text), false); }

void InputField::set(std::string text, bool notify) {
  text = clean(text);
  // Compared after cleaning, so input that cleans to the current text moves no caret and notifies
  // nobody.
  if (text == text_) return;
  text_ = std::move(text);
  // The new text may be shorter, so both offsets are first brought inside it; snapping then moves
  // one that falls within a multi-byte character to a boundary.
  caretIndex_ = std::min(caretIndex_, text_.size());
  anchor_ = std::min(anchor_, text_.size());
  caretIndex_ = detail::snapToBoundary(text_, caretIndex_);
  anchor_ = detail::snapToBoundary(text_, anchor_);
  changed(notify);
}

void InputField::setCharacterLimit(int limit) {
  // A negative limit counts as none. Setting the text again applies the new limit, and notifies
  // only if that cut something.
  characterLimit_ = std::max(0, limit);
  set(text_, true);
}

void InputField::setLineType(LineType type) {
  // Stored first, because both the label's wrapping and the cleaning of the text below read
  // multiLine().
  lineType_ = type;
  if (Label* label = textComponent_.get()) label->setWordWrap(multiLine());
  set(text_, true);
}

void InputField::setTextComponent(Label* label) {
  textComponent_ = label;
  if (label) {
    // With rich text on, tags typed by the user would be parsed instead of shown.
    label->setRichText(false);
    label->setWordWrap(multiLine());
  }
  ensureCaret();
  updateLabel();
}

void InputField::setPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder;
  updateLabel();
}

void InputField::setSelection(std::size_t anchor, std::size_t caret) {
  anchor_ = detail::snapToBoundary(text_, std::min(anchor, text_.size()));
  caretIndex_ = detail::snapToBoundary(text_, std::min(caret, text_.size()));
  restartBlink();
  updateLabel();
}

std::string InputField::selectedText() const {
  const std::size_t a = std::min(anchor_, caretIndex_), b = std::max(anchor_, caretIndex_);
  return text_.substr(a, b - a);
}

// The composition is inserted at caretIndex_, so with the caret at 5 and the composition's cursor
// 3 bytes in, the shown caret is at 8.
std::size_t InputField::displayCaret() const { return caretIndex_ + compositionCursor_; }
// While composing, the anchor equals the caret, so no selection is drawn.
std::size_t InputField::displayAnchor() const { return composition_.empty() ? anchor_ : displayCaret(); }

bool InputField::caretVisible() const {
  if (!focused_) return false;
  if (caretBlinkRate <= 0.0f) return true;
  const float period = 1.0f / caretBlinkRate;
  // The caret shows for the first half of each period: at 0.85 blinks per second a period lasts
  // about 1.18 s, so it is on for about 0.59 s. Restarting the blink makes it visible at once.
  return std::fmod(Time::unscaledTime() - blinkStart_, period) < period * 0.5f;
}

void InputField::restartBlink() {
  blinkStart_ = Time::unscaledTime();
  Redraw::request();
}

void InputField::activateInputField() {
  if (focused_ || !isActiveAndEnabled() || !isInteractable()) return;
  select();
  focused_ = true;
  originalText_ = text_;
  composition_.clear();
  compositionCursor_ = 0;
  caretIndex_ = text_.size();
  anchor_ = onFocusSelectAll ? 0 : caretIndex_;
  // Sideways scrolling is applied relative to this position, so it must be read before the first
  // updateLabel of the edit.
  if (Label* label = textComponent_.get()) labelBase_ = label->transform().anchoredPosition();
  scroll_ = 0.0f;
  Vec3 corners[4];
  transform().worldCorners(corners);
  // Corners 0 and 2 are opposite, so their difference gives the width and height of the field.
  Input::startTextInput({corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y});
  blinking_.set(true);
  restartBlink();
  updateLabel();
}

void InputField::deactivateInputField() {
  if (!focused_) return;
  // Cleared before deselect, which can lead back here through onDeselected; the check above then
  // ends the second call, so onEndEdit runs once.
  focused_ = false;
  composition_.clear();
  compositionCursor_ = 0;
  anchor_ = caretIndex_;
  blinking_.set(false);
  Input::stopTextInput();
  deselect();
  if (Label* label = textComponent_.get()) label->transform().setAnchoredPosition(labelBase_);
  scroll_ = 0.0f;
  updateLabel();
  // Runs last, so listeners find the field unfocused and its label back in place.
  onEndEdit.invoke(text_);
}

void InputField::onDeselected() { deactivateInputField(); }

void InputField::onEnable() {
  Selectable::onEnable();
  ensureCaret();
  updateLabel();
}

void InputField::onDisable() {
  deactivateInputField();
  Selectable::onDisable();
}

void InputField::ensureCaret() {
  Label* label = textComponent_.get();
  // Both setTextComponent and onEnable call this, so it waits until a label and an object exist
  // and never adds a second caret beside a live one.
  if (caret_ || !label || !gameObject()) return;
  // The caret draws just before the label so that a selection lies under the text.
  GameObject* labelObject = label->gameObject();
  GameObject* parent = labelObject->parent() ? labelObject->parent() : gameObject();
  GameObject* o = GameObject::create("Caret", parent);
  o->transform().setAnchors({0, 0}, {1, 1});
  o->transform().setSizeDelta({0, 0});
  // A label without a parent puts the caret under the field itself, where the label's sibling
  // index has no meaning.
  if (labelObject->parent() == parent) o->setSiblingIndex(labelObject->siblingIndex());
  auto* c = o->addComponent<InputCaret>();
  c->field = this;
  caret_ = c;
}

void InputField::changed(bool notify) {
  restartBlink();
  updateLabel();
  if (notify) onValueChanged.invoke(text_);
}

void InputField::updateLabel() {
  display_ = text_;
  if (!composition_.empty()) display_.insert(caretIndex_, composition_);
  if (Label* label = textComponent_.get()) label->setText(display_);
  // Tests the displayed text, so the placeholder hides as soon as a composition starts, even
  // though text_ is still empty.
  if (Graphic* p = placeholder_.get()) p->setEnabled(display_.empty());
  if (focused_) keepCaretInView();
  Redraw::request();
}

void InputField::keepCaretInView() {
  Label* label = textComponent_.get();
  if (!label || multiLine()) return;
  const Rect r = label->transform().rect();
  const float x = label->caretRect(displayCaret()).x;
  // The caret's x is in the label's own space, which moving the label does not change, so x -
  // scroll_ is where it appears within the unscrolled rectangle. With r.x 0, width 100, caretWidth
  // 3 and x 130, scroll_ becomes 33 and the caret appears at 97.
  if (x - scroll_ > r.x + r.width) scroll_ = x - r.x - r.width + caretWidth;
  if (x - scroll_ < r.x) scroll_ = x - r.x;
  scroll_ = std::max(0.0f, scroll_);
  label->transform().setAnchoredPosition({labelBase_.x - scroll_, labelBase_.y});
}

std::size_t InputField::indexAtScreen(Vec2 p) const {
  Label* label = textComponent_.get();
  if (!label) return text_.size();
  const auto local = label->screenToLocal(p);
  if (!local) return caretIndex_;
  // The label answers for the displayed text, which a composition can make longer than text_,
  // hence the clamp.
  return detail::snapToBoundary(text_, std::min(label->characterIndexAt(*local), text_.size()));
}

void InputField::onPointerDown(PointerEventData& event) {
  // Read before the base handler and activation change it: the first press keeps the selection
  // made by activation, and only later presses place the caret.
  const bool hadFocus = focused_;
  Selectable::onPointerDown(event);
  if (!isPressed()) return;
  if (!hadFocus) {
    activateInputField();
    return;
  }
  caretIndex_ = anchor_ = indexAtScreen(event.position);
  restartBlink();
  updateLabel();
}

void InputField::onDrag(PointerEventData& event) {
  if (!focused_ || !isPressed()) return;
  const std::size_t at = indexAtScreen(event.position);
  if (at == caretIndex_) return;
  // The anchor stays where the press put it, so moving the caret alone stretches the selection.
  caretIndex_ = at;
  restartBlink();
  updateLabel();
}

void InputField::update() {
  Selectable::update();
  if (!focused_) return;
  for (const TextEvent& e : Input::textEvents()) {
    // Enter or Escape can end the edit partway through the list; the events left over are then
    // ignored.
    if (!focused_) break;
    apply(e);
  }
  // A frame is requested only when the blink flips, not on each update.
  if (caretVisible() != caretShown_) {
    caretShown_ = !caretShown_;
    Redraw::request();
  }
}

void InputField::apply(const TextEvent& e) {
  switch (e.kind) {
    case TextEvent::Kind::Commit:
      if (readOnly) return;
      composition_.clear();
      compositionCursor_ = 0;
      insert(e.text);
      break;
    case TextEvent::Kind::Composition: {
      if (readOnly) return;
      // The first piece of a composition replaces the selection as typing would; later pieces find
      // composition_ filled and leave the text alone.
      if (!e.text.empty() && composition_.empty()) deleteSelection();
      composition_ = detail::cleanTypedText(e.text, false);
      // The event's cursor counts characters but compositionCursor_ counts bytes: a cursor of 2
      // after two 3-byte characters becomes 6.
      compositionCursor_ = detail::firstCodePoints(composition_, static_cast<std::size_t>(std::max(0, e.cursor))).size();
      restartBlink();
      updateLabel();
      break;
    }
    case TextEvent::Kind::Key: key(e); break;
  }
}

void InputField::insert(std::string_view typed) {
  std::string add = detail::cleanTypedText(typed, multiLine());
  const std::size_t a = std::min(anchor_, caretIndex_), b = std::max(anchor_, caretIndex_);
  if (characterLimit_ > 0) {
    // Selected characters are about to go, so they free their room: with a limit of 10 and 9
    // characters, 3 of them selected, 6 are kept and 4 more fit.
    const std::size_t kept = countCodePoints(text_) - countCodePoints(std::string_view(text_).substr(a, b - a));
    // Compared before subtracting, since the unsigned difference would wrap.
    const std::size_t room = static_cast<std::size_t>(characterLimit_) > kept ? static_cast<std::size_t>(characterLimit_) - kept : 0;
    add = std::string(detail::firstCodePoints(add, room));
  }
  if (add.empty() && a == b) return;
  text_.replace(a, b - a, add);
  caretIndex_ = anchor_ = a + add.size();
  changed(true);
}

bool InputField::deleteSelection() {
  if (anchor_ == caretIndex_) return false;
  const std::size_t a = std::min(anchor_, caretIndex_), b = std::max(anchor_, caretIndex_);
  text_.erase(a, b - a);
  caretIndex_ = anchor_ = a;
  changed(true);
  return true;
}

void InputField::moveCaret(std::size_t to, bool extend) {
  caretIndex_ = to;
  if (!extend) anchor_ = to;
  restartBlink();
  updateLabel();
}

std::size_t InputField::lineStart(std::size_t i) const {
  // Searching from i - 1 skips a break at i itself, which ends the current line. For ab, a line
  // break, then cd, offset 2 gives 0 and offset 4 gives 3. At 0 there is nothing before to search,
  // and i - 1 would wrap.
  const std::size_t nl = i == 0 ? std::string::npos : text_.rfind('\n', i - 1);
  return nl == std::string::npos ? 0 : nl + 1;
}

std::size_t InputField::lineEnd(std::size_t i) const {
  const std::size_t nl = text_.find('\n', i);
  return nl == std::string::npos ? text_.size() : nl;
}

std::size_t InputField::verticalMove(int lines) const {
  Label* label = textComponent_.get();
  if (!multiLine() || !label) return lines < 0 ? 0 : text_.size();
  const Rect c = label->caretRect(caretIndex_);
  const Vec2 target{c.x, c.y + c.height * 0.5f + static_cast<float>(lines) * c.height};
  return detail::snapToBoundary(text_, std::min(label->characterIndexAt(target), text_.size()));
}

void InputField::key(const TextEvent& e) {
  const bool selection = anchor_ != caretIndex_;
  const std::size_t lo = std::min(anchor_, caretIndex_), hi = std::max(anchor_, caretIndex_);
  switch (e.key) {
    case TextKey::Backspace:
      if (readOnly || !composition_.empty()) return;
      // Without a selection, the anchor is moved back one character to make one, and
      // deleteSelection removes it.
      if (!deleteSelection() && caretIndex_ > 0) {
        anchor_ = prevBoundary(text_, caretIndex_);
        deleteSelection();
      }
      break;
    case TextKey::Delete:
      if (readOnly || !composition_.empty()) return;
      if (!deleteSelection() && caretIndex_ < text_.size()) {
        anchor_ = nextBoundary(text_, caretIndex_);
        deleteSelection();
      }
      break;
    case TextKey::Left:
      // A plain arrow collapses the selection to its near end instead of stepping: from 2 to 5,
      // Left goes to 2 and Right to 5.
      if (!e.shift && selection) moveCaret(lo, false);
      else moveCaret(prevBoundary(text_, caretIndex_), e.shift);
      break;
    case TextKey::Right:
      if (!e.shift && selection) moveCaret(hi, false);
      else moveCaret(nextBoundary(text_, caretIndex_), e.shift);
      break;
    case TextKey::Home: moveCaret(multiLine() ? lineStart(caretIndex_) : 0, e.shift); break;
    case TextKey::End: moveCaret(multiLine() ? lineEnd(caretIndex_) : text_.size(), e.shift); break;
    case TextKey::Up: moveCaret(verticalMove(-1), e.shift); break;
    case TextKey::Down: moveCaret(verticalMove(1), e.shift); break;
    case TextKey::Enter:
      if (lineType_ == LineType::MultiLineNewline) {
        if (!readOnly) insert("\n");
      } else {
        deactivateInputField();
      }
      break;
    case TextKey::Escape:
      set(originalText_, true);
      // The text is put back first, so onEndEdit reports the original.
      deactivateInputField();
      break;
    case TextKey::SelectAll:
      anchor_ = 0;
      moveCaret(text_.size(), true);
      break;
    case TextKey::Copy:
      if (selection) Input::setClipboardText(selectedText());
      break;
    case TextKey::Cut:
      if (selection && !readOnly) {
        // Copied before the deletion, which empties the selection.
        Input::setClipboardText(selectedText());
        deleteSelection();
      }
      break;
    case TextKey::Paste:
      if (!readOnly) insert(Input::clipboardText());
      break;
    case TextKey::Tab:
      break;
  }
}

void InputField::dump(nlohmann::json& out) const {
  Selectable::dump(out);
  out["text"] = text_;
  if (focused_) out["focused"] = true;
  if (characterLimit_ > 0) out["characterLimit"] = characterLimit_;
  static const char* const kLineTypes[] = {"singleLine", "multiLineSubmit", "multiLineNewline"};
  if (lineType_ != LineType::SingleLine) out["lineType"] = kLineTypes[static_cast<int>(lineType_)];
}

void InputField::remapReferences(const ObjectRemap& remap) {
  Selectable::remapReferences(remap);
  onValueChanged.remapReferences(remap);
  onEndEdit.remapReferences(remap);
  remap.remap(textComponent_);
  remap.remap(placeholder_);
  remap.remap(caret_);
}

}  // namespace engine
