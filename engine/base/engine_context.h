#pragma once
// The engine's state in one place. Every engine module that keeps state between calls keeps
// it in a slot of the current context, and its static facade (Time::deltaTime(),
// Input::getTouch(), Prefs::getInt() ...) reads it from there.
//
// The app owns the context of a run (App::run makes it current); code that runs without
// one (tests, tools, benchmarks) uses the process's default context. A module's state is
// made on first use and holds plain values, so making it needs no order; taking it down
// does: shut-down and reset() go through the slots in the reverse of ContextSlot's order,
// so routines and tweens go before the scene objects they run on, the objects before the
// stores their onDestroy handlers still write to, and the weak handles last of all.
//
// Contents: ContextSlot, EngineContext, EngineContext::Use. Main thread only.

#include "engine/base/slot_pool.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class Object;

struct HandleId {
  std::uint32_t index = 0;       // 0 is never allocated: a default handle is null.
  std::uint32_t generation = 0;
  bool operator==(const HandleId&) const = default;
  bool isNull() const { return index == 0; }
};

// The modules with state, in start-up order (lowest first).
enum class ContextSlot : std::uint8_t {
  Random,
  Time,
  Screen,
  Input,
  Config,
  Prefs,
  DeferredCalls,  // web and bundle callbacks waiting for the next poll
  WebRequest,
  BundleCache,
  ProgramStore,   // the folder linked GL programs are kept in (engine/gfx)
  Scenes,       // the registered scene builders
  World,        // the loaded scenes, pending loads and destroys
  EventSystem,  // pointers, hover and the selected widget
  Layout,       // layout controllers waiting to rebuild
  Tweens,
  Routines,
  Count
};

class EngineContext {
 public:
  EngineContext() = default;
  // Shuts every module down (see the order above).
  ~EngineContext();
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  // The context the facades read: the one made current by a Use, else the default one.
  static EngineContext& current() {
    if (!current_) [[unlikely]] current_ = &defaultContext();
    return *current_;
  }

  // Makes a context current for the lifetime of this object, then restores the previous.
  class Use {
   public:
    explicit Use(EngineContext& context) : previous_(current_) { current_ = &context; }
    ~Use() { current_ = previous_; }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    EngineContext* previous_;
  };

  // The state of a module; State names its slot as `static constexpr ContextSlot kSlot`.
  template <class State>
  State& state() {
    Slot& slot = slots_[static_cast<std::size_t>(State::kSlot)];
    if (!slot.data) [[unlikely]] {
      slot.data = new State();
      slot.destroy = [](void* data) { delete static_cast<State*>(data); };
    }
    return *static_cast<State*>(slot.data);
  }

  // Puts every module back as it was at start-up (the one reset tests use): the modules
  // are shut down in order and made again on their next use. Weak handles and redraw tokens
  // stay, since the objects and components holding them may outlive the reset.
  void reset();

  // ---- state of engine/base itself ----
  SlotPool<Object*, HandleId, Stability::Movable>& handles() { return handles_; }
  bool& redrawRequested() { return redrawRequested_; }
  int& animatingCount() { return animating_; }

 private:
  struct Slot {
    void* data = nullptr;
    void (*destroy)(void*) = nullptr;
  };
  static EngineContext& defaultContext();
  void shutDownModules();

  std::array<Slot, static_cast<std::size_t>(ContextSlot::Count)> slots_{};
  SlotPool<Object*, HandleId, Stability::Movable> handles_;
  bool redrawRequested_ = true;
  int animating_ = 0;
  static inline EngineContext* current_ = nullptr;
};

}  // namespace engine
