#pragma once
// Comparing a rendered picture with its reviewed copy. VELLORY_UPDATE_GOLDEN=1 rewrites the
// reviewed picture from the shot instead (look at it before committing). A failing shot is
// written next to the temporary folder as NAME.failed.png for a look.

#include "engine/io/image_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vellory::test {

// Passes when fewer than one in `maxOffRatio` channel values differ by more than `tolerance`.
inline testing::AssertionResult matchesReviewedPicture(const engine::ImageData& shot, const std::string& path,
                                                       int tolerance = 8, std::size_t maxOffRatio = 200) {
  if (std::getenv("VELLORY_UPDATE_GOLDEN")) {
    if (engine::Status s = engine::writePngFile(path, shot); !s) return testing::AssertionFailure() << s.error();
  }
  auto golden = engine::loadImageFile(path);
  if (!golden) return testing::AssertionFailure() << golden.error();
  if (golden->width != shot.width || golden->height != shot.height)
    return testing::AssertionFailure() << path << ": the reviewed picture is " << golden->width << " x "
                                       << golden->height << ", the shot " << shot.width << " x " << shot.height;
  std::size_t off = 0;
  for (std::size_t i = 0; i < shot.rgba.size(); ++i)
    off += std::abs(int(shot.rgba[i]) - int(golden->rgba[i])) > tolerance;
  if (off * maxOffRatio < shot.rgba.size()) return testing::AssertionSuccess();
  const std::string name = std::filesystem::path(path).stem().string();
  const std::string failed = (std::filesystem::temp_directory_path() / (name + ".failed.png")).string();
  (void)engine::writePngFile(failed, shot);
  return testing::AssertionFailure() << name << ": " << off << " of " << shot.rgba.size()
                                     << " channel values differ from the reviewed picture (shot written to " << failed << ")";
}

}  // namespace vellory::test
