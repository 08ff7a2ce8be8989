#pragma once
// Scene 1 until the dress-up menu exists: a veil over the stage that closes on a tap and
// gives the gestures back to the portrait, as the menu does when it closes.

namespace scenes {

void registerMenuPlaceholder();

}  // namespace scenes
