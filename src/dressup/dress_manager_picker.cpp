// Where the menu takes the colour panel's picker from. The picker component comes with the
// colour panel; until then no object carries one and `cpa` stays absent.

#include "src/dressup/dress_manager.h"

bool DressManager::grabColorPicker(engine::GameObject*) { return false; }
