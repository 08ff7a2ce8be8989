#pragma once
// Internals of the routine scheduler that the awaitables of routine.h call into. Not for
// use outside engine/motion.

#include <coroutine>
#include <cstdint>

namespace engine::detail {

// Names one scheduler entry: a started routine together with every routine nested in it.
struct RoutineSlot {
  std::uint32_t index = 0;  // 0 is never an entry: a default slot names nothing
  std::uint32_t generation = 0;
  bool operator==(const RoutineSlot&) const = default;
};

enum class RoutineWait : std::uint8_t {
  None,             // executing, or not yet started
  NextFrame,
  Seconds,          // scaled time
  SecondsRealtime,  // unscaled time
  EndOfFrame,
  Until,            // a predicate checked once per frame
};

using RoutinePredicate = bool (*)(void* context);

class RoutineScheduler {
 public:
  // The entry was asked to stop (or failed) while it was executing: awaitables must not
  // start nested work; the entry is destroyed once it suspends.
  static bool stopping(RoutineSlot slot);
  // Records what the innermost suspended coroutine of the entry waits for.
  static void suspend(RoutineSlot slot, std::coroutine_handle<> leaf, RoutineWait wait,
                      float seconds);
  static void suspendUntil(RoutineSlot slot, std::coroutine_handle<> leaf,
                           RoutinePredicate predicate, void* context);
  // Called from a routine's exception handler: logs the active exception and stops the entry.
  static void fail(RoutineSlot slot) noexcept;
};

}  // namespace engine::detail
