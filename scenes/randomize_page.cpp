/*
 * Lays out the page from the top down: press button, heading, then a grid of switches, each placed
 * by adding up the heights and gaps above it. While building, it stores the labels and toggles in
 * the randomize component, which the button calls back through a weak reference.
 */
#include "scenes/randomize_page.h"

#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "scenes/menu_look.h"
#include "src/dressup/tab_manager.h"
#include "src/randomizer/randomize.h"

using namespace engine;

namespace scenes::menu {

namespace {
constexpr Vec2 kPressSize{640, 130};
constexpr Vec2 kLockCell{500, 84};
constexpr float kTop = 24, kHeadingHeight = 50;
constexpr float kLockFont = 38;
}  // namespace

void randomizePage(GameObject* page, randomize* r) {
  // "press": the big button at the top of the page.
  Button* press = themedButton(page, "press", kPressSize);
  // The offset is to the button's centre, hence the half height: -24 - 65 = -89.
  anchorTop(press->gameObject(), {0, -kTop - kPressSize.y * 0.5f});
  press->targetGraphic()->setColor(TabManager::selectedColor());
  Image* icon = iconImage(press->gameObject(), "random", {88, 88});
  icon->setColor(kInk);
  icon->transform().setAnchoredPosition({-kPressSize.x * 0.5f + 80, 0});
  Label* name = buttonLabel(press->gameObject(), "randomize", 48);
  name->setColor(kInk);
  name->transform().setSizeDelta({-200, 0});
  name->transform().setAnchoredPosition({50, 0});
  // The listener stays with the button, so it holds the component weakly and a press does nothing
  // once the component is gone.
  const Weak<randomize> target(r);
  press->onClick.addPersistentListener([target] {
    if (target) target->random();
  });
  r->pressLabel = name;

  // "heading" over the switches, then "locks": two columns of labelled switches, one per
  // feature group.
  const float gridWidth = 2 * kLockCell.x + 12;
  GameObject* heading = object("heading", page, {gridWidth - 24, kHeadingHeight});
  anchorTop(heading, {0, -kTop - kPressSize.y - 12 - kHeadingHeight * 0.5f});
  Label* headingText = heading->addComponent<Label>();
  headingText->setFontSize(34);
  headingText->setAlignment(TextAlignment::Left);
  headingText->setColor(kInk);
  headingText->setRaycastTarget(false);
  r->locksHeading = headingText;
  // Room for four rows, 4 * 84 + 3 * 6 = 354 high, which is eight switches in two columns. The
  // height does not follow RandomLocks::kCount, so more groups would need a larger number here.
  GameObject* grid = object("locks", page, {gridWidth, 4 * kLockCell.y + 3 * 6});
  // The grid's top edge is 24 + 130 + 12 + 50 + 4 = 220 below the page's top, and its centre a
  // further 177 down, at -397.
  anchorTop(grid, {0, -kTop - kPressSize.y - 12 - kHeadingHeight - 4 - grid->transform().sizeDelta().y * 0.5f});
  auto* layout = grid->addComponent<GridLayoutGroup>();
  layout->cellSize = kLockCell;
  layout->spacing = {12, 6};
  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 2;
  layout->childAlignment = ChildAlignment::UpperCenter;
  // The index ties everything together: locks[i] and lockLabels[i] belong to kGroups[i], and the
  // cell is named after that group's key.
  for (std::size_t i = 0; i < RandomLocks::kCount; ++i) {
    const std::string key(RandomLocks::key(RandomLocks::kGroups[i]));
    GameObject* cell = object(key.c_str(), grid, kLockCell);
    sliced(cell, kFlatSprite, kSheet)->setRaycastTarget(false);
    GameObject* text = stretched("label", cell, {28, 0}, {200, 0});
    Label* l = text->addComponent<Label>();
    l->setFontSize(kLockFont);
    // Long labels shrink from 38 down to 24 to fit beside the switch.
    l->setAutoSize(true);
    l->setFontSizeMin(24);
    l->setFontSizeMax(kLockFont);
    l->setAlignment(TextAlignment::Left);
    l->setColor(kInk);
    l->setRaycastTarget(false);
    Toggle* t = switchToggle(cell);
    t->gameObject()->transform().setAnchors({1, 0.5f}, {1, 0.5f});
    t->gameObject()->transform().setAnchoredPosition({-105, 0});
    r->locks[i] = t;
    r->lockLabels[i] = l;
  }
}

}  // namespace scenes::menu
