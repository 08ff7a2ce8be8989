// The colour panel's desktop extras: the colour code field, copying the code, and the keys
// that move and switch the sliders.

#include "tests/src/dressup/panel_fixture.h"

#include "engine/platform/input.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "src/dressup/picker_keys.h"

using namespace engine;

namespace {

class PickerKeysTest : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    if (HasFatalFailure()) return;
    auto* fade = panel->parent()->getComponent<CanvasGroup>();
    fade->setAlpha(1);
    fade->interactable = true;
    fade->blocksRaycasts = true;
    keys = cpa->getComponent<PickerKeys>();
    ASSERT_NE(keys, nullptr);
    cpa->clearUpdateColor();
    cpa->addUpdateColor([this] { ++applied; });
  }
  // A key press as the platform reports it, then the frame that reads it.
  void press(TextKey key, bool shift = false) {
    Input::textKey(key, shift);
    frame();
  }

  PickerKeys* keys = nullptr;
  int applied = 0;
};

TEST(PickerCodeTest, ReadsTheUsualColourCodes) {
  struct Case {
    const char* text;
    bool valid;
    int r, g, b;
  };
  const Case cases[] = {
      {"#ff8000", true, 255, 128, 0}, {"ff8000", true, 255, 128, 0}, {" #ABCDEF ", true, 171, 205, 239},
      {"#F80", true, 255, 136, 0},    {"#12345", false, 0, 0, 0},    {"zzzzzz", false, 0, 0, 0},
      {"", false, 0, 0, 0},           {"#ff80001", false, 0, 0, 0},  {"red", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto color = PickerKeys::parseCode(c.text);
    ASSERT_EQ(color.has_value(), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(PickerKeys::code(*color), PickerKeys::code(Color::fromBytes(c.r, c.g, c.b))) << c.text;
    }
  }
  EXPECT_EQ(PickerKeys::code(Color(1, 0.5f, 0, 1)), "#ff8000");
}

TEST_F(PickerKeysTest, ACodeMovesTheSlidersAndAppliesTheColourOnce) {
  ASSERT_TRUE(keys->applyCode("#00ff00"));
  EXPECT_EQ(applied, 1);
  EXPECT_NEAR(cpa->slider(0)->value(), 1.0f / 3, 1e-5f);
  EXPECT_EQ(cpa->slider(1)->value(), 1.0f);
  EXPECT_EQ(cpa->slider(2)->value(), 1.0f);
  EXPECT_EQ(cpa->Color, Color(0, 1, 0, 1));
  frame();
  EXPECT_EQ(keys->codeField->text(), "#00ff00");

  // Not a colour: nothing changes and the text turns red until the next colour.
  EXPECT_FALSE(keys->applyCode("#00ff0"));
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(cpa->Color, Color(0, 1, 0, 1));
  EXPECT_GT(keys->codeField->textComponent()->color().r, 0.5f);

  // The field's end of edit applies what was typed.
  keys->codeField->onEndEdit.invoke("#0000ff");
  EXPECT_EQ(applied, 2);
  EXPECT_EQ(cpa->Color, Color(0, 0, 1, 1));
}

TEST_F(PickerKeysTest, CopyPutsTheCodeOnTheClipboard) {
  cpa->UpdateColor(Hsv{0, 1, 1, 1});
  keys->copyButton->onClick.invoke();
  EXPECT_EQ(Input::clipboardText(), "#ff0000");
}

TEST_F(PickerKeysTest, ArrowKeysMoveTheFocusedSliderAndTabMovesTheFocus) {
  cpa->Color = Color(1, 0, 0, 1);
  cpa->Reset();
  press(TextKey::Tab);  // nothing focused: the first slider
  ASSERT_EQ(Selectable::currentSelected(), cpa->slider(0));
  press(TextKey::Right);
  EXPECT_NEAR(cpa->slider(0)->value(), 0.01f, 1e-6f);
  EXPECT_EQ(applied, 1);  // its change event ran
  press(TextKey::Up);
  press(TextKey::Left);
  EXPECT_NEAR(cpa->slider(0)->value(), 0.01f, 1e-6f);

  press(TextKey::Tab);
  EXPECT_EQ(Selectable::currentSelected(), cpa->slider(1));
  press(TextKey::Down);
  EXPECT_NEAR(cpa->slider(1)->value(), 0.99f, 1e-6f);
  press(TextKey::Tab);
  EXPECT_EQ(Selectable::currentSelected(), cpa->slider(2));
  press(TextKey::Tab);  // the last slider on show: back to the first
  EXPECT_EQ(Selectable::currentSelected(), cpa->slider(0));
  press(TextKey::Tab, true);
  EXPECT_EQ(Selectable::currentSelected(), cpa->slider(2));

  // A closed panel takes no keys.
  panel->parent()->getComponent<CanvasGroup>()->interactable = false;
  const float before = cpa->slider(2)->value();
  press(TextKey::Left);
  EXPECT_EQ(cpa->slider(2)->value(), before);
}

}  // namespace
