#pragma once
// What the pointer events remember between frames, kept in the engine context: the pointers
// being tracked, the object under the mouse and the selected widget. Not for use outside
// engine/ui.

#include "engine/base/engine_context.h"
#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/ui/pointer_events.h"

#include <map>

namespace engine {
class GameObject;
class Selectable;
}  // namespace engine

namespace engine::detail {

struct EventState {
  static constexpr ContextSlot kSlot = ContextSlot::EventSystem;
  std::map<int, PointerEventData> pointers;
  Weak<GameObject> hoverObject;
  Vec2 lastMouse{-1.0f};
  Weak<Selectable> selected;
};

inline EventState& eventState() { return EngineContext::current().state<EventState>(); }

}  // namespace engine::detail
