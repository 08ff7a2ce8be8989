#pragma once
// The randomize tab's page: the press button and one lock switch per feature group, wired
// to the randomize component on the menu's root (docs/menu-layout.md names every control).

#include "engine/scene/game_object.h"

class randomize;

namespace scenes::menu {

// Fills `page` (the tab's content panel) and points `r` at its controls.
void randomizePage(engine::GameObject* page, randomize* r);

}  // namespace scenes::menu
