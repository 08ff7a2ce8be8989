// Scene 1, the dress-up menu, in the structure DressManager, TabManager, Settings and
// LanguageSupport address by position (docs/menu-layout.md has the tree with every name).

#include "scenes/menu_scene.h"

#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widget_builder.h"
#include "scenes/menu_look.h"
#include "scenes/randomize_page.h"
#include "scenes/saves_page.h"
#include "src/assets/loading.h"
#include "src/capture/cam_saver_helper.h"
#include "src/dressup/dress_manager.h"
#include "src/dressup/follow_color.h"
#include "src/dressup/settings.h"
#include "src/dressup/tab_manager.h"
#include "src/lang/hyperlink.h"
#include "src/lang/language_support.h"
#include "src/lang/menu_texts.h"
#include "src/lang/notification_manager.h"
#include "src/lang/vlr_lang.h"
#include "src/saves/save_manager.h"
#include "src/randomizer/randomize.h"

#include <array>

using namespace engine;
using namespace scenes::menu;

namespace scenes {
namespace {

// The category buttons in page order: object name (the page operation), icon.
struct Category {
  const char* name;
  const char* icon;
  // The DressManager operation that the button calls, with true, when pressed.
  void (DressManager::*page)(bool);
};
// The order matters: row i takes its caption from texts[i + 1], because texts[0] is the welcome
// text. The array's size comes from kPageCount, so a surplus row does not compile, while a missing
// one would leave null names and a null page pointer at the end.
const std::array<Category, DressManager::kPageCount> kCategories = {{
    {"eye_", "ic_eye", &DressManager::eye_},
    {"eyes_", "ic_lash", &DressManager::eyes_},
    {"brows_", "ic_brow", &DressManager::brows_},
    {"lips_", "ic_lips", &DressManager::lips_},
    {"nose_", "ic_nose", &DressManager::nose_},
    {"body_", "ic_body", &DressManager::body_},
    {"bangs_", "ic_bangs", &DressManager::bangs_},
    {"hair_", "ic_hair", &DressManager::hair_},
    {"clothes_", "ic_clothes", &DressManager::clothes_},
    {"hands_", "ic_hands", &DressManager::hands_},
    {"bg_", "ic_bg", &DressManager::bg_},
    {"xtra_", "ic_xtra", &DressManager::xtra_},
    {"effects", "ic_effects", &DressManager::effects},
}};

// The tab buttons in tab order: object name, icon.
struct Tab {
  const char* name;
  const char* icon;
};
const std::array<Tab, 5> kTabs = {{
    {"customize", "tab_custom"},
    {"photo", "tab_photo"},
    {"randomize", "tab_random"},
    {"saves", "tab_save"},
    {"about", "tab_about"},
}};

void categories(GameObject* panel, DressManager* dm, const std::vector<std::string>& names) {
  GameObject* area = object("categories", panel, {kContentWidth, kCategoryHeight});
  area->transform().setAnchors({0.5f, 1}, {0.5f, 1});
  area->transform().setPivot({0.5f, 1});
  area->transform().setAnchoredPosition({0, -kTopMargin});
  GameObject* row = object("row", area, {kContentWidth, kCategoryHeight});
  auto* grid = row->addComponent<GridLayoutGroup>();
  grid->cellSize = kCategoryCell;
  grid->spacing = {kCategorySpacing, kCategorySpacing};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  // Seven cells of 143 with six gaps of 7 take 1043 of the 1044 units of width. The 13 categories
  // fill a row of seven and a row of six, and two rows of 118 with one gap give kCategoryHeight,
  // 243.
  grid->constraintCount = 7;
  grid->childAlignment = ChildAlignment::UpperCenter;
  // The listeners hold the manager weakly and test it before the call, so a press after the
  // manager is gone does nothing.
  Weak<DressManager> menu(dm);
  for (std::size_t i = 0; i < kCategories.size(); ++i) {
    const Category& c = kCategories[i];
    Button* b = themedButton(row, c.name, kCategoryCell);
    Label* l = buttonLabel(b->gameObject(), names[i + 1], kCategoryFont);
    // buttonLabel stretches the label over the whole button; here it is moved to a strip 44 high,
    // 8 above the bottom edge and 12 narrower than the button, which leaves the upper part to the
    // icon.
    l->transform().setAnchors({0, 0}, {1, 0});
    l->transform().setPivot({0.5f, 0});
    l->transform().setSizeDelta({-12, 44});
    l->transform().setAnchoredPosition({0, 8});
    Image* icon = iconImage(b->gameObject(), c.icon, kCategoryIcon);
    icon->transform().setAnchoredPosition({0, 18});
    // The label is the icon's colour source, so it has to be created before the icon.
    icon->gameObject()->addComponent<FollowColor>()->source = l;
    const auto page = c.page;
    b->onClick.addPersistentListener([menu, page] {
      // page is a pointer to a member function, so one listener body serves all categories; the
      // parentheses around the ->* expression are required by the language.
      if (menu) (menu.get()->*page)(true);
    });
  }
}

void itemList(GameObject* panel, const std::vector<std::string>& texts) {
  // The height is what remains of the panel between the category rows and the tab bar: 790 - 22 -
  // 243 - 14 - 156 = 355.
  GameObject* scroll = object("scroll", panel, {kContentWidth, kItemsHeight});
  scroll->transform().setAnchors({0.5f, 0}, {0.5f, 0});
  scroll->transform().setPivot({0.5f, 0});
  scroll->transform().setAnchoredPosition({0, kItemsBottom});
  sliced(scroll, kFlatSprite, kWell);
  auto* rect = scroll->addComponent<ScrollRect>();
  rect->horizontal = false;
  rect->scrollSensitivity = 60.0f;

  GameObject* viewport = stretched("viewport", scroll, {10, 10}, {10, 10});
  viewport->addComponent<Image>()->setSprite(roundedSprite());
  viewport->getComponent<Image>()->setType(Image::Type::Sliced);
  // The rounded image only gives the mask its shape: items are clipped to it, but the image itself
  // is not drawn.
  viewport->addComponent<Mask>()->showMaskGraphic = false;

  GameObject* list = object("items", viewport, {0, 0});
  // Anchored along the viewport's top edge with the pivot at its own top, so the list takes the
  // viewport's width and grows downwards as rows are added.
  list->transform().setAnchors({0, 1}, {1, 1});
  list->transform().setPivot({0.5f, 1});
  auto* grid = list->addComponent<GridLayoutGroup>();
  grid->cellSize = kItemCell;
  grid->spacing = {kItemSpacing, kItemSpacing};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  // Six cells of 158 with five gaps of 12 take 1008 of the viewport's 1024 units.
  grid->constraintCount = 6;
  grid->childAlignment = ChildAlignment::UpperCenter;
  grid->padding = {0, 0, 8, 8};
  // The list's height follows its rows. Three rows need 3 * 158 + 2 * 12 = 498 units before
  // padding, more than the viewport's 335, so they scroll.
  list->addComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  rect->setViewport(viewport);
  rect->setContent(list);
  // Made while the list is still empty, which makes the template its child 0.
  itemButtonTemplate(list);

  // 1: a soft shade along the top edge, over the list.
  GameObject* edge = object("edge", scroll, {kContentWidth - 20, 18});
  edge->transform().setAnchors({0.5f, 1}, {0.5f, 1});
  edge->transform().setAnchoredPosition({0, -19});
  Image* shade = edge->addComponent<Image>();
  shade->setColor(Color(0, 0, 0, 0.0f));
  shade->setRaycastTarget(false);

  // 2: the welcome overlay; the first press of a main button removes it.
  GameObject* welcome = stretched("welcome", scroll, {260, 20}, {40, 20});
  Label* hello = welcome->addComponent<Label>();
  hello->setText(texts[0]);
  hello->setFontSize(40);
  hello->setAlignment(TextAlignment::Center);
  hello->setColor(kInk);
  hello->setRaycastTarget(false);
  Image* mascot = iconImage(welcome, "mascot", {200, 200});
  mascot->transform().setAnchors({0, 0.5f}, {0, 0.5f});
  // The welcome text starts 260 units from the left of the scroll area. The mascot's centre is 120
  // left of that, at 140, so with its width of 200 it covers 40 to 240 and stays clear of the
  // text.
  mascot->transform().setAnchoredPosition({-120, 0});
}

// 2: the content of the tabs that later features fill (photo, randomize, saves).
void tabPages(GameObject* panel, const std::vector<std::string>& tabNames) {
  // At 612 units the pages cover the same area as the category rows, the gap and the item list
  // together (243 + 14 + 355).
  GameObject* pages = object("pages", panel, {kContentWidth, kPageHeight});
  pages->transform().setAnchors({0.5f, 0}, {0.5f, 0});
  pages->transform().setPivot({0.5f, 0});
  pages->transform().setAnchoredPosition({0, kItemsBottom});
  pages->setActive(false);
  // Tabs 1 to 3 become children 0 to 2 of "pages", so a page's position is its tab index less one.
  // tabBar relies on this shift when it picks the page to show.
  for (std::size_t i = 1; i < 4; ++i) {
    GameObject* page = stretched(kTabs[i].name, pages);
    sliced(page, kFlatSprite, kWell);
    page->setActive(false);
    if (i == 2) continue;  // randomize: filled by randomizePage
    Image* icon = iconImage(page, kTabs[i].icon, {150, 150});
    icon->setColor(kInkSoft);
    icon->transform().setAnchoredPosition({0, 50});
    Label* name = WidgetBuilder::label(page, tabNames[i], {600, 120}, 40);
    name->setAlignment(TextAlignment::Top);
    name->setColor(kInkSoft);
    name->transform().setAnchoredPosition({0, -110});
  }
}

// 3 to 10: the about/options page. Two sub-page buttons above the tab bar; "help/about"
// shows the about text on a dark card over the portrait, "options" the controls on the sheet.
void aboutPage(GameObject* panel, const std::vector<std::string>& texts, Weak<DressManager> menu,
               Weak<Settings> settings, Weak<LanguageSupport> language) {
  const float subTabY = kItemsBottom + kSubTabSize.y * 0.5f;
  Button* help = themedButton(panel, "help", kSubTabSize);
  // Half the button's width plus 8 to either side of the centre leaves a gap of 16 between the two
  // sub-page buttons.
  anchorBottom(help->gameObject(), {-kSubTabSize.x * 0.5f - 8, subTabY});
  buttonLabel(help->gameObject(), texts[14], kButtonFont);
  Button* options = themedButton(panel, "options", kSubTabSize);
  anchorBottom(options->gameObject(), {kSubTabSize.x * 0.5f + 8, subTabY});
  buttonLabel(options->gameObject(), texts[15], kButtonFont);

  // 5: the language drop-down, with a globe before it.
  Dropdown* languages = WidgetBuilder::dropdown(panel, MenuTexts::LanguageNames(), {kOptionWidth - 120, 110});
  GameObject* dropdown = languages->gameObject();
  dropdown->setName("language");
  // The option rows are centred at 708, 584, 460 and 336 units from the panel's bottom. This one
  // is 640 wide and moved right by 60, so its right end meets the 760-wide rows at 380 and its
  // left side leaves 120 units for the globe.
  anchorBottom(dropdown, {60, kOptionRowsTop - kOptionRowStep});
  Image* globe = iconImage(dropdown, "globe", {76, 76});
  globe->setColor(kInk);
  globe->transform().setAnchors({0, 0.5f}, {0, 0.5f});
  globe->transform().setAnchoredPosition({-70, 0});
  // The list opens upwards, over the portrait, so that it leaves the tab bar in view.
  if (GameObject* list = languages->templateObject()) {
    // Anchored to the drop-down's top edge with the pivot at the list's own bottom, so the list's
    // height extends upwards, starting 8 units above the control.
    list->transform().setAnchors({0, 1}, {1, 1});
    list->transform().setPivot({0.5f, 0});
    list->transform().setAnchoredPosition({0, 8});
  }
  languages->targetGraphic()->setColor(kWell);
  languages->captionText()->setColor(kInk);
  // The index counts in the order of MenuTexts::LanguageNames, which filled the drop-down, and
  // goes to languageWrapper unchanged.
  languages->onValueChanged.addPersistentListener([language](int i) {
    if (language) language->languageWrapper(i);
  });

  // 6: the motion label, with its icon.
  Label* motion = WidgetBuilder::label(panel, texts[16], {kOptionWidth - 340, 100}, kOptionFont);
  motion->gameObject()->setName("motionLabel");
  motion->setAlignment(TextAlignment::Left);
  motion->setColor(kInk);
  // The label spans -250 to 170 across the panel's centre, which leaves room for its icon on the
  // left and for the switch, 180 to 380, on the right.
  anchorBottom(motion->gameObject(), {-40, kOptionRowsTop - 2 * kOptionRowStep});
  Image* motionIcon = iconImage(motion->gameObject(), "motion", {76, 76});
  motionIcon->setColor(kInk);
  motionIcon->transform().setAnchors({0, 0.5f}, {0, 0.5f});
  motionIcon->transform().setAnchoredPosition({-70, 0});

  // 7: the theme editor's button.
  Button* theme = themedButton(panel, "theme", {kOptionWidth, 110});
  // The theme button is child 7 but stands in the top row, above the language drop-down: the child
  // position and the place on screen are independent here.
  anchorBottom(theme->gameObject(), {0, kOptionRowsTop});
  buttonLabel(theme->gameObject(), texts[17], kButtonFont);
  theme->onClick.addPersistentListener([menu] {
    if (menu) menu->changeColorTheme();
  });

  // 8: the about text on a dark card reaching up over the portrait, with links.
  GameObject* about = object("aboutText", panel, {kContentWidth, kAboutHeight});
  // The position is that of the card's centre, so half its height is added to the lower edge: 266
  // + 1504 / 2 = 1018. The top then lies at 1770, 150 below the top of a 1920 canvas.
  anchorBottom(about, {0, kAboutBottom + kAboutHeight * 0.5f});
  sliced(about, kFlatSprite, kAboutCard);
  // The label shares the card's object and is added after its picture, so the text draws on top;
  // Hyperlink sits on the same object.
  Label* aboutText = about->addComponent<Label>();
  aboutText->setText(texts[18]);
  aboutText->setFontSize(kAboutFont);
  aboutText->setAlignment(TextAlignment::Center);
  aboutText->setColor(Color::white());
  about->addComponent<Hyperlink>();

  // 9: the idle-motion switch (its child 0 is the toggle), at the end of the motion row.
  GameObject* optMotion = object("optMotion", panel, {200, 100});
  anchorBottom(optMotion, {kOptionWidth * 0.5f - 100, kOptionRowsTop - 2 * kOptionRowStep});
  Toggle* toggle = switchToggle(optMotion);
  // The switch passes its new state straight to Settings::Motion, through a weak reference that
  // may have run out.
  toggle->onValueChanged.addPersistentListener([settings](bool on) {
    if (settings) settings->Motion(on);
  });

  // 10: a further row of themed buttons.
  GameObject* tips = object("tips", panel, {kOptionWidth, 110});
  anchorBottom(tips, {0, kOptionRowsTop - 3 * kOptionRowStep});
  GameObject* bar = stretched("bar", tips);
  GameObject* row = stretched("row", bar);
  Button* again = themedButton(row, "showTips", {kOptionWidth, 110});
  // Built in code, so in the language stored when the menu opens.
  buttonLabel(again->gameObject(), MenuTexts::ShowTipsAgain(Prefs::getInt(VLRLang::langKey)), kButtonFont);
  again->onClick.addPersistentListener([menu] {
    if (menu) menu->clearTutorialRecord();
  });

  // The sub-pages: help shows the about text, options the controls.
  Weak<GameObject> wPanel(panel);
  // The lambda is copied into both listeners below and finds the parts by their position in the
  // panel, so these numbers must change whenever the order of creation in build does. The two
  // sub-page buttons, 3 and 4, are left alone and stay visible on either page.
  auto show = [wPanel](bool helpPage) {
    GameObject* p = wPanel.get();
    if (!p) return;
    for (std::size_t i : {5u, 6u, 7u, 9u, 10u}) p->child(i)->setActive(!helpPage);
    p->child(8)->setActive(helpPage);
  };
  help->onClick.addPersistentListener([show] { show(true); });
  options->onClick.addPersistentListener([show] { show(false); });
}

void tabBar(GameObject* panel, TabManager* tm, Weak<DressManager> menu) {
  Weak<GameObject> wPanel(panel);
  Weak<TabManager> tabs(tm);
  for (std::size_t i = 0; i < kTabs.size(); ++i) {
    // The middle tab, i = 2, sits at the centre and the others at steps of 211 (199 + 12): -422,
    // -211, 0, 211 and 422.
    const float x = (static_cast<float>(i) - 2.0f) * (kTabSize.x + kTabSpacing);
    Button* b = tabButton(panel, kTabs[i].name, kTabs[i].icon, i == 0);
    b->gameObject()->transform().setAnchoredPosition({x, kTabBottom + kTabSize.y * 0.5f});
    // TabManager gets the buttons in tab order, the same order as kTabs.
    tm->buttons.emplace_back(b);
    // A weak reference keeps the button's own listener from holding on to the button.
    Weak<Button> self(b);
    b->onClick.addPersistentListener([tabs, self] {
      if (tabs) tabs->SwitchTab(self.get());
    });
    // What each tab shows.
    b->onClick.addPersistentListener([wPanel, i] {
      GameObject* p = wPanel.get();
      if (!p) return;
      switch (i) {
        // Customize: the category buttons and the item list.
        case 0:
          p->child(0)->setActive(true);
          p->child(1)->setActive(true);
          break;
        case 4:
          // The two sub-page buttons and the about text, so the tab comes up with the help
          // sub-page.
          for (std::size_t k : {3u, 4u, 8u}) p->child(k)->setActive(true);
          break;
        // The helper sits on the menu's root, which is the panel's parent; without one the press
        // shows nothing here.
        case 1:
          // The photo tab is the camera, built over the colour panel.
          if (auto* camera = p->parent()->getComponent<CamSaverHelper>()) camera->CameraTab();
          break;
        default: {
          GameObject* pages = p->child(2);
          pages->setActive(true);
          // Undoes the shift made in tabPages: tab 2 shows child 1 (randomize) and tab 3 shows
          // child 2 (saves), and the other pages go off.
          for (std::size_t k = 0; k < pages->childCount(); ++k) pages->child(k)->setActive(k + 1 == i);
        }
      }
    });
  }
  (void)menu;
}

GameObject* starCounter(GameObject* root) {
  GameObject* stars = object("stars", root, {300, 100});
  stars->transform().setAnchors({1, 1}, {1, 1});
  stars->transform().setPivot({1, 1});
  // The right edge stands 110 units in from the screen's edge to leave room for the "+": its
  // centre is 68 further right and it is 84 wide, so it ends exactly at the screen's edge.
  stars->transform().setAnchoredPosition({-110, -36});
  Label* count = stars->addComponent<Label>();
  // The tag draws sprite 0 inline as the star in front of the number, so this label needs its rich
  // text left on.
  count->setText("<sprite=0>0");
  count->setFontSize(60);
  count->setFontStyle(FontStyle::Bold);
  count->setAlignment(TextAlignment::Right);
  count->setColor(Color::white());
  FontEffects outline;
  outline.outlineWidth = 0.12f;
  outline.outlineColor = kInk;
  count->setFontMaterial(Label::createFontMaterial(outline));
  // "overlay": the counter's button.
  GameObject* overlay = stretched("overlay", stars);
  Image* hit = overlay->addComponent<Image>();
  // The clear image shows nothing but gives the button a graphic over the whole counter.
  hit->setColor(Color::clear());
  overlay->addComponent<Button>()->setTargetGraphic(hit);
  GameObject* spark = object("spark", stars, {44, 44});
  spark->transform().setAnchors({0, 1}, {0, 1});
  Image* sparkImage = spark->addComponent<Image>();
  sparkImage->setSprite(Resources::load("ui", "sparks"));
  sparkImage->setRaycastTarget(false);
  spark->setActive(false);
  // 2: the round "+" beside the counter.
  Button* add = themedButton(stars, "add", {84, 84});
  add->gameObject()->transform().setAnchors({1, 0.5f}, {1, 0.5f});
  add->gameObject()->transform().setAnchoredPosition({68, 0});
  // Only the normal colour changes; the rest of the block that themedButton set is kept by editing
  // a copy.
  ColorBlock addColors = add->colors();
  addColors.normalColor = kInk;
  add->setColors(addColors);
  // The cast holds because themedButton makes an Image the target graphic. The round picture is
  // drawn whole, so the sliced type set there is replaced too.
  static_cast<Image*>(add->targetGraphic())->setSprite(Resources::load("ui", "round"));
  static_cast<Image*>(add->targetGraphic())->setType(Image::Type::Simple);
  iconImage(add->gameObject(), "plus", {48, 48});
  return stars;
}

GameObject* tutorialTip(GameObject* root) {
  GameObject* tip = object("tutorial", root, {980, 200});
  // At the top of the screen, under the star counter, so the part the page changes stays in
  // view.
  tip->transform().setAnchors({0.5f, 1}, {0.5f, 1});
  tip->transform().setPivot({0.5f, 1});
  tip->transform().setAnchoredPosition({0, -150});
  sliced(tip, "speech", Color::white());
  Label* text = WidgetBuilder::label(tip, "", {640, 150}, 38);
  text->gameObject()->setName("text");
  // Tags in a tip would show as plain characters.
  text->setRichText(false);
  text->setAlignment(TextAlignment::Left);
  text->setColor(kInk);
  // The text covers -260 to 380 across the card, between the mascot, which ends at -305, and the
  // close button, which starts at 384.
  text->transform().setAnchoredPosition({60, 12});
  GameObject* close = object("close", tip, {96, 96});
  close->transform().setAnchors({1, 1}, {1, 1});
  close->transform().setAnchoredPosition({-58, -58});
  Image* closeImage = close->addComponent<Image>();
  closeImage->setSprite(Resources::load("ui", "cross"));
  closeImage->setColor(kInk);
  // The listener belongs to a child of the tip, so it refers to the tip weakly. Closing only hides
  // the tip, which can be shown again.
  Weak<GameObject> wTip(tip);
  close->addComponent<Button>()->onClick.addPersistentListener([wTip] {
    if (wTip) wTip->setActive(false);
  });
  Image* mascot = iconImage(tip, "mascot", {170, 170});
  mascot->transform().setAnchors({0, 0.5f}, {0, 0.5f});
  mascot->transform().setAnchoredPosition({100, 12});
  tip->setActive(false);
  return tip;
}

GameObject* notificationCard(GameObject* root) {
  GameObject* card = object("notification", root, {860, 440});
  sliced(card, kFlatSprite, Color::white());
  card->addComponent<CanvasGroup>();
  // The message is empty until a notification fills it; the card starts hidden.
  Label* message = WidgetBuilder::label(card, "", {760, 250}, 40);
  message->gameObject()->setName("message");
  message->setAlignment(TextAlignment::Center);
  message->setColor(kInk);
  message->transform().setAnchoredPosition({0, 60});
  Button* ok = themedButton(card, "ok", {300, 110});
  ok->gameObject()->transform().setAnchoredPosition({0, -135});
  ok->targetGraphic()->setColor(TabManager::selectedColor());
  Label* okLabel = buttonLabel(ok->gameObject(), "Ok", kButtonFont);
  okLabel->setColor(kInk);
  card->setActive(false);
  return card;
}

void build(Scene& scene) {
  // The layout is English; LanguageSupport applies the stored language when the menu starts.
  const std::vector<std::string> texts = MenuTexts::LayoutTexts(VLRLang::English);
  // Unlike the layout texts, the tab names are taken in the stored language at once.
  const std::vector<std::string> tabNames = VLRLang::TabDescriptors(Prefs::getInt(VLRLang::langKey));

  GameObject* root = GameObject::create("menu", scene);
  root->setTag("Respawn");
  auto* canvas = root->addComponent<Canvas>();
  canvas->sortingOrder = 10;
  canvas->scaleMode = Canvas::ScaleMode::Letterbox;
  canvas->overEffects = true;  // the screen effects change the portrait, not the menu
  // The components go on the root before any part is built, because the builders below bind
  // listeners to them.
  auto* dm = root->addComponent<DressManager>();
  auto* settings = root->addComponent<Settings>();
  auto* language = root->addComponent<LanguageSupport>();
  auto* notifications = root->addComponent<NotificationManager>();
  auto* saves = root->addComponent<SaveManager>();
  root->addComponent<CamSaverHelper>();
  auto* randomizer = root->addComponent<randomize>();
  Weak<DressManager> menu(dm);

  // 0: the dress-up panel.
  GameObject* panel = object("panel", root, {0, kPanelHeight});
  panel->transform().setAnchors({0, 0}, {1, 0});
  panel->transform().setPivot({0.5f, 0});
  sliced(panel, kSheetSprite, kSheet)->setRaycastTarget(true);
  auto* group = panel->addComponent<CanvasGroup>();
  // The panel is invisible at first, and with both flags off it takes no presses while it is.
  group->setAlpha(0);
  group->interactable = false;
  group->blocksRaycasts = false;
  auto* tm = panel->addComponent<TabManager>();

  // The order of these calls sets the panel's child positions, which aboutPage, tabBar and the
  // loop below use as plain numbers. A new child has to go after the last one, or every such
  // number after it must be adjusted.
  categories(panel, dm, texts);                                    // 0
  itemList(panel, texts);                                          // 1
  tabPages(panel, tabNames);                                       // 2
  // Child 2 is "pages" and its child 1 the randomize page, which tabPages left empty. Both lookups
  // need tabPages to have run.
  randomizePage(panel->child(2)->child(1), randomizer);
  // Found by the name kTabs gives the page, so renaming that entry breaks this lookup.
  buildSavesPage(saves, panel->child(2)->find("saves"));
  aboutPage(panel, texts, menu, Weak<Settings>(settings), Weak<LanguageSupport>(language));  // 3..10
  tabBar(panel, tm, menu);                                         // 11..15
  // The about page starts hidden and on its help sub-page.
  for (std::size_t i = 3; i <= 10; ++i) panel->child(i)->setActive(false);

  GameObject* stars = starCounter(root);          // 1
  // The counter and its "+" open the stars page.
  for (const char* name : {"overlay", "add"})
    if (Button* b = stars->find(name)->getComponent<Button>())
      b->onClick.addPersistentListener([menu] {
        // Both buttons of the counter, "overlay" and "add", lead to the same call.
        if (menu) menu->addStars();
      });
  dm->tutorialPanel = tutorialTip(root);          // 2
  notifications->notification = notificationCard(root);  // 3
  // The loading part is created last, after the panel, the counter, the tip and the notification
  // card, as the root's child 4.
  dm->load = Loading::create(root);               // 4
  (void)settings;
}

}  // namespace

void registerMenuScene() { SceneManager::registerScene(1, "menu", build); }

}  // namespace scenes
