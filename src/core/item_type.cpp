/*
 * Converts between a kind's number, name, two-character key and item ID, and takes picture names
 * apart. What differs per kind is read from the registry's constant rows, so those views stay
 * valid; pictureKey and uploadPath return views into the caller's string, which must outlive them.
 */
#include "src/core/item_type.h"

#include "src/core/kind_registry.h"

#include <algorithm>

// Every per-kind value lives in the kind registry (src/core/kind_registry.cpp).

const std::array<itemType, itemTypeCount>& allItemTypes() {
  static const std::array<itemType, itemTypeCount> all = [] {
    std::array<itemType, itemTypeCount> out{};
    // Ascending order comes from the registry, whose rows stand at their kinds' numbers.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = kinds::all()[i].kind;
    return out;
  }();
  return all;
}

std::optional<itemType> itemTypeFromInt(int value) {
  // The range check must come before the cast, since the enumeration's type accepts other integers
  // too.
  if (value < 0 || value >= itemTypeCount) return std::nullopt;
  return static_cast<itemType>(value);
}

std::string_view itemTypeName(itemType it) { return kinds::of(it).name; }

std::optional<itemType> parseItemType(std::string_view name) {
  const auto rows = kinds::all();
  const auto it = std::find_if(rows.begin(), rows.end(), [name](const kinds::Kind& k) { return k.name == name; });
  if (it == rows.end()) return std::nullopt;
  return it->kind;
}

std::string_view itemKey(itemType it) { return itemTypeName(it).substr(0, 2); }

std::string itemId(itemType it, int index) {
  std::string id(itemTypeName(it));
  id += '_';
  id += std::to_string(index);
  return id;
}

std::string_view builtInCollection(itemType it) { return kinds::of(it).lookup.collection; }

std::string_view downloadFolder(itemType it) { return kinds::of(it).folder; }

std::string_view pictureKey(std::string_view pictureName) {
  if (pictureName.size() < 2) return {};
  return pictureName.substr(0, 2);
}

std::string wornItemKey(itemType it, const engine::Sprite* picture) {
  // bg and BMlm set keyOfKind, so a background showing an upload named "P!..." still registers as
  // "bg".
  if (!picture || kinds::of(it).keyOfKind) return std::string(itemKey(it));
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
