#pragma once
// A one-pass PNG writer: 8-bit RGBA, every row stored unfiltered and the whole image
// compressed at once by libdeflate. Flat artwork (runs of identical pixels) compresses best
// without a filter: a run becomes one long match four bytes back.

#include <cstdint>
#include <vector>

namespace engine::detail {

constexpr int kMinPngLevel = 0;   // stored, no compression
constexpr int kMaxPngLevel = 12;  // libdeflate's slowest, smallest

// rgba holds width x height x 4 bytes, rows from the top; level is clamped to the range
// above. An empty result means the compressor could not be made (out of memory).
std::vector<std::uint8_t> encodeRgbaPng(const std::uint8_t* rgba, int width, int height, int level);

}  // namespace engine::detail
