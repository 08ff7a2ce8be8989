/*
 * Asks for the name of a new portrait and hands it to the save manager. TurnOn sets the texts,
 * replaces the listeners of the last opening and fades the panel in; OK saves and then closes it
 * through TurnOff, and the notes button opens the editor for the same slot. The listeners carry
 * the slot number themselves, so they do not depend on `slot`.
 */
#include "src/saves/portrait_ui.h"

#include "engine/io/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "src/lang/vlr_lang.h"
#include "src/saves/notes_ui.h"
#include "src/saves/save_manager.h"
#include "src/saves/save_panel.h"
#include "src/saves/save_texts.h"

#include <nlohmann/json.hpp>

using engine::GameObject;
using engine::Weak;
using SavePanel::child;

void portraitUI::setButtonColors(GameObject* load, GameObject* update) {
  SavePanel::setButtonColor(SavePanel::button(load));
  SavePanel::setButtonColor(SavePanel::button(update));
}

// The panel is reused, so without this a press of OK would also save under the slot numbers of
// earlier openings.
void portraitUI::removeAllListeners(GameObject* load, GameObject* update) {
  for (GameObject* o : {load, update})
    if (engine::Button* b = SavePanel::button(o)) b->onClick.removeAllListeners();
}

void portraitUI::TurnOn(SaveManager* sm, NotesUI* nu, int p) {
  GameObject* o = gameObject();
  const int lang = engine::Prefs::getInt("Lang");
  const SaveTexts::NewPortrait texts = SaveTexts::newPortrait(lang);
  GameObject* ok = child(o, 0);
  GameObject* notes = child(o, 1);
  if (texts.notes != SaveTexts::newPortrait(VLRLang::English).notes) {
    SavePanel::setLabel(ok, VLRLang::OK(lang));
    SavePanel::setLabel(notes, texts.notes);
    if (GameObject* title = child(o, 2))
      if (auto* l = title->getComponent<engine::Label>()) l->setText(texts.title);
    SavePanel::setLabel(SavePanel::lastChild(o), texts.cancel);
  }
  Weak<engine::InputField> field(SavePanel::field(child(o, 3)));
  if (field) {
    // Clears the name typed last time, so that the hint can show.
    field->setTextWithoutNotify({});
    if (auto* hint = dynamic_cast<engine::Label*>(field->placeholder())) hint->setText(texts.placeholder);
  }
  setButtonColors(ok, notes);
  removeAllListeners(ok, notes);
  Weak<portraitUI> self(this);
  Weak<SaveManager> manager(sm);
  Weak<NotesUI> editor(nu);
  const std::string placeholder = texts.placeholder;
  if (engine::Button* b = SavePanel::button(ok))
    b->onClick.addListener([self, manager, field, placeholder, p] {
      if (!field) return;
      // An empty name is not saved: the first press writes the hint into the field and leaves the
      // panel open, and a second press saves under that name.
      if (field->text().empty()) {
        field->setText(placeholder);
        return;
      }
      // Saving comes before closing and is skipped if the manager is gone; the panel closes either
      // way.
      if (manager) manager->Save(field->text(), p, -1);
      if (self) self->TurnOff();
    });
  if (engine::Button* b = SavePanel::button(notes))
    b->onClick.addListener([editor, p] {
      if (editor) editor->TurnOn(p);
    });
  slot = p;
  SavePanel::fadeIn(o);
}

void portraitUI::TurnOff() {
  // Marks the panel as having no slot; dump reports this value.
  slot = -1;
  SavePanel::setMenuInteractive(gameObject(), true);
  SavePanel::fadeOut(gameObject());
}

void portraitUI::dump(nlohmann::json& out) const {
  out["slot"] = slot;
  out["open"] = SavePanel::isOpen(gameObject());
}
