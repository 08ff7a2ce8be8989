#pragma once
// Files dropped on the window, in the order they came, until someone takes them.

#include <optional>
#include <string>

namespace engine {

class DroppedFiles {
 public:
  static void push(std::string path);
  // The oldest dropped file not taken yet.
  static std::optional<std::string> take();
  static void clear();
};

}  // namespace engine
