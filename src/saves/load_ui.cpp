/*
 * Fills one shared panel with the data of a saved slot and ties its buttons to that slot. TurnOn
 * reads the stored name and notes, replaces the listeners left by the slot shown before, and only
 * then sets `profile`. SaveName and StartNotesEditor act on `profile` and do nothing while it is
 * -1, whereas the button listeners carry their own copy of the slot number. ImportFile brings in a
 * new slot and ends by closing the panel through TurnOff.
 */
#include "src/saves/load_ui.h"

#include "engine/io/image_picker.h"
#include "engine/io/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "src/lang/notification_manager.h"
#include "src/lang/vlr_lang.h"
#include "src/saves/notes_ui.h"
#include "src/saves/save_manager.h"
#include "src/saves/save_panel.h"
#include "src/saves/save_texts.h"
#include "src/saves/slot_transfer.h"

#include <nlohmann/json.hpp>

using engine::Button;
using engine::GameObject;
using engine::Prefs;
using engine::Weak;
using SavePanel::child;

void LoadUI::setButtonColors(GameObject* load, GameObject* update) {
  SavePanel::setButtonColor(SavePanel::button(load));
  SavePanel::setButtonColor(SavePanel::button(update));
}

// Can be called again for another slot without closing first, because everything that belongs to
// the slot is set anew. The order matters: old listeners are removed before new ones are added,
// and `profile` comes last.
void LoadUI::TurnOn(int p, SaveManager* sm, NotesUI* notesU, Button* caller) {
  nU = Weak<NotesUI>(notesU);
  // Holds off SaveName and StartNotesEditor while the fields are being filled, so that nothing is
  // stored under the slot shown before.
  profile = -1;
  GameObject* o = gameObject();
  const int lang = Prefs::getInt("Lang");
  const SaveTexts::LoadPanel texts = SaveTexts::loadPanel(lang);
  GameObject* load = child(o, 0);
  GameObject* update = child(o, 1);
  GameObject* del = child(o, 2);
  GameObject* preview = child(o, 3);
  engine::InputField* name = SavePanel::field(child(o, 4));
  // The number goes before the word for notes and after it for the name: slot 7 uses "7NOTES" and
  // "SAVE7".
  const std::string key = std::to_string(p);
  SavePanel::setLabel(preview, Prefs::getString(key + "NOTES"));
  if (name) {
    name->setCharacterLimit(kNameLimit);
    name->setTextWithoutNotify(Prefs::getString("SAVE" + key));
  }
  // The cancel text stands for the whole language: where it equals the English one, these three
  // labels are left as they are. The delete label below is set in either case.
  if (texts.cancel != SaveTexts::loadPanel(VLRLang::English).cancel) {
    SavePanel::setLabel(load, texts.load);
    SavePanel::setLabel(update, texts.update);
    SavePanel::setLabel(SavePanel::lastChild(o), texts.cancel);
  }
  SavePanel::setLabel(del, SaveTexts::deleteLabel(lang));
  setButtonColors(load, update);

  // Without this, the listeners of earlier slots would pile up: after opening slot 3 and then slot
  // 5, one press of delete would remove both.
  for (GameObject* b : {load, update, del})
    if (Button* button = SavePanel::button(b)) button->onClick.removeAllListeners();
  // The OK button belongs to the notes editor, but this panel adds a listener to it at each
  // opening, so it has to be cleared here as well.
  GameObject* notesOk = notesU ? child(notesU->gameObject(), 0) : nullptr;
  if (Button* b = SavePanel::button(notesOk)) b->onClick.removeAllListeners();
  if (name) name->onEndEdit.removeAllListeners();

  // The listeners outlive this call, so they hold weak references and test them when pressed; the
  // manager or the slot's button may be gone by then.
  Weak<SaveManager> manager(sm);
  Weak<Button> slotButton(caller);
  if (Button* b = SavePanel::button(load))
    b->onClick.addListener([manager, p] {
      if (manager) manager->Load(p);
    });
  if (Button* b = SavePanel::button(update))
    // The rewrite removes the stale records in the same commit that writes the new ones,
    // so that the stored settings never hold the slot without its records.
    b->onClick.addListener([manager, p] {
      if (manager) manager->rewrite(p);
    });
  if (Button* b = SavePanel::button(del))
    b->onClick.addListener([slotButton, p] {
      // Deleting goes by the number alone and needs no manager; the slot's button in the list is
      // then destroyed if it still exists.
      SaveManager::Delete(p);
      if (slotButton) engine::destroy(slotButton->gameObject());
    });
  Weak<GameObject> wPreview(preview);
  Weak<NotesUI> editor(notesU);
  if (Button* b = SavePanel::button(notesOk))
    b->onClick.addListener([wPreview, editor] {
      // Only refreshes the preview with the text in the editor. Storing the notes is the work of
      // NotesUI.
      if (wPreview && editor && editor->tmp) SavePanel::setLabel(wPreview.get(), editor->tmp->text());
    });
  // A slot keeps a name: an emptied field shows the stored name again.
  Weak<engine::InputField> wName(name);
  if (name)
    name->onEndEdit.addListener([slotButton, wName, key](const std::string& text) {
      if (text.empty()) {
        if (wName) wName->setTextWithoutNotify(Prefs::getString("SAVE" + key));
        return;
      }
      // Shows the new name on the slot's button at once; this listener does not store it.
      if (slotButton) SavePanel::setLabel(slotButton->gameObject(), text);
    });
  if (Button* b = SavePanel::button(o->find("export"))) {
    SavePanel::setButtonColor(b);
    SavePanel::setLabel(b->gameObject(), SaveTexts::exportLabel(lang));
    b->onClick.removeAllListeners();
    b->onClick.addListener([p] {
      // The name and the language are read at the press, not at the opening, so a name stored in
      // between is the one the file gets.
      const std::string file = SlotTransfer::exportFolder() + "/" +
                               SlotTransfer::exportFileName(Prefs::getString("SAVE" + std::to_string(p)), p);
      std::string notes;
      const engine::Status done = SlotTransfer::exportSlot(p, file, &notes);
      const int language = Prefs::getInt("Lang");
      NotificationManager::notifyOrLog(done ? SaveTexts::exportedTo(language, file)
                                            : SaveTexts::notExported(language, done.error()));
    });
  }
  if (Button* b = SavePanel::button(o->find("import"))) {
    SavePanel::setButtonColor(b);
    SavePanel::setLabel(b->gameObject(), SaveTexts::importLabel(lang));
    b->onClick.removeAllListeners();
    Weak<LoadUI> self(this);
    b->onClick.addListener([self, manager] {
      engine::ImagePicker::pick(
          "Choose a portrait file",
          [self, manager](const std::string& path) {
            // The answer may come after the panel or the manager is gone. Without the panel
            // nothing is imported; a missing manager is passed on as null, which ImportFile allows
            // for.
            if (self) self->ImportFile(path, manager.get());
          },
          {.name = "Vellory portraits", .patterns = {"*.vellory"}});
    });
  }
  profile = p;
  SavePanel::fadeIn(o);
}

