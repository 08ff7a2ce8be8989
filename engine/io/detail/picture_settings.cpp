/*
 * Turns a manifest entry's optional drawing fields into PictureSettings, stopping at the first
 * malformed one. Each field is looked up, converted by the helpers above and checked for range,
 * and only then replaces its default.
 */
#include "engine/io/detail/picture_settings.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <optional>

namespace engine::detail {
namespace {

std::optional<float> finiteNumber(const nlohmann::json& value) {
  if (!value.is_number()) return std::nullopt;
  const double v = value.get<double>();
  if (!std::isfinite(v)) return std::nullopt;
  return static_cast<float>(v);
}

template <std::size_t N>
std::optional<std::array<float, N>> numbers(const nlohmann::json& value) {
  // The count must match exactly: for N = 2, both [0.5] and [0.5, 0.5, 1] are refused.
  if (!value.is_array() || value.size() != N) return std::nullopt;
  std::array<float, N> out{};
  for (std::size_t i = 0; i < N; ++i) {
    const auto v = finiteNumber(value[i]);
    if (!v) return std::nullopt;
    out[i] = *v;
  }
  return out;
}

}  // namespace

Result<PictureSettings> readPictureSettings(const nlohmann::json& entry) {
  PictureSettings s;
  // Only a missing key keeps the default; "pivot": null is present, is not an array, and so is an
  // error.
  if (const auto it = entry.find("pivot"); it != entry.end()) {
    const auto pivot = numbers<2>(*it);
    if (!pivot) return makeError("has a \"pivot\" that is not two numbers");
    s.pivot = {(*pivot)[0], (*pivot)[1]};
  }
  if (const auto it = entry.find("pixelsPerUnit"); it != entry.end()) {
    const auto ppu = finiteNumber(*it);
    // Tested after the narrowing to float: 1e-60 is positive as a double but becomes 0.0f and is
    // refused.
    if (!ppu || !(*ppu > 0.0f)) return makeError("has a \"pixelsPerUnit\" that is not a positive number");
    s.pixelsPerUnit = *ppu;
  }
  if (const auto it = entry.find("border"); it != entry.end()) {
    const auto border = numbers<4>(*it);
    if (!border || (*border)[0] < 0 || (*border)[1] < 0 || (*border)[2] < 0 || (*border)[3] < 0) {
      return makeError("has a \"border\" that is not four numbers of at least 0");
    }
    s.border = {(*border)[0], (*border)[1], (*border)[2], (*border)[3]};
  }
  return s;
}

}  // namespace engine::detail
