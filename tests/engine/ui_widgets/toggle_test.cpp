/*
 * Checks a toggle's state, check mark and change events, first alone and then in a group. The
 * toggle() helper records each notification as text in the shared events list, so a test can
 * compare both which toggles changed and in what order.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/toggle_group.h"
#include "engine/ui/widget_builder.h"
#include "widget_test_support.h"

namespace engine::test {
namespace {

class ToggleTest : public WidgetTest {
 protected:
  // The listener keeps the name pointer, not a copy, so pass a string literal.
  Toggle* toggle(const char* name, float y) {
    Toggle* t = WidgetBuilder::toggle(canvasObject, name, {400, 80});
    t->gameObject()->setName(name);
    t->gameObject()->transform().setAnchoredPosition({0, y});
    t->onValueChanged.addListener([this, name](bool on) { events.push_back(std::string(name) + (on ? " on" : " off")); });
    return t;
  }
  std::vector<std::string> events;
};

TEST_F(ToggleTest, TapsFlipItAndTheCheckMarkShowsOnlyWhileOn) {
  Toggle* t = toggle("a", 0);
  EXPECT_TRUE(t->isOn());
  tap(screen({0, 0}));
  EXPECT_FALSE(t->isOn());
  EXPECT_FALSE(t->graphic()->enabled());
  t->setIsOn(true);
  // This call adds no event, yet the check mark must still follow the state.
  t->setIsOnWithoutNotify(false);
  EXPECT_EQ(events, (std::vector<std::string>{"a off", "a on"}));
  EXPECT_FALSE(t->graphic()->enabled());
}

TEST_F(ToggleTest, AGroupKeepsExactlyOneOn) {
  auto* group = canvasObject->addComponent<ToggleGroup>();
  Toggle* a = toggle("a", 200);
  Toggle* b = toggle("b", 0);
  Toggle* c = toggle("c", -200);
  // Toggles are built on, so b and c go off first and a is the only one on when they join.
  b->setIsOnWithoutNotify(false);
  c->setIsOnWithoutNotify(false);
  for (Toggle* t : {a, b, c}) t->setGroup(group);
  events.clear();

  tap(screen({0, 0}));  // b on switches a off
  EXPECT_EQ(events, (std::vector<std::string>{"a off", "b on"}));
  EXPECT_EQ(group->activeToggle(), b);
  events.clear();
  tap(screen({0, 0}));  // the one that is on stays on
  EXPECT_TRUE(b->isOn());
  EXPECT_TRUE(events.empty());

  // This clears even the last one, which a tap could not do above.
  group->setAllTogglesOff();
  EXPECT_FALSE(group->anyTogglesOn());
  c->setIsOn(true);
  EXPECT_EQ(group->activeToggle(), c);
  group->allowSwitchOff = true;
  tap(screen({0, -200}));
  EXPECT_FALSE(group->anyTogglesOn()) << "with switching off allowed, the last one goes off";
}

}  // namespace
}  // namespace engine::test