void LoadUI::ImportFile(const std::string& path, SaveManager* sm) {
  if (path.empty()) return;
  const engine::Result<int> slot = SlotTransfer::importSlot(path);
  if (!slot) {
    NotificationManager::notifyOrLog(SaveTexts::notImported(Prefs::getInt("Lang"), slot.error()));
    return;
  }
  // The name comes from the settings under the new slot's number, so it is the name as importSlot
  // stored it.
  const std::string name = Prefs::getString("SAVE" + std::to_string(*slot));
  // Without a manager the import still stands, but no button is added here.
  if (sm) sm->InstantiateButton(name, *slot);
  TurnOff();
  NotificationManager::notifyOrLog(SaveTexts::imported(Prefs::getInt("Lang"), name));
}

// Resetting `profile` first makes SaveName and StartNotesEditor idle during the fade; the menu
// behind is made usable again.
void LoadUI::TurnOff() {
  profile = -1;
  SavePanel::setMenuInteractive(gameObject(), true);
  SavePanel::fadeOut(gameObject());
}

void LoadUI::SaveName(const std::string& name) {
  if (profile == -1 || name.empty()) return;
  Prefs::setString("SAVE" + std::to_string(profile), name);
  (void)Prefs::save();
}

void LoadUI::StartNotesEditor() {
  if (profile != -1 && nU) nU->TurnOn(profile);
}

void LoadUI::dump(nlohmann::json& out) const {
  out["profile"] = profile;
  out["open"] = SavePanel::isOpen(gameObject());
}
