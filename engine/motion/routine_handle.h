#pragma once
// A small copyable value naming a started routine. Default-constructed it names none.
// Once the routine finished or was stopped, the handle reads as not running for good, even
// when its scheduler slot is reused.

#include "engine/motion/detail/routine_scheduler.h"

namespace engine {

class RoutineHandle {
 public:
  RoutineHandle() = default;

  // True while the routine can still resume: not finished, not stopped, and its owner
  // exists and is active in the hierarchy. Observing a routine whose owner is gone or
  // inactive stops it.
  bool isRunning() const;
  bool isNone() const { return slot_.index == 0; }
  bool operator==(const RoutineHandle&) const = default;

 private:
  friend class Routines;
  explicit RoutineHandle(detail::RoutineSlot slot) : slot_(slot) {}
  detail::RoutineSlot slot_;
};

}  // namespace engine
