#pragma once
// portraitUI: the new-portrait panel, which asks for a name and starts a new save into the
// slot getNext() chose when it opened. Layout by position: child 0 the OK button, child 1
// the notes button, child 2 the title label, child 3 the name input field ("name"); the last
// child is the cancel button, its child 0 the cancel label. Each button's label is its
// child 0.

#include "engine/scene/game_object.h"

class NotesUI;
class SaveManager;

class portraitUI : public engine::ComponentT<portraitUI> {
 public:
  static constexpr const char* kTypeName = "portraitUI";

  // The slot the panel saves into (-1 while closed).
  int slot = -1;

  void TurnOn(SaveManager* sm, NotesUI* nu, int p);
  void TurnOff();
  void setButtonColors(engine::GameObject* load, engine::GameObject* update);
  void removeAllListeners(engine::GameObject* load, engine::GameObject* update);

  void dump(nlohmann::json& out) const override;
};
