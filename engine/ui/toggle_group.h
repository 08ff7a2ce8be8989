#pragma once
// Toggle group: at most one of its toggles is on. Toggles join by Toggle::setGroup while they
// are enabled. With allowSwitchOff off (the default) a tap on the toggle that is on keeps it
// on, so one always stays on once one was.

#include "engine/scene/game_object.h"

#include <vector>

namespace engine {

class Toggle;

class ToggleGroup : public ComponentT<ToggleGroup> {
 public:
  static constexpr const char* kTypeName = "ToggleGroup";

  ToggleGroup() = default;
  // Copies the setting; members join the copy as they are enabled.
  ToggleGroup(const ToggleGroup& other) : ComponentT(other), allowSwitchOff(other.allowSwitchOff) {}

  bool allowSwitchOff = false;

  // The enabled members, in the order they joined.
  std::vector<Toggle*> toggles() const;
  bool anyTogglesOn() const;
  // The first member that is on, or nullptr.
  Toggle* activeToggle() const;
  // Switches every member off (and notifies), whatever allowSwitchOff says.
  void setAllTogglesOff();

  void dump(nlohmann::json& out) const override;

 private:
  friend class Toggle;
  void add(Toggle* toggle);
  void remove(Toggle* toggle);
  // A member was switched on: the others go off.
  void notifyOn(Toggle* toggle, bool notify);

  std::vector<Weak<Toggle>> members_;
};

}  // namespace engine
