#pragma once
// Drop-down list: a caption showing the chosen option and, while open, a list of every
// option over the whole screen. A tap on the closed drop-down opens the list; a tap on an
// option chooses it and closes the list; a tap anywhere else closes it without a change.
//
// The list is a copy of `templateObject` (kept inactive in the scene): a scroll view whose
// content holds one item, an object with a Toggle that contains itemText (and itemImage).
// Opening copies the template into a new canvas sorted above every other (a root of the
// drop-down's scene, with a transparent blocker under the list that catches outside taps),
// at the place the template has relative to the drop-down (above it when it would leave
// the screen), makes one item per option, checks the chosen one and scrolls it into view.
// WidgetBuilder::dropdown builds the usual structure.
//
// value is the chosen option's index; onValueChanged runs with it when it changes, from the
// user or from code (setValueWithoutNotify changes it silently).

#include "engine/gfx/sprite.h"
#include "engine/ui/event.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/selectable.h"

#include <string>
#include <vector>

namespace engine {

struct DropdownOption {
  std::string text;
  SpritePtr image;  // may be empty
};

class Dropdown : public ComponentT<Dropdown, Selectable>, public IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "Dropdown";

  Dropdown() = default;
  // Copies the settings, options and scene-bound listeners; the copy starts closed.
  Dropdown(const Dropdown& other);

  Event<int> onValueChanged;

  const std::vector<DropdownOption>& options() const { return options_; }
  // Replacing or adding options keeps value inside the list and refreshes the caption.
  void setOptions(std::vector<DropdownOption> options);
  void addOptions(const std::vector<std::string>& texts);
  void clearOptions();

  int value() const { return value_; }
  // Clamped to the options; notifies when it changes.
  void setValue(int index);
  void setValueWithoutNotify(int index);

  GameObject* templateObject() const { return template_.get(); }
  void setTemplate(GameObject* templateObject) { template_ = templateObject; }
  Label* captionText() const { return captionText_.get(); }
  void setCaptionText(Label* label);
  Image* captionImage() const { return captionImage_.get(); }
  void setCaptionImage(Image* image);
  Label* itemText() const { return itemText_.get(); }
  void setItemText(Label* label) { itemText_ = label; }
  Image* itemImage() const { return itemImage_.get(); }
  void setItemImage(Image* image) { itemImage_ = image; }

  // Seconds the opening list fades in.
  float alphaFadeSpeed = 0.15f;

  bool isExpanded() const { return static_cast<bool>(overlay_); }
  // Opens the list (when active, interactable and closed); logs once when the template does
  // not have the structure above.
  void show();
  // Closes the list at once.
  void hide();
  // Shows the chosen option in the caption.
  void refreshShownValue();
  // The open list's copy of the template (nullptr while closed).
  GameObject* list() const { return list_.get(); }

  void onPointerClick(PointerEventData& event) override;
  // Adds "value", "options" (their texts) and "expanded" while open.
  void dump(nlohmann::json& out) const override;
  void remapReferences(const ObjectRemap& remap) override;

 protected:
  void onDisable() override;

 private:
  void set(int index, bool notify);
  void selectItem(int index);

  std::vector<DropdownOption> options_;
  int value_ = 0;
  Weak<GameObject> template_;
  Weak<Label> captionText_;
  Weak<Image> captionImage_;
  Weak<Label> itemText_;
  Weak<Image> itemImage_;
  Weak<GameObject> overlay_;
  Weak<GameObject> list_;
};

}  // namespace engine
