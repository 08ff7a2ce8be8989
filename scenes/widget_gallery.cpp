/*
 * Builds one page of sample widgets: a camera, a canvas and a column that stacks a title and five
 * cards. Each card function asks card() for a headed panel, gets back the body under the heading
 * and fills it with WidgetBuilder widgets, placed by row(), a grid or anchors. Most of the page is
 * fixed once built; the listeners attached here only keep a tap count and two slider readings up
 * to date. They hold their labels weakly, so a label that is gone is skipped.
 */
#include "scenes/widget_gallery.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/linear_layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/widget_builder.h"
#include "src/lang/vlr_lang.h"

#include <fmt/format.h>

#include <array>

using namespace engine;

namespace scenes {
namespace {

const Color kPage = Color::fromBytes(237, 233, 246);
const Color kHeading = Color::fromBytes(91, 33, 182);

// card() derives the body's top inset from this height: 52 + 16 = 68.
constexpr float kHeadingHeight = 52.0f;
constexpr float kInset = 24.0f;

// Fills the parent except for the insets: insetMin is cut from the left and bottom, insetMax from
// the right and top. The size shrinks by their sum and the centre moves by half their difference.
// For a card body, {24, 24} and {24, 68} give a size delta of {-48, -92} and a shift of {0, -22}.
GameObject* stretched(const char* name, GameObject* parent, Vec2 insetMin = {0, 0}, Vec2 insetMax = {0, 0}) {
  GameObject* o = GameObject::create(name, parent);
  o->transform().setAnchors({0, 0}, {1, 1});
  o->transform().setSizeDelta(-(insetMin + insetMax));
  o->transform().setAnchoredPosition((insetMin - insetMax) * 0.5f);
  return o;
}

// A white card of the page with a heading; returns the body under the heading.
GameObject* card(GameObject* page, const char* name, const std::string& heading, float height) {
  Image* panel = WidgetBuilder::panel(page, {0, height});
  GameObject* c = panel->gameObject();
  c->setName(name);
  // The page's column sizes its children by their layout elements, so the height is given here as
  // well as to the panel.
  c->addComponent<LayoutElement>()->preferredHeight = height;
  GameObject* h = GameObject::create("Heading", c);
  h->transform().setAnchors({0, 1}, {1, 1});
  h->transform().setPivot({0.5f, 1});
  // Hung from the top edge by its pivot, the heading covers 12 to 64 units below it; the body
  // starts at 68, so the two do not overlap.
  h->transform().setSizeDelta({-2 * kInset, kHeadingHeight});
  h->transform().setAnchoredPosition({0, -12});
  Label* l = h->addComponent<Label>();
  l->setText(heading);
  l->setFontSize(34);
  l->setFontStyle(FontStyle::Bold);
  l->setColor(kHeading);
  l->setAlignment(TextAlignment::Left);
  l->setRaycastTarget(false);
  return stretched("Body", c, {kInset, kInset}, {kInset, kHeadingHeight + 16});
}

// Adds a horizontal or vertical group that only positions its children. Control and expansion are
// both off, so each child keeps the size its caller gave it instead of being stretched to the
// group.
template <class Group>
Group* row(GameObject* o, float spacing, ChildAlignment align = ChildAlignment::MiddleLeft) {
  auto* g = o->addComponent<Group>();
  g->spacing = spacing;
  g->childAlignment = align;
  g->childControlWidth = false;
  g->childControlHeight = false;
  g->childForceExpandWidth = false;
  g->childForceExpandHeight = false;
  return g;
}

// The label starts empty; the caller or a listener writes its text later.
Label* valueLabel(GameObject* parent, const char* name, Vec2 size) {
  Label* l = WidgetBuilder::label(parent, "", size);
  l->gameObject()->setName(name);
  return l;
}

void buttonsCard(GameObject* page) {
  GameObject* body = card(page, "Buttons", "Buttons", 190);
  row<HorizontalLayoutGroup>(body, 16);
  Button* press = WidgetBuilder::button(body, "Press me", {250, 100});
  press->gameObject()->setName("Press");
  press->targetGraphic()->setColor(WidgetBuilder::accentColor());
  // Relies on the builder making the label the button's first child; white keeps it readable on
  // the accent colour.
  press->gameObject()->child(0)->getComponent<Label>()->setColor(Color::white());
  Button* disabled = WidgetBuilder::button(body, "Disabled", {250, 100});
  disabled->gameObject()->setName("Disabled");
  disabled->setInteractable(false);
  // A button inside a fade group that is not interactable takes no presses either.
  GameObject* locked = GameObject::create("Locked", body);
  // The row places this wrapper, not the button in it, so the wrapper needs the button's size.
  locked->transform().setSizeDelta({250, 100});
  auto* group = locked->addComponent<CanvasGroup>();
  group->interactable = false;
  Button* inGroup = WidgetBuilder::button(locked, "Locked", {250, 100});
  inGroup->gameObject()->setName("LockedButton");
  Label* count = valueLabel(body, "Presses", {170, 100});
  count->setText("0 taps");
  Weak<Label> w(count);
  // The count lives on the heap so that copies of the listener share it. The first tap makes it 1
  // and shows "1 tap", the second "2 taps".
  auto presses = std::make_shared<int>(0);
  press->onClick.addPersistentListener([w, presses] {
    const int n = ++*presses;
    if (w) w->setText(fmt::format("{} tap{}", n, n == 1 ? "" : "s"));
  });
}

void slidersCard(GameObject* page) {
  GameObject* body = card(page, "Controls", "Sliders and toggles", 320);
  GameObject* left = GameObject::create("Sliders", body);
  // The left column ends at 58% of the body and the right one starts at 60%, which leaves a gap of
  // 2% between them.
  left->transform().setAnchors({0, 0}, {0.58f, 1});
  left->transform().setSizeDelta({0, 0});
  auto* column = row<VerticalLayoutGroup>(left, 12, ChildAlignment::UpperLeft);
  (void)column;

  GameObject* plain = GameObject::create("Plain", left);
  // Wide enough for the slider, the gap and the reading: 400 + 16 + 120 = 536.
  plain->transform().setSizeDelta({540, 70});
  row<HorizontalLayoutGroup>(plain, 16);
  Slider* s = WidgetBuilder::slider(plain, {400, 64});
  Label* v = valueLabel(plain, "Value", {120, 64});
  Weak<Label> wv(v);
  // This listener is the only writer of the reading, so it is attached before setValue; the
  // starting value then shows as 0.42 instead of a blank.
  s->onValueChanged.addPersistentListener([wv](float x) {
    if (wv) wv->setText(fmt::format("{:.2f}", x));
  });
  s->setValue(0.42f);

  GameObject* whole = GameObject::create("Whole", left);
  whole->transform().setSizeDelta({540, 70});
  row<HorizontalLayoutGroup>(whole, 16);
  Slider* w = WidgetBuilder::slider(whole, {400, 64});
  // The range and the whole-number rule come before the value, so that 7 lies inside the range
  // when it is set and reads "7 / 10".
  w->setMaxValue(10);
  w->setWholeNumbers(true);
  Label* wl = valueLabel(whole, "Value", {120, 64});
  Weak<Label> wwl(wl);
  w->onValueChanged.addPersistentListener([wwl](float x) {
    if (wwl) wwl->setText(fmt::format("{:.0f} / 10", x));
  });
  w->setValue(7);

  Toggle* motion = WidgetBuilder::toggle(left, "Idle motion", {400, 70});
  motion->gameObject()->setName("Motion");

  GameObject* right = GameObject::create("Sizes", body);
  right->transform().setAnchors({0.6f, 0}, {1, 1});
  right->transform().setSizeDelta({0, 0});
  row<VerticalLayoutGroup>(right, 8, ChildAlignment::UpperLeft);
  auto* group = right->addComponent<ToggleGroup>();
  const std::array<const char*, 3> sizes = {"Small", "Medium", "Large"};
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    Toggle* t = WidgetBuilder::toggle(right, sizes[i], {360, 70});
    t->gameObject()->setName(sizes[i]);
    // Only index 1, Medium, starts on. The state is set silently and before the toggle joins the
    // group, so the group receives toggles that already agree on one choice.
    t->setIsOnWithoutNotify(i == 1);
    t->setGroup(group);
  }
}

void textEntryCard(GameObject* page) {
  GameObject* body = card(page, "TextEntry", "Text entry", 330);
  row<VerticalLayoutGroup>(body, 16, ChildAlignment::UpperLeft);
  GameObject* top = GameObject::create("Row", body);
  // The row's children fill it exactly: 540 + 24 + 420 = 984, the width of the notes field below.
  top->transform().setSizeDelta({984, 100});
  row<HorizontalLayoutGroup>(top, 24);
  InputField* name = WidgetBuilder::inputField(top, "name?", {540, 100});
  name->gameObject()->setName("Name");
  name->setCharacterLimit(24);
  Dropdown* language = WidgetBuilder::dropdown(
      top, {"English", "中文", "日本語", "Русский", "Español", "ไทย", "Français", "한국어"}, {420, 100});
  language->gameObject()->setName("Language");
  InputField* notes =
      WidgetBuilder::inputField(body, "add notes", {984, 140}, InputField::LineType::MultiLineNewline);
  notes->gameObject()->setName("Notes");
  // The text holds a line break, which needs the multi-line type chosen above.
  notes->setTextWithoutNotify("Notes wrap inside the field:\na second line.");
}

void layoutsCard(GameObject* page) {
  GameObject* body = card(page, "Layouts", "Grid, list and scroll view", 340);
  GameObject* grid = GameObject::create("Grid", body);
  grid->transform().setAnchors({0, 0}, {0, 1});
  grid->transform().setPivot({0, 0.5f});
  // Five cells of 82 with four gaps of 14 take 466 of the 470 units.
  grid->transform().setSizeDelta({470, 0});
  auto* g = grid->addComponent<GridLayoutGroup>();
  g->cellSize = {82, 76};
  g->spacing = {14, 14};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 5;
  g->childAlignment = ChildAlignment::MiddleCenter;
  for (int i = 0; i < 15; ++i) {
    // The size passed here is a placeholder, since the grid gives its children cellSize.
    Image* tile = WidgetBuilder::panel(grid, {10, 10});
    tile->gameObject()->setName(fmt::format("Tile {}", i));
    // 14 is the last index, so the tint runs from 0 at the first tile through 0.5 at tile 7 to 1
    // at the last.
    const float t = static_cast<float>(i) / 14.0f;
    tile->setColor(lerp(Color::fromBytes(196, 181, 253), Color::fromBytes(91, 33, 182), t));
  }

  ScrollRect* scroll = WidgetBuilder::scrollView(body, {480, 0});
  GameObject* view = scroll->gameObject();
  view->setName("List");
  view->transform().setAnchors({1, 0}, {1, 1});
  view->transform().setPivot({1, 0.5f});
  view->transform().setSizeDelta({480, 0});
  GameObject* content = scroll->content();
  auto* list = content->addComponent<VerticalLayoutGroup>();
  list->padding = {12, 12, 12, 12};
  list->spacing = 8;
  list->childForceExpandHeight = false;
  // The content grows with its rows, which is what gives the view something to scroll: 12 x 64 +
  // 11 x 8 + 24 of padding = 880 units, against a body 340 - 92 = 248 high.
  content->addComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 1; i <= 12; ++i) {
    Button* b = WidgetBuilder::button(content, fmt::format("Row {}", i), {0, 64});
    b->gameObject()->setName(fmt::format("Row {}", i));
    // The list asks for a preferred height, so each row states its 64 here too.
    b->gameObject()->addComponent<LayoutElement>()->preferredHeight = 64;
    if (i % 2 == 0) b->targetGraphic()->setColor(Color::fromBytes(237, 233, 254));
  }
}

