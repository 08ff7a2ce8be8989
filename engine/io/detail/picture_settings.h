#pragma once
// The drawing settings a manifest may give a picture: "pivot" (two numbers), "pixelsPerUnit"
// (a positive number) and "border" (four numbers of at least 0: left, bottom, right, top).
// Shared by the bundle reader and the bundle builder so both accept exactly the same.

#include "engine/base/math.h"
#include "engine/base/result.h"

#include <nlohmann/json_fwd.hpp>

namespace engine::detail {

struct PictureSettings {
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
  Vec4 border{0, 0, 0, 0};
};

// The settings of a manifest entry (an object); absent fields keep the defaults above. The
// error says which field is malformed.
Result<PictureSettings> readPictureSettings(const nlohmann::json& entry);

}  // namespace engine::detail
