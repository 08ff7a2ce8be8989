#include "src/core/item_type.h"

#include <algorithm>

namespace {

struct KindRow {
  itemType kind;
  std::string_view name;
  std::string_view collection;  // "" where the kind has no built-in collection
  std::string_view folder;
};

using enum itemType;

// One row per kind, in enumeration order.
constexpr std::array<KindRow, itemTypeCount> kRows{{
    {w_hites, "w_hites", "eye", "misc"},
    {eyelid, "eyelid", "eye", "misc"},
    {iris, "iris", "eye", "eye"},
    {se, "se", "eye", "eye"},
    {Se, "Se", "eye", "misc"},
    {xe, "xe", "eye", "misc"},
    {t_clothes, "t_clothes", "clothes", "clothes"},
    {BOW, "BOW", "clothes", "misc"},
    {chneckwear, "chneckwear", "clothes", "clothes"},
    {glasses, "glasses", "clothes", "misc"},
    {overalls, "overalls", "clothes", "misc"},
    {b0odnos, "b0odnos", "xtra", "misc"},
    {bDaid, "bDaid", "xtra", "misc"},
    {bood, "bood", "xtra", "misc"},
    {bubble, "bubble", "xtra", "misc"},
    {ctetopband, "ctetopband", "xtra", "misc"},
    {eear, "eear", "xtra", "misc"},
    {EPatch, "EPatch", "xtra", "misc"},
    {flower, "flower", "xtra", "misc"},
    {harts, "harts", "xtra", "misc"},
    {hdphones, "hdphones", "xtra", "misc"},
    {hesidehorn, "hesidehorn", "xtra", "misc"},
    {hrclip, "hrclip", "xtra", "clothes"},
    {hwrstrand, "hwrstrand", "xtra", "misc"},
    {JBandage, "JBandage", "xtra", "misc"},
    {msk, "msk", "xtra", "misc"},
    {P0, "P0", "xtra", "effects"},
    {P1, "P1", "xtra", "effects"},
    {P2, "P2", "xtra", "effects"},
    {sl1, "sl1", "xtra", "misc"},
    {Sticker, "Sticker", "xtra", "misc"},
    {starfreckles, "starfreckles", "xtra", "misc"},
    {sx_tears, "sx_tears", "xtra", "misc"},
    {unicorn, "unicorn", "xtra", "misc"},
    {GXlitch, "GXlitch", "xtra", "misc"},
    {blush, "blush", "body", "misc"},
    {bronzer, "bronzer", "body", "body"},
    {BRpierce, "BRpierce", "body", "misc"},
    {ear, "ear", "body", "body"},
    {escar, "escar", "body", "misc"},
    {FGliter, "FGliter", "body", "misc"},
    {freckles, "freckles", "body", "misc"},
    {lippiercing, "lippiercing", "body", "misc"},
    {mole, "mole", "body", "misc"},
    {nosepiercing, "nosepiercing", "body", "misc"},
    {nysepierce, "nysepierce", "body", "misc"},
    {scar, "scar", "body", "misc"},
    {UEye, "UEye", "body", "misc"},
    {ebrow, "ebrow", "brows", "brow"},
    {bh_air, "bh_air", "hair", "hair"},
    {b_ngs, "b_ngs", "bangs", "bangs"},
    {e_ye, "e_ye", "eyes", "lash"},
    {l_p, "l_p", "lips", "lips"},
    {n_se, "n_se", "nose", "misc"},
    {wdEluxeScript, "wdEluxeScript", "", "misc"},
    {wfFallScript, "wfFallScript", "", "misc"},
    {FRGradient, "FRGradient", "", "misc"},
    {bg, "bg", "bg", "misc"},
    {BNry, "BNry", "", "misc"},
    {BMlm, "BMlm", "", "misc"},
    {RPamp, "RPamp", "", "misc"},
    {CXolor, "CXolor", "", "misc"},
    {skin, "skin", "", "misc"},
    {CHIN, "CHIN", "", "misc"},
    {HD, "HD", "", "misc"},
    {BY_ODY, "BY_ODY", "", "misc"},
    {cyborg, "cyborg", "", "body"},
    {braces, "braces", "", "body"},
    {maid, "maid", "", "clothes"},
    {veil, "veil", "", "clothes"},
    {Zt, "Zt", "", "clothes"},
    {HANDS, "HANDS", "", "hands"},
    {Halo, "Halo", "", "misc"},
    {WINGS, "WINGS", "", "misc"},
    {Moon, "Moon", "", "misc"},
    {elashes, "elashes", "", "lash"},
    {ELiner, "ELiner", "", "lash"},
    {EShadow, "EShadow", "", "lash"},
    {P3, "P3", "", "effects"},
    {P4, "P4", "", "effects"},
    {P5, "P5", "", "effects"},
    {P6, "P6", "", "effects"},
    {P7, "P7", "", "effects"},
    {P8, "P8", "", "effects"},
}};

constexpr bool rowsInOrder() {
  for (int i = 0; i < itemTypeCount; ++i) {
    if (static_cast<int>(kRows[static_cast<std::size_t>(i)].kind) != i) return false;
    if (kRows[static_cast<std::size_t>(i)].name.size() < 2) return false;
  }
  return true;
}
static_assert(rowsInOrder(),
              "every row sits at its kind's number and has a name of two or more characters");

const KindRow* row(itemType it) {
  const auto index = static_cast<std::int32_t>(it);
  if (index < 0 || index >= itemTypeCount) return nullptr;
  return &kRows[static_cast<std::size_t>(index)];
}

}  // namespace

