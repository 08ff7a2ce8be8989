/*
 * Reads the image effects switch from the configuration; unset means on.
 */
#include "engine/fx/image_effects.h"

#include "engine/io/config.h"

namespace engine {

bool ImageEffects::supported() { return Config::getBool("graphics.image_effects", true); }

}  // namespace engine
