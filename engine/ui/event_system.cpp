/*
 * Turns mouse and touch input into calls on the handler interfaces of scene objects. process()
 * settles hover first, then takes the touches through press, drag and release, and delivers the
 * wheel last. A hit test yields the top graphic's object, and the search climbs from there to the
 * nearest active object that implements the wanted interface. Event data per finger, the hovered
 * object and the last mouse position persist between frames in detail::eventState().
 */
#include "engine/ui/event_system.h"

#include "engine/platform/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/detail/event_state.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

std::map<int, PointerEventData>& pointers() { return detail::eventState().pointers; }

template <class Handler>
GameObject* handlerObject(GameObject* from) {
  // The handler was found by casting a component, so the cast back to Component succeeds.
  Handler* h = EventSystem::findHandler<Handler>(from);
  return h ? dynamic_cast<Component*>(h)->gameObject() : nullptr;
}

// Whether drawing clips `g` to the mask on `o` (see Mask: an own-graphic source clips the
// object's other graphics and every descendant; a source below clips the object's graphics
// and the children before the one holding the source).
bool maskClips(const GameObject& o, const Graphic& source, const Graphic& g) {
  const GameObject* at = g.gameObject();
  if (at == &o) return &g != &source;
  if (source.gameObject() == &o) return true;
  // Both graphics now lie off `o` itself. The climb needs `g` to be a descendant of `o`, which
  // insideMask guarantees by walking up from `g`.
  const GameObject* child = at;
  while (child->parent() != &o) child = child->parent();
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    const GameObject* c = o.child(i);
    // With the source under child 2, graphics under children 0 and 1 are clipped, those under
    // child 2 or later are not.
    if (source.gameObject() == c || source.gameObject()->isChildOf(c)) return child->siblingIndex() < static_cast<int>(i);
  }
  return true;
}

// A point hits a graphic only where it is drawn: inside the nearest mask that clips it (masks
// do not nest, as in drawing).
bool insideMask(const Graphic& g, Vec2 point) {
  for (const GameObject* o = g.gameObject(); o; o = o->parent()) {
    const Mask* mask = o->getComponent<Mask>();
    if (!mask || !mask->enabled()) continue;
    const Graphic* source = mask->source ? mask->source.get() : o->getComponent<Graphic>();
    // A mask without a usable source clips nothing, so the search goes on to the masks further
    // out.
    if (!source || !source->isActiveAndEnabled()) continue;
    if (maskClips(*o, *source, g)) return source->raycast(point);
  }
  return true;
}

// Sends exit to the object the mouse left and enter to the one it is over now.
void updateHover() {
  detail::EventState& h = detail::eventState();
  const Vec2 mouse = Input::mousePosition();
  bool changed = mouse != h.lastMouse;
  for (const Touch& t : Input::touches())
    changed = changed || t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  // An object that slides under a resting mouse gets no enter until the mouse moves or a touch
  // begins or ends.
  if (!changed) return;
  h.lastMouse = mouse;
  GameObject* over = handlerObject<IPointerEnterHandler>(EventSystem::raycast(mouse));
  if (over == h.hoverObject.get()) return;
  PointerEventData e;
  e.position = e.pressPosition = mouse;
  // Exit goes out before enter. Its search starts at the old object and may end at a parent, as
  // hover tracks enter handlers only.
  if (GameObject* old = h.hoverObject.get())
    if (auto* exit = EventSystem::findHandler<IPointerExitHandler>(old)) exit->onPointerExit(e);
  h.hoverObject = over;
  if (over) EventSystem::findHandler<IPointerEnterHandler>(over)->onPointerEnter(e);
}

}  // namespace

