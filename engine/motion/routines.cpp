#include "engine/motion/routines.h"

#include "engine/base/engine_context.h"
#include "engine/base/handle.h"
#include "engine/base/slot_pool.h"
#include "engine/base/log.h"
#include "engine/motion/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <exception>
#include <string>
#include <vector>

namespace engine {
namespace detail {
namespace {

// Seconds of slack when comparing accumulated frame time with a wait: a frame step such as
// 1/24 s is not exact in binary, and a wait of 0.5 s at 24 frames per second must still end
// on the twelfth frame rather than the thirteenth.
constexpr double kTimeSlack = 1e-5;

struct Entry {
  bool executing = false;      // inside resume: stopping waits until it suspends
  bool stopRequested = false;
  bool hasComponent = false;
  Weak<GameObject> owner;
  Weak<Component> component;   // set when started through a component
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // the innermost suspended coroutine: what resumes next
  RoutineWait wait = RoutineWait::None;
  long long waitFrame = 0;       // Time::frameCount() when it suspended
  long long countedFrame = 0;    // last frame whose step counted towards `remaining`
  std::uint64_t waitEndPass = 0; // end-of-frame passes begun when it suspended
  double remaining = 0;          // seconds still to wait
  RoutinePredicate predicate = nullptr;
  void* predicateContext = nullptr;
};

struct State {
  static constexpr ContextSlot kSlot = ContextSlot::Routines;
  // Shut-down destroys the coroutine frames while the objects, handles and clocks they
  // may still reach are there.
  ~State() { Routines::reset(); }
  SlotPool<Entry, RoutineSlot> entries;
  std::vector<RoutineSlot> order;  // start order; dead entries are swept after each phase
  std::uint64_t endPasses = 0;
  int phaseDepth = 0;
};

State& state() { return EngineContext::current().state<State>(); }

Entry* find(RoutineSlot slot) { return state().entries.find(slot); }

bool ownerValid(const Entry& e) {
  const GameObject* owner = e.owner.get();
  if (!owner || !owner->activeInHierarchy()) return false;
  return !e.hasComponent || e.component.get() != nullptr;
}

std::string ownerName(const Entry& e) {
  const GameObject* owner = e.owner.get();
  return owner ? owner->name() : std::string("(destroyed object)");
}

// Destroys the coroutine frames of a routine that is not executing.
void destroyEntry(RoutineSlot slot) {
  Entry* e = find(slot);
  if (!e) return;
  assert(!e->executing && "destroying a routine while it executes");
  const Routine::Handle root = e->root;
  // The entry reads as gone before the frames' destructors run, so that they may stop or
  // start routines without meeting it half destroyed.
  state().entries.retire(slot);
  e->root = {};
  e->leaf = {};
  e->owner.reset();
  e->component.reset();
  e->predicate = nullptr;
  e->predicateContext = nullptr;
  if (root) root.destroy();
  state().entries.recycle(slot.index);
}

void stopEntry(RoutineSlot slot) {
  Entry* e = find(slot);
  if (!e) return;
  if (e->executing) {
    e->stopRequested = true;
    return;
  }
  destroyEntry(slot);
}

// Runs the routine until it next suspends or completes, then destroys it when it completed
// or was stopped meanwhile.
void resumeEntry(RoutineSlot slot) {
  Entry* e = find(slot);
  if (!e) return;
  e->executing = true;
  e->wait = RoutineWait::None;
  const std::coroutine_handle<> leaf = e->leaf;
  leaf.resume();
  // The pool keeps the entry in place and a live entry that executes cannot be destroyed.
  e->executing = false;
  if (e->stopRequested || e->root.done()) destroyEntry(slot);
}

// Checks an until() predicate as part of the routine's execution, so that stopping from
// inside the predicate is deferred like any other stop.
bool checkPredicate(RoutineSlot slot) {
  Entry* e = find(slot);
  e->executing = true;
  bool holds = false;
  try {
    holds = e->predicate(e->predicateContext);
  } catch (...) {
    RoutineScheduler::fail(slot);
  }
  e->executing = false;
  if (e->stopRequested) {
    destroyEntry(slot);
    return false;
  }
  return holds;
}

void sweepOrder() {
  auto& order = state().order;
  order.erase(std::remove_if(order.begin(), order.end(), [](RoutineSlot s) { return !find(s); }),
              order.end());
}

RoutineSlot start(GameObject* owner, Component* component, Routine routine) {
  Routine::Handle root = routine.release();
  if (!root) return {};
  if (!owner) {
    log::warn("startRoutine: the routine has no owner object and does not run");
    root.destroy();
    return {};
  }
  if (!owner->activeInHierarchy()) {
    log::warnOnce("startRoutine inactive " + owner->name(),
                  fmt::format("startRoutine: object '{}' is inactive; the routine does not run",
                              owner->name()));
    root.destroy();
    return {};
  }
  const RoutineSlot slot = state().entries.allocate();
  Entry& e = *find(slot);
  e.owner = Weak<GameObject>(owner);
  e.hasComponent = component != nullptr;
  e.component = Weak<Component>(component);
  e.root = root;
  e.leaf = root;
  root.promise().slot = slot;
  state().order.push_back(slot);
  resumeEntry(slot);
  return slot;
}

}  // namespace

bool RoutineScheduler::stopping(RoutineSlot slot) {
  const Entry* e = find(slot);
  return !e || e->stopRequested;
}

void RoutineScheduler::suspend(RoutineSlot slot, std::coroutine_handle<> leaf, RoutineWait wait,
                               float seconds) {
  Entry* e = find(slot);
  assert(e && "a routine suspended outside the scheduler");
  if (!e) return;
  const long long frame = Time::frameCount();
  e->leaf = leaf;
  e->wait = wait;
  e->waitFrame = frame;
  e->countedFrame = frame;
  e->waitEndPass = state().endPasses;
  e->remaining = seconds;
  e->predicate = nullptr;
  e->predicateContext = nullptr;
}

void RoutineScheduler::suspendUntil(RoutineSlot slot, std::coroutine_handle<> leaf,
                                    RoutinePredicate predicate, void* context) {
  suspend(slot, leaf, RoutineWait::Until, 0);
  if (Entry* e = find(slot)) {
    e->predicate = predicate;
    e->predicateContext = context;
  }
}

void RoutineScheduler::fail(RoutineSlot slot) noexcept {
  Entry* e = find(slot);
  const std::string name = e ? ownerName(*e) : std::string("(unknown object)");
  try {
    throw;
  } catch (const std::exception& ex) {
    log::error("Routine on '{}' stopped by an exception: {}", name, ex.what());
  } catch (...) {
    log::error("Routine on '{}' stopped by an exception of unknown type", name);
  }
  if (e) e->stopRequested = true;
}

}  // namespace detail

using detail::Entry;
using detail::RoutineSlot;
using detail::RoutineWait;

bool RoutineHandle::isRunning() const {
  Entry* e = detail::find(slot_);
  if (!e || e->stopRequested) return false;
  if (!detail::ownerValid(*e)) {
    detail::stopEntry(slot_);
    return false;
  }
  return true;
}

RoutineHandle startRoutine(GameObject* owner, Routine routine) {
  return Routines::handleFor(detail::start(owner, nullptr, std::move(routine)));
}

RoutineHandle startRoutine(Component* owner, Routine routine) {
  if (!owner) {
    log::warn("startRoutine: the routine has no owner component and does not run");
    return {};
  }
  return Routines::handleFor(detail::start(owner->gameObject(), owner, std::move(routine)));
}

void stopRoutine(RoutineHandle handle) { detail::stopEntry(Routines::slotOf(handle)); }

void stopAllRoutines(GameObject* owner) {
  if (!owner) return;
  const HandleId id = owner->handleId();
  auto& order = detail::state().order;
  // Stopping may start or stop other routines: walk by index and by slot.
  for (std::size_t i = 0; i < order.size(); ++i) {
    const RoutineSlot slot = order[i];
    if (const Entry* e = detail::find(slot); e && e->owner.id() == id) detail::stopEntry(slot);
  }
}

void stopAllRoutines(Component* owner) {
  if (!owner) return;
  const HandleId id = owner->handleId();
  auto& order = detail::state().order;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const RoutineSlot slot = order[i];
    if (const Entry* e = detail::find(slot); e && e->hasComponent && e->component.id() == id)
      detail::stopEntry(slot);
  }
}

