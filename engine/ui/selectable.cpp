/*
 * Turns pointer events and settings into one visual state and fades the target graphic's tint
 * towards that state's colour. The event handlers only record flags; currentState() derives the
 * state from them on demand, and update() drops stale flags before it moves the tint. The
 * selection is not kept per widget but in one weak slot of the shared event state, so selecting
 * one widget deselects another. Subclasses that override update() or the handlers have to call
 * these versions to keep press, selection and tint working.
 */
#include "engine/ui/selectable.h"

#include "engine/base/redraw.h"
#include "engine/platform/input.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/detail/event_state.h"
#include "engine/ui/graphic.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// The slot is weak, so a destroyed widget does not stay selected.
Weak<Selectable>& selected() { return detail::eventState().selected; }

const char* stateName(Selectable::State s) {
  switch (s) {
    case Selectable::State::Normal: return "normal";
    case Selectable::State::Highlighted: return "highlighted";
    case Selectable::State::Pressed: return "pressed";
    case Selectable::State::Selected: return "selected";
    case Selectable::State::Disabled: return "disabled";
  }
  return "normal";
}

nlohmann::json colorJson(Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

// Both fade ends start at the copied tint, so a copy made in the middle of a fade does not
// continue it.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      IPointerEnterHandler(other),
      IPointerExitHandler(other),
      interactable_(other.interactable_),
      colors_(other.colors_),
      transition_(other.transition_),
      targetGraphic_(other.targetGraphic_),
      tint_(other.tint_),
      fadeFrom_(other.tint_),
      fadeTo_(other.tint_) {}

void Selectable::setInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  if (!on) {
    // Cleared before deselect(), so onDeselected() already finds the widget released. The hover
    // flag stays: the pointer may still be there when the widget is switched on again.
    pointerDown_ = false;
    deselect();
  }
}

bool Selectable::isInteractable() const {
  if (!interactable_) return false;
  const GameObject* o = gameObject();
  return !o || CanvasGroup::effectiveFor(*o).interactable;
}

void Selectable::setColors(const ColorBlock& colors) {
  if (colors_ == colors) return;
  colors_ = colors;
  // The tint itself is left alone; the next update() sees the new target and fades to it.
  Redraw::request();
}

void Selectable::setTransition(Transition t) {
  if (transition_ == t) return;
  transition_ = t;
  updateTint(true);
}

void Selectable::setTargetGraphic(Graphic* graphic) {
  targetGraphic_ = graphic;
  updateTint(true);
}

Selectable::State Selectable::currentState() const {
  if (!isInteractable()) return State::Disabled;
  // A press also selects the widget, so Pressed must be tested before Selected or it would hardly
  // ever show.
  if (pointerDown_) return State::Pressed;
  if (isSelected()) return State::Selected;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

Color Selectable::targetTint() const {
  // White is neutral for a multiplied tint, so the graphic shows its own colour.
  if (transition_ != Transition::ColorTint) return Color::white();
  Color c = colors_.normalColor;
  switch (currentState()) {
    case State::Normal: break;
    case State::Highlighted: c = colors_.highlightedColor; break;
    case State::Pressed: c = colors_.pressedColor; break;
    case State::Selected: c = colors_.selectedColor; break;
    case State::Disabled: c = colors_.disabledColor; break;
  }
  const float m = colors_.colorMultiplier;
  // The multiplier applies to alpha too: with 1.5, a channel of 0.8 gives 1.2 and is cut to 1, and
  // an alpha of 0.5 becomes 0.75.
  return {std::min(c.r * m, 1.0f), std::min(c.g * m, 1.0f), std::min(c.b * m, 1.0f), std::min(c.a * m, 1.0f)};
}

bool Selectable::isSelected() const { return selected().get() == this; }

void Selectable::select() {
  Selectable* previous = selected().get();
  // Stamped even when already selected, because update() uses it to tell a touch on this widget
  // from one elsewhere.
  selectedAtFrame_ = Time::frameCount();
  if (previous == this) return;
  // The slot changes hands before the callback, so onDeselected() sees the new selection and a
  // deselect() called from it does nothing.
  selected() = this;
  if (previous) previous->onDeselected();
}

void Selectable::deselect() {
  if (!isSelected()) return;
  // Emptied first for the same reason: a nested deselect() returns at once.
  selected().reset();
  onDeselected();
}

Selectable* Selectable::currentSelected() { return selected().get(); }

void Selectable::onPointerDown(PointerEventData& event) {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  pointerDown_ = true;
  pointerId_ = event.pointerId;
  select();
}

void Selectable::onPointerUp(PointerEventData& /*event*/) { pointerDown_ = false; }
void Selectable::onPointerEnter(PointerEventData& /*event*/) { pointerInside_ = true; }
void Selectable::onPointerExit(PointerEventData& /*event*/) { pointerInside_ = false; }

void Selectable::onEnable() { updateTint(true); }

void Selectable::onDisable() {
  // Reset here so that the flag does not depend on another update() to end the fade.
  fading_.set(false);
  pointerDown_ = false;
  pointerInside_ = false;
  deselect();
}

void Selectable::update() {
  // A touch that begins anywhere but on this widget ends its selection.
  if (isSelected() && selectedAtFrame_ != Time::frameCount())
    for (const Touch& t : Input::touches())
      if (t.phase == TouchPhase::Began) {
        deselect();
        break;
      }
  // A pointer that vanished without an up event (cancelled touch) stops pressing.
  if (pointerDown_) {
    bool present = false;
    for (const Touch& t : Input::touches()) present = present || t.fingerId == pointerId_;
    if (!present) pointerDown_ = false;
  }
  updateTint(false);
}

void Selectable::updateTint(bool instant) {
  const Color target = targetTint();
  if (target != fadeTo_) {
    // A change in the middle of a fade starts from the tint shown, so there is no jump. Going from
    // 1 to 0.8 and turned back halfway, it starts at 0.9 and takes the full duration again.
    fadeFrom_ = tint_;
    fadeTo_ = target;
    fadeElapsed_ = 0.0f;
  }
  Color next = fadeTo_;
  if (!instant && colors_.fadeDuration > 0.0f) {
    fadeElapsed_ += Time::unscaledDeltaTime();
    // The last step lands exactly on the target, which ends the fade.
    if (fadeElapsed_ < colors_.fadeDuration) next = lerp(fadeFrom_, fadeTo_, fadeElapsed_ / colors_.fadeDuration);
  }
  fading_.set(next != fadeTo_);
  if (next != tint_) {
    tint_ = next;
    Redraw::request();
  }
  // Passed on even when unchanged, so a graphic assigned later gets the current tint too.
  if (Graphic* graphic = targetGraphic()) graphic->setTintColor(tint_);
}

void Selectable::dump(nlohmann::json& out) const {
  out["interactable"] = interactable_;
  out["state"] = stateName(currentState());
  out["tint"] = colorJson(tint_);
}

void Selectable::remapReferences(const ObjectRemap& remap) { remap.remap(targetGraphic_); }

}  // namespace engine
