#pragma once
// LanguageSupport: switching the dress-up menu's interface language. It sits on the menu's
// root object; the dress-up panel is that object's first child. Choosing a language in the
// drop-down (child 5 of the panel) rewrites the labels that come from the layout, stores the
// choice in "Lang" and relabels the colour panel's remove button. Texts built in code keep
// their language until they are built again, unless they listen to languageChanged.
//
// The labels that receive the 24 layout texts (MenuTexts::LayoutTexts), in order: the
// welcome overlay (child 2 of the panel's child 1), the first child of each category button
// (children of the panel's child 0's first child), the first child of children 3 and 4, the
// label on child 6, the first child of child 7, the label on child 8 (the about text) and
// the first child of each child of child 8 that has children (the tab legend).

#include "engine/scene/game_object.h"
#include "engine/ui/event.h"

#include <functional>
#include <vector>

namespace engine {
class Label;
}

class LanguageSupport : public engine::ComponentT<LanguageSupport> {
 public:
  static constexpr const char* kTypeName = "LanguageSupport";

  // Sets the drop-down to the position of language index i (outside 1..7: position i).
  void setLanguageDropdown(int i);
  // The drop-down's change handler: position i to the language index, then ChangeLanguage.
  void languageWrapper(int i);
  // Applies language i (0..7; anything else does nothing).
  void ChangeLanguage(int i);
  // The labels in the order above; an absent label is a null entry.
  std::vector<engine::Label*> GetLanguageInputs() const;
  // Sets the remove button's label of the colour panel whose picker is on `cpa`'s object.
  static void setMaster(int i, engine::GameObject* cpa);

  // The object of the colour panel's picker while it exists (installed by the menu).
  std::function<engine::GameObject*()> colorPicker;
  // Runs with the new language once ChangeLanguage has applied and stored it.
  engine::Event<int> languageChanged;
};
