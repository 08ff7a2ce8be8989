#include "engine/ui/slider.h"

#include "engine/ui/widget_builder.h"
#include "widget_test_support.h"

namespace engine::test {
namespace {

class SliderTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    slider = WidgetBuilder::slider(canvasObject, {600, 60});  // the track runs from x -300 to 300
    slider->onValueChanged.addListener([this](float v) { events.push_back(v); });
  }
  Slider* slider = nullptr;
  std::vector<float> events;
};

TEST_F(SliderTest, TheBuiltStructureHasTheHandleAsChildOne) {
  GameObject* o = slider->gameObject();
  EXPECT_EQ(slider->handleRect(), o->child(1));
  EXPECT_EQ(slider->fillRect(), o->child(0)->child(0));
  slider->setValue(0.25f);
  EXPECT_EQ(o->child(1)->transform().anchorMin().x, 0.25f);
  EXPECT_EQ(slider->fillRect()->transform().anchorMax().x, 0.25f);
  slider->setDirection(Slider::Direction::RightToLeft);
  EXPECT_EQ(o->child(1)->transform().anchorMin().x, 0.75f);
  EXPECT_EQ(slider->fillRect()->transform().anchorMin().x, 0.75f);
}

TEST_F(SliderTest, EventsFireOnUserAndCodeChangesButNotWithoutNotify) {
  slider->setValue(0.5f);                // code: notifies
  slider->setValue(0.5f);                // no change: no event
  slider->setValueWithoutNotify(0.1f);   // silent
  slider->setValue(3.0f);                // clamped to the maximum
  ASSERT_EQ(events, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);

  // A tap on the track jumps to the pointer: a quarter of the way along.
  events.clear();
  tap(screen({-150, 0}));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NEAR(events[0], 0.25f, 1e-4);

  // Dragging follows the pointer from the first pixel, clamped at the ends.
  events.clear();
  drag(screen({-150, 0}), screen({400, 0}), 4);
  ASSERT_FALSE(events.empty());
  EXPECT_FLOAT_EQ(events.back(), 1.0f);
  EXPECT_NEAR(events.front(), (-150 + 550 / 4.0f + 300) / 600, 1e-4);

  // Not interactable: the pointer changes nothing.
  events.clear();
  slider->setInteractable(false);
  tap(screen({-150, 0}));
  EXPECT_TRUE(events.empty());
}

TEST_F(SliderTest, PressingTheHandleKeepsItsGrip) {
  slider->setValue(0.5f);  // the handle is centred at x 0, 60 wide
  events.clear();
  Input::pointerDown(0, screen({20, 0}));  // on the handle, 20 right of its centre
  step();
  EXPECT_TRUE(events.empty()) << "the handle does not jump to the pointer";
  Input::pointerMove(0, screen({80, 0}));
  step();
  Input::pointerUp(0, screen({80, 0}));
  step();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NEAR(events[0], 0.5f + 60.0f / 600, 1e-4);
}

TEST_F(SliderTest, WholeNumbersRoundEveryValue) {
  slider->setMinValue(0);
  slider->setMaxValue(10);
  slider->setWholeNumbers(true);
  struct Case {
    float set;
    float expected;
  };
  const Case cases[] = {{2.4f, 2}, {2.5f, 3}, {7.6f, 8}, {-3, 0}, {10.4f, 10}, {9.5f, 10}};
  for (const Case& c : cases) {
    slider->setValue(c.set);
    EXPECT_EQ(slider->value(), c.expected) << c.set;
  }
  // A tap lands on the nearest whole number.
  tap(screen({-300 + 600 * 0.33f, 0}));
  EXPECT_EQ(slider->value(), 3);
  // Narrowing the range clamps the value and notifies.
  events.clear();
  slider->setMaxValue(2);
  EXPECT_EQ(events, (std::vector<float>{2}));
}

}  // namespace
}  // namespace engine::test
