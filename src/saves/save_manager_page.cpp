// SaveManager on the save/load page: the slot buttons, and opening the new-portrait panel
// and the load panel over the menu.

#include "src/saves/save_manager.h"

#include "engine/io/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "src/dressup/dress_manager.h"
#include "src/lang/language_support.h"
#include "src/saves/load_ui.h"
#include "src/saves/notes_ui.h"
#include "src/saves/portrait_ui.h"
#include "src/saves/save_panel.h"
#include "src/saves/save_texts.h"

#include <nlohmann/json.hpp>

using engine::Button;
using engine::GameObject;
using engine::Weak;

namespace {

// The slot number follows this prefix in an object's name: InstantiateButton writes it, slotButton
// searches by it and dump reads the number back, so all three depend on one spelling.
constexpr std::string_view kSlotPrefix = "slot ";

// The panel's component, made from its template under the root on first use.
template <class Panel>
Panel* panelFrom(engine::Weak<Panel>& held, const SaveManager::Template& make, GameObject* root) {
  // An empty handle leads to a new panel. With no template or root, or no Panel component on the
  // object made, the handle stays empty and null is returned, so callers have to check.
  if (held) return held.get();
  GameObject* o = make && root ? make(root) : nullptr;
  Panel* panel = o ? o->getComponent<Panel>() : nullptr;
  held = Weak<Panel>(panel);
  return panel;
}

}  // namespace

void SaveManager::start() {
  populateButtons();
  SavePanel::setLabel(saveControl.get(), SaveTexts::saveLabel(engine::Prefs::getInt("Lang")));
  if (auto* language = gameObject()->getComponent<LanguageSupport>()) {
    // The listener holds a weak handle, so once the control is gone setLabel gets null and does
    // nothing.
    Weak<GameObject> control(saveControl);
    language->languageChanged.addListener([control](int lang) {
      SavePanel::setLabel(control.get(), SaveTexts::saveLabel(lang));
    });
  }
  if (DressManager* dm = gameObject()->getComponent<DressManager>()) {
    Weak<SaveManager> self(this);
    dm->dumpParts["saves"] = [self](nlohmann::json& out) {
      if (self) self->dump(out);
    };
    dm->escapeClosers.push_back([self] { return self && self->closeTopPanel(); });
  }
}

GameObject* SaveManager::sceneRoot() const { return gameObject(); }

// SAVEn bounds the slot numbers; SAVE0, SAVE1 and so on hold the names. An empty name leaves a gap
// without renumbering: with SAVEn at 3 and SAVE1 empty, the buttons are "slot 0" and "slot 2".
void SaveManager::populateButtons() {
  const int count = engine::Prefs::getInt("SAVEn");
  for (int i = 0; i < count; ++i) {
    const std::string name = engine::Prefs::getString("SAVE" + std::to_string(i));
    if (!name.empty()) InstantiateButton(name, i);
  }
}

Button* SaveManager::InstantiateButton(const std::string& val, int i) {
  GameObject* tmpl = SaveProfile.get();
  GameObject* list = slotList.get();
  if (!tmpl || !list) return nullptr;
  GameObject* copy = engine::instantiate(*tmpl, list);
  copy->setName(std::string(kSlotPrefix) + std::to_string(i));
  copy->setActive(true);
  SavePanel::setLabel(copy, val);
  Button* b = copy->getComponent<Button>();
  if (!b) return nullptr;
  engine::ColorBlock colors = b->colors();
  // Starts from the button's current colours, so states not named here keep the template's.
  colors.normalColor = colors.disabledColor = colors.highlightedColor = DressManager::themeColor();
  b->setColors(colors);
  Weak<SaveManager> self(this);
  Weak<Button> button(b);
  b->onClick.addListener([self, button, i] {
    if (self) self->LoadNotify(i, button.get());
  });
  return b;
}

// Callers fetch their own panel first: one made just then joins the same root, and the editor has
// to come after it in sibling order.
NotesUI* SaveManager::notesEditor() {
  NotesUI* notes = panelFrom(nu, NoteEditor, sceneRoot());
  if (notes) notes->gameObject()->setAsLastSibling();
  return notes;
}

void SaveManager::SaveNotify() {
  portraitUI* panel = panelFrom(pu, NewProfile, sceneRoot());
  NotesUI* notes = notesEditor();
  // Returns before the menu is switched off, which would otherwise stay off with no panel over it.
  if (!panel) return;
  panel->TurnOn(this, notes, getNext());
  SavePanel::setMenuInteractive(gameObject(), false);
}

void SaveManager::LoadNotify(int p, Button* caller) {
  LoadUI* panel = panelFrom(lu, LoadProfile, sceneRoot());
  NotesUI* notes = notesEditor();
  if (!panel) return;
  panel->TurnOn(p, this, notes, caller);
  SavePanel::setMenuInteractive(gameObject(), false);
}

Button* SaveManager::slotButton(int p) const {
  GameObject* list = slotList.get();
  GameObject* o = list ? list->find(std::string(kSlotPrefix) + std::to_string(p)) : nullptr;
  return o ? o->getComponent<Button>() : nullptr;
}

// Presses the open panel's own button instead of hiding the panel, so that button's listeners run
// as they do for a tap. The notes editor is tested first because it can lie over either of the
// others; its button is child 0, theirs the last child. One call deals with one panel, and false
// means that none was open or the button was not found.
bool SaveManager::closeTopPanel() {
  auto press = [](GameObject* control) {
    Button* b = SavePanel::button(control);
    if (b) b->onClick.invoke();
    return b != nullptr;
  };
  if (nu && SavePanel::isOpen(nu->gameObject())) return press(SavePanel::child(nu->gameObject(), 0));
  if (pu && SavePanel::isOpen(pu->gameObject())) return press(SavePanel::lastChild(pu->gameObject()));
  if (lu && SavePanel::isOpen(lu->gameObject())) return press(SavePanel::lastChild(lu->gameObject()));
  return false;
}

void SaveManager::dump(nlohmann::json& out) const {
  out["saving"] = pending_;
  nlohmann::json slots = nlohmann::json::array();
  if (GameObject* list = slotList.get())
    for (std::size_t i = 0; i < list->childCount(); ++i) {
      GameObject* o = list->child(i);
      // rfind from position 0 matches only at the start of the name. Cutting off the five prefix
      // characters turns "slot 12" into 12; what follows the prefix must be a number, as std::stoi
      // throws otherwise.
      if (!o->activeSelf() || o->name().rfind(kSlotPrefix, 0) != 0) continue;
      const engine::Label* label = SavePanel::labelOf(o);
      slots.push_back({{"button", o->name()},
                       {"slot", std::stoi(o->name().substr(kSlotPrefix.size()))},
                       {"label", label ? label->text() : std::string()}});
    }
  out["slots"] = slots;
  auto panel = [](const auto& held) {
    nlohmann::json p = nullptr;
    if (held) held->dump(p);
    return p;
  };
  out["loadPanel"] = panel(lu);
  out["newPanel"] = panel(pu);
  out["notesEditor"] = panel(nu);
}

void SaveManager::remapReferences(const engine::ObjectRemap& remap) {
  remap.remap(SaveProfile);
  remap.remap(slotList);
  remap.remap(saveControl);
  remap.remap(lu);
  remap.remap(pu);
  remap.remap(nu);
}
