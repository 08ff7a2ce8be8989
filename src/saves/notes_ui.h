#pragma once
// NotesUI: the notes editor of a slot, a pop-up that the new-portrait panel and the load
// panel open. Layout by position: child 0 the OK button (its child 0 the label), child 2 the
// title label, the last child the multi-line input field (`tmp`). The notes are stored under
// profile+"NOTES" when the editor closes; `profile` stays at the last slot after closing.

#include "engine/scene/game_object.h"
#include "engine/ui/input_field.h"

class NotesUI : public engine::ComponentT<NotesUI> {
 public:
  static constexpr const char* kTypeName = "NotesUI";
  // The longest notes the editor takes, in characters.
  static constexpr int kNotesLimit = 2000;

  int profile = -1;
  engine::Weak<engine::InputField> tmp;

  void TurnOn(int p);
  void SaveNotes();
  void TurnOff();

  void dump(nlohmann::json& out) const override;
  void remapReferences(const engine::ObjectRemap& remap) override { remap.remap(tmp); }
};