void labelsCard(GameObject* page) {
  GameObject* body = card(page, "Labels",
                          "Labels in every language  <size=80%><u>underline</u> <s>strike</s> "
                          "<color=#db2777>colour</color></size> <size=60%>small</size>",
                          500);
  auto* grid = body->addComponent<GridLayoutGroup>();
  // Two cells and their gap span 484 + 16 + 484 = 984 units.
  grid->cellSize = {484, 96};
  grid->spacing = {16, 10};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  // Both arrays are indexed by VLRLang's language number, so their order must follow it. If
  // languageCount grows, each needs a new entry, as the unfilled ones would be null pointers.
  const std::array<const char*, VLRLang::languageCount> names = {
      "English", "中文", "日本語", "Русский", "Español", "ไทย", "Français", "한국어"};
  const std::array<const char*, VLRLang::languageCount> hints = {"en", "zh", "ja", "ru", "es", "th", "fr", "ko"};
  for (int lang = 0; lang < VLRLang::languageCount; ++lang) {
    const std::string text = fmt::format("<color=#7c3aed><b>{}</b></color>  {}", names[static_cast<std::size_t>(lang)],
                                         VLRLang::BUY(lang, 40, 25));
    Label* l = WidgetBuilder::label(body, text, {10, 10}, 36);
    l->gameObject()->setName(names[static_cast<std::size_t>(lang)]);
    l->setLanguage(hints[static_cast<std::size_t>(lang)]);
    // Translations differ in length; the text may shrink from 36 down to 20 to fit its fixed cell.
    l->setAutoSize(true);
    l->setFontSizeMin(20);
    l->setFontSizeMax(36);
  }
}

