/*
 * Configures, stops and queries a tween through the slot kept in its handle. Each setter looks the
 * slot up in TweenStore and writes straight into the entry it finds; when the lookup gives null it
 * changes nothing and still returns the handle, so a chain keeps going.
 */
#include "engine/motion/tween_handle.h"

#include "engine/motion/detail/tween_store.h"
#include "engine/scene/game_object.h"

namespace engine {

using detail::TweenStore;

TweenHandle& TweenHandle::setEase(Ease ease) {
  if (auto* e = TweenStore::find(slot_)) e->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
  if (auto* e = TweenStore::find(slot_)) e->delay = seconds > 0 ? seconds : 0;
  return *this;
}

TweenHandle& TweenHandle::setLoops(int count, LoopType type) {
  if (auto* e = TweenStore::find(slot_)) {
    // Every negative count is stored as -1, so -5 also means forever.
    e->loops = count < 0 ? -1 : count;
    e->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::setTarget(GameObject* target) {
  if (auto* e = TweenStore::find(slot_)) {
    // Kept beside the weak reference so that "never had a target" can be told from "the target was
    // destroyed".
    e->hasTarget = target != nullptr;
    e->target = Weak<GameObject>(target);
  }
  return *this;
}

TweenHandle& TweenHandle::setUpdate(bool unscaled) {
  if (auto* e = TweenStore::find(slot_)) e->unscaled = unscaled;
  return *this;
}

TweenHandle& TweenHandle::onUpdate(std::function<void()> callback) {
  if (auto* e = TweenStore::find(slot_)) {
    e->onUpdate = std::move(callback);
    ++e->onUpdateVersion;
  }
  return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
  if (auto* e = TweenStore::find(slot_)) e->onComplete = std::move(callback);
  return *this;
}

void TweenHandle::kill(bool complete) { TweenStore::kill(slot_, complete); }

bool TweenHandle::isActive() const {
  const auto* e = TweenStore::find(slot_);
  return e && !TweenStore::targetGone(*e);
}

}  // namespace engine
