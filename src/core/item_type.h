#pragma once
// itemType: the 84 kinds of wearable picture parts, and the names derived from a kind.
//
// The numbers are persistent (saves and the built-in lookup table use them) and the
// enumerator names are data: the first two characters of a name are the kind's item key
// (the portrait slot, case-sensitive), and "name_index" is the item ID of a menu entry (its
// unlock flag in the stored settings). Names such as w_hites, b0odnos and GXlitch are
// therefore spelled exactly as they are here; never rename one.
//
// The names, collections and folders below are read from the kind registry
// (src/core/kind_registry.h), which holds everything else that differs per kind too.
//
// Sections:
//   1. The enumeration
//   2. Names, keys and item IDs
//   3. The built-in collection and download folder of a kind
//   4. Picture names: keys of pictures, second pictures and pairs, uploaded pictures

#include "engine/gfx/sprite.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// 1. The enumeration ----------------------------------------------------------------------

enum class itemType : std::int32_t {
  w_hites = 0,
  eyelid = 1,
  iris = 2,
  se = 3,
  Se = 4,
  xe = 5,
  t_clothes = 6,
  BOW = 7,
  chneckwear = 8,
  glasses = 9,
  overalls = 10,
  b0odnos = 11,
  bDaid = 12,
  bood = 13,
  bubble = 14,
  ctetopband = 15,
  eear = 16,
  EPatch = 17,
  flower = 18,
  harts = 19,
  hdphones = 20,
  hesidehorn = 21,
  hrclip = 22,
  hwrstrand = 23,
  JBandage = 24,
  msk = 25,
  P0 = 26,
  P1 = 27,
  P2 = 28,
  sl1 = 29,
  Sticker = 30,
  starfreckles = 31,
  sx_tears = 32,
  unicorn = 33,
  GXlitch = 34,
  blush = 35,
  bronzer = 36,
  BRpierce = 37,
  ear = 38,
  escar = 39,
  FGliter = 40,
  freckles = 41,
  lippiercing = 42,
  mole = 43,
  nosepiercing = 44,
  nysepierce = 45,
  scar = 46,
  UEye = 47,
  ebrow = 48,
  bh_air = 49,
  b_ngs = 50,
  e_ye = 51,
  l_p = 52,
  n_se = 53,
  wdEluxeScript = 54,
  wfFallScript = 55,
  FRGradient = 56,
  bg = 57,
  BNry = 58,
  BMlm = 59,
  RPamp = 60,
  CXolor = 61,
  skin = 62,
  CHIN = 63,
  HD = 64,
  BY_ODY = 65,
  cyborg = 66,
  braces = 67,
  maid = 68,
  veil = 69,
  Zt = 70,
  HANDS = 71,
  Halo = 72,
  WINGS = 73,
  Moon = 74,
  elashes = 75,
  ELiner = 76,
  EShadow = 77,
  P3 = 78,
  P4 = 79,
  P5 = 80,
  P6 = 81,
  P7 = 82,
  P8 = 83,
};

inline constexpr int itemTypeCount = 84;

// Every kind in ascending order (saving, loading and the randomizer walk them so).
const std::array<itemType, itemTypeCount>& allItemTypes();

// The kind with this number, or none outside 0..83.
std::optional<itemType> itemTypeFromInt(int value);

// 2. Names, keys and item IDs -------------------------------------------------------------

// The enumerator name, e.g. "w_hites". A value outside the enumeration gives "".
std::string_view itemTypeName(itemType it);

// The kind whose enumerator name is exactly `name` (case-sensitive), or none.
std::optional<itemType> parseItemType(std::string_view name);

// The kind's item key: the first two characters of its name ("w_", "ir", "br"...).
// bronzer and braces share "br"; every other key belongs to one kind.
std::string_view itemKey(itemType it);

// The item ID of entry `index` of a kind: name + "_" + index, e.g. "iris_3".
std::string itemId(itemType it, int index);

// 3. The built-in collection and download folder of a kind --------------------------------

// The built-in picture collection the resource lookup searches for the kind ("eye",
// "clothes", "xtra", "body", "brows", "hair", "bangs", "eyes", "lips", "nose", "bg"), or ""
// for kinds that have none.
std::string_view builtInCollection(itemType it);

// The download folder for pictures whose names begin with the kind's key ("eye", "clothes",
// "effects", "misc", "body", "brow", "hair", "bangs", "lash", "lips", "hands").
std::string_view downloadFolder(itemType it);

// 4. Picture names ------------------------------------------------------------------------

// The key of a picture: the first two characters of its name; "" for a name shorter than
// two characters, which cannot be worn.
std::string_view pictureKey(std::string_view pictureName);

// The key under which a worn item registers: the key of its picture, or the kind's own key
// when there is no picture or the kind is BMlm. "" when the picture's name is too short to
// be worn.
std::string wornItemKey(itemType it, const engine::Sprite* picture);

// The key of the second picture of a pair ("ir" -> "ir2", "St" -> "St2"), and the name of
// an item's second, different picture ("HApaw" -> "HApaw2"): both append "2".
std::string secondName(std::string_view keyOrName);

// Pictures picked from the device gallery are named "P!" followed by the file's full path.
inline constexpr std::string_view uploadPrefix = "P!";
bool isUploadName(std::string_view pictureName);
// The file path of an upload name ("" when the name is not one).
std::string_view uploadPath(std::string_view pictureName);
// The picture name of an uploaded file.
std::string uploadName(std::string_view filePath);
