/*
 * Shows a slot's stored notes in a text field and writes them back on closing. TurnOn fills the
 * field and then sets `profile`; SaveNotes needs both, and TurnOff calls it before the fade.
 */
#include "src/saves/notes_ui.h"

#include "engine/io/prefs.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "src/lang/vlr_lang.h"
#include "src/saves/save_panel.h"
#include "src/saves/save_texts.h"

#include <nlohmann/json.hpp>

using engine::Prefs;

void NotesUI::TurnOn(int p) {
  // Keeps SaveNotes from writing under the former slot's key while the field is being refilled.
  profile = -1;
  engine::GameObject* o = gameObject();
  // Looked up at the first opening and kept; a reference that has died is looked up again.
  if (!tmp) tmp = engine::Weak<engine::InputField>(SavePanel::field(SavePanel::lastChild(o)));
  if (engine::InputField* f = tmp.get()) {
    f->setCharacterLimit(kNotesLimit);
    f->setTextWithoutNotify(Prefs::getString(std::to_string(p) + "NOTES"));
  }
  const int lang = Prefs::getInt("Lang");
  const std::string title = SaveTexts::notesTitle(lang);
  if (title != SaveTexts::notesTitle(VLRLang::English)) {
    SavePanel::setLabel(SavePanel::child(o, 0), VLRLang::OK(lang));
    if (engine::GameObject* t = SavePanel::child(o, 2))
      if (auto* l = t->getComponent<engine::Label>()) l->setText(title);
  }
  SavePanel::setButtonColor(SavePanel::button(SavePanel::child(o, 0)));
  profile = p;
  // Puts the editor last among its siblings, above the panel that opened it.
  o->setAsLastSibling();
  SavePanel::fadeIn(o);
}

void NotesUI::SaveNotes() {
  if (profile == -1 || !tmp) return;
  Prefs::setString(std::to_string(profile) + "NOTES", tmp->text());
  (void)Prefs::save();
}

void NotesUI::TurnOff() {
  SaveNotes();
  SavePanel::fadeOut(gameObject(), 0.1f);
}

void NotesUI::dump(nlohmann::json& out) const {
  out["profile"] = profile;
  out["open"] = SavePanel::isOpen(gameObject());
}
