// The target toggle bar: which targets follow the picker, the exclusive tabs, and the two
// extra buttons that the cancel button takes away again.

#include "tests/src/dressup/panel_fixture.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"

using namespace engine;

namespace {

class IrisTest : public PanelFixture {
 protected:
  Button* cancel() const { return panel->child(0)->getComponent<Button>(); }
  Image* button(std::size_t i) const { return iris->imgs[i].get(); }
  std::string label(std::size_t i) const { return button(i)->gameObject()->child(0)->getComponent<Label>()->text(); }
  void click(std::size_t i) const { button(i)->getComponent<Button>()->onClick.invoke(); }

  Iris* iris = nullptr;
  int left = 0, right = 0, top = 0, bottom = 0;
  void fill() {
    iris = cpa->getLeftRight();
    ASSERT_NE(iris, nullptr);
    iris->fillButtons("left", "right", [this] { ++left; }, [this] { ++right; });
  }
};

TEST_F(IrisTest, StartsHiddenAndShowsWhenFilled) {
  EXPECT_FALSE(removeGroup()->child(2)->activeSelf());
  fill();
  EXPECT_TRUE(removeGroup()->child(2)->activeSelf());
  EXPECT_EQ(label(0), "left");
  EXPECT_EQ(label(1), "right");
  // Cells are half the width of the bar's parent, 123.6 high.
  frame();
  EXPECT_FLOAT_EQ(button(0)->transform().size().x, removeGroup()->transform().size().x * 0.5f);
  EXPECT_FLOAT_EQ(button(0)->transform().size().y, 123.6f);
}

TEST_F(IrisTest, OnePickerChangeRunsEverySelectedTarget) {
  fill();
  click(0);  // black -> not selected
  EXPECT_EQ(button(0)->color(), Iris::kUnselected);
  cpa->UpdateColor(Hsv{0, 1, 1, 1});
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 1);
  click(0);  // selected again: both black
  EXPECT_EQ(button(0)->color(), Iris::kSelected);
  cpa->UpdateColor(Hsv{0.5f, 1, 1, 1});
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 2);
}

TEST_F(IrisTest, ExclusiveTabsSwitchOnceAndCancelPutsTheLookBack) {
  fill();
  const SpritePtr normal = button(0)->sprite();
  int color = 0, transform = 0;
  iris->exclusiveButtons("color", "transform", [&] { ++color; }, [&] { ++transform; }, cancel(), nullptr);
  EXPECT_TRUE(iris->exclusive);
  // The selected tab a solid card, the other an outline.
  EXPECT_EQ(button(0)->sprite()->name, "butt");
  EXPECT_EQ(button(1)->sprite()->name, "butt3");
  EXPECT_EQ(button(0)->color(), Iris::kSelectedTab);
  EXPECT_EQ(button(1)->color(), Iris::kOtherTab);

  click(0);  // the selected tab again: nothing
  EXPECT_EQ(color + transform, 0);
  EXPECT_EQ(button(0)->color(), Iris::kSelectedTab);
  click(1);
  EXPECT_EQ(transform, 1);
  EXPECT_EQ(button(1)->color(), Iris::kSelectedTab);
  EXPECT_EQ(button(0)->color(), Iris::kOtherTab);
  EXPECT_EQ(button(1)->sprite()->name, "butt");
  EXPECT_EQ(button(0)->sprite()->name, "butt3");
  click(1);
  EXPECT_EQ(transform, 1);

  cancel()->onClick.invoke();
  EXPECT_FALSE(iris->exclusive);
  EXPECT_EQ(button(0)->sprite(), normal);
  EXPECT_EQ(button(1)->sprite(), normal);
  EXPECT_EQ(button(0)->color(), Iris::kSelected);
  EXPECT_EQ(button(1)->color(), Iris::kSelected);
}

TEST_F(IrisTest, TwoMoreButtonsGoInFrontAndCancelTakesThemAway) {
  fill();
  iris->fill2MoreButtons("top", "bottom", [this] { ++top; }, [this] { ++bottom; }, cancel(), nullptr);
  GameObject* barObject = iris->gameObject();
  ASSERT_EQ(barObject->childCount(), 4u);
  EXPECT_EQ(barObject->child(0)->child(0)->getComponent<Label>()->text(), "top");
  EXPECT_EQ(barObject->child(1)->child(0)->getComponent<Label>()->text(), "bottom");
  EXPECT_EQ(barObject->child(2)->getComponent<Image>(), button(0));
  ASSERT_EQ(iris->imgs.size(), 4u);
  ASSERT_EQ(iris->listeners.size(), 4u);

  // A click on a copy reaches change() with the copy's own picture.
  click(3);  // "bottom": black -> not selected
  EXPECT_EQ(button(3)->color(), Iris::kUnselected);
  cpa->UpdateColor(Hsv{0, 1, 1, 1});
  EXPECT_EQ(left + right + top, 3);
  EXPECT_EQ(bottom, 0);

  cancel()->onClick.invoke();
  frame();
  EXPECT_EQ(barObject->childCount(), 2u);
  EXPECT_EQ(iris->imgs.size(), 2u);
  ASSERT_EQ(iris->listeners.size(), 2u);
  iris->listeners[0]();
  iris->listeners[1]();
  EXPECT_EQ(left, 2);
  EXPECT_EQ(right, 2);
}

TEST_F(IrisTest, ExtraTargetsOfExclusiveModeUseTheExactAlphaTest) {
  fill();
  iris->fill2MoreButtons("left", "right", [this] { ++top; }, [this] { ++bottom; }, cancel(), nullptr);
  iris->exclusiveButtons("color", "transform", [] {}, [] {}, cancel(), nullptr);
  // Only the extra targets (from position 2 on) follow the picker.
  click(2);
  EXPECT_EQ(button(2)->color(), Iris::kUnselected);
  cpa->UpdateColor(Hsv{0, 1, 1, 1});
  EXPECT_EQ(top, 0);
  EXPECT_EQ(bottom, 1);
  EXPECT_EQ(left + right, 0);
  click(2);
  EXPECT_EQ(button(2)->color(), Iris::kSelected);
  // Not black and alpha close to but not exactly 0.55: not an unselected target.
  button(3)->setColor(Color(0.49f, 0.5f, 0.5f, 0.5501f));
  click(3);
  EXPECT_EQ(button(3)->color(), Color(0.49f, 0.5f, 0.5f, 0.5501f));
}

}  // namespace
