/*
 * Opens a three-option drop-down with taps and checks what picking, tapping outside and changing
 * the value from code do to its value, caption and events. The fixture records each onValueChanged
 * call in a vector, so a test can tell a silent change from a notified one. The item objects exist
 * only with an open list, so tests tap the drop-down and confirm it is expanded before asking for
 * them.
 */
#include "engine/ui/dropdown.h"

#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widget_builder.h"
#include "widget_test_support.h"

namespace engine::test {
namespace {

class DropdownTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    dropdown = WidgetBuilder::dropdown(canvasObject, {"red", "green", "blue"}, {400, 100});
    dropdown->gameObject()->transform().setAnchoredPosition({0, 300});
    dropdown->onValueChanged.addListener([this](int v) { events.push_back(v); });
  }
  // The items of the open list (the template item, kept inactive, is left out).
  std::vector<GameObject*> items() const {
    // Needs an open list: the results of list() and find() are used without a null check. The
    // pointers returned belong to that list, so use them before it closes.
    std::vector<GameObject*> out;
    GameObject* content = dropdown->list()->find("Viewport/Content");
    for (std::size_t i = 0; i < content->childCount(); ++i)
      if (content->child(i)->activeSelf()) out.push_back(content->child(i));
    return out;
  }
  Dropdown* dropdown = nullptr;
  std::vector<int> events;
};

TEST_F(DropdownTest, PickingAnOptionSetsTheValueAndClosesTheList) {
  EXPECT_EQ(dropdown->captionText()->text(), "red");
  tap(screen({0, 300}));
  ASSERT_TRUE(dropdown->isExpanded());
  const auto open = items();
  ASSERT_EQ(open.size(), 3u);
  EXPECT_EQ(open[2]->name(), "Item 2: blue");
  EXPECT_TRUE(open[0]->getComponent<Toggle>()->isOn()) << "the chosen option is checked";
  EXPECT_FALSE(open[1]->getComponent<Toggle>()->isOn());
  // The list hangs below the drop-down.
  EXPECT_LT(centreOf(*open[0]).y, screen({0, 300 - 50}).y);

  tap(centreOf(*open[2]));
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(dropdown->value(), 2);
  // Opening the list and closing it notify nobody; the pick alone gives the single event.
  EXPECT_EQ(events, (std::vector<int>{2}));
  EXPECT_EQ(dropdown->captionText()->text(), "blue");
  // Destroying the list is completed by the next frame, so the root count is right only after a
  // step.
  step();
  EXPECT_EQ(stage->rootCount(), 1u) << "the list's canvas is gone";
}

TEST_F(DropdownTest, ATapOutsideClosesTheListWithoutAChangeAndReachesNothingBelow) {
  GameObject* below = box("below", {0, -700}, {300, 200});
  auto* button = below->addComponent<Button>();
  int clicks = 0;
  button->onClick.addListener([&] { ++clicks; });
  tap(screen({0, 300}));
  ASSERT_TRUE(dropdown->isExpanded());
  // This point is the middle of the button below, so zero clicks means the open list swallowed the
  // tap.
  tap(screen({0, -700}));
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(dropdown->value(), 0);
}

TEST_F(DropdownTest, AListThatWouldLeaveTheScreenOpensUpwards) {
  dropdown->gameObject()->transform().setAnchoredPosition({0, -880});
  tap(screen({0, -880}));
  ASSERT_TRUE(dropdown->isExpanded());
  // The drop-down is 100 high, so 50 above its centre is its top edge; every item must be centred
  // above that.
  for (GameObject* item : items()) EXPECT_GT(centreOf(*item).y, screen({0, -880 + 50}).y);
}

TEST_F(DropdownTest, CodeChangesNotifyUnlessToldNot) {
  dropdown->setValue(1);
  dropdown->setValue(1);
  dropdown->setValueWithoutNotify(0);
  dropdown->setValue(9);  // clamped to the last option
  // Setting 1 a second time changes nothing and sends nothing, the move to 0 is silent, and 9
  // arrives as 2, the last index.
  EXPECT_EQ(events, (std::vector<int>{1, 2}));
  dropdown->setOptions({{"one", nullptr}});
  // The value was 2, which no longer exists with a single option, so it falls back to 0.
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(dropdown->captionText()->text(), "one");
  nlohmann::json dump;
  dropdown->dump(dump);
  EXPECT_EQ(dump["options"], nlohmann::json({"one"}));
  EXPECT_EQ(dump["value"], 0);
}

}  // namespace
}  // namespace engine::test