// The column stacks children in the order they are created, so the order of the calls is the order
// on the page. The title and cards ask for 80 + 190 + 320 + 330 + 340 + 500 = 1760 units, or 1830
// with five gaps of 14, before padding; count again when a card grows.
void build(Scene& scene) {
  GameObject* cameraObject = GameObject::create("Main Camera", scene);
  cameraObject->setTag("MainCamera");
  cameraObject->addComponent<Camera>()->setBackgroundColor(kPage);

  GameObject* root = GameObject::create("Canvas", scene);
  root->addComponent<Canvas>();
  GameObject* page = stretched("Page", root);
  auto* column = page->addComponent<VerticalLayoutGroup>();
  column->padding = {24, 24, 20, 20};
  column->spacing = 14;
  column->childForceExpandHeight = false;

  GameObject* title = GameObject::create("Title", page);
  title->addComponent<LayoutElement>()->preferredHeight = 80;
  Label* t = title->addComponent<Label>();
  t->setText("Widget gallery <sprite=0>");
  t->setFontSize(58);
  t->setFontStyle(FontStyle::Bold);
  t->setColor(WidgetBuilder::textColor());
  t->setAlignment(TextAlignment::Left);
  t->setRaycastTarget(false);

  buttonsCard(page);
  slidersCard(page);
  textEntryCard(page);
  layoutsCard(page);
  labelsCard(page);
}

}  // namespace

// Hands build over as a callback without running it, under the same build index that
// registerStageScene uses.
void registerWidgetGallery() { SceneManager::registerScene(0, "gallery", build); }

}  // namespace scenes
