/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle. User input
 * takes one path: a press, a drag event or a moved touch goes to followPointer(), which turns the
 * screen point into a fraction of the track, and from there through setNormalizedValue() to set().
 * Code enters at set() as well, so clamping, redrawing and notifying happen in one place. Press
 * state and pointer id come from Selectable, whose handlers must run for dragging to work.
 */
#include "engine/ui/slider.h"

#include "engine/platform/input.h"
#include "engine/ui/detail/rect_math.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A range given backwards works: from 10 to 0, the value 2
  // gives -8 / -10 = 0.8.
  if (std::abs(maxValue_ - minValue_) < 1e-6f) return 0.0f;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

// From 10 to 20, 0.25 gives 12.5, which whole numbers turn into 13.
void Slider::setNormalizedValue(float v) { setValue(minValue_ + (maxValue_ - minValue_) * std::clamp(v, 0.0f, 1.0f)); }

// A new range or rounding applies to the current value at once.
template <class T>
void Slider::changeSetting(T& field, T v) {
  if (field == v) return;
  field = v;
  set(value_, true);
  // Needed although set() draws too, because set() returns early when the value stays: 0.5 in 0 to
  // 1 is half way, but a quarter once the maximum is 2.
  updateVisuals();
}

// Each limit takes effect at once, so moving both can notify twice: from 0 to 1 with value 0.5, a
// minimum of 10 first gives 1, then a maximum of 20 gives 10.
void Slider::setMinValue(float v) { changeSetting(minValue_, v); }
void Slider::setMaxValue(float v) { changeSetting(maxValue_, v); }
void Slider::setWholeNumbers(bool on) { changeSetting(wholeNumbers_, on); }

void Slider::setDirection(Direction d) {
  if (direction_ == d) return;
  direction_ = d;
  updateVisuals();
}

void Slider::setFillRect(GameObject* fill) {
  fill_ = fill;
  updateVisuals();
}

void Slider::setHandleRect(GameObject* handle) {
  handle_ = handle;
  updateVisuals();
}

float Slider::clampValue(float v) const {
  // Sorted because std::clamp requires its lower bound not to exceed the upper one.
  const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
  const float next = clampValue(v);
  // Ends the recursion when a listener sets the same value again.
  if (next == value_) return;
  value_ = next;
  // Drawn before the event, so listeners find the fill and handle already in place.
  updateVisuals();
  if (notify) onValueChanged.invoke(value_);
}

int Slider::axis() const {
  return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

void Slider::updateVisuals() {
  const float n = normalizedValue();
  const int a = axis();
  if (GameObject* fill = fill_.get()) {
    RectTransform& t = fill->transform();
    Vec2 lo(0.0f), hi(1.0f);
    // At 0.3 the fill's anchors run from 0 to 0.3, or from 0.7 to 1 when reversed. Across the axis
    // the fill is stretched over the whole parent, while the handle below keeps its own anchors.
    if (reversed()) lo[a] = 1.0f - n;
    else hi[a] = n;
    t.setAnchors(lo, hi);
  }
  if (GameObject* handle = handle_.get()) {
    RectTransform& t = handle->transform();
    Vec2 lo = t.anchorMin(), hi = t.anchorMax();
    lo[a] = hi[a] = reversed() ? 1.0f - n : n;
    t.setAnchors(lo, hi);
  }
}

// The anchors are fractions of the parent's rectangle, so the pointer has to be measured in that
// same rectangle for the handle to land under it.
GameObject* Slider::trackArea() const {
  if (GameObject* h = handle_.get(); h && h->parent()) return h->parent();
  if (GameObject* f = fill_.get(); f && f->parent()) return f->parent();
  return gameObject();
}

void Slider::followPointer(Vec2 screenPoint) {
  GameObject* area = trackArea();
  if (!area) return;
  const auto local = detail::screenToLocal(area->transform(), screenPoint);
  if (!local) return;
  const Rect r = area->transform().rect();
  const int a = axis();
  const float length = r.size()[a];
  if (length <= 0.0f) return;
  // With a track from -100 to 100, a pointer at 50 and a press offset of 10, this is (50 - 10 +
  // 100) / 200 = 0.7, or 0.3 when reversed.
  float n = ((*local)[a] - pressOffset_[a] - r.min()[a]) / length;
  n = std::clamp(n, 0.0f, 1.0f);
  if (reversed()) n = 1.0f - n;
  setNormalizedValue(n);
}

void Slider::onPointerDown(PointerEventData& event) {
  Selectable::onPointerDown(event);
  // The base class refuses the press when the widget is disabled or not interactable.
  if (!isPressed()) return;
  // Cleared before followPointer(), which would otherwise subtract the grip of an earlier press.
  pressOffset_ = Vec2(0.0f);
  GameObject* handle = handle_.get();
  if (handle && handle->activeInHierarchy() && detail::containsScreenPoint(handle->transform(), event.position)) {
    // Keep the grip: the handle does not jump to the pointer when it is pressed directly.
    if (auto local = detail::screenToLocal(handle->transform(), event.position)) {
      const Rect hr = handle->transform().rect();
      const Vec2 inArea = detail::localToLocal(handle->transform(), *local, trackArea()->transform());
      const Vec2 centre = detail::localToLocal(handle->transform(), hr.center(), trackArea()->transform());
      // Taken in the track's space, where followPointer() subtracts it: gripped 4 units right of
      // its centre, the handle stays 4 units behind the pointer.
      pressOffset_ = inArea - centre;
    }
  } else {
    followPointer(event.position);
  }
  lastPointer_ = event.position;
}

void Slider::onDrag(PointerEventData& event) {
  if (!isPressed() || !isInteractable()) return;
  // Remembered so that update() does not handle the same position a second time.
  lastPointer_ = event.position;
  followPointer(event.position);
}

void Slider::update() {
  // Follow the holding pointer from the first pixel (drag events start only past the drag
  // threshold).
  if (isPressed() && isInteractable())
    for (const Touch& t : Input::touches())
      if (t.fingerId == pressingPointer() && t.position != lastPointer_) {
        lastPointer_ = t.position;
        followPointer(t.position);
      }
  // Comes last because it may end the press, and the loop above needs it.
  Selectable::update();
}

void Slider::dump(nlohmann::json& out) const {
  Selectable::dump(out);
  out["value"] = value_;
  out["minValue"] = minValue_;
  out["maxValue"] = maxValue_;
  if (wholeNumbers_) out["wholeNumbers"] = true;
}

void Slider::remapReferences(const ObjectRemap& remap) {
  Selectable::remapReferences(remap);
  onValueChanged.remapReferences(remap);
  remap.remap(fill_);
  remap.remap(handle_);
}

}  // namespace engine