const std::array<itemType, itemTypeCount>& allItemTypes() {
  static const std::array<itemType, itemTypeCount> kinds = [] {
    std::array<itemType, itemTypeCount> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = kRows[i].kind;
    return out;
  }();
  return kinds;
}

std::optional<itemType> itemTypeFromInt(int value) {
  if (value < 0 || value >= itemTypeCount) return std::nullopt;
  return static_cast<itemType>(value);
}

std::string_view itemTypeName(itemType it) {
  const KindRow* r = row(it);
  return r ? r->name : std::string_view{};
}

std::optional<itemType> parseItemType(std::string_view name) {
  const auto it = std::find_if(kRows.begin(), kRows.end(),
                               [name](const KindRow& r) { return r.name == name; });
  if (it == kRows.end()) return std::nullopt;
  return it->kind;
}

std::string_view itemKey(itemType it) { return itemTypeName(it).substr(0, 2); }

std::string itemId(itemType it, int index) {
  std::string id(itemTypeName(it));
  id += '_';
  id += std::to_string(index);
  return id;
}

std::string_view builtInCollection(itemType it) {
  const KindRow* r = row(it);
  return r ? r->collection : std::string_view{};
}

std::string_view downloadFolder(itemType it) {
  const KindRow* r = row(it);
  return r ? r->folder : std::string_view{};
}

std::string_view pictureKey(std::string_view pictureName) {
  if (pictureName.size() < 2) return {};
  return pictureName.substr(0, 2);
}

std::string wornItemKey(itemType it, const engine::Sprite* picture) {
  if (!picture || it == itemType::BMlm) return std::string(itemKey(it));
  return std::string(pictureKey(picture->name));
}

std::string secondName(std::string_view keyOrName) {
  std::string out(keyOrName);
  out += '2';
  return out;
}

bool isUploadName(std::string_view pictureName) { return pictureName.starts_with(uploadPrefix); }

std::string_view uploadPath(std::string_view pictureName) {
  if (!isUploadName(pictureName)) return {};
  return pictureName.substr(uploadPrefix.size());
}

std::string uploadName(std::string_view filePath) {
  std::string out(uploadPrefix);
  out += filePath;
  return out;
}
