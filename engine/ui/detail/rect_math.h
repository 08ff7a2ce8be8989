#pragma once
// Conversions between screen pixels and the local space of rectangle transforms, shared by
// the widgets that follow a pointer or compare rectangles (slider, scroll view, input field,
// drop-down).

#include "engine/base/math.h"

#include <optional>

namespace engine {

class RectTransform;

namespace detail {

// The point in the transform's local space (its rectangle's space) under a screen point, on
// the plane z = 0; none when the rectangle is seen edge-on.
std::optional<Vec2> screenToLocal(const RectTransform& transform, Vec2 screenPoint);
// Whether a screen point falls inside the transform's rectangle.
bool containsScreenPoint(const RectTransform& transform, Vec2 screenPoint);
// The bounds of `of`'s rectangle in the local space of `space`.
Rect boundsInSpace(const RectTransform& of, const RectTransform& space);
// The local point of `space` that a point of `from`'s local space lands on.
Vec2 localToLocal(const RectTransform& from, Vec2 point, const RectTransform& space);

}  // namespace detail
}  // namespace engine
