#pragma once
// Loading a picture file the person chose (an upload), off the main thread and within limits:
// only a regular file is read (a pipe or device is refused at once, never waited on), files
// over 64 MiB and pictures over kMaxPickedSide pixels a side or 64 MiB of pixels are refused
// from their header, before anything is decoded, and so is anything that is not a whole
// picture. The result comes on the main thread from a later WebRequest::poll().

#include "engine/base/result.h"
#include "engine/gfx/texture.h"

#include <functional>
#include <string>

namespace engine {

constexpr int kMaxPickedSide = 4096;
constexpr long long kMaxPickedPixelBytes = 64ll * 1024 * 1024;

void loadPickedPicture(const std::string& path, std::function<void(Result<ImageData>)> done);
// The same work, on the calling thread (tests, tools).
Result<ImageData> readPickedPicture(const std::string& path);

}  // namespace engine
