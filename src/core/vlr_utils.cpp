#include "src/core/vlr_utils.h"

#include <unordered_map>

namespace VLRUtils {

std::set<std::string, std::less<>> getDefaultItems() {
  return {"ea", "b_", "ir", "w_", "ey", "bh", "e_", "eb", "l_", "n_", "bg", "BY", "CH", "HD", "t_"};
}

std::set<itemType> getIAPItems() { return {itemType::ear, itemType::iris}; }

float turnRatio(float a, float max, float min2, float max2) {
  if (max == 0.0f) return min2;
  // a / max first keeps both ends exact: a = max gives exactly max2.
  return (max2 - min2) * (a / max) + min2;
}

float normalizeRotation(float angle) { return angle <= 180.0f ? angle : angle - 360.0f; }

bool setNative(itemType it, const engine::SpritePtr& /*s*/) {
  switch (it) {
    case itemType::iris:
    case itemType::ear:
    case itemType::mole:
    case itemType::e_ye:
    case itemType::n_se:
    case itemType::bg:
    case itemType::CHIN:
      return false;
    default:
      return true;
  }
}

bool setNativeDressManager(std::string_view key) {
  static constexpr std::string_view kSized[] = {"bg", "n_", "e_", "bh", "CH", "mo", "ir", "ea"};
  for (std::string_view k : kSized)
    if (k == key) return false;
  return true;
}

std::map<std::string, BangDimensions, std::less<>> getBangDimensions() {
  return {
      {"b_1", {72, 200}},      {"b_2", {30, 200}},          {"b_3", {150, 150}},
      {"b_4", {50, 278}},      {"b_5", {50, 200}},          {"b_6", {60, 200}},
      {"b_7", {70, 308}},      {"b_8", {50, 190}},          {"b_9", {62, 200}},
      {"b_91", {90, 200}},     {"b_92", {65, 200}},         {"b_curl", {100, 150}},
      {"b_elf", {60, 250}},    {"b_floof", {40, 170}},      {"b_hallucineon", {70, 280}},
      {"b_infront", {70, 250}}, {"b_pulledback", {40, 150}}, {"b_toopoor", {72, 220}},
  };
}

std::map<std::string, HairDimensions, std::less<>> getHairDimensions() {
  return {
      {"bh1", {72, 348, 1080, 1229}},       {"bh2", {41, 311, 1125, 1228}},
      {"bh3", {42, 492, 1085, 1509}},       {"bh4", {52, 435, 1064, 1554}},
      {"bh5", {80, 431, 1146, 1418}},       {"bh6", {35, 243, 1105, 1908}},
      {"bh7", {49, 148, 1227, 1930}},       {"bh8", {37, 177, 1080, 1045}},
      {"bh9", {62, 126, 1059, 967}},        {"bh99", {65, 249, 1051, 1861}},
      {"bhgab", {65, 358, 1248, 1473}},     {"bhpig", {49, 300, 1240, 1300}},
      {"bhselena", {88, 233, 1189, 1796}},  {"bhside", {123, 300, 1228, 1478}},
      {"bhtoopoor", {101, 350, 1092, 1581}},
  };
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
