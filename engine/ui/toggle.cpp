/*
 * Holds an on/off state, shows it by enabling a graphic and coordinates it with an optional group.
 * Clicks and code both end in set(), where the group may veto a change. Membership follows the
 * enabled state: onEnable() joins the group and onDisable() leaves it, while the reference is kept
 * for the next time.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

#include <nlohmann/json.hpp>

namespace engine {

void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::set(bool on, bool notify) {
  ToggleGroup* g = group_.get();
  const bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
  // The last toggle on in a group that must keep one on stays on.
  if (grouped && !on && isOn_ && !g->allowSwitchOff) {
    bool otherOn = false;
    for (Toggle* t : g->toggles()) otherOn = otherOn || (t != this && t->isOn_);
    // Returns before anything changes, so clicking the only toggle that is on has no effect and
    // sends no event.
    if (!otherOn) return;
  }
  if (isOn_ == on) return;
  // Set before the group is told, so that when another toggle is switched off in response, the
  // check above finds this one on.
  isOn_ = on;
  showGraphic();
  if (grouped && on) g->notifyOn(this, notify);
  // Comes after the group's turn, so listeners hear of it once the group has reacted.
  if (notify) onValueChanged.invoke(isOn_);
}

void Toggle::showGraphic() {
  if (Graphic* g = graphic_.get()) g->setEnabled(isOn_);
}

void Toggle::setGraphic(Graphic* graphic) {
  graphic_ = graphic;
  showGraphic();
}

void Toggle::setGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->remove(this);
  group_ = group;
  // A disabled toggle only stores the reference; onEnable() joins later.
  if (group && isActiveAndEnabled()) {
    group->add(this);
    if (isOn_) group->notifyOn(this, true);
  }
}

void Toggle::onEnable() {
  Selectable::onEnable();
  if (ToggleGroup* g = group_.get()) {
    g->add(this);
    if (isOn_ && g->isActiveAndEnabled()) g->notifyOn(this, true);
  }
  showGraphic();
}

void Toggle::onDisable() {
  // Leaves first, so the group no longer counts this toggle while the base class shuts down.
  if (ToggleGroup* g = group_.get()) g->remove(this);
  Selectable::onDisable();
}

void Toggle::onPointerClick(PointerEventData& /*event*/) {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  // Goes through set(), so the group's rule holds for clicks too.
  setIsOn(!isOn_);
}

void Toggle::dump(nlohmann::json& out) const {
  Selectable::dump(out);
  out["isOn"] = isOn_;
}

void Toggle::remapReferences(const ObjectRemap& remap) {
  Selectable::remapReferences(remap);
  onValueChanged.remapReferences(remap);
  remap.remap(graphic_);
  remap.remap(group_);
}

}  // namespace engine
