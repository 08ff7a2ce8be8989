/*
 * Types into a text field through simulated input and checks its text, caret, selection and
 * events. A tap gives the field focus, key and type send one input and run one frame so that the
 * field handles it, and Enter, Escape or a touch elsewhere ends the edit. The fixture records
 * value changes and ends of edit in two vectors, which show both what was reported and how often.
 * Caret positions count bytes of UTF-8, while the character limit and the editing keys work in
 * whole characters.
 */
#include "engine/ui/input_field.h"

#include "engine/ui/widget_builder.h"
#include "widget_test_support.h"

namespace engine::test {
namespace {

class InputFieldTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    field = WidgetBuilder::inputField(canvasObject, "name?", {600, 110});
    field->onValueChanged.addListener([this](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.addListener([this](const std::string& t) { ends.push_back(t); });
  }
  // Runs a frame after the key, so the field has dealt with it before the caller checks anything.
  void key(TextKey k, bool shift = false) {
    Input::textKey(k, shift);
    step();
  }
  void type(const std::string& text) {
    Input::textInput(text);
    step();
  }
  InputField* field = nullptr;
  std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingEditsTheTextAtTheCaretAndEnterEndsTheEdit) {
  // Set silently, so that the first recorded change is the typed "Ada" and not "old".
  field->setTextWithoutNotify("old");
  tap(screen({0, 0}));
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(Input::isTextInputActive());
  EXPECT_EQ(field->selectedText(), "old") << "focusing selects the text";

  // One input and the state expected after it. Commit rows use text, Key rows use key and shift,
  // and the unused members are left empty.
  struct Step {
    const char* what;
    TextEvent::Kind kind;
    std::string text;
    TextKey key;
    bool shift;
    std::string expected;
    std::size_t caret;
  };
  using K = TextEvent::Kind;
  // Each row starts from the state the previous one left, so a row can't be moved or removed
  // alone. For example, shift+home from caret 3 in "Adra" selects "Adr"; typing "Lovel" over it
  // leaves "Lovela" with the caret at 5.
  const Step script[] = {
      {"typing replaces the selection", K::Commit, "Ada", {}, false, "Ada", 3},
      {"left", K::Key, "", TextKey::Left, false, "Ada", 2},
      {"typing inserts at the caret", K::Commit, "r", {}, false, "Adra", 3},
      {"shift+home selects to the start", K::Key, "", TextKey::Home, true, "Adra", 0},
      {"typing replaces it", K::Commit, "Lovel", {}, false, "Lovela", 5},
      {"end", K::Key, "", TextKey::End, false, "Lovela", 6},
      {"backspace", K::Key, "", TextKey::Backspace, false, "Lovel", 5},
      {"select all", K::Key, "", TextKey::SelectAll, false, "Lovel", 5},
      {"copy", K::Key, "", TextKey::Copy, false, "Lovel", 5},
      {"right collapses the selection", K::Key, "", TextKey::Right, false, "Lovel", 5},
      {"paste", K::Key, "", TextKey::Paste, false, "LovelLovel", 10},
      {"shift+left", K::Key, "", TextKey::Left, true, "LovelLovel", 9},
      {"shift+left", K::Key, "", TextKey::Left, true, "LovelLovel", 8},
      {"cut", K::Key, "", TextKey::Cut, false, "LovelLov", 8},
      {"delete at the end", K::Key, "", TextKey::Delete, false, "LovelLov", 8},
      {"home, delete", K::Key, "", TextKey::Home, false, "LovelLov", 0},
      {"delete", K::Key, "", TextKey::Delete, false, "ovelLov", 0},
  };
  for (const Step& s : script) {
    if (s.kind == K::Commit) type(s.text);
    else key(s.key, s.shift);
    EXPECT_EQ(field->text(), s.expected) << s.what;
    EXPECT_EQ(field->caretPosition(), s.caret) << s.what;
  }
  // The cut took the two characters selected by the two shift+left rows, replacing the "Lovel"
  // copied earlier.
  EXPECT_EQ(Input::clipboardText(), "el");
  EXPECT_TRUE(ends.empty());
  key(TextKey::Enter);
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(Input::isTextInputActive());
  EXPECT_EQ(ends, (std::vector<std::string>{"ovelLov"}));
  EXPECT_EQ(changes.front(), "Ada");
  EXPECT_EQ(changes.back(), "ovelLov");
}

TEST_F(InputFieldTest, TheEditEndsOnceWhenATouchBeginsElsewhereAndEscapeTakesTheChangeBack) {
  tap(screen({0, 0}));
  type("Grace");
  tap(screen({0, 600}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"Grace"}));
  tap(screen({0, 0}));
  type("Hopper");
  key(TextKey::Escape);
  EXPECT_EQ(field->text(), "Grace");
  // Escape restores the text from when the field gained focus, and still reports an end of edit,
  // with that restored text.
  EXPECT_EQ(ends, (std::vector<std::string>{"Grace", "Grace"}));
  field->deactivateInputField();  // not focused: no further end of edit
  EXPECT_EQ(ends.size(), 2u);
}

TEST_F(InputFieldTest, LimitsLineBreaksAndCompositionWorkInCharacters) {
  field->setCharacterLimit(5);
  tap(screen({0, 0}));
  type("日本語テキスト");
  // Seven characters were typed and the limit keeps the first five, although these take 15 bytes.
  EXPECT_EQ(field->text(), "日本語テキ");
  key(TextKey::Backspace);
  EXPECT_EQ(field->text(), "日本語テ");
  key(TextKey::Left);
  EXPECT_EQ(field->caretPosition(), 9u) << "one character is three bytes here";

  // The input method's composition shows at the caret without changing the text.
  Input::textComposition("に", 1);
  step();
  EXPECT_EQ(field->text(), "日本語テ");
  EXPECT_EQ(field->displayText(), "日本語にテ");
  // Nine bytes stand before the caret and the composed character adds three, giving 12.
  EXPECT_EQ(field->displayCaret(), 12u);
  // The committed text takes the composition's place, so the composed character doesn't stay
  // beside it.
  type("二");
  EXPECT_EQ(field->text(), "日本語二テ");
  EXPECT_TRUE(field->compositionString().empty());

  // A single-line field takes no line breaks, a multi-line one does.
  field->setCharacterLimit(0);
  field->setText("");
  type("a\nb\r\tc");
  // The tab is dropped along with the line breaks.
  EXPECT_EQ(field->text(), "abc");
  field->setLineType(InputField::LineType::MultiLineNewline);
  key(TextKey::Enter);
  type("d");
  EXPECT_EQ(field->text(), "abc\nd");
  EXPECT_TRUE(field->isFocused()) << "Enter adds a line in a multi-line field";
  key(TextKey::Home);
  // Home stops at the start of the current line: byte 4 is just after "abc" and its line break.
  EXPECT_EQ(field->caretPosition(), 4u);
}

TEST_F(InputFieldTest, ThePlaceholderShowsOnlyWhileTheFieldIsEmpty) {
  Graphic* hint = field->placeholder();
  EXPECT_TRUE(hint->enabled());
  field->setText("x");
  EXPECT_FALSE(hint->enabled());
  // The text component is updated at once by setText, with no frame run in between.
  EXPECT_EQ(field->textComponent()->text(), "x");
  EXPECT_FALSE(field->textComponent()->richText()) << "typed tags stay as typed";
  field->setText("");
  EXPECT_TRUE(hint->enabled());
}

TEST_F(InputFieldTest, APressOnAFocusedFieldPlacesTheCaret) {
  field->setTextWithoutNotify("some words");
  // This first tap only gives focus, which selects the text; the taps after it place the caret.
  tap(screen({0, 0}));
  tap(screen({-290, 0}));  // left of the text
  EXPECT_EQ(field->caretPosition(), 0u);
  // Placing the caret also drops the selection that focusing made.
  EXPECT_TRUE(field->selectedText().empty());
  tap(screen({290, 0}));  // past its end
  EXPECT_EQ(field->caretPosition(), field->text().size());
  // Dragging from the start selects.
  drag(screen({-290, 0}), screen({290, 0}), 4);
  // The field is 600 wide, so 290 either side of the centre stays inside it while lying beyond
  // both ends of the text.
  EXPECT_EQ(field->selectedText(), "some words");
}

}  // namespace
}  // namespace engine::test
