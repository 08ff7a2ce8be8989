#pragma once
// Tweens: value animation with easing curves, delays, loops and callbacks, advanced once per
// frame by the frame loop. Every step writes its value through the setter and requests a
// redraw.
//
//   Tweens::to<float>([&] { return group->alpha(); }, [&](float a) { group->setAlpha(a); },
//                     1.0f, 0.2f).setEase(Ease::OutCubic).setTarget(owner);
//
// Contents: Tweens (creating, killing by target, the frame step). The handle and its
// configuration are in tween_handle.h, the curves in ease.h.
//
// A tween starts with Ease::OutQuad unless setEase says otherwise. Callbacks may create and
// kill tweens, their own included. An exception from a getter, setter or callback is logged
// as an error and kills that tween.
//
// Main thread only.

#include "engine/motion/detail/tween_channel.h"
#include "engine/motion/ease.h"
#include "engine/motion/tween_handle.h"

#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

class GameObject;

class Tweens {
 public:
  // Animates from the getter's value (read when the tween starts, after its delay) to
  // endValue over duration seconds. T is float, Vec2, Vec3, Vec4 or Color. The first frame
  // step after creation advances it by that frame's time; a tween created during
  // Tweens::update first advances at the next one.
  template <TweenValue T, class Getter, class Setter>
    requires std::convertible_to<std::invoke_result_t<Getter&>, T> && std::invocable<Setter&, T>
  static TweenHandle to(Getter getter, Setter setter, std::type_identity_t<T> endValue,
                        float duration) {
    return add(std::make_unique<detail::TypedTweenChannel<T, Getter, Setter>>(
                   std::move(getter), std::move(setter), endValue),
               duration);
  }
  // The same with T taken from the getter's result.
  template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
    requires TweenValue<T> && std::invocable<Setter&, T>
  static TweenHandle to(Getter getter, Setter setter, std::type_identity_t<T> endValue,
                        float duration) {
    return to<T, Getter, Setter>(std::move(getter), std::move(setter), endValue, duration);
  }

  // Kills every tween whose target is this object (see TweenHandle::kill).
  static void killTarget(GameObject* target, bool complete = false);
  // Called by the frame loop once per frame, after the routines.
  static void update(float deltaTime, float unscaledDeltaTime);
  // Tweens neither completed nor killed (those in their delay included).
  static std::size_t activeCount();
  // Drops every tween without callbacks (tests, shutdown). Not from inside a callback.
  static void reset();

 private:
  friend class TweenHandle;
  static TweenHandle add(std::unique_ptr<detail::TweenChannel> channel, float duration);
};

}  // namespace engine
