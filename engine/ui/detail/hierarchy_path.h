#pragma once
// Child-index paths: how to reach an object from one of its ancestors, so that the same
// object can be found in a copy of the ancestor (the drop-down finds its item parts in its
// copy of the template this way).

#include <optional>
#include <vector>

namespace engine {

class GameObject;

namespace detail {

// The child indexes from `ancestor` down to `object`; none when it is not below (or is)
// `ancestor`.
std::optional<std::vector<int>> childPath(const GameObject& ancestor, const GameObject& object);
// The object at `path` below `root`, or nullptr.
GameObject* followPath(GameObject& root, const std::vector<int>& path);

}  // namespace detail
}  // namespace engine
