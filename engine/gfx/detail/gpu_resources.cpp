#include "engine/gfx/detail/gpu_resources.h"

#include <atomic>
#include <mutex>

namespace engine::detail {
namespace {

struct PendingList {
  std::mutex mutex;
  std::vector<PendingDeletion> items;
};

// Never destroyed: textures held by other statics are released during static destruction
// and must still find the list.
PendingList& pendingList() {
  static PendingList* list = new PendingList;
  return *list;
}

}  // namespace

std::uint32_t newContextNumber() {
  static std::atomic<std::uint32_t> next{1};
  return next.fetch_add(1);
}

void queueGpuDeletion(GpuObjectKind kind, unsigned name, std::uint32_t context) {
  if (name == 0 || context == 0) return;
  PendingList& list = pendingList();
  std::lock_guard lock(list.mutex);
  list.items.push_back({kind, name, context});
}

std::vector<PendingDeletion> takeGpuDeletions() {
  PendingList& list = pendingList();
  std::lock_guard lock(list.mutex);
  std::vector<PendingDeletion> out;
  out.swap(list.items);
  return out;
}

}  // namespace engine::detail
