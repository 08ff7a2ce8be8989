#pragma once
// A table of reusable slots named by generation-checked ids: the weak handles, the routine
// scheduler and the tween table keep their entries in one.
//
// An id is {index, generation}. Slot 0 is never handed out, so a default id names nothing.
// Retiring a slot moves its generation on at once (every id naming it reads as gone), while
// the slot itself is reused only once it is recycled: a table that must still run code of a
// retired entry (a coroutine frame's destructors, a tween's callbacks) recycles it after that.
// With Stability::Stable entries stay in place as the table grows (tables that hold on to an
// entry while its code runs); Stability::Movable keeps them in one array, for tables that only
// copy values out (the weak handles, read on every access). Main thread only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <type_traits>
#include <vector>

namespace engine {

enum class Stability { Stable, Movable };

template <class T, class Id, Stability kStability = Stability::Stable>
class SlotPool {
 public:
  // A live slot holding a fresh T.
  Id allocate() {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.value = T{};
    slot.live = true;
    ++live_;
    Id id{};
    id.index = index;
    id.generation = slot.generation;
    return id;
  }

  // The value of a live slot, or nullptr for a null, stale or retired id.
  T* find(Id id) {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[id.index];
    return slot.live && slot.generation == id.generation ? &slot.value : nullptr;
  }
  const T* find(Id id) const { return const_cast<SlotPool*>(this)->find(id); }
  bool isLive(Id id) const { return find(id) != nullptr; }

  // Every id naming the slot reads as gone from now on; the value stays until recycle().
  // Retiring a stale id does nothing and returns false.
  bool retire(Id id) {
    if (!find(id)) return false;
    Slot& slot = slots_[id.index];
    slot.live = false;
    ++slot.generation;
    --live_;
    return true;
  }

  // Lets allocate() hand the retired slot out again.
  void recycle(std::uint32_t index) { free_.push_back(index); }

  bool release(Id id) {
    if (!retire(id)) return false;
    recycle(id.index);
    return true;
  }

  // The value kept in a slot, live or retired (for releasing what a retired entry holds).
  T& at(std::uint32_t index) { return slots_[index].value; }

  std::size_t liveCount() const { return live_; }

 private:
  struct Slot {
    T value{};
    std::uint32_t generation = 1;
    bool live = false;
  };
  using Storage = std::conditional_t<kStability == Stability::Stable, std::deque<Slot>, std::vector<Slot>>;
  Storage slots_ = Storage(1);  // slot 0 is never handed out
  std::vector<std::uint32_t> free_;
  std::size_t live_ = 0;
};

}  // namespace engine
