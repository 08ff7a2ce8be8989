/*
 * Keeps a weak list of member toggles and switches the others off when one goes on. Queries and
 * switching both go through toggles(), so dead, inactive and disabled members are skipped and keep
 * their state.
 */
#include "engine/ui/toggle_group.h"

#include "engine/ui/toggle.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (const Weak<Toggle>& w : members_)
    if (Toggle* t = w.get(); t && t->isActiveAndEnabled()) out.push_back(t);
  return out;
}

bool ToggleGroup::anyTogglesOn() const { return activeToggle() != nullptr; }

Toggle* ToggleGroup::activeToggle() const {
  for (Toggle* t : toggles())
    if (t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::setAllTogglesOff() {
  // Raised for the length of the loop so that the last toggle that is on can go off too, then put
  // back.
  const bool allowed = allowSwitchOff;
  allowSwitchOff = true;
  for (Toggle* t : toggles()) t->setIsOn(false);
  allowSwitchOff = allowed;
}

void ToggleGroup::add(Toggle* toggle) {
  for (const Weak<Toggle>& w : members_)
    if (w.get() == toggle) return;
  std::erase_if(members_, [](const Weak<Toggle>& w) { return !w; });
  members_.emplace_back(toggle);
}

void ToggleGroup::remove(Toggle* toggle) {
  std::erase_if(members_, [&](const Weak<Toggle>& w) { return !w || w.get() == toggle; });
}

void ToggleGroup::notifyOn(Toggle* toggle, bool notify) {
  for (Toggle* t : toggles()) {
    if (t == toggle || !t->isOn()) continue;
    // Writes the field directly instead of calling setIsOn, so the graphic and the event are
    // handled here.
    t->isOn_ = false;
    t->showGraphic();
    if (notify) t->onValueChanged.invoke(false);
  }
}

void ToggleGroup::dump(nlohmann::json& out) const {
  if (allowSwitchOff) out["allowSwitchOff"] = true;
}

}  // namespace engine
