#include "engine/ui/scroll_rect.h"

#include "engine/ui/button.h"
#include "engine/ui/widget_builder.h"
#include "widget_test_support.h"

#include <cmath>

namespace engine::test {
namespace {

// A 400 x 600 view over content 2000 high, anchored at the top: the content's y is how far
// it is scrolled down (0 at the top, 1400 at the bottom).
class ScrollRectTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    scroll = WidgetBuilder::scrollView(canvasObject, {400, 600});
    content = scroll->content();
    content->transform().setSizeDelta({0, 2000});
    scroll->onValueChanged.addListener([this](Vec2 n) { positions.push_back(n); });
  }
  float y() const { return content->transform().anchoredPosition().y; }
  void scrollTo(float v) { content->transform().setAnchoredPosition({0, v}); }

  ScrollRect* scroll = nullptr;
  GameObject* content = nullptr;
  std::vector<Vec2> positions;
};

TEST_F(ScrollRectTest, ClampedMovementStopsAtBothEnds) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  // Up by 300 in 10 steps: the first step goes into the drag threshold.
  drag(screen({0, -200}), screen({0, 100}), 10);
  EXPECT_NEAR(y(), 270, 1e-3);
  drag(screen({0, 200}), screen({0, -250}), 3);  // down past the top
  EXPECT_EQ(y(), 0);
  for (int i = 0; i < 6; ++i) drag(screen({0, -280}), screen({0, 280}), 2);  // 280 each
  EXPECT_NEAR(y(), 1400, 1e-3);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4);
}

TEST_F(ScrollRectTest, ElasticContentPulledPastAnEdgeSpringsBack) {
  Input::pointerDown(0, screen({0, 200}));
  step();
  for (int i = 1; i <= 4; ++i) {
    Input::pointerMove(0, screen({0, 200 - 60.0f * static_cast<float>(i)}));
    step();
  }
  const float pulled = y();
  EXPECT_LT(pulled, 0) << "the content follows past the top";
  EXPECT_GT(pulled, -180) << "with resistance";
  Input::pointerUp(0, screen({0, -40}));
  steps(24);
  EXPECT_NEAR(y(), 0, 0.5f);
  EXPECT_EQ(scroll->velocity(), Vec2(0));
}

TEST_F(ScrollRectTest, InertiaSlowsByTheDecelerationRatePerSecond) {
  scrollTo(300);
  step();
  drag(screen({0, -200}), screen({0, 0}), 5);  // 40 units a frame
  const float v1 = scroll->velocity().y;
  EXPECT_GT(v1, 200);
  const float y1 = y();
  const float dt = 1.0f / 24, r = std::pow(0.135f, dt);
  float expected = y1, v = v1;
  for (int k = 0; k < 24; ++k) {
    step();
    v *= r;
    expected += v * dt;
  }
  EXPECT_NEAR(scroll->velocity().y, v1 * 0.135f, v1 * 1e-4);
  EXPECT_NEAR(y(), expected, 0.05f);

  // A touch on the view catches it.
  Input::pointerDown(0, screen({0, 0}));
  step();
  EXPECT_EQ(scroll->velocity(), Vec2(0));
  const float caught = y();
  steps(3);
  EXPECT_EQ(y(), caught);
  Input::pointerUp(0, screen({0, 0}));
  step();
}

TEST_F(ScrollRectTest, TheWheelAndNormalizedPositionMoveTheContent) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scrollTo(700);
  step();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4);
  Input::pointerMove(0, screen({0, 0}));
  Input::scroll(-2);  // towards the user: further down the list
  step();
  EXPECT_NEAR(y(), 780, 1e-3);
  Input::scroll(30);  // far up: clamped at the top
  step();
  EXPECT_EQ(y(), 0);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);

  scroll->setVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(y(), 1050, 1e-3);
  step();
  ASSERT_FALSE(positions.empty());
  EXPECT_NEAR(positions.back().y, 0.25f, 1e-4);
  // Setting the anchored position to (x, 0) is how callers go back to the top.
  content->transform().setAnchoredPosition({content->transform().anchoredPosition().x, 0});
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);
}

TEST_F(ScrollRectTest, ContentScrolledOutOfTheViewportTakesNoPresses) {
  // A button at the top of the content; scrolled 400 down it sits above the view, where the
  // mask hides it.
  Button* b = WidgetBuilder::button(content, "top", {400, 100});
  b->gameObject()->transform().setAnchors({0.5f, 1}, {0.5f, 1});
  b->gameObject()->transform().setAnchoredPosition({0, -50});
  int clicks = 0;
  b->onClick.addListener([&] { ++clicks; });
  tap(centreOf(*b->gameObject()));
  EXPECT_EQ(clicks, 1);
  scrollTo(400);
  step();
  const Vec2 hidden = centreOf(*b->gameObject());
  EXPECT_GT(hidden.y, screen({0, 300}).y);
  tap(hidden);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(EventSystem::raycast(hidden), nullptr);
}

}  // namespace
}  // namespace engine::test
