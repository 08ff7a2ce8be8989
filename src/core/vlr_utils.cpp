#include "src/core/vlr_utils.h"

#include "src/core/kind_registry.h"

#include <unordered_map>

namespace VLRUtils {

// The per-kind values come from the kind registry (src/core/kind_registry.cpp).

std::set<std::string, std::less<>> getDefaultItems() {
  std::set<std::string, std::less<>> keys;
  for (const kinds::Kind& k : kinds::all())
    if (k.alwaysWorn) keys.emplace(k.key());
  return keys;
}

std::set<itemType> getIAPItems() {
  std::set<itemType> out;
  for (const kinds::Kind& k : kinds::all())
    if (k.extraLookupEntry) out.insert(k.kind);
  return out;
}

float turnRatio(float a, float max, float min2, float max2) {
  if (max == 0.0f) return min2;
  // a / max first keeps both ends exact: a = max gives exactly max2.
  return (max2 - min2) * (a / max) + min2;
}

float normalizeRotation(float angle) { return angle <= 180.0f ? angle : angle - 360.0f; }

bool setNative(itemType it, const engine::SpritePtr& /*s*/) { return kinds::of(it).nativeSize; }

bool setNativeDressManager(std::string_view key) {
  // bronzer and braces share "br"; both keep their size, so the first kind answers for both.
  const kinds::Kind* k = kinds::ofKey(key);
  return !k || k->nativeSizeOnUndo;
}

namespace {

std::span<const kinds::SizeRange> sizesOf(itemType it) { return kinds::of(it).sizes; }

}  // namespace

std::map<std::string, BangDimensions, std::less<>> getBangDimensions() {
  std::map<std::string, BangDimensions, std::less<>> out;
  for (const kinds::SizeRange& s : sizesOf(itemType::b_ngs))
    out.emplace(std::string(s.picture), BangDimensions{s.widthRange, s.heightRange});
  return out;
}

std::map<std::string, HairDimensions, std::less<>> getHairDimensions() {
  std::map<std::string, HairDimensions, std::less<>> out;
  for (const kinds::SizeRange& s : sizesOf(itemType::bh_air))
    out.emplace(std::string(s.picture), HairDimensions{s.widthRange, s.heightRange, s.baseWidth, s.baseHeight});
  return out;
}

std::string FromLegacyString(std::string_view name) {
  // Built on first use and kept for the life of the app.
  static const std::unordered_map<std::string_view, std::string_view> kCurrent = {
      {"t_tur", "t_c"},
      {"t_rim", "t_b"},
      {"bgplaid", "bgqlaid"},
      {"bglace", "bgrlace"},
      {"bgwood", "bgt"},
      {"bgoc", "bgu"},
      {"bgjk", "bgv"},
      {"bgjjk", "bgv"},
      {"bgmag", "bgxmag"},
      {"bgleaves", "bgyleaves"},
      {"bgsky", "bgzsky"},
      {"Particle_petal", "P2"},
      {"pArticle_sparkle", "P1"},
      {"particle_snow", "P0"},
  };
  const auto it = kCurrent.find(name);
  return std::string(it == kCurrent.end() ? name : it->second);
}

std::string ToLegacyString(std::string_view name) {
  if (name == "P2") return "Particle_petal";
  if (name == "P1") return "pArticle_sparkle";
  if (name == "P0") return "particle_snow";
  return {};
}

}  // namespace VLRUtils
