#pragma once
// Event<Args...>: the listener list of a widget event (a button's onClick, a slider's
// onValueChanged, ...). Listeners run in the order they were added, each with the event's
// arguments.
//
// Two kinds of listeners:
//   persistent  bound when the scene is built (addPersistentListener). They stay:
//               removeAllListeners leaves them, and copying the event (instantiate copies
//               components) copies them. A persistent listener may be bound to a target
//               object: it receives the target, is skipped once the target is gone, and a
//               copy made by instantiate calls the copy of the target when the target was
//               copied too (remapReferences).
//   runtime     added by code (addListener). removeAllListeners removes them; copies of the
//               event do not carry them.
//
// invoke() calls the listeners present when it starts: a listener added meanwhile first runs
// at the next invoke, and a listener removed meanwhile still runs this once, so a handler
// that clears the list does not cut off the handlers after it. A listener that throws is
// logged and the others still run.
//
// Main thread only.

#include "engine/base/handle.h"
#include "engine/base/log.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Identifies one listener of one event, for removeListener.
using ListenerId = std::uint64_t;

namespace detail {
inline ListenerId nextListenerId() {
  static ListenerId next = 0;
  return ++next;
}
}  // namespace detail

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Event() = default;
  // Copies the persistent listeners only.
  Event(const Event& other) { copyPersistentFrom(other); }
  Event& operator=(const Event& other) {
    if (this != &other) {
      listeners_.clear();
      copyPersistentFrom(other);
    }
    return *this;
  }

  // A runtime listener (removed by removeAllListeners).
  ListenerId addListener(Callback callback) { return add(false, {}, wrap(std::move(callback))); }
  // A scene-bound listener (kept by removeAllListeners, copied with the component).
  ListenerId addPersistentListener(Callback callback) { return add(true, {}, wrap(std::move(callback))); }
  // A scene-bound listener on a target: called with the target while it exists.
  template <class T>
  ListenerId addPersistentListener(T* target, std::type_identity_t<std::function<void(T&, Args...)>> callback) {
    auto call = std::make_shared<const Call>([callback = std::move(callback)](Object* o, Args... args) {
      callback(*static_cast<T*>(o), args...);
    });
    return add(true, Weak<Object>(target), std::move(call), true);
  }

  // Removes one listener of either kind; false when the id is not (or no longer) here.
  bool removeListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->id == id) {
        listeners_.erase(it);
        return true;
      }
    return false;
  }
  // Removes every runtime listener; persistent ones stay.
  void removeAllListeners() {
    std::erase_if(listeners_, [](const Listener& l) { return !l.persistent; });
  }

  std::size_t listenerCount() const { return count(false); }
  std::size_t persistentListenerCount() const { return count(true); }

  // Calls the listeners (see the header comment for what happens to listeners that change
  // while it runs).
  void invoke(Args... args) const {
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& l : snapshot) {
      Object* target = nullptr;
      if (l.targeted) {
        target = l.target.get();
        if (!target) continue;
      }
      try {
        (*l.call)(target, args...);
      } catch (const std::exception& e) {
        log::error("an event listener failed: {}", e.what());
      } catch (...) {
        log::error("an event listener failed with an unknown exception");
      }
    }
  }

  // Points targeted persistent listeners at the copies made by instantiate.
  void remapReferences(const ObjectRemap& remap) {
    for (Listener& l : listeners_)
      if (l.targeted) remap.remap(l.target);
  }

 private:
  using Call = std::function<void(Object*, Args...)>;
  struct Listener {
    ListenerId id = 0;
    bool persistent = false;
    bool targeted = false;
    Weak<Object> target;
    std::shared_ptr<const Call> call;
  };

  static std::shared_ptr<const Call> wrap(Callback callback) {
    return std::make_shared<const Call>(
        [callback = std::move(callback)](Object*, Args... args) { callback(args...); });
  }
  ListenerId add(bool persistent, Weak<Object> target, std::shared_ptr<const Call> call, bool targeted = false) {
    Listener l;
    l.id = detail::nextListenerId();
    l.persistent = persistent;
    l.targeted = targeted;
    l.target = target;
    l.call = std::move(call);
    listeners_.push_back(std::move(l));
    return listeners_.back().id;
  }
  void copyPersistentFrom(const Event& other) {
    for (const Listener& l : other.listeners_)
      if (l.persistent) listeners_.push_back(l);
  }
  std::size_t count(bool persistent) const {
    std::size_t n = 0;
    for (const Listener& l : listeners_) n += l.persistent == persistent;
    return n;
  }

  std::vector<Listener> listeners_;
};

}  // namespace engine
