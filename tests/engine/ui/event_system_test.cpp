/*
 * Checks which object a pointer position hits, which handlers then receive events, and how raw
 * pointer input becomes touches. The fixture builds a canvas whose units match screen pixels, and
 * the tests place images on it. Hit tests query the raycast directly, while click and drag tests
 * run whole frames: pointer changes are reported to Input, the clock advances, Input starts its
 * frame, and the event system processes the result. That order matters, because processing works
 * on what the frame has taken in. The touch tests at the end leave the event system out and give
 * Input explicit times.
 */
#include "engine/ui/event_system.h"

#include "engine/platform/input.h"
#include "engine/scene/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "scene_test_support.h"
#include "tests/support/engine_reset.h"

namespace engine::test {
namespace {

// Counts the calls it receives, so a test can tell an event that was sent twice from one that was
// sent once. It draws nothing itself; a pointer reaches it through a graphic on its object or on a
// child.
class Clickable : public ComponentT<Clickable>, public IPointerClickHandler, public IPointerDownHandler,
                  public IDragHandler, public IBeginDragHandler, public IEndDragHandler {
 public:
  static constexpr const char* kTypeName = "Clickable";
  int clicks = 0, downs = 0, drags = 0, begins = 0, ends = 0;
  void onPointerClick(PointerEventData&) override { ++clicks; }
  void onPointerDown(PointerEventData&) override { ++downs; }
  void onBeginDrag(PointerEventData&) override { ++begins; }
  void onDrag(PointerEventData&) override { ++drags; }
  void onEndDrag(PointerEventData&) override { ++ends; }
};

class EventSystemTest : public SceneTest {
 protected:
  void SetUp() override {
    // The base class goes first, as the canvas below is created on its stage.
    SceneTest::SetUp();
    // At this size the canvas scale is 1, so canvas units equal pixels and canvas position (0, 0)
    // is screen position (540, 960).
    Screen::setSize(1080, 1920);
    canvasObject = GameObject::create("Canvas", *stage);
    canvas = canvasObject->addComponent<Canvas>();
  }
  // A 200 x 100 image centred at canvas position p (the canvas is screen-sized here).
  GameObject* image(const char* name, Vec2 p, GameObject* parent = nullptr) {
    GameObject* o = GameObject::create(name, parent ? parent : canvasObject);
    o->transform().setSizeDelta({200, 100});
    o->transform().setAnchoredPosition(p);
    // The image is the graphic that a raycast can hit; an object without one offers no surface.
    o->addComponent<Image>();
    return o;
  }
  // Down and up go into separate frames, so the event system sees the press before the release.
  void press(Vec2 p) {
    Input::pointerDown(0, p);
    input();
    Input::pointerUp(0, p);
    input();
  }
  // Runs one frame of 1/24 second. The time has to advance before beginFrame reads it, and process
  // comes last so that it handles this frame's pointers.
  void input() {
    Time::advance(1.0f / 24);
    Input::beginFrame(Time::unscaledTime());
    EventSystem::process();
  }
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(EventSystemTest, TopmostGraphicWinsAndFadeGroupsAndCanvasSwitchRule) {
  GameObject* below = image("below", {0, 0});
  GameObject* above = image("above", {50, 0});
  // "below" covers x from 440 to 640 and "above" from 490 to 690, so 600 lies in both. The later
  // sibling is on top.
  const Vec2 overlap{540 + 60, 960};
  EXPECT_EQ(EventSystem::raycast(overlap), above);
  EXPECT_EQ(EventSystem::raycastAll(overlap).size(), 2u);
  // x = 450 is left of where "above" begins.
  EXPECT_EQ(EventSystem::raycast({540 - 90, 960}), below);
  EXPECT_EQ(EventSystem::raycast({10, 10}), nullptr);

  // Not a raycast target / blocked by a fade group / the canvas switch.
  above->getComponent<Image>()->setRaycastTarget(false);
  EXPECT_EQ(EventSystem::raycast(overlap), below);
  above->getComponent<Image>()->setRaycastTarget(true);
  auto* group = above->addComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(EventSystem::raycast(overlap), below);
  group->blocksRaycasts = true;
  // Alpha 0 does not stop raycasts by itself, as on the platform.
  group->setAlpha(0);
  EXPECT_EQ(EventSystem::raycast(overlap), above);
  canvas->raycasting = false;
  // The switch on the canvas takes all its graphics out of the raycast, whatever their own
  // settings are.
  EXPECT_EQ(EventSystem::raycast(overlap), nullptr);
  canvas->raycasting = true;

  above->setActive(false);
  EXPECT_EQ(EventSystem::raycast(overlap), below);
}

TEST_F(EventSystemTest, FadeGroupsCombineDownTheTree) {
  GameObject* panel = GameObject::create("panel", canvasObject);
  auto* outer = panel->addComponent<CanvasGroup>();
  outer->setAlpha(0.5f);
  outer->interactable = false;
  GameObject* inner = image("inner", {0, 0}, panel);
  auto* innerGroup = inner->addComponent<CanvasGroup>();
  innerGroup->setAlpha(0.5f);
  auto e = CanvasGroup::effectiveFor(*inner);
  // Alphas multiply down the tree: 0.5 * 0.5 = 0.25. The flags hold only if each group on the way
  // allows them, so the outer group's interactable = false reaches the inner image.
  EXPECT_FLOAT_EQ(e.alpha, 0.25f);
  EXPECT_FALSE(e.interactable);
  EXPECT_TRUE(e.blocksRaycasts);
  innerGroup->ignoreParentGroups = true;
  // The result is a copy, so it has to be asked for again after a group has changed. Ignoring the
  // parents leaves the inner group's own values.
  e = CanvasGroup::effectiveFor(*inner);
  EXPECT_FLOAT_EQ(e.alpha, 0.5f);
  EXPECT_TRUE(e.interactable);

  outer->blocksRaycasts = false;
  // The parent has to count again, otherwise its blocksRaycasts = false would not reach the inner
  // image.
  innerGroup->ignoreParentGroups = false;
  EXPECT_EQ(EventSystem::raycast({540, 960}), nullptr);
}

TEST_F(EventSystemTest, RaycastFollowsTurnedAndMirroredImages) {
  GameObject* turned = image("turned", {0, 0});
  turned->transform().setLocalEulerAngles({0, 0, 90});  // now 100 wide, 200 tall
  // Turned by 90 degrees the image reaches 100 units up and 50 to the side, so a point 90 above
  // the centre hits and one 90 beside it misses.
  EXPECT_EQ(EventSystem::raycast({540, 960 + 90}), turned);
  EXPECT_EQ(EventSystem::raycast({540 + 90, 960}), nullptr);
  turned->transform().setLocalEulerAngles({0, 180, 0});  // mirrored: same footprint
  // The back of a mirrored image can be hit as well, out to 100 units beside the centre.
  EXPECT_EQ(EventSystem::raycast({540 + 90, 960}), turned);
  turned->transform().setLocalEulerAngles({0, 90, 0});  // edge-on: nothing to hit
  EXPECT_EQ(EventSystem::raycast({540, 960}), nullptr);
}

TEST_F(EventSystemTest, ClicksGoToTheHandlerUnderBothDownAndUp) {
  GameObject* button = image("button", {0, 0});
  auto* handler = button->addComponent<Clickable>();
  // The label has the same size and place as the button and lies on top of it, so the raycast hits
  // the label and the handler is found on its parent.
  GameObject* label = image("label", {0, 0}, button);  // a child graphic: the click bubbles up
  (void)label;

  press({540, 960});
  EXPECT_EQ(handler->downs, 1);
  EXPECT_EQ(handler->clicks, 1);

  // Down on the button, up elsewhere: no click.
  Input::pointerDown(0, {540, 960});
  input();
  Input::pointerUp(0, {10, 10});
  input();
  EXPECT_EQ(handler->clicks, 1);

  // A drag past the threshold sends drag events and no click.
  Input::pointerDown(0, {540, 960});
  input();
  // Four steps of 10 pixels end at x = 580, still on the button, which spans 440 to 640. The
  // missing click is therefore due to the drag and not to leaving the button.
  for (int i = 1; i <= 4; ++i) {
    Input::pointerMove(0, {540 + i * 10.0f, 960});
    input();
  }
  Input::pointerUp(0, {580, 960});
  input();
  EXPECT_EQ(handler->begins, 1);
  // Three and not four, which leaves open whether the first step already counts as a drag.
  EXPECT_GE(handler->drags, 3);
  EXPECT_EQ(handler->ends, 1);
  EXPECT_EQ(handler->clicks, 1);

  EXPECT_TRUE(EventSystem::sendClick(*button));
  EXPECT_EQ(handler->clicks, 2);
  // Unlike a pointer click, sendClick does not climb to the parent: the result is false although
  // the button above has a handler.
  EXPECT_FALSE(EventSystem::sendClick(*button->child(0)));  // the label takes no click itself
}

TEST_F(EventSystemTest, TapCountCountsTouchesWithinThreeTenthsOfASecond) {
  struct Case {
    float gapSeconds;
    Vec2 secondPosition;
    int expectedTapCount;
  };
  // The gap runs from the first touch's start to the second's: 0.25 s counts as a second tap and
  // 0.35 s does not. The last row is quick enough but 300 pixels away, so its count starts again
  // at 1.
  const Case cases[] = {{0.25f, {100, 100}, 2}, {0.35f, {100, 100}, 1}, {0.25f, {400, 100}, 1}};
  for (const Case& c : cases) {
    // Each row sets the time back to 10.0 and expects a first tap count of 1, so touches of the
    // previous row must not remain.
    vellory::test::resetEngine();
    double t = 10.0;
    Input::pointerDown(0, {100, 100});
    Input::beginFrame(t);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::getTouch(0).tapCount, 1);
    Input::pointerUp(0, {100, 100});
    Input::beginFrame(t += 0.04);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    // A lifted touch is reported as ended for one frame and is gone in the next.
    Input::beginFrame(t += 0.04);
    EXPECT_EQ(Input::touchCount(), 0);
    Input::pointerDown(0, c.secondPosition);
    Input::beginFrame(10.0 + c.gapSeconds);
    EXPECT_EQ(Input::getTouch(0).tapCount, c.expectedTapCount) << "gap " << c.gapSeconds;
  }
}

// Both calls come before the first beginFrame, so the release has to wait: the touch begins in one
// frame, ends in the next and is gone in the third. Otherwise a fast tap would be lost.
TEST_F(EventSystemTest, AQuickDownAndUpInOneFrameIsStillSeenAsATouch) {
  Input::pointerDown(0, {5, 5});
  Input::pointerUp(0, {5, 5});
  Input::beginFrame(1.0);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
  Input::beginFrame(1.04);
  EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
  Input::beginFrame(1.08);
  EXPECT_EQ(Input::touchCount(), 0);
  // The position outlives the touch: the count is already 0 here.
  EXPECT_EQ(Input::mousePosition(), Vec2(5, 5));  // origin bottom left, pixels as given
}

}  // namespace
}  // namespace engine::test
