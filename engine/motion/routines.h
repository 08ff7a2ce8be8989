#pragma once
// Starting and stopping routines, and the two frame phases that resume them.
//
// A routine belongs to a scene object. It stops (its coroutine frame is destroyed and it
// never resumes again) when the object is destroyed or is no longer active in the
// hierarchy, when the component it was started through is destroyed, or on stopRoutine /
// stopAllRoutines. Stopping is safe from anywhere, including from inside the routine being
// stopped: a routine that is executing finishes its current step and is destroyed when it
// next suspends.
//
// Main thread only.

#include "engine/motion/routine_handle.h"

#include <cstddef>

namespace engine {

class Component;
class GameObject;
class Routine;

// Runs the routine at once until its first suspension and keeps it resuming from then on.
// A routine without any await completes inside this call (the handle then reads as not
// running). A null or inactive owner logs a warning and the routine does not run.
RoutineHandle startRoutine(GameObject* owner, Routine routine);
// The owner is the component's object; the routine also stops when the component goes.
RoutineHandle startRoutine(Component* owner, Routine routine);

// Stopping a finished, stopped or empty handle does nothing.
void stopRoutine(RoutineHandle handle);
// Every routine of the object, whichever component started it.
void stopAllRoutines(GameObject* owner);
// Only the routines started through this component.
void stopAllRoutines(Component* owner);

class Routines {
 public:
  // Called by the frame loop after the components' update(). Resumes, in start order, the
  // routines whose wait is over. Each routine resumes at most once per frame: one that
  // suspends during this phase (newly started or just resumed) waits for a later frame.
  static void resumeFrame();
  // Called by the frame loop after the frame was drawn; resumes routines waiting on
  // endOfFrame(). One that awaits endOfFrame() again here resumes at the next frame's end.
  static void resumeEndOfFrame();
  // Routines that can still resume.
  static std::size_t runningCount();
  // Destroys every routine (tests, shutdown). Not from inside a routine.
  static void reset();

 private:
  friend RoutineHandle startRoutine(GameObject*, Routine);
  friend RoutineHandle startRoutine(Component*, Routine);
  static RoutineHandle handleFor(detail::RoutineSlot slot) { return RoutineHandle(slot); }
  static detail::RoutineSlot slotOf(RoutineHandle handle) { return handle.slot_; }
  friend void stopRoutine(RoutineHandle);
};

}  // namespace engine
