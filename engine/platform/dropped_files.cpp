#include "engine/platform/dropped_files.h"

#include <deque>

namespace engine {
namespace {

// One window per process: the queue is the process's. Main thread only.
std::deque<std::string>& files() {
  static std::deque<std::string> queue;
  return queue;
}

}  // namespace

void DroppedFiles::push(std::string path) {
  // A flood of drops keeps only the newest few.
  if (files().size() >= 8) files().pop_front();
  files().push_back(std::move(path));
}

std::optional<std::string> DroppedFiles::take() {
  if (files().empty()) return std::nullopt;
  std::string path = std::move(files().front());
  files().pop_front();
  return path;
}

void DroppedFiles::clear() { files().clear(); }

}  // namespace engine
