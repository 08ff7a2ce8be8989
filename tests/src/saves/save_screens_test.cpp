// The save/load page: slot buttons, the new-portrait panel, the load panel and the notes
// editor, driven through their controls.

#include "tests/src/saves/save_fixture.h"

#include "engine/io/image_picker.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "src/lang/language_support.h"
#include "src/saves/load_ui.h"
#include "src/saves/notes_ui.h"
#include "src/saves/portrait_ui.h"
#include "src/saves/save_panel.h"
#include "src/saves/save_texts.h"
#include "src/saves/slot_transfer.h"

#include <fstream>

using engine::Prefs;

namespace {

class SaveScreensTest : public SaveFixture {
 protected:
  static engine::GameObject* at(const std::string& path) {
    engine::GameObject* menu = engine::GameObject::findWithTag("Respawn");
    engine::GameObject* o = menu ? menu->find(path) : nullptr;
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  void press(const std::string& path) {
    at(path)->getComponent<engine::Button>()->onClick.invoke();
    frames(8);
  }
  void type(const std::string& path, const std::string& text) {
    auto* f = at(path)->getComponent<engine::InputField>();
    f->setText(text);
    f->onEndEdit.invoke(text);
  }
  static std::string label(const std::string& path) {
    engine::GameObject* o = at(path);
    return o->child(0)->getComponent<engine::Label>()->text();
  }
  static std::string slot(int n) { return "panel/pages/saves/scroll/viewport/slots/slot " + std::to_string(n); }
  void reopenMenu() {
    engine::SceneManager::unloadScene(1);
    frames(2);
    engine::SceneManager::loadAdditive(1);
    frames(10);  // the menu takes taps at the end of its fade-in
    sm = SaveManager::Instance();
  }
};

TEST_F(SaveScreensTest, NewPortraitPanelNamesTheSlotAndTakesNotesForIt) {
  Prefs::setInt("SAVEn", 2);
  Prefs::setString("SAVE1", "kept");
  reopenMenu();
  ASSERT_NE(sm->slotButton(1), nullptr);
  EXPECT_EQ(label(slot(1)), "kept");

  press("panel/pages/saves/save");
  ASSERT_TRUE(sm->pu);
  EXPECT_EQ(sm->pu->slot, 0);
  EXPECT_FALSE(at("panel")->getComponent<engine::CanvasGroup>()->interactable);
  // Notes typed before the save land in the slot the save takes.
  press("portraitUI/notes");
  type("NotesUI/notes", "freckles!");
  press("NotesUI/ok");
  EXPECT_EQ(Prefs::getString("0NOTES"), "freckles!");
  // OK with an empty name fills in the placeholder and saves nothing.
  press("portraitUI/ok");
  EXPECT_EQ(at("portraitUI/name")->getComponent<engine::InputField>()->text(), "name?");
  EXPECT_FALSE(SaveManager::occupied(0));
  press("portraitUI/ok");
  frames(10);
  EXPECT_EQ(Prefs::getString("SAVE0"), "name?");
  EXPECT_EQ(Prefs::getString("0NOTES"), "freckles!");
  ASSERT_NE(sm->slotButton(0), nullptr);
  EXPECT_TRUE(at("panel")->getComponent<engine::CanvasGroup>()->interactable);
}

TEST_F(SaveScreensTest, LoadPanelRenamesRewritesAndDeletes) {
  Prefs::setInt("themeR", 255);
  Prefs::setInt("themeG", 50);
  Prefs::setInt("themeB", 10);
  save("Mia");
  Prefs::setString("0NOTES", "blue eyes");
  press(slot(0));
  ASSERT_TRUE(sm->lu);
  EXPECT_EQ(sm->lu->profile, 0);
  EXPECT_EQ(at("LoadUI/name")->getComponent<engine::InputField>()->text(), "Mia");
  EXPECT_EQ(label("LoadUI/notes"), "blue eyes");
  EXPECT_EQ(at("LoadUI/load")->getComponent<engine::Button>()->colors().normalColor,
            engine::Color::fromBytes(200, 100, 90));
  // Renaming: the button at once, the stored name through SaveName; an empty name is refused.
  type("LoadUI/name", "Mia 2");
  EXPECT_EQ(label(slot(0)), "Mia 2");
  EXPECT_EQ(Prefs::getString("SAVE0"), "Mia 2");
  type("LoadUI/name", "");
  EXPECT_EQ(Prefs::getString("SAVE0"), "Mia 2");
  // The notes editor's OK shows the new notes in the preview.
  press("LoadUI/notes");
  type("NotesUI/notes", "green eyes");
  press("NotesUI/ok");
  EXPECT_EQ(label("LoadUI/notes"), "green eyes");
  // Update keeps the name, even with an edit not ended, and the notes.
  at("LoadUI/name")->getComponent<engine::InputField>()->setText("unfinished");
  fm->leftE[1]->setColor({0, 1, 0, 1});
  press("LoadUI/update");
  frames(10);
  EXPECT_EQ(Prefs::getString("SAVE0"), "Mia 2");
  EXPECT_EQ(Prefs::getString("0NOTES"), "green eyes");
  EXPECT_EQ(Prefs::getString("0lI"), "0,255,0");
  // Delete: the button goes at once and the number is free again.
  press(slot(0));
  press("LoadUI/delete");
  EXPECT_EQ(sm->slotButton(0), nullptr);
  EXPECT_FALSE(Prefs::hasKey("0NOTES"));
  EXPECT_EQ(SaveManager::getNext(), 0);
}

// Escape closes the topmost save panel as its own control would, one panel a press, and
// leaves the menu open.
TEST_F(SaveScreensTest, EscapeClosesTheNotesEditorThenThePanelUnderIt) {
  auto escape = [this] {
    engine::Input::textKey(engine::TextKey::Escape);
    frames(8);
  };
  auto open = [](const auto& panel) { return panel && SavePanel::isOpen(panel->gameObject()); };
  save("Mia");
  press(slot(0));
  press("LoadUI/notes");
  at("NotesUI/notes")->getComponent<engine::InputField>()->setText("kept");
  escape();
  EXPECT_FALSE(open(sm->nu));
  EXPECT_TRUE(open(sm->lu));
  EXPECT_EQ(Prefs::getString("0NOTES"), "kept");
  EXPECT_EQ(label("LoadUI/notes"), "kept");
  escape();
  EXPECT_FALSE(open(sm->lu));
  EXPECT_TRUE(at("panel")->getComponent<engine::CanvasGroup>()->interactable);

  press("panel/pages/saves/save");
  ASSERT_TRUE(open(sm->pu));
  escape();
  EXPECT_FALSE(open(sm->pu));
  EXPECT_TRUE(at("panel")->getComponent<engine::CanvasGroup>()->interactable);
  EXPECT_EQ(SaveManager::getNext(), 1);
  EXPECT_NE(engine::GameObject::findWithTag("Respawn"), nullptr);
}

// Import from the load panel: the chooser's file becomes a new slot with its button; a
// damaged file is refused with a card and changes nothing.
TEST_F(SaveScreensTest, ImportTakesAFileInAsANewSlotAndRefusesADamagedOne) {
  save("Mia");
  const std::string good = (dir / "mia.vellory").string(), bad = (dir / "bad.vellory").string();
  ASSERT_TRUE(SlotTransfer::exportSlot(0, good));
  std::ofstream(bad) << "{\"format\": \"vellory-portrait\", \"entries\": [";
  auto import = [this](const std::string& file) {
    press(slot(0));
    engine::ImagePicker::chooseNext(file);
    press("LoadUI/import");
  };

  import(bad);
  ASSERT_EQ(cards().size(), 1u);
  EXPECT_NE(cards()[0].find("Not imported"), std::string::npos) << cards()[0];
  EXPECT_EQ(Prefs::getInt("SAVEn"), 1);
  EXPECT_EQ(sm->slotButton(1), nullptr);
  EXPECT_TRUE(SavePanel::isOpen(sm->lu->gameObject()));
  press("LoadUI/cancel");

  // The settings cannot be written (no store is open): refused, nothing changes.
  import(good);
  EXPECT_EQ(cards().size(), 2u);
  EXPECT_EQ(Prefs::getInt("SAVEn"), 1);
  EXPECT_FALSE(Prefs::hasKey("SAVE1"));
  EXPECT_EQ(sm->slotButton(1), nullptr);
  press("LoadUI/cancel");

  ASSERT_TRUE(Prefs::open((dir / "settings.sqlite").string()));
  import(good);
  EXPECT_EQ(Prefs::getInt("SAVEn"), 2);
  ASSERT_NE(sm->slotButton(1), nullptr);
  EXPECT_EQ(label(slot(1)), "Mia");
  EXPECT_EQ(Prefs::getString("1ir"), Prefs::getString("0ir"));
  EXPECT_FALSE(SavePanel::isOpen(sm->lu->gameObject()));
  EXPECT_EQ(cards().back(), "Imported \"Mia\"");

  // The cards speak the language in force.
  Prefs::setInt("Lang", 2);
  import(bad);
  EXPECT_EQ(cards().back().rfind("読み込めませんでした: ", 0), 0u) << cards().back();
}

TEST_F(SaveScreensTest, PanelsSpeakTheLanguageInForce) {
  save("Mia");
  press("panel/pages/saves/save");
  EXPECT_EQ(label("portraitUI/notes"), "add notes");
  EXPECT_EQ(label("portraitUI/cancel"), "Cancel");
  press("portraitUI/cancel");
  // A language chosen while the menu is open relabels the page's save control at once.
  const std::string english = label("panel/pages/saves/save");
  engine::GameObject::findWithTag("Respawn")->getComponent<LanguageSupport>()->ChangeLanguage(7);
  EXPECT_EQ(label("panel/pages/saves/save"), SaveTexts::saveLabel(7));
  EXPECT_NE(label("panel/pages/saves/save"), english);
  press("panel/pages/saves/save");
  EXPECT_EQ(label("portraitUI/notes"), "메모 추가");
  EXPECT_EQ(at("portraitUI/title")->getComponent<engine::Label>()->text(), "다른 이름으로 저장:");
  EXPECT_EQ(label("portraitUI/cancel"), "취소");
  press("portraitUI/cancel");
  press(slot(0));
  EXPECT_EQ(label("LoadUI/load"), "하중");
  EXPECT_EQ(label("LoadUI/update"), "최신 정보");
  press("LoadUI/notes");
  EXPECT_EQ(at("NotesUI/title")->getComponent<engine::Label>()->text(), "노트");
}

}  // namespace
