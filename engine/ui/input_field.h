#pragma once
// Input field: editable text shown through a Label (textComponent, rich text off), with a
// placeholder graphic shown while the text is empty, a blinking caret and a selection drawn
// by an InputCaret beside the label.
//
// Focus: a press on the field (or activateInputField) focuses it and asks the platform for
// text entry; with onFocusSelectAll the whole text is selected first, a press on a focused
// field places the caret, and dragging selects. Typing goes through Input's text events:
// committed text replaces the selection, the input method's unfinished composition shows at
// the caret until it is committed, and the editing keys move, select, delete, copy, cut and
// paste (the system clipboard).
//
// Ending the edit: Enter on a single-line field (and on MultiLineSubmit), a touch that
// begins elsewhere, another widget taking the selection, disabling the field or
// deactivateInputField. Escape ends it too and puts back the text the edit started with.
// onEndEdit runs once per edit with the final text; onValueChanged runs whenever the text
// changes (from the user or from setText).
//
// characterLimit (0 = none) counts characters (code points). A single-line field takes no
// line breaks; its label does not wrap and scrolls sideways to keep the caret in view.

#include "engine/base/math.h"
#include "engine/ui/detail/animating_flag.h"
#include "engine/ui/event.h"
#include "engine/ui/input_caret.h"
#include "engine/ui/label.h"
#include "engine/ui/selectable.h"

#include <string>

namespace engine {

struct TextEvent;

class InputField : public ComponentT<InputField, Selectable>, public IDragHandler {
 public:
  static constexpr const char* kTypeName = "InputField";
  enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  // Cleans the text for the line type and cuts it to the limit; notifies when it changed.
  void setText(std::string text);
  void setTextWithoutNotify(std::string text);

  int characterLimit() const { return characterLimit_; }
  void setCharacterLimit(int limit);
  LineType lineType() const { return lineType_; }
  void setLineType(LineType type);
  bool multiLine() const { return lineType_ != LineType::SingleLine; }
  bool readOnly = false;
  bool onFocusSelectAll = true;

  float caretBlinkRate = 0.85f;  // blinks per second; 0 keeps the caret on
  float caretWidth = 3.0f;       // canvas units
  Color caretColor = Color::fromBytes(50, 50, 50);
  Color selectionColor = Color::fromBytes(168, 206, 255, 192);

  Label* textComponent() const { return textComponent_.get(); }
  void setTextComponent(Label* label);
  Graphic* placeholder() const { return placeholder_.get(); }
  void setPlaceholder(Graphic* placeholder);
  InputCaret* caret() const { return caret_.get(); }

  bool isFocused() const { return focused_; }
  void activateInputField();
  void deactivateInputField();

  // Caret and selection as byte offsets into text(), at character boundaries. The selection
  // runs between the anchor and the caret.
  std::size_t caretPosition() const { return caretIndex_; }
  std::size_t selectionAnchor() const { return anchor_; }
  void setSelection(std::size_t anchor, std::size_t caret);
  std::string selectedText() const;
  // The input method's unfinished text, shown at the caret.
  const std::string& compositionString() const { return composition_; }

  // For the caret graphic: what the label shows (the text with the composition at the
  // caret), and the caret and selection in those terms.
  const std::string& displayText() const { return display_; }
  std::size_t displayCaret() const;
  std::size_t displayAnchor() const;
  bool caretVisible() const;

  void onPointerDown(PointerEventData& event) override;
  void onDrag(PointerEventData& event) override;
  // Adds "text" (and "focused", "characterLimit", "lineType" when they apply).
  void dump(nlohmann::json& out) const override;
  void remapReferences(const ObjectRemap& remap) override;

 protected:
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onDeselected() override;

 private:
  std::string clean(std::string_view s) const;
  void set(std::string text, bool notify);
  void apply(const TextEvent& e);
  void key(const TextEvent& e);
  // Replaces the selection with typed text (cut to the character limit).
  void insert(std::string_view typed);
  bool deleteSelection();
  void moveCaret(std::size_t to, bool extend);
  std::size_t lineStart(std::size_t i) const;
  std::size_t lineEnd(std::size_t i) const;
  std::size_t verticalMove(int lines) const;
  std::size_t indexAtScreen(Vec2 screenPoint) const;
  void changed(bool notify);
  void updateLabel();
  void keepCaretInView();
  void ensureCaret();
  void restartBlink();

  std::string text_;
  std::string display_;
  std::string composition_;
  std::size_t compositionCursor_ = 0;  // bytes into the composition
  std::string originalText_;
  int characterLimit_ = 0;
  LineType lineType_ = LineType::SingleLine;
  Weak<Label> textComponent_;
  Weak<Graphic> placeholder_;
  Weak<InputCaret> caret_;
  bool focused_ = false;
  std::size_t caretIndex_ = 0;
  std::size_t anchor_ = 0;
  float blinkStart_ = 0.0f;
  bool caretShown_ = false;
  float scroll_ = 0.0f;
  Vec2 labelBase_{0.0f};
  detail::AnimatingFlag blinking_;
};

}  // namespace engine
