/*
 * Presses buttons through simulated pointer input and checks which one gets the click, when a
 * press is ignored and how the tint moves between state colours. Taps are given as screen points,
 * so hit testing picks the target, while sendClick and onClick.invoke name their button directly.
 * Listeners count the clicks in locals captured by reference. The tint test runs frames between a
 * pointer event and its checks, because the fade advances with time.
 */
#include "engine/ui/button.h"

#include "engine/ui/canvas_group.h"
#include "widget_test_support.h"

namespace engine::test {
namespace {

class ButtonTest : public WidgetTest {
 protected:
  // Buttons made here share one position and size, so a later one covers an earlier one unless the
  // test moves it.
  Button* button(const char* name, GameObject* parent = nullptr) {
    GameObject* o = box(name, {0, 0}, {300, 200}, parent);
    auto* b = o->addComponent<Button>();
    b->setTargetGraphic(o->getComponent<Image>());
    return b;
  }
};

TEST_F(ButtonTest, FadeGroupsDecideWhichButtonAPressReaches) {
  struct Case {
    const char* what;
    float alpha;
    bool blocksRaycasts;
    bool interactable;
    int topClicks, belowClicks;
  };
  const Case cases[] = {
      {"a visible group", 1, true, true, 1, 0},
      {"a group at alpha 0 still blocks", 0, true, true, 1, 0},
      {"a group not blocking lets presses through", 1, false, true, 0, 1},
      {"alpha 0 and not blocking", 0, false, true, 0, 1},
      {"a group not interactable takes the press and does nothing", 1, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    // gtest has already run SetUp once before the body; running it again starts each case from the
    // fixture's fresh state.
    SetUp();
    // Made before the panel, so the panel's button lies over it and a tap at the centre meets that
    // one first.
    Button* below = button("below");
    GameObject* panel = GameObject::create("panel", canvasObject);
    auto* group = panel->addComponent<CanvasGroup>();
    group->setAlpha(c.alpha);
    group->blocksRaycasts = c.blocksRaycasts;
    group->interactable = c.interactable;
    Button* top = button("top", panel);
    int topClicks = 0, belowClicks = 0;
    top->onClick.addListener([&] { ++topClicks; });
    below->onClick.addListener([&] { ++belowClicks; });
    tap(screen({0, 0}));
    EXPECT_EQ(topClicks, c.topClicks) << c.what;
    EXPECT_EQ(belowClicks, c.belowClicks) << c.what;
    // The button's own switch is never touched here, so a false answer comes from the group above
    // it.
    EXPECT_EQ(top->isInteractable(), c.interactable) << c.what;
  }
}

TEST_F(ButtonTest, NotInteractableButtonsIgnorePressesFromTapsAndScripts) {
  Button* b = button("b");
  int clicks = 0;
  b->onClick.addListener([&] { ++clicks; });
  b->setInteractable(false);
  tap(screen({0, 0}));
  EventSystem::sendClick(*b->gameObject());
  EXPECT_EQ(clicks, 0);
  b->setInteractable(true);
  tap(screen({0, 0}));
  EXPECT_TRUE(EventSystem::sendClick(*b->gameObject()));
  b->onClick.invoke();  // a press from code
  // One click each from the second tap, from sendClick and from the direct invoke; the two presses
  // made while disabled added none.
  EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, TheTintFollowsTheStateAndFadesOverTheFadeDuration) {
  Button* b = button("b");
  ColorBlock colors;
  colors.normalColor = Color(1, 1, 1, 1);
  colors.highlightedColor = Color(0.9f, 0.9f, 0.9f, 1);
  colors.pressedColor = Color(0.2f, 0.4f, 0.6f, 1);
  colors.selectedColor = Color(0.8f, 0.8f, 0.8f, 1);
  colors.disabledColor = Color(0.5f, 0.5f, 0.5f, 0.5f);
  colors.fadeDuration = 0.25f;  // six frames of 1/24 s
  b->setColors(colors);
  step();
  EXPECT_EQ(b->currentTint(), colors.normalColor);

  Input::pointerDown(0, screen({0, 0}));
  step();
  EXPECT_EQ(b->currentState(), Selectable::State::Pressed);
  const Color partway = b->currentTint();
  // Red goes from 1 to 0.2, a distance of 0.8, so one of six frames leaves it at about 0.867.
  EXPECT_NEAR(partway.r, 1 - 0.8f / 6, 1e-4) << "one sixth of the way after one frame";
  // Five more frames complete the six, and the exact comparison needs the fade to land on the
  // target colour itself.
  steps(5);
  EXPECT_EQ(b->currentTint(), colors.pressedColor);

  Input::pointerUp(0, screen({0, 0}));
  // One frame more than the fade needs, which leaves room for the state change to be noticed.
  steps(7);
  EXPECT_EQ(b->currentState(), Selectable::State::Selected);
  EXPECT_EQ(b->currentTint(), colors.selectedColor);

  // A touch that begins elsewhere ends the selection; with the mouse back over the button it
  // is highlighted.
  tap(screen({400, 600}));
  Input::pointerMove(0, screen({10, 10}));
  steps(7);
  EXPECT_EQ(b->currentState(), Selectable::State::Highlighted);
  Input::pointerMove(0, screen({400, 600}));
  steps(7);
  EXPECT_EQ(b->currentState(), Selectable::State::Normal);

  // A fade group that is not interactable disables what is below it; the multiplier
  // brightens every channel, clamped at 1.
  auto* group = canvasObject->addComponent<CanvasGroup>();
  group->interactable = false;
  colors.colorMultiplier = 1.5f;
  b->setColors(colors);
  steps(7);
  EXPECT_EQ(b->currentState(), Selectable::State::Disabled);
  // The disabled colour is 0.5 in all four channels, and 0.5 times 1.5 is 0.75, alpha included.
  EXPECT_EQ(b->currentTint(), Color(0.75f, 0.75f, 0.75f, 0.75f));
  nlohmann::json dump;
  b->dump(dump);
  EXPECT_EQ(dump["state"], "disabled");
  EXPECT_EQ(dump["interactable"], true) << "the button's own switch is still on";
}

}  // namespace
}  // namespace engine::test
