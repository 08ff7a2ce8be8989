/*
 * Forwards the static calls of Tweens to TweenStore, which does the work. Creating a tween moves
 * the channel's ownership into the store and wraps the returned slot in a TweenHandle for the
 * caller.
 */
#include "engine/motion/tween.h"

#include "engine/motion/detail/tween_store.h"

namespace engine {

TweenHandle Tweens::add(std::unique_ptr<detail::TweenChannel> channel, float duration) {
  return TweenHandle(detail::TweenStore::add(std::move(channel), duration));
}

void Tweens::killTarget(GameObject* target, bool complete) {
  detail::TweenStore::killTarget(target, complete);
}

void Tweens::update(float deltaTime, float unscaledDeltaTime) {
  detail::TweenStore::update(deltaTime, unscaledDeltaTime);
}

std::size_t Tweens::activeCount() { return detail::TweenStore::activeCount(); }

void Tweens::reset() { detail::TweenStore::reset(); }

}  // namespace engine
