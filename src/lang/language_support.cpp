/*
 * Applies an interface language to labels found by their place in the object tree. ChangeLanguage
 * is the centre: it pairs the labels from GetLanguageInputs with the layout texts by index, stores
 * the choice, relabels the colour panel and then tells the listeners. The drop-down leads there
 * through languageWrapper, which translates list positions to language indices. The lookups depend
 * on child order, so moving objects in the layout sends texts to the wrong labels.
 */
#include "src/lang/language_support.h"

#include "engine/base/log.h"
#include "engine/io/prefs.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/label.h"
#include "src/lang/menu_texts.h"
#include "src/lang/vlr_lang.h"

using namespace engine;

namespace {

Label* labelOn(GameObject* o) { return o ? o->getComponent<Label>() : nullptr; }
Label* firstChildLabel(GameObject* o) { return o ? labelOn(o->child(0)) : nullptr; }

}  // namespace

void LanguageSupport::setLanguageDropdown(int i) {
  GameObject* panel = gameObject()->child(0);
  GameObject* o = panel ? panel->child(5) : nullptr;
  // Set without notification, or the drop-down's change handler would run ChangeLanguage again.
  if (auto* dropdown = o ? o->getComponent<Dropdown>() : nullptr)
    dropdown->setValueWithoutNotify(MenuTexts::positionForLanguage(i));
}

void LanguageSupport::languageWrapper(int i) {
  log::info("{}", i);
  ChangeLanguage(MenuTexts::languageForPosition(i));
}

std::vector<Label*> LanguageSupport::GetLanguageInputs() const {
  std::vector<Label*> labels;
  GameObject* panel = gameObject()->child(0);
  if (!panel) return labels;
  GameObject* scroll = panel->child(1);
  // A missing label is added as null to keep the later entries at their text index.
  labels.push_back(scroll && scroll->childCount() >= 3 ? labelOn(scroll->child(2)) : nullptr);
  if (GameObject* row = panel->child(0) ? panel->child(0)->child(0) : nullptr)
    for (std::size_t k = 0; k < row->childCount(); ++k) labels.push_back(firstChildLabel(row->child(k)));
  labels.push_back(firstChildLabel(panel->child(3)));
  labels.push_back(firstChildLabel(panel->child(4)));
  labels.push_back(labelOn(panel->child(6)));
  labels.push_back(firstChildLabel(panel->child(7)));
  GameObject* about = panel->child(8);
  labels.push_back(labelOn(about));
  if (about)
    for (std::size_t k = 0; k < about->childCount(); ++k)
      if (GameObject* c = about->child(k); c->childCount() > 0) labels.push_back(firstChildLabel(c));
  return labels;
}

void LanguageSupport::ChangeLanguage(int i) {
  if (i < 0 || i >= VLRLang::languageCount) return;
  const std::vector<std::string> texts = MenuTexts::LayoutTexts(i);
  if (i == VLRLang::Russian) log::info("Russian with length {}!", std::min<std::size_t>(texts.size(), 19));
  const std::vector<Label*> labels = GetLanguageInputs();
  for (std::size_t k = 0; k < labels.size() && k < texts.size(); ++k)
    if (labels[k]) labels[k]->setText(texts[k]);
  Prefs::setInt(VLRLang::langKey, i);
  // A failed save is only logged; the new language still applies for this run.
  if (Status s = Prefs::save(); !s) log::warn("stored settings not saved: {}", s.error());
  if (colorPicker)
    if (GameObject* picker = colorPicker()) setMaster(i, picker);
  languageChanged.invoke(i);
}

void LanguageSupport::setMaster(int i, GameObject* cpa) {
  // Goes from the picker's object up to its parent and down to the button; a missing step on the
  // way changes nothing.
  GameObject* panel = cpa ? cpa->parent() : nullptr;
  GameObject* removeGroup = panel ? panel->child(4) : nullptr;
  GameObject* removeButton = removeGroup ? removeGroup->child(0) : nullptr;
  if (Label* label = firstChildLabel(removeButton)) label->setText(MenuTexts::Remove(i));
}
