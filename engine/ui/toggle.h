#pragma once
// Toggle: an on/off switch. A tap flips isOn while it is interactable; onValueChanged runs
// with the new state whenever it changes, from the user or from code (setIsOnWithoutNotify
// changes it silently). The graphic (a check mark) is shown only while the toggle is on.
// In a toggle group, switching one toggle on switches the others of the group off; unless
// the group allows all off, the last one on stays on.

#include "engine/ui/event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle_group.h"

namespace engine {

class Toggle : public ComponentT<Toggle, Selectable>, public IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "Toggle";

  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);

  Graphic* graphic() const { return graphic_.get(); }
  void setGraphic(Graphic* graphic);
  ToggleGroup* group() const { return group_.get(); }
  void setGroup(ToggleGroup* group);

  void onPointerClick(PointerEventData& event) override;
  // Adds "isOn" to the selectable's keys.
  void dump(nlohmann::json& out) const override;
  void remapReferences(const ObjectRemap& remap) override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  void showGraphic();

  bool isOn_ = true;
  Weak<Graphic> graphic_;
  Weak<ToggleGroup> group_;
};

}  // namespace engine
