/*
 * Moves a content rectangle relative to a view by writing its anchored position. Drag and wheel
 * handlers write it as events arrive; lateUpdate() then applies inertia or spring-back, takes the
 * velocity from the dragged distance and reports changes. Both paths measure with bounds(), ask
 * offsetFor() for the way back to the edges and write through setContentPosition(). The velocity
 * links the two: a drag builds it up, and it drives the content after release. The content is a
 * weak reference, so the moving methods fetch it again and return early without it.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/platform/input.h"
#include "engine/scene/time.h"
#include "engine/ui/detail/rect_math.h"
#include "engine/ui/event_system.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// A critically damped spring towards `target` (the usual smooth-damp step).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when the smoothing time is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) and stays within 0 to 1 for x >= 0, so a long frame cannot make the
  // spring blow up.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // A step that crosses the target is cut to it and loses its speed, so the content cannot swing
  // out on the other side.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = 0.0f;
  }
  return out;
}

// The resistance of pulling `overStretch` units past an edge of a view `viewSize` long.
float rubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // The result grows ever more slowly and stays below viewSize: pulling 100 units past the edge of
  // a 200 unit view gives (1 - 1 / 1.275) * 200, about 43.
  return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

}  // namespace

GameObject* ScrollRect::viewObject() const {
  GameObject* v = viewport_.get();
  return v ? v : gameObject();
}

ScrollRect::Bounds ScrollRect::bounds() const {
  Bounds b;
  const GameObject* view = viewObject();
  b.view = view->transform().rect();
  const GameObject* c = content_.get();
  if (!c) {
    b.content = b.view;
    return b;
  }
  b.content = detail::boundsInSpace(c->transform(), view->transform());
  // Content smaller than the view behaves as if it filled the view around its pivot.
  const Vec2 pivot = c->transform().pivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float viewSize = axis == 0 ? b.view.width : b.view.height;
    float& size = axis == 0 ? b.content.width : b.content.height;
    float& min = axis == 0 ? b.content.x : b.content.y;
    const float excess = viewSize - size;
    if (excess > 0) {
      // The pivot decides which side the added length goes to. With a view of 200, content from 50
      // to 150 and pivot 1, the centre becomes 100 - 100 * 0.5 = 50 and the range -50 to 150: the
      // upper edge stays put.
      const float centre = min + size * 0.5f - excess * (pivot[axis] - 0.5f);
      size = viewSize;
      min = centre - size * 0.5f;
    }
  }
  return b;
}

Vec2 ScrollRect::offsetFor(const Bounds& b, Vec2 delta) const {
  Vec2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  for (int axis = 0; axis < 2; ++axis) {
    // setContentPosition() drops movement on a switched-off axis, so a correction reported here
    // could never be carried out and the spring would not come to rest.
    if (!(axis == 0 ? horizontal : vertical)) continue;
    const float min = b.content.min()[axis] + delta[axis];
    const float max = b.content.max()[axis] + delta[axis];
    const float maxOffset = b.view.max()[axis] - max;
    const float minOffset = b.view.min()[axis] - min;
    if (axis == 0) {
      // A gap at the left is closed first here, one at the top first for the vertical axis. With a
      // view from 0 to 200 and content from 0 to 500 moved by 30, minOffset is -30, which takes
      // the content back. The 0.001 tolerance keeps rounding noise from counting as a gap.
      if (minOffset < -0.001f) offset.x = minOffset;
      else if (maxOffset > 0.001f) offset.x = maxOffset;
    } else {
      if (maxOffset > 0.001f) offset.y = maxOffset;
      else if (minOffset < -0.001f) offset.y = minOffset;
    }
  }
  return offset;
}

void ScrollRect::setContentPosition(Vec2 position) {
  GameObject* c = content_.get();
  if (!c) return;
  const Vec2 now = c->transform().anchoredPosition();
  // A locked axis keeps its present position, whatever the caller computed for it.
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  c->transform().setAnchoredPosition(position);
}

Vec2 ScrollRect::normalizedPosition() const {
  const Bounds b = bounds();
  Vec2 n(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    const float contentSize = b.content.size()[axis], viewSize = b.view.size()[axis];
    // With nothing hidden the division below would be by zero, so the answer is just one end or
    // the other.
    if (contentSize <= viewSize) n[axis] = b.view.min()[axis] > b.content.min()[axis] ? 1.0f : 0.0f;
    else n[axis] = (b.view.min()[axis] - b.content.min()[axis]) / (contentSize - viewSize);
  }
  return n;
}

void ScrollRect::setNormalized(float value, int axis) {
  GameObject* c = content_.get();
  if (!c) return;
  const Bounds b = bounds();
  const float hidden = b.content.size()[axis] - b.view.size()[axis];
  // With content of 500, a view of 200 and value 0.25, hidden is 300 and the content's lower edge
  // goes 75 units below the view's. The value is not clamped, and the position is written
  // directly, so this also moves an axis that is locked for the user.
  const float contentMin = b.view.min()[axis] - value * hidden;
  Vec2 position = c->transform().anchoredPosition();
  const float next = position[axis] + contentMin - b.content.min()[axis];
  // Differences up to 0.01 units are ignored, so setting the value just read back does not kill
  // the inertia.
  if (std::abs(position[axis] - next) > 0.01f) {
    position[axis] = next;
    c->transform().setAnchoredPosition(position);
    velocity_[axis] = 0.0f;
  }
}

void ScrollRect::setNormalizedPosition(Vec2 position) {
  setNormalized(position.x, 0);
  setNormalized(position.y, 1);
}
void ScrollRect::setHorizontalNormalizedPosition(float v) { setNormalized(v, 0); }
void ScrollRect::setVerticalNormalizedPosition(float v) { setNormalized(v, 1); }

void ScrollRect::onBeginDrag(PointerEventData& event) {
  GameObject* c = content_.get();
  if (!c || !isActiveAndEnabled()) return;
  const auto local = detail::screenToLocal(viewObject()->transform(), event.position);
  if (!local) return;
  // The drag is measured from these two start points, not step by step, so errors do not add up
  // and the content returns exactly when the pointer does. Both are in the view's space, which
  // does not move with the content.
  pointerStart_ = *local;
  contentStart_ = c->transform().anchoredPosition();
  dragging_ = true;
}

void ScrollRect::onDrag(PointerEventData& event) {
  GameObject* c = content_.get();
  if (!dragging_ || !c || !isActiveAndEnabled()) return;
  const auto local = detail::screenToLocal(viewObject()->transform(), event.position);
  if (!local) return;
  const Bounds b = bounds();
  Vec2 position = contentStart_ + (*local - pointerStart_);
  // The bounds were measured at the current position, so the delta must be counted from there and
  // not from contentStart_.
  const Vec2 offset = offsetFor(b, position - c->transform().anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    // The offset has just put the content on the edge; subtracting the damped distance lets it out
    // again. An overshoot of 100 in a 200 unit view has offset -100, so the content ends about 43
    // past the edge.
    if (offset.x != 0) position.x -= rubberDelta(offset.x, b.view.width);
    if (offset.y != 0) position.y -= rubberDelta(offset.y, b.view.height);
  }
  setContentPosition(position);
}

void ScrollRect::onEndDrag(PointerEventData& /*event*/) { dragging_ = false; }

