#pragma once
// Scene 1, the dress-up menu, built in code (docs/menu-layout.md).

namespace scenes {

void registerMenuScene();

}  // namespace scenes
