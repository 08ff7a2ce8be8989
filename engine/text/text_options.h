#pragma once
// Settings shared by the text layout and the Label component.

namespace engine {

enum class FontStyle { Normal, Bold };

// Where the text block sits in its rectangle: the vertical part first, then the horizontal.
enum class TextAlignment {
  TopLeft, Top, TopRight,
  Left, Center, Right,
  BottomLeft, Bottom, BottomRight,
};

enum class TextOverflow {
  Overflow,  // text past the rectangle is drawn anyway
  Truncate,  // lines whose bottom falls below the rectangle are not drawn
};

// 0 left, 1 centre, 2 right.
constexpr int horizontalPart(TextAlignment a) { return static_cast<int>(a) % 3; }
// 0 top, 1 middle, 2 bottom.
constexpr int verticalPart(TextAlignment a) { return static_cast<int>(a) / 3; }

}  // namespace engine