void Routines::resumeFrame() {
  detail::State& s = detail::state();
  assert(s.phaseDepth == 0 && "Routines::resumeFrame called from inside a routine phase");
  ++s.phaseDepth;
  const long long frame = Time::frameCount();
  const double step = Time::deltaTime();
  const double unscaledStep = Time::unscaledDeltaTime();
  // Routines started during the walk are appended and met later in it; having suspended in
  // this frame, they are not due.
  for (std::size_t i = 0; i < s.order.size(); ++i) {
    const RoutineSlot slot = s.order[i];
    Entry* e = detail::find(slot);
    if (!e || e->executing) continue;
    if (!detail::ownerValid(*e)) {
      detail::destroyEntry(slot);
      continue;
    }
    if (frame <= e->waitFrame) continue;
    bool due = false;
    switch (e->wait) {
      case RoutineWait::NextFrame:
        due = true;
        break;
      case RoutineWait::Seconds:
      case RoutineWait::SecondsRealtime:
        if (frame > e->countedFrame) {
          e->remaining -= e->wait == RoutineWait::Seconds ? step : unscaledStep;
          e->countedFrame = frame;
        }
        due = e->remaining <= detail::kTimeSlack;
        break;
      case RoutineWait::Until:
        due = detail::checkPredicate(slot);
        break;
      case RoutineWait::EndOfFrame:
      case RoutineWait::None:
        break;
    }
    if (due) detail::resumeEntry(slot);
  }
  detail::sweepOrder();
  --s.phaseDepth;
}

void Routines::resumeEndOfFrame() {
  detail::State& s = detail::state();
  assert(s.phaseDepth == 0 && "Routines::resumeEndOfFrame called from inside a routine phase");
  ++s.phaseDepth;
  const std::uint64_t pass = ++s.endPasses;
  for (std::size_t i = 0; i < s.order.size(); ++i) {
    const RoutineSlot slot = s.order[i];
    Entry* e = detail::find(slot);
    if (!e || e->executing) continue;
    if (!detail::ownerValid(*e)) {
      detail::destroyEntry(slot);
      continue;
    }
    if (e->wait == RoutineWait::EndOfFrame && e->waitEndPass < pass) detail::resumeEntry(slot);
  }
  detail::sweepOrder();
  --s.phaseDepth;
}

std::size_t Routines::runningCount() {
  auto& order = detail::state().order;
  std::size_t count = 0;
  for (std::size_t i = 0; i < order.size(); ++i)
    if (handleFor(order[i]).isRunning()) ++count;
  return count;
}

void Routines::reset() {
  detail::State& s = detail::state();
  assert(s.phaseDepth == 0 && "Routines::reset called from inside a routine phase");
  // Destroying frames may start routines (destructors): repeat until none is left.
  while (!s.order.empty()) {
    const std::vector<RoutineSlot> order = std::move(s.order);
    s.order.clear();
    for (const RoutineSlot slot : order) detail::stopEntry(slot);
  }
  s.endPasses = 0;
}

}  // namespace engine
