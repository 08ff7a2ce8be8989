/*
 * Builds the saves page and supplies the builders of its three pop-up cards. `buildSavesPage`
 * makes the save control, the scrolling slot list and an inactive slot template, then gives the
 * SaveManager weak references to them together with the builder functions. Each builder takes a
 * root and returns a hidden card that carries its own UI component, and the listeners set on the
 * card reach that component through a weak reference. The numbers beside the controls are their
 * child positions in the card, so new controls must not disturb that order.
 */
#include "scenes/saves_page.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widget_builder.h"
#include "scenes/menu_look.h"
#include "src/dressup/dress_manager.h"
#include "src/lang/vlr_lang.h"
#include "src/saves/load_ui.h"
#include "src/saves/notes_ui.h"
#include "src/saves/portrait_ui.h"
#include "src/saves/save_manager.h"
#include "src/saves/save_texts.h"

using namespace engine;
using namespace scenes::menu;

namespace scenes {
namespace {

constexpr float kPanelWidth = 920;
// Two of these sit side by side at x = -215 and 215: each reaches from 15 to 415 on its side,
// leaving a gap of 30 between them and 45 to the card's edge.
constexpr float kRowButton = 400;
// Three cells and their two gaps are as wide as the save control above them.
constexpr Vec2 kSlotCell{320, 120};
constexpr float kFieldFont = 40;

// A pop-up card under the root: hidden, transparent to touches until it fades in.
GameObject* popup(const char* name, GameObject* root, Vec2 size) {
  // The object itself stays active; only the group's alpha and flags hide it and keep it from
  // taking touches.
  GameObject* o = object(name, root, size);
  sliced(o, kFlatSprite, Color::white());
  auto* group = o->addComponent<CanvasGroup>();
  group->setAlpha(0);
  group->interactable = false;
  group->blocksRaycasts = false;
  return o;
}

// Adds no listener; callers attach one to the returned button where it is wanted.
Button* button(GameObject* parent, const char* name, const std::string& text, Vec2 size, Vec2 at) {
  Button* b = themedButton(parent, name, size);
  b->gameObject()->transform().setAnchoredPosition(at);
  buttonLabel(b->gameObject(), text, kButtonFont);
  return b;
}

// The cancel control: an ink-coloured button at the bottom of the card.
Button* cancelButton(GameObject* panel, const std::string& text, float y) {
  Button* b = button(panel, "cancel", text, {kRowButton, 100}, {0, y});
  ColorBlock colors = b->colors();
  // Only the normal colour changes; the block is read, altered and set back so that the other
  // states keep their theme colours.
  colors.normalColor = kInkSoft;
  b->setColors(colors);
  return b;
}

InputField* field(GameObject* parent, const char* name, const std::string& placeholder, Vec2 size, Vec2 at,
                  InputField::LineType type = InputField::LineType::SingleLine) {
  InputField* f = WidgetBuilder::inputField(parent, placeholder, size, type);
  f->gameObject()->setName(name);
  f->gameObject()->transform().setAnchoredPosition(at);
  // Each label under the field gets the size, inactive ones included, so that the text does not
  // change size when a hidden label appears.
  for (Label* l : f->gameObject()->getComponentsInChildren<Label>(true)) l->setFontSize(kFieldFont);
  return f;
}

Label* title(GameObject* parent, const std::string& text, Vec2 size, Vec2 at) {
  Label* l = WidgetBuilder::label(parent, text, size, 44);
  l->gameObject()->setName("title");
  l->setColor(kInk);
  l->setAlignment(TextAlignment::Center);
  l->gameObject()->transform().setAnchoredPosition(at);
  return l;
}

GameObject* notesEditor(GameObject* root) {
  // As large as the load panel, which it covers.
  GameObject* o = popup("NotesUI", root, {kPanelWidth, 1060});
  auto* ui = o->addComponent<NotesUI>();
  Weak<NotesUI> self(ui);
  Button* ok = button(o, "ok", VLRLang::OK(VLRLang::English), {kRowButton, 110}, {0, -430});  // 0
  ok->onClick.addPersistentListener([self] {
    if (self) self->TurnOff();
  });
  Image* icon = iconImage(o, "tips", {70, 70});                                                  // 1
  icon->setColor(kInk);
  icon->transform().setAnchoredPosition({-300, 455});
  title(o, SaveTexts::notesTitle(VLRLang::English), {600, 90}, {0, 455});                        // 2
  InputField* text = field(o, "notes", "", {kPanelWidth - 80, 720}, {0, 30},                      // 3 (last)
                           InputField::LineType::MultiLineNewline);
  text->setCharacterLimit(NotesUI::kNotesLimit);
  // Gives the component its text field directly, as a weak reference.
  ui->tmp = Weak<InputField>(text);
  return o;
}

GameObject* newPortraitPanel(GameObject* root) {
  const SaveTexts::NewPortrait texts = SaveTexts::newPortrait(VLRLang::English);
  GameObject* o = popup("portraitUI", root, {kPanelWidth, 620});
  auto* ui = o->addComponent<portraitUI>();
  Weak<portraitUI> self(ui);
  // This button and `notes` get no listener here; cancel is the only one wired in this function,
  // and it just closes the card.
  button(o, "ok", VLRLang::OK(VLRLang::English), {kRowButton, 110}, {215, -90});   // 0
  button(o, "notes", texts.notes, {kRowButton, 110}, {-215, -90});                 // 1
  title(o, texts.title, {kPanelWidth - 80, 90}, {0, 220});                         // 2
  InputField* name = field(o, "name", texts.placeholder, {kPanelWidth - 80, 120}, {0, 90});  // 3
  // The same limit as the name field of the load panel, so a name that fits here also fits there.
  name->setCharacterLimit(LoadUI::kNameLimit);
  cancelButton(o, texts.cancel, -225)->onClick.addPersistentListener([self] {      // last
    if (self) self->TurnOff();
  });
  return o;
}

GameObject* loadPanel(GameObject* root) {
  const SaveTexts::LoadPanel texts = SaveTexts::loadPanel(VLRLang::English);
  GameObject* o = popup("LoadUI", root, {kPanelWidth, 1060});
  auto* ui = o->addComponent<LoadUI>();
  Weak<LoadUI> self(ui);
  // Shared by load, update, delete and cancel. On all four this function adds only the closing of
  // the card, not the work that the label names.
  auto close = [self] {
    if (self) self->TurnOff();
  };
  button(o, "load", texts.load, {kRowButton, 110}, {-215, -180})->onClick.addPersistentListener(close);     // 0
  button(o, "update", texts.update, {kRowButton, 110}, {215, -180})->onClick.addPersistentListener(close);  // 1
  Button* del = button(o, "delete", SaveTexts::deleteLabel(VLRLang::English), {kRowButton, 100}, {-215, -440});  // 2
  ColorBlock red = del->colors();
  red.normalColor = Color::fromBytes(214, 84, 96);
  del->setColors(red);
  del->onClick.addPersistentListener(close);

  // 3: the notes preview; a press opens the notes editor.
  GameObject* preview = object("notes", o, {kPanelWidth - 80, 380});
  preview->transform().setAnchoredPosition({0, 160});
  Image* well = sliced(preview, kFlatSprite, kWell);
  auto* previewButton = preview->addComponent<Button>();
  // The well is the button's graphic, so the whole preview area answers a press, not just the pen
  // icon.
  previewButton->setTargetGraphic(well);
  previewButton->onClick.addPersistentListener([self] {
    if (self) self->StartNotesEditor();
  });
  Label* notes = WidgetBuilder::label(preview, "", {kPanelWidth - 130, 340}, 36);
  notes->gameObject()->setName("label");
  notes->setColor(kInk);
  notes->setAlignment(TextAlignment::TopLeft);
  // Notes are free text, so anything in them that looks like a markup tag is shown as typed.
  notes->setRichText(false);
  // Otherwise the label, which covers most of the well, would be hit in place of the button's own
  // graphic.
  notes->setRaycastTarget(false);
  Image* pen = iconImage(preview, "tips", {56, 56});
  pen->setColor(kInkSoft);
  pen->transform().setAnchors({1, 0}, {1, 0});
  pen->transform().setAnchoredPosition({-40, 40});
  // 4: the name.
  InputField* name = field(o, "name", SaveTexts::newPortrait(VLRLang::English).placeholder, {kPanelWidth - 80, 120},
                           {0, 425});
  name->setCharacterLimit(LoadUI::kNameLimit);
  // The name is saved when editing ends, not at each key, and does not wait for the update button.
  name->onEndEdit.addPersistentListener([self](const std::string& text) {
    if (self) self->SaveName(text);
  });
  // 5: the export control writes the slot to a portable file; 6: import takes one in as a
  // new slot.
  button(o, "export", SaveTexts::exportLabel(VLRLang::English), {kRowButton, 100}, {-215, -310});
  button(o, "import", SaveTexts::importLabel(VLRLang::English), {kRowButton, 100}, {215, -310});
  Button* cancel = cancelButton(o, texts.cancel, -440);  // last
  // cancelButton centres its button, so it is moved right to share the bottom row with delete at x
  // = -215.
  cancel->gameObject()->transform().setAnchoredPosition({215, -440});
  cancel->onClick.addPersistentListener(close);
  return o;
}

}  // namespace

// Does nothing when either argument is null, leaving the placeholder visible.
void buildSavesPage(SaveManager* sm, GameObject* page) {
  if (!sm || !page) return;
  // The tab's placeholder (icon and name) gives way to the page.
  for (std::size_t i = 0; i < page->childCount(); ++i) page->child(i)->setActive(false);
  Weak<SaveManager> manager(sm);

  Button* save = themedButton(page, "save", {kContentWidth - 60, 110});
  anchorTop(save->gameObject(), {0, -75});
  Label* label = buttonLabel(save->gameObject(), SaveTexts::saveLabel(VLRLang::English), kButtonFont);
  label->transform().setSizeDelta({-130, -12});
  Image* plus = iconImage(save->gameObject(), "plus", {56, 56});
  plus->transform().setAnchors({0, 0.5f}, {0, 0.5f});
  plus->transform().setAnchoredPosition({60, 0});
  ColorBlock themed = save->colors();
  themed.normalColor = DressManager::themeColor();
  save->setColors(themed);
  save->onClick.addPersistentListener([manager] {
    if (manager) manager->SaveNotify();
  });

  // The slot buttons, three to a row, in a scroll view under the save control.
  GameObject* scroll = object("scroll", page, {kContentWidth - 40, 440});
  // The save control spans 20 to 130 below the page's top; the view spans 150 to 590, leaving a
  // gap of 20.
  anchorTop(scroll, {0, -370});
  auto* rect = scroll->addComponent<ScrollRect>();
  rect->horizontal = false;
  rect->scrollSensitivity = 60.0f;
  GameObject* viewport = stretched("viewport", scroll);
  viewport->addComponent<Image>()->setSprite(roundedSprite());
  viewport->getComponent<Image>()->setType(Image::Type::Sliced);
  // The mask clips the slots to the rounded shape of the viewport's image, while the image itself
  // is not drawn.
  viewport->addComponent<Mask>()->showMaskGraphic = false;
  GameObject* list = object("slots", viewport, {0, 0});
  // Stretched along the viewport's top edge with the pivot at its own top, so the list grows
  // downwards and the first row stays in place.
  list->transform().setAnchors({0, 1}, {1, 1});
  list->transform().setPivot({0.5f, 1});
  auto* grid = list->addComponent<GridLayoutGroup>();
  grid->cellSize = kSlotCell;
  grid->spacing = {12, 12};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  // From the left edge of the save control, so that a slot keeps its place as others come.
  grid->childAlignment = ChildAlignment::UpperLeft;
  grid->padding = {10, 10, 6, 6};
  // The list's height follows its rows, which is what makes it scroll. Nine slots fill three rows,
  // 3 * 120 + 2 * 12 = 384 before padding, and fit the 440 of the view; a tenth starts a fourth
  // row, 516, and the list scrolls.
  list->addComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  rect->setViewport(viewport);
  rect->setContent(list);

  // The slot-button template (inactive): child 0 the label.
  Button* slot = themedButton(list, "slot", kSlotCell);
  buttonLabel(slot->gameObject(), "", kButtonFont);
  slot->gameObject()->setActive(false);

  sm->SaveProfile = Weak<GameObject>(slot->gameObject());
  sm->saveControl = Weak<GameObject>(save->gameObject());
  sm->slotList = Weak<GameObject>(list);
  // These three are assigned functions, not panels: no card is built until one of them is called
  // with a root.
  sm->LoadProfile = loadPanel;
  sm->NewProfile = newPortraitPanel;
  sm->NoteEditor = notesEditor;
}

}  // namespace scenes
