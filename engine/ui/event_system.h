#pragma once
// Raycasting over interface graphics and pointer event dispatch. Graphics are hit in reverse
// draw order (the top one first), over canvases that have raycasting on; a graphic must be a
// raycast target, active, and under fade groups that block raycasts, and the point must lie
// inside the mask that clips its drawing, if one does.

#include "engine/base/math.h"
#include "engine/ui/pointer_events.h"

#include <vector>

namespace engine {

class GameObject;
class Graphic;

// Hover: the mouse (pointer 0) entering and leaving an object. The event goes to the nearest
// object, from the top graphic under the mouse up through its parents, that implements the
// interface; it is looked up again whenever the mouse moves or a touch begins or ends.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void onPointerEnter(PointerEventData& event) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void onPointerExit(PointerEventData& event) = 0;
};

class EventSystem {
 public:
  static constexpr float kDragThresholdPixels = 10.0f;

  // Every graphic under the point, top first.
  static std::vector<Graphic*> raycastAll(Vec2 screenPoint);
  // The object of the top graphic under the point, or nullptr.
  static GameObject* raycast(Vec2 screenPoint);
  // Whether a pointer (the mouse / touch 0 by default) is over an interface element.
  static bool isPointerOverGameObject(int pointerId = 0);

  // Turns this frame's touches into pointer events. Called by the frame loop after input.
  static void process();
  // Sends a click to the object as if it had been tapped (scripts' "press").
  static bool sendClick(GameObject& target);

  template <class Handler>
  static Handler* findHandler(GameObject* from);
};

}  // namespace engine

#include "engine/scene/game_object.h"

namespace engine {

template <class Handler>
Handler* EventSystem::findHandler(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent()) {
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components())
      if (c->isActiveAndEnabled())
        if (auto* h = dynamic_cast<Handler*>(c.get())) return h;
  }
  return nullptr;
}

}  // namespace engine
