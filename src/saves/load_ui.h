#pragma once
// LoadUI: the load panel of one slot: load it, rewrite it with the portrait on screen,
// delete it, rename it or edit its notes. Layout by position:
// child 0 the load button, child 1 the update button, child 2 the delete button, child 3
// the notes preview (a button; its child 0 the label), child 4 the name input field; the
// last child is the cancel button, its child 0 the cancel label. The "export" and "import"
// controls are found by name.

#include "engine/scene/game_object.h"

#include <string>

class NotesUI;
class SaveManager;
namespace engine {
class Button;
}

class LoadUI : public engine::ComponentT<LoadUI> {
 public:
  static constexpr const char* kTypeName = "LoadUI";
  // The longest name a slot takes, in characters.
  static constexpr int kNameLimit = 60;

  int profile = -1;
  engine::Weak<NotesUI> nU;

  void TurnOn(int p, SaveManager* sm, NotesUI* notesU, engine::Button* caller);
  void TurnOff();
  // Stores the name of the slot shown; an empty name is refused (the slot would drop out of
  // the list with its records still stored).
  void SaveName(const std::string& name);
  void StartNotesEditor();
  // The import control's answer: the .vellory file at `path` becomes a new slot with its
  // button, and the panel closes; a file that is refused changes nothing and a card says
  // why. An empty path (the chooser cancelled) does nothing.
  void ImportFile(const std::string& path, SaveManager* sm);
  void setButtonColors(engine::GameObject* load, engine::GameObject* update);

  void dump(nlohmann::json& out) const override;
  void remapReferences(const engine::ObjectRemap& remap) override { remap.remap(nU); }
};
