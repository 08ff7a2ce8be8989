#pragma once
// The sizes an object reports to the layout group around it, along one axis: what its
// content needs (a nested layout group's totals, a label's text, an image's picture; the
// largest when several apply), overridden by its LayoutElement's values that are set.

namespace engine {

class GameObject;

namespace detail {

struct LayoutSizes {
  float min = 0;
  float preferred = 0;  // never below min
  float flexible = 0;
};

LayoutSizes layoutSizes(const GameObject& object, int axis);

}  // namespace detail
}  // namespace engine
