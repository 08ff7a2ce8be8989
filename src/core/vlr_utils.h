#pragma once
// VLRUtils: stateless helpers shared by many parts of the app. Other folders reopen the
// namespace in their own headers for the helpers that belong to them. The sets of kinds, the
// native-size rules and the size tables are read from the kind registry
// (src/core/kind_registry.h).
//
// Sections:
//   1. Fixed sets of item kinds
//   2. Linear maps and angles
//   3. Which kinds keep their own pixel size
//   4. Size ranges of bangs and back hair
//   5. Legacy picture names and save keys
//   6. Image files

#include "engine/base/math.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "src/core/item_type.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace VLRUtils {

// 1. Fixed sets of item kinds -------------------------------------------------------------

// The 15 keys a portrait always wears and that cannot be taken off: "ea", "b_", "ir", "w_",
// "ey", "bh", "e_", "eb", "l_", "n_", "bg", "BY", "CH", "HD", "t_". A new set on every call.
std::set<std::string, std::less<>> getDefaultItems();

// {ear, iris}: the kinds whose built-in lookup searches one entry beyond their count. A new
// set on every call.
std::set<itemType> getIAPItems();

// 2. Linear maps and angles ---------------------------------------------------------------

// Maps a from 0..max linearly onto min2..max2: a = 0 gives min2, a = max gives max2, values
// outside extrapolate. An empty source range (max = 0) gives min2 instead of a division by
// zero.
float turnRatio(float a, float max, float min2, float max2);

// Turns the engine's 0..360 Euler angles into -180..180: angle when it is at most 180,
// otherwise angle - 360.
float normalizeRotation(float angle);

// 3. Which kinds keep their own pixel size ------------------------------------------------

// Whether a picture of kind `it` is shown at its own pixel size when put on: false for iris,
// ear, mole, e_ye, n_se, bg and CHIN, true for every other kind. The picture does not change
// the answer; the parameter is there for callers that have one at hand.
bool setNative(itemType it, const engine::SpritePtr& s = nullptr);

// The same question by item key, as the undo playback asks it: false for "bg", "n_", "e_",
// "bh", "CH", "mo", "ir" and "ea", true for every other key. Unlike setNative this also
// keeps back hair ("bh") at the size the portrait gives it.
bool setNativeDressManager(std::string_view key);

// 4. Size ranges of bangs and back hair ---------------------------------------------------

// How far the size sliders stretch a bangs picture, in pixels.
struct BangDimensions {
  float widthRange = 0;
  float heightRange = 0;

  // The size at slider value s (0..1) for a picture of pictureSize pixels.
  engine::Vec2 sizeAt(engine::Vec2 pictureSize, float s) const {
    return {pictureSize.x + s * widthRange, pictureSize.y + s * heightRange};
  }
};

// How far the size sliders stretch a back-hair picture, from its base size, in pixels.
struct HairDimensions {
  float widthRange = 0;
  float heightRange = 0;
  float baseWidth = 0;
  float baseHeight = 0;

  // The size at slider value s (0..1).
  engine::Vec2 sizeAt(float s) const {
    return {baseWidth + s * widthRange, baseHeight + s * heightRange};
  }
};

// Picture name -> size range; a name that is missing has no size sliders. Both build a new
// map on every call.
std::map<std::string, BangDimensions, std::less<>> getBangDimensions();
std::map<std::string, HairDimensions, std::less<>> getHairDimensions();

// 5. Legacy picture names and save keys ---------------------------------------------------

// The current name of a picture that older saves knew by another name ("t_tur" -> "t_c",
// "bgjk" and "bgjjk" -> "bgv", "particle_snow" -> "P0"...). Any other name, current names
// included, comes back unchanged; the match is case-sensitive. "" gives "".
std::string FromLegacyString(std::string_view name);

// The save key older versions used for a particle effect: "P0" -> "particle_snow",
// "P1" -> "pArticle_sparkle", "P2" -> "Particle_petal"; "" for every other key.
std::string ToLegacyString(std::string_view name);

// 6. Image files --------------------------------------------------------------------------

// Loads the file at imagePath into a texture.
//  - tex null: the file is decoded as a picture (PNG or JPEG, also WebP) into a new texture
//    of the picture's size.
//  - tex given: the file holds raw pixels exactly as a texture keeps them (RGBA8, rows from
//    the top, no header); they replace tex's pixels and tex is returned. The file must hold
//    exactly tex's width x height x 4 bytes.
// A missing, unreadable, corrupt or wrongly sized file gives Texture::white() (and a logged
// warning, except for a missing file), so callers can tell a failure by comparing with it.
// tex is left untouched on failure.
engine::TexturePtr getTextureFromPath(const std::string& imagePath,
                                      const engine::TexturePtr& tex = nullptr);

}  // namespace VLRUtils
