#pragma once
// Frame: one captured picture of the animated capture, as plain data.

#include <cstdint>
#include <vector>

// A colour as four bytes, red first.
struct Rgba32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba32&) const = default;
};

struct Frame {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::vector<Rgba32> Data;  // Width x Height colours
};
