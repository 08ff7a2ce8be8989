#pragma once
// The kind registry: what the system knows per item kind, in one table with one row per kind
// (src/core/kind_registry.cpp, in enumeration order). Everything that differs from kind to
// kind is read from here:
//
//   names       enumerator name (its first two characters are the key), download folder,
//               built-in collection
//   placement   rule, portrait parts shown or copied, template, parents, positions, layer
//               rule, material, the placements by picture name, how Remove takes it off
//   lookup      where the kind's pictures lie in its built-in collection
//   sizes       native-size flags (on put-on and on undo), the size tables of bangs and
//               back hair
//
// Readers: item_type.cpp (names), VLRUtils (default keys, extra-entry kinds, native sizes,
// size tables), ResourcesManager (lookup rows, download folders), FaceManager (faceSet,
// SetPositionSensitiveItem, Remove, getImage); the coming save, load, undo and randomizer
// code reads the same rows. The registry is data only: it names portrait parts, effects and
// special steps by enumerations, and the portrait code (src/portrait/face_manager_items.cpp)
// gives them their behaviour.
//
// Sections:
//   1. Portrait parts a rule names (Part)
//   2. Layer rules (Layer, LayerStep, LayerRule)
//   3. Placements: where created pictures go (Placement)
//   4. Built-in lookup rows (Lookup) and size ranges (SizeRange)
//   5. The row of a kind (Kind)
//   6. Reading the registry

#include "src/core/item_type.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace kinds {

// 1. Portrait parts a rule names ----------------------------------------------------------

// A part of the portrait (FaceManager's fields) or an object found through one.
enum class Part : std::uint8_t {
  none,  // as a parent: the template's own parent; as a part shown: none
  // skin[0] to skin[10]
  nose, head, leftEye, rightEye, body, leftLid, blush, rightLid, chin, leftEar, rightEar,
  // leftE[0..2] and rightE[0..2]
  leftWhite, leftIris, leftBrow, rightWhite, rightIris, rightBrow,
  clothes, hair, bangs, lips,
  mouth,             // the mouth group: the parent of lips
  portrait,          // the portrait object: the parent of hair
  blushParent,       // the parent of skin[6] (the face)
  clothesParent,     // the parent of clothes
  background,        // the registered background picture ("bg")
  backgroundParent,  // its parent
  firstPicture,      // the item's first picture (parent of the second hand picture)
};

// 2. Layer rules --------------------------------------------------------------------------

// One layer value: the place among the parent's children (newImgAt: > 0 that index, -1
// behind every sibling, 0 in front).
struct Layer {
  enum class Of : std::uint8_t {
    value,         // `add` itself
    positionOf,    // the sibling index of `part` (0 without it), plus `add`
    countOf,       // the number of children of `part` (0 without it), plus `add`
    wornPosition,  // the sibling index of the picture worn under `key`, plus `add`
  };
  Of of = Of::value;
  int add = 0;
  Part part = Part::none;
  std::string_view key{};

  constexpr bool operator==(const Layer&) const = default;
};

constexpr Layer at(int value) { return {Layer::Of::value, value}; }
constexpr Layer positionOf(Part p) { return {Layer::Of::positionOf, 0, p}; }
constexpr Layer after(Part p) { return {Layer::Of::positionOf, 1, p}; }
constexpr Layer countOf(Part p, int add = 0) { return {Layer::Of::countOf, add, p}; }
constexpr Layer positionOfWorn(std::string_view key, int add = 0) {
  return {Layer::Of::wornPosition, add, Part::none, key};
}

// "if `ifWorn` is worn [and `andWorn` is worn] [and shows the picture `showing`]: `layer`".
// A step whose layer is the position of a worn key applies only when that key has a picture.
struct LayerStep {
  std::string_view ifWorn{};
  Layer layer{};
  std::string_view andWorn = {};
  std::string_view showing = {};

  constexpr bool operator==(const LayerStep&) const = default;
};

// The first step that applies, else `otherwise`.
struct LayerRule {
  std::array<LayerStep, 3> steps{};
  Layer otherwise{};

  constexpr LayerRule() = default;
  constexpr LayerRule(Layer only) : otherwise(only) {}  // NOLINT: a single value is a rule
  constexpr LayerRule(std::initializer_list<LayerStep> first, Layer otherwise_) : otherwise(otherwise_) {
    std::size_t i = 0;
    for (const LayerStep& s : first) steps[i++] = s;
  }
  constexpr bool operator==(const LayerRule&) const = default;
};

// The step "position of `key` if worn" (plus `add`).
constexpr LayerStep ifWornAt(std::string_view key, int add = 0) { return {key, positionOfWorn(key, add)}; }

// 3. Placements ---------------------------------------------------------------------------

struct Point {
  float x = 0, y = 0;
  constexpr bool operator==(const Point&) const = default;
};

enum class Pictures : std::uint8_t {
  one,       // one picture (setUndoInfo)
  pair,      // two pictures (setUndoInfoTwo)
  moveSet,   // no new picture: the record's first picture moves to `at`
  moveSetY,  // no new picture: the record's first picture moves to y = at.y, x unchanged
};

// Where a created picture goes, or one row of a placement by picture name.
struct Placement {
  std::string_view picture{};  // named placement: the picture's name; "" for any other name
  Pictures pictures = Pictures::one;
  Part templ = Part::blush;  // the picture copied (skin[6] unless stated)
  Part parent = Part::none, parent2 = Part::none;
  Point at{}, at2{};
  LayerRule layer{};
  // After placing, the pictures are anchored afresh (bronzer: one at each edge of the face).
  bool reanchor = false;
  Point anchor{}, anchoredAt{}, anchor2{}, anchoredAt2{};
  // After placing, the second picture of the key ("St2", "HA2") is dropped.
  bool dropsSecond = false;
  // Wings: the upper limit of the wing component.
  float wingLimit = 0;
};