std::vector<Graphic*> EventSystem::raycastAll(Vec2 point) {
  std::vector<Graphic*> hits;
  CanvasPainter::forEachGraphic([&](Graphic& g, const Canvas& canvas) {
    if (!canvas.raycasting || !g.raycastTarget() || !g.isActiveAndEnabled()) return;
    if (!CanvasGroup::effectiveFor(*g.gameObject()).blocksRaycasts) return;
    if (g.raycast(point) && insideMask(g, point)) hits.push_back(&g);
  });
  // Graphics arrive in draw order, and raycast() relies on the topmost being first.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

GameObject* EventSystem::raycast(Vec2 point) {
  auto hits = raycastAll(point);
  return hits.empty() ? nullptr : hits.front()->gameObject();
}

bool EventSystem::isPointerOverGameObject(int pointerId) {
  for (const Touch& t : Input::touches())
    if (t.fingerId == pointerId) return raycast(t.position) != nullptr;
  // Without a matching touch, only pointer 0 falls back to the mouse position.
  return pointerId == 0 && raycast(Input::mousePosition()) != nullptr;
}

bool EventSystem::sendClick(GameObject& target) {
  auto* handler = findHandler<IPointerClickHandler>(&target);
  // findHandler may climb to a parent; a click meant for this object must not land there, so that
  // counts as failure, as does an inactive target.
  if (!handler || dynamic_cast<Component*>(handler)->gameObject() != &target) return false;
  PointerEventData event;
  event.position = Vec2(target.transform().position());
  event.pressPosition = event.position;
  event.pointerPress = &target;
  handler->onPointerClick(event);
  return true;
}

void EventSystem::process() {
  updateHover();
  auto& state = pointers();
  for (const Touch& t : Input::touches()) {
    PointerEventData& e = state[t.fingerId];
    e.pointerId = t.fingerId;
    // Must precede the next line, which overwrites the previous position.
    e.delta = t.position - e.position;
    e.position = t.position;
    if (t.phase == TouchPhase::Began) {
      e = PointerEventData{};
      e.pointerId = t.fingerId;
      e.position = e.pressPosition = t.position;
      e.clickCount = t.tapCount;
      GameObject* hit = raycast(t.position);
      GameObject* down = handlerObject<IPointerDownHandler>(hit);
      if (down) findHandler<IPointerDownHandler>(down)->onPointerDown(e);
      // Without a down handler the click handler becomes the press target, so that the release has
      // something to match.
      e.pointerPress = down ? down : handlerObject<IPointerClickHandler>(hit);
      e.pointerDrag = handlerObject<IDragHandler>(hit);
    } else if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
      GameObject* drag = e.pointerDrag.get();
      // A press at (100, 100) that moves to (106, 108) has travelled exactly 10 pixels and starts
      // the drag; the same Moved touch then also sends the first onDrag.
      if (drag && !e.dragging && glm::distance(e.position, e.pressPosition) >= kDragThresholdPixels) {
        e.dragging = true;
        if (auto* h = findHandler<IBeginDragHandler>(drag)) h->onBeginDrag(e);
      }
      if (drag && e.dragging && t.phase == TouchPhase::Moved)
        if (auto* h = findHandler<IDragHandler>(drag)) h->onDrag(e);
    } else {  // ended or canceled
      if (GameObject* press = e.pointerPress.get())
        if (auto* up = findHandler<IPointerUpHandler>(press)) up->onPointerUp(e);
      // A canceled touch or a finished drag gives no click, though the up and end-drag calls still
      // go out.
      if (t.phase == TouchPhase::Ended && !e.dragging) {
        GameObject* click = handlerObject<IPointerClickHandler>(raycast(t.position));
        GameObject* press = e.pointerPress.get();
        // Press and click objects can differ: if a child handles down and its parent handles
        // click, climbing from the child reaches the parent and the click counts.
        if (click && press && (click == press || handlerObject<IPointerClickHandler>(press) == click))
          findHandler<IPointerClickHandler>(click)->onPointerClick(e);
      }
      if (e.dragging)
        if (GameObject* drag = e.pointerDrag.get())
          if (auto* h = findHandler<IEndDragHandler>(drag)) h->onEndDrag(e);
      // `e` refers into this map, so the entry goes only after the last handler has used it.
      state.erase(t.fingerId);
    }
  }
  if (const float wheel = Input::scrollDelta(); wheel != 0.0f) {
    PointerEventData e;
    e.position = Input::mousePosition();
    e.scrollDelta = wheel;
    if (auto* h = findHandler<IScrollHandler>(raycast(e.position))) h->onScroll(e);
  }
}


}  // namespace engine
