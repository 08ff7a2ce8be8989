#pragma once
// The widget gallery (`vellory --gallery`): every interface widget in its default look and a
// rich-text label per interface language, for looking at and for scripted runs. Registered
// as scene 0, "gallery"; its canvas root is "Canvas" and each card names its widgets (see
// docs/scripts.md for the paths that tests use).

namespace scenes {

void registerWidgetGallery();

}  // namespace scenes
