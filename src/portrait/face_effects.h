#pragma once
// What putting items on needs from the effect components, the camera and the asset bundles,
// in one place: the item rules stay readable and the effect wiring has one home.

#include "engine/base/math.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/image.h"
#include "src/core/kind_registry.h"

#include <functional>
#include <optional>
#include <string>

namespace FaceEffects {

// Water on the "wd" picture: adds the water component when missing.
void ensureWater(engine::Image& image);
// Waterfall on the "wf" picture: the light colour it had when the component existed already.
std::optional<engine::Color> ensureWaterfall(engine::Image& image);
// Wings: a picture without a wing component gets pivot (0, 0) and one; both swing up to
// upperLimit (wings put on over others take their own height, their swing goes on).
void ensureWings(engine::Image* first, engine::Image* second, float upperLimit);
// The glitch on the main camera, switched on with a colour drift.
void enableGlitch(float colorDrift);
// Switches off a screen effect on the main camera (the effect of a marker kind).
void disableCameraEffect(kinds::CameraEffect effect);
// Takes the four-colour gradient off the bangs and gives the hair and bangs their normal look.
void removeGradient(engine::Image* bangs, engine::Image* hair);
// Removes the pattern effect from a picture.
void removePattern(engine::Image* image);
// The main camera's background colour.
engine::Color cameraBackground();
// The picture of a plain-colour background: fully transparent, named " " (the name a saved
// background without a picture carries), so the camera colour shows through it.
engine::SpritePtr plainBackground();
// Destroys the child of the effects holder (tag "Finish") with this name, if any.
void destroyEffect(const std::string& name);
// Asks the folder's asset bundle for a picture; the callback runs once, with nullptr when it
// could not be had.
void requestSecondPicture(const std::string& name, const std::string& folder,
                          std::function<void(engine::SpritePtr)> callback);

}  // namespace FaceEffects
