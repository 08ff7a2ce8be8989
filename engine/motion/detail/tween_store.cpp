#include "engine/motion/detail/tween_store.h"

#include "engine/base/engine_context.h"
#include "engine/base/log.h"
#include "engine/base/redraw.h"
#include "engine/base/slot_pool.h"
#include "engine/scene/game_object.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <vector>

namespace engine::detail {
namespace {

// Seconds of slack when comparing accumulated frame time with a duration: a frame step such
// as 1/24 s is not exact in binary, and a 0.5 s tween at 24 frames per second must still
// end on the twelfth step rather than the thirteenth.
constexpr double kTimeSlack = 1e-5;

struct State {
  static constexpr ContextSlot kSlot = ContextSlot::Tweens;
  // Shut-down releases the setters and callbacks while what they may reach is still there.
  ~State() { TweenStore::reset(); }
  SlotPool<TweenEntry, TweenSlot> entries;
  std::vector<TweenSlot> order;  // creation order; keeps every entry until it is released
  std::uint64_t passes = 0;      // update passes begun
  int busy = 0;                  // tween code is running: releasing entries waits
};

State& state() { return EngineContext::current().state<State>(); }

struct BusyScope {
  BusyScope() { ++state().busy; }
  ~BusyScope() { --state().busy; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

void retire(TweenSlot slot) { state().entries.retire(slot); }

bool stillLive(TweenSlot slot) { return state().entries.isLive(slot); }

void logFailure(TweenSlot slot) {
  try {
    throw;
  } catch (const std::exception& ex) {
    log::error("Tween stopped by an exception: {}", ex.what());
  } catch (...) {
    log::error("Tween stopped by an exception of unknown type");
  }
  retire(slot);
}

// Releases the setters and callbacks of retired tweens and forgets them, unless tween code
// is running (it may be one of those callbacks).
void sweep() {
  State& s = state();
  if (s.busy > 0) return;
  BusyScope busy;  // destructors of released callbacks may create or kill tweens
  std::size_t kept = 0;
  for (std::size_t i = 0; i < s.order.size(); ++i) {
    const TweenSlot slot = s.order[i];
    if (stillLive(slot)) {
      s.order[kept++] = slot;
      continue;
    }
    TweenEntry& e = s.entries.at(slot.index);
    e.channel.reset();
    e.onUpdate = nullptr;
    e.onComplete = nullptr;
    e.target.reset();
    s.entries.recycle(slot.index);
  }
  s.order.resize(kept);
}

// Calls onUpdate from a local, so the callback may replace itself or kill its tween while it
// runs; it goes back into the entry unless it was replaced meanwhile.
void callOnUpdate(TweenEntry& e) {
  if (!e.onUpdate) return;
  const std::uint32_t version = e.onUpdateVersion;
  std::function<void()> callback = std::move(e.onUpdate);
  e.onUpdate = nullptr;
  callback();
  if (e.onUpdateVersion == version) e.onUpdate = std::move(callback);
}

bool endsOnStart(const TweenEntry& e) {
  return e.loopType == LoopType::Yoyo && e.loops > 0 && e.loops % 2 == 0;
}

// Writes the final value exactly, then onUpdate and (unless that killed the tween)
// onComplete. Killing from onComplete is a no-op: the tween is already over.
void finish(TweenEntry& e, TweenSlot slot) {
  if (endsOnStart(e))
    e.channel->applyStart();
  else
    e.channel->applyEnd();
  Redraw::request();
  if (!stillLive(slot)) return;
  callOnUpdate(e);
  if (!stillLive(slot)) return;
  retire(slot);
  std::function<void()> onComplete = std::move(e.onComplete);
  e.onComplete = nullptr;
  if (onComplete) onComplete();
}

void advance(TweenEntry& e, TweenSlot slot) {
  const double duration = e.duration;
  const int cycles = e.loops < 0 ? -1 : std::max(1, e.loops);
  if (duration <= 0 || (cycles > 0 && e.elapsed + kTimeSlack >= duration * cycles)) {
    finish(e, slot);
    return;
  }
  const double cycle = std::floor((e.elapsed + kTimeSlack) / duration);
  const double local = std::clamp(e.elapsed - cycle * duration, 0.0, duration);
  const float progress = static_cast<float>(local / duration);
  const bool backwards = e.loopType == LoopType::Yoyo && std::fmod(cycle, 2.0) == 1.0;
  // Endless loops keep their clock small; dropping whole pairs of cycles keeps the direction.
  if (cycles < 0 && cycle >= 2) e.elapsed -= 2 * duration * std::floor(cycle / 2);
  e.channel->apply(evaluateEase(e.ease, backwards ? 1.0f - progress : progress));
  Redraw::request();
  if (stillLive(slot)) callOnUpdate(e);
}

void step(TweenEntry& e, TweenSlot slot, double stepTime) {
  if (!e.started) {
    e.delayElapsed += stepTime;
    if (e.delayElapsed + kTimeSlack < e.delay) return;
    stepTime = std::max(0.0, e.delayElapsed - e.delay);
    e.started = true;
    e.channel->captureStart();
    if (!stillLive(slot)) return;
  }
  e.elapsed += stepTime;
  advance(e, slot);
}

}  // namespace

TweenSlot TweenStore::add(std::unique_ptr<TweenChannel> channel, float duration) {
  State& s = state();
  const TweenSlot slot = s.entries.allocate();
  TweenEntry& e = *s.entries.find(slot);
  e.channel = std::move(channel);
  e.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
  // Inside an update pass this is the current pass, which therefore skips the new tween.
  e.createdPass = s.passes;
  s.order.push_back(slot);
  return slot;
}

TweenEntry* TweenStore::find(TweenSlot slot) { return state().entries.find(slot); }

bool TweenStore::targetGone(const TweenEntry& entry) {
  return entry.hasTarget && entry.target.get() == nullptr;
}

void TweenStore::kill(TweenSlot slot, bool complete) {
  TweenEntry* e = find(slot);
  if (!e) return;
  if (!complete || targetGone(*e)) {
    retire(slot);
  } else {
    BusyScope busy;
    try {
      if (!e->started) {
        e->started = true;
        e->channel->captureStart();
      }
      if (stillLive(slot)) finish(*e, slot);
    } catch (...) {
      logFailure(slot);
    }
  }
  sweep();
}

void TweenStore::killTarget(const GameObject* target, bool complete) {
  if (!target) return;
  const HandleId id = target->handleId();
  State& s = state();
  {
    BusyScope busy;
    // Tweens created by the completion callbacks of this call are not killed by it.
    const std::size_t count = s.order.size();
    for (std::size_t i = 0; i < count; ++i) {
      const TweenSlot slot = s.order[i];
      if (const TweenEntry* e = find(slot); e && e->hasTarget && e->target.id() == id)
        kill(slot, complete);
    }
  }
  sweep();
}

void TweenStore::update(float deltaTime, float unscaledDeltaTime) {
  State& s = state();
  const std::uint64_t pass = ++s.passes;
  {
    BusyScope busy;
    // Tweens created during the walk are appended; they carry this pass and wait for the next.
    for (std::size_t i = 0; i < s.order.size(); ++i) {
      const TweenSlot slot = s.order[i];
      TweenEntry* e = find(slot);
      if (!e || e->createdPass == pass) continue;
      if (targetGone(*e)) {
        retire(slot);
        continue;
      }
      try {
        step(*e, slot, e->unscaled ? unscaledDeltaTime : deltaTime);
      } catch (...) {
        logFailure(slot);
      }
    }
  }
  sweep();
}

std::size_t TweenStore::activeCount() {
  std::size_t count = 0;
  for (const TweenSlot slot : state().order)
    if (const TweenEntry* e = find(slot); e && !targetGone(*e)) ++count;
  return count;
}

void TweenStore::reset() {
  State& s = state();
  assert(s.busy == 0 && "Tweens::reset called from inside tween code");
  for (const TweenSlot slot : s.order) retire(slot);
  sweep();
}

}  // namespace engine::detail
