#pragma once
// The parts of the colour panel that every option builder shares, found from the picker
// (its parent is the panel): the sliders group (panel child 3, slider one and slider two,
// plus the copies a builder adds), the remove group (child 4) with its opacity slider
// (child 1) and target toggle bar (child 2). A slider's handle icon is its child 1.
//
// The builders' contract: read the current values, set the controls to them without running
// any handler, wire the controls to change the portrait at once, and add to the cancel button
// what puts back the captured values. Everything here is main-thread only.

#include "engine/base/math.h"
#include "engine/gfx/sprite.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
}  // namespace engine
class ColorPicker;
class Iris;

namespace OptionPanel {

engine::GameObject* slidersGroup(ColorPicker* cpa);
engine::GameObject* removeGroup(ColorPicker* cpa);
// The target toggle bar, shown or not.
Iris* toggleBar(ColorPicker* cpa);

// Hides the picker, shows the sliders group and returns its sliders in child order.
std::vector<engine::Slider*> getSliders(ColorPicker* cpa);
// Shows the opacity slider with its fade group on and removes all of its value handlers.
engine::Slider* getOpacitySlider(ColorPicker* cpa);

// Sets `initial` without running anything, then makes `onChange` the slider's only value
// handler.
void bind(engine::Slider* s, float initial, std::function<void(float)> onChange);
// Runs `action` when the cancel button is pressed (a code-added handler, cleared when the
// panel closes).
void onCancel(engine::Button* x, std::function<void()> action);

// On cancel, what the two-tab builders leave behind: the toggle bar hidden with its fade
// group off, the picker's and the sliders' fade groups on, the sliders group hidden.
void tidyTabsOnCancel(engine::Button* x, ColorPicker* cpa);

// A slider's handle icon (child 1), its turn about z, and its look.
engine::GameObject* handleIcon(engine::Slider* s);
void turnHandle(engine::Slider* s, float degrees);
float handleTurn(engine::Slider* s);
struct HandleLook {
  engine::SpritePtr picture;
  engine::Vec2 sizeDelta{0.0f};
  engine::Vec3 angles{0.0f};
};
HandleLook handleLook(engine::Slider* s);
void setHandleLook(engine::Slider* s, const HandleLook& look);
// Shows the built-in interface picture `name` on the handle, upright.
void showHandlePicture(engine::Slider* s, const char* name);

// The slider's tint (the colour of its track).
engine::Color tintOf(engine::Slider* s);
void tint(engine::Slider* s, engine::Color c);

// A copy of `model` added last to the same group, its value handlers removed; the group's
// sliders on show are spread over the panel anew.
engine::Slider* copySlider(engine::Slider* model);
// Takes a copy made by copySlider away again and spreads the remaining sliders.
void destroySlider(engine::Slider* s);
// Places the active sliders of the group one under the other.
void layoutSliders(engine::GameObject* group);

// True when idle motion is off (stored "motion" non-zero): a feature offset changed by a
// slider is then posed at once, since no look or idle routine re-poses the face.
bool motionOff();
// The screen size in pixels.
engine::Vec2 screenSize();

// An action that gives `target` the picker's colour (a toggle bar target).
std::function<void()> paintFromPicker(engine::Image* target, ColorPicker* cpa);

// Small readers and writers of a picture's placement (anchored position, size, z turn).
engine::Vec2 sizeOf(engine::Image* i);
void setSize(engine::Image* i, engine::Vec2 size);
engine::Vec2 positionOf(engine::Image* i);
void setPosition(engine::Image* i, engine::Vec2 p);
engine::Vec3 anglesOf(engine::Image* i);
void setAngles(engine::Image* i, engine::Vec3 a);
// The size of the picture the image shows (its sprite rectangle), or (0, 0).
engine::Vec2 pictureSize(engine::Image* i);
engine::Color withAlpha(engine::Color c, float a);

}  // namespace OptionPanel
