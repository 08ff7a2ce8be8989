#pragma once
// Scene "master": the colour panel, loaded by the dress-up menu over the portrait. Its first
// root carries the fade group of the whole panel; the root's child 0 is the colour panel,
// whose children the menu and the option panels address by position:
//   0 cancel    the cancel button
//   1 done      the done button
//   2 picker    ColorPicker: 0 hue, 1 saturation, 2 brightness sliders, then the swatch, the
//               colour code field and its copy button
//   3 sliders   the shape sliders group: two sliders, each with its handle icon as child 1
//   4 remove    the remove group (a fade group): 0 the remove button (child 0 its label),
//               1 the opacity slider, 2 the target toggle bar (Iris)
// See docs/menu-layout.md for sizes and places.

namespace scenes {

// Build index of scene "master" (after the stage and the menu).
constexpr int kMasterSceneIndex = 2;

void registerMasterScene();

}  // namespace scenes
