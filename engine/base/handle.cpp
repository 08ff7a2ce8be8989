#include "engine/base/handle.h"

#include <cassert>

namespace engine {
namespace {

struct Slot {
  Object* target = nullptr;
  std::uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is the null handle
  std::vector<std::uint32_t> freeList;
  std::size_t live = 0;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

HandleId HandleRegistry::allocate(Object* target) {
  Table& t = table();
  std::uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].target = target;
  ++t.live;
  return {index, t.slots[index].generation};
}

void HandleRegistry::release(HandleId id) {
  Table& t = table();
  if (id.isNull() || id.index >= t.slots.size()) return;
  Slot& slot = t.slots[id.index];
  assert(slot.generation == id.generation && "released a stale handle");
  slot.target = nullptr;
  ++slot.generation;
  t.freeList.push_back(id.index);
  --t.live;
}

Object* HandleRegistry::resolve(HandleId id) {
  Table& t = table();
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.target : nullptr;
}

std::size_t HandleRegistry::liveCount() { return table().live; }

}  // namespace engine