void ScrollRect::onScroll(PointerEventData& event) {
  GameObject* c = content_.get();
  if (!c || !isActiveAndEnabled()) return;
  // A positive wheel step (away from the user) moves towards the top: the content goes down.
  Vec2 delta{0.0f, -event.scrollDelta};
  if (horizontal && !vertical) delta = {delta.y, 0.0f};
  // Holds until the end of the next lateUpdate(), which uses a softer spring meanwhile.
  scrolling_ = true;
  Vec2 position = c->transform().anchoredPosition() + delta * scrollSensitivity;
  if (movementType == MovementType::Clamped) position += offsetFor(bounds(), position - c->transform().anchoredPosition());
  setContentPosition(position);
}

void ScrollRect::update() {
  // A touch that begins on the view catches the moving content.
  for (const Touch& t : Input::touches()) {
    if (t.phase != TouchPhase::Began) continue;
    GameObject* hit = EventSystem::raycast(t.position);
    if (hit && (hit == gameObject() || hit->isChildOf(gameObject()))) velocity_ = Vec2(0.0f);
  }
}

void ScrollRect::lateUpdate() {
  GameObject* c = content_.get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime();
  // Measured after the frame's events and before any movement; it has to be taken again once the
  // content has moved.
  Bounds b = bounds();
  Vec2 offset = offsetFor(b, Vec2(0.0f));
  if (dt > 0.0f) {
    if (!dragging_ && (offset != Vec2(0.0f) || velocity_ != Vec2(0.0f))) {
      Vec2 position = c->transform().anchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        if (movementType == MovementType::Elastic && offset[axis] != 0) {
          float speed = velocity_[axis];
          // Three times the smoothing time right after a wheel step, so the spring does not at
          // once undo the step.
          const float smoothTime = scrolling_ ? elasticity * 3.0f : elasticity;
          position[axis] = smoothDamp(position[axis], position[axis] + offset[axis], speed, smoothTime, dt);
          if (std::abs(speed) < 1.0f) speed = 0.0f;
          velocity_[axis] = speed;
        } else if (inertia) {
          // Raising the rate to dt makes the slowing independent of the frame rate: two steps of
          // 0.5 s multiply the speed by the same 0.135 as one step of 1 s.
          velocity_[axis] *= std::pow(decelerationRate, dt);
          if (std::abs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
          position[axis] += velocity_[axis] * dt;
        } else {
          velocity_[axis] = 0.0f;
        }
      }
      if (movementType == MovementType::Clamped) position += offsetFor(b, position - c->transform().anchoredPosition());
      setContentPosition(position);
      b = bounds();
    }
    if (dragging_ && inertia) {
      // prevPosition_ still holds the last recorded position here, so this must come before it is
      // updated below. The blend smooths uneven pointer steps: a frame of 0.02 s takes over 20 %
      // of the new speed, one of 0.1 s or more all of it.
      const Vec2 moved = (c->transform().anchoredPosition() - prevPosition_) / dt;
      velocity_ = velocity_ + (moved - velocity_) * std::min(dt * 10.0f, 1.0f);
    }
  }
  if (!horizontal) velocity_.x = 0.0f;
  if (!vertical) velocity_.y = 0.0f;
  const Vec2 position = c->transform().anchoredPosition();
  if (!havePrev_ || b.view != prevView_ || b.content != prevContent_ || position != prevPosition_) {
    // The first pass only records the state, as there is nothing to compare it with.
    const bool first = !havePrev_;
    prevView_ = b.view;
    prevContent_ = b.content;
    prevPosition_ = position;
    havePrev_ = true;
    // Runs after the new state is stored, so a listener that moves the content causes another
    // notification in the next pass, not a lost one.
    if (!first) onValueChanged.invoke(normalizedPosition());
  }
  scrolling_ = false;
  animating_.set(!dragging_ && (velocity_ != Vec2(0.0f) || offsetFor(b, Vec2(0.0f)) != Vec2(0.0f)));
}

void ScrollRect::onDisable() {
  // Later onDrag() calls are ignored until a new drag begins. havePrev_ stays set, so a change
  // made while disabled is still noticed afterwards.
  dragging_ = false;
  velocity_ = Vec2(0.0f);
  animating_.set(false);
}

void ScrollRect::dump(nlohmann::json& out) const {
  const Vec2 n = normalizedPosition();
  out["normalizedPosition"] = {n.x, n.y};
  out["velocity"] = {velocity_.x, velocity_.y};
}

void ScrollRect::remapReferences(const ObjectRemap& remap) {
  remap.remap(content_);
  remap.remap(viewport_);
  onValueChanged.remapReferences(remap);
}

}  // namespace engine