// 4. Built-in lookup rows and size ranges -------------------------------------------------

// Where the pictures of a kind lie in its built-in collection (ResourcesManager). `collection` is
// empty for a kind without one. A row (kinds 0 to 47) gives the first index and the count,
// 0 meaning a single picture at `first`; `whole` kinds search their whole collection.
struct Lookup {
  std::string_view collection{};
  int first = 0;
  int count = 0;
  bool whole = false;

  constexpr bool hasRow() const { return !collection.empty() && !whole; }
  constexpr bool operator==(const Lookup&) const = default;
};

// How far the size sliders stretch one picture, in pixels. Bangs have no base
// size (0): they stretch from the picture's own.
struct SizeRange {
  std::string_view picture{};
  float widthRange = 0, heightRange = 0;
  float baseWidth = 0, baseHeight = 0;
};

// 5. The row of a kind --------------------------------------------------------------------

enum class Rule : std::uint8_t {
  fixed,       // a fixed part: only its pictures change (`set`, `set2`)
  created,     // a copy of a template picture made on first use (`place`)
  named,       // placed by the picture's name (`byName`, through SetPositionSensitiveItem)
  water,       // a picture over the background registered under the kind's key (`place`)
  background,  // the registered background picture
  marker,      // no picture: the key is registered to record that it is worn
};

// What a rule does besides placing, for the kinds that need it.
enum class Special : std::uint8_t {
  none,
  hairSize,       // bh_air: beforeC2 keeps the hair's size
  lipsColour,     // skin: beforeC2 keeps the lips' colour
  moleAtOnce,     // mole: a new mole shows its picture at once, centred, at its pixel size
  removePattern,  // Zt: the pattern effect comes off the picture
  water,          // wdEluxeScript: a water component
  waterfall,      // wfFallScript: a waterfall component (its light colour kept in beforeC)
  glitch,         // GXlitch: the glitch on the camera, registered once under the kind's key
  wings,          // WINGS: wing components
  hands,          // HANDS: skin colour, then the placement by name; two-picture hands wait for
                  // their second picture
  cyborg,         // cyborg: layer 1, the second picture from the body folder
};

// How Remove takes the item of a key off.
enum class Removal : std::uint8_t {
  destroy,       // its pictures are destroyed (and `effectObject`, when named)
  never,         // the background: never removed
  hide,          // the blush fixed part: hidden and unregistered
  cameraEffect,  // a screen effect on the main camera is switched off
  gradient,      // the four-colour gradient comes off the bangs and the hair
  particles,     // the particle object named by the key is destroyed
};

enum class CameraEffect : std::uint8_t { none, glitch, bloom, colour, threshold, ramp };
enum class Material : std::uint8_t { normal, additive };

struct Kind {
  itemType kind{};
  std::string_view name{};  // the enumerator name; the key is its first two characters
  std::string_view folder = "misc";  // download folder of pictures beginning with the key
  Lookup lookup{};
  Rule rule = Rule::created;
  // Fixed parts: the pictures that show the kind; whether the record keeps what `set`
  // showed; whether `set` is shown and registered under the key (clothes, blush).
  Part set = Part::none, set2 = Part::none;
  bool keepBefore = false;
  bool registers = false;
  // Created and water pictures; cyborg and the first picture of hands.
  Placement place{};
  // Placement by picture name (named kinds, hands, the height of the bangs).
  std::span<const Placement> byName{};
  Material material = Material::normal;
  Special special = Special::none;
  // Markers: the record keeps the picture in `before`.
  bool keepsPicture = false;
  Removal removal = Removal::destroy;
  CameraEffect cameraEffect = CameraEffect::none;
  std::string_view effectObject{};  // destroyed along with the pictures ("hartic")
  // Step 5 of faceSet: the record keeps the colour of `set` (not for the waterfall's light
  // colour or the background's, which the rule keeps itself).
  bool keepsColour = true;
  bool nativeSize = true;          // shown at its picture's pixel size when put on
  bool nativeSizeOnUndo = true;    // the same when undo gives the picture back (by key)
  bool positionSensitive = false;  // placed by SetPositionSensitiveItem
  bool extraLookupEntry = false;   // the lookup searches one entry beyond the count
  bool alwaysWorn = false;         // a default key: always worn, never taken off
  bool namesPart = false;          // the key (and key + "2") name `set` (and `set2`)
  bool keyOfKind = false;          // worn under the kind's key whatever its picture is called
  bool takesUploads = false;       // a "P!" picture name loads a file (the background)
  std::span<const SizeRange> sizes{};

  std::string_view key() const { return name.substr(0, 2); }
  // The placement for a picture name: its own row, else the "any other name" row, else none.
  const Placement* placementFor(std::string_view pictureName) const;
};

// 6. Reading the registry -----------------------------------------------------------------

// Every kind in enumeration order; of(it) is all()[number of it].
std::span<const Kind> all();
// The row of a kind. A value outside the enumeration gives an empty row (kind -1, no name).
const Kind& of(itemType it);
// The first kind with this key ("br": bronzer, which shares the key with braces), or none.
const Kind* ofKey(std::string_view key);
// How Remove takes off a key: its kind's way; for a key of no kind, the particles of a key
// beginning with "P", else destroying its pictures.
Removal removalOf(std::string_view key);
// The fixed part a key names for getImage ("ir" the left iris, "ir2" the right one), or
// Part::none.
Part partOfKey(std::string_view key);

}  // namespace kinds
