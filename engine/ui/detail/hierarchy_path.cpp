/*
 * Turns an object's place below an ancestor into sibling indexes, and walks such indexes down
 * another tree of the same shape.
 */
#include "engine/ui/detail/hierarchy_path.h"

#include "engine/scene/game_object.h"

#include <algorithm>

namespace engine::detail {

std::optional<std::vector<int>> childPath(const GameObject& ancestor, const GameObject& object) {
  std::vector<int> path;
  const GameObject* o = &object;
  while (o && o != &ancestor) {
    path.push_back(o->siblingIndex());
    o = o->parent();
  }
  // The walk went past the root without meeting the ancestor.
  if (!o) return std::nullopt;
  std::reverse(path.begin(), path.end());
  return path;
}

GameObject* followPath(GameObject& root, const std::vector<int>& path) {
  // An empty path returns root itself.
  GameObject* o = &root;
  for (int i : path) {
    if (!o) return nullptr;
    o = o->child(static_cast<std::size_t>(i));
  }
  return o;
}

}  // namespace engine::detail
