// DressManager: page switching, the category pages' common steps, the highlight of the page's
// category button, the theme tint, tutorial tips and the item list.

#include "src/dressup/dress_manager.h"

#include "engine/base/log.h"
#include "engine/io/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "src/ads/ad_manager.h"
#include "src/lang/menu_texts.h"

#include <algorithm>

using namespace engine;

// Moves the dress-up menu between thirteen numbered pages. The named page methods lead to
// openPage, which checks the number, lets beginPage do the shared steps and then calls layoutPage.
// Pages share lastTab and the Switch list: opening one runs the clean-up left by the page before,
// then leaves its own, which restores the highlighted button. One number picks both the flag here
// and the button in the category row, so their orders must agree.
const std::array<const char*, DressManager::kPageCount> DressManager::kTutorialFlags = {
    "EyeTutored",  "EyeLashTutored", "EyebrowTutored", "LipTutored",   "NoseTutored",
    "SkinTutored", "BangsTutored",   "HairTutored",    "ClothesTutored", "HandsTutored",
    "BGTutored",   "OtherTutored",   "EffectsTutored"};

// The same thirteen keys as kTutorialFlags, with EffectsTutored moved ahead of the last two. A key
// added there must be added here too, or its tip stays marked as seen after a reset.
const std::array<const char*, DressManager::kPageCount> DressManager::kClearOrder = {
    "EyeTutored",  "EyeLashTutored", "EyebrowTutored", "LipTutored",  "NoseTutored",
    "SkinTutored", "BangsTutored",   "HairTutored",    "ClothesTutored", "HandsTutored",
    "EffectsTutored", "BGTutored",   "OtherTutored"};

// ---- pages ----

void DressManager::switching(bool returnPos) {
  // The list is one-shot: actions added while it runs are dropped with it.
  Switch.invoke();
  Switch.removeAllListeners();
  if (returnPos)
    if (GameObject* list = actualContent.get()) {
      const Vec2 p = list->transform().anchoredPosition();
      list->transform().setAnchoredPosition({p.x, 0});
    }
}

void DressManager::callSwitch() {
  Switch.invoke();
  Switch.removeAllListeners();
}

// Needs a page from 0 to 12, since it indexes the flag array unchecked; openPage tests that first.
// Returns false when checkShown is set and the page is already open, which makes openPage skip the
// layout.
bool DressManager::beginPage(int page, bool checkShown) {
  if (checkShown && lastTab == page) return false;
  const char* flag = kTutorialFlags[static_cast<std::size_t>(page)];
  if (Prefs::getInt(flag) == 0) {
    openTutorial(MenuTexts::TutorialTip(Prefs::getInt("Lang"), page));
    Prefs::setInt(flag, 1);
  }
  // Runs before the new highlight is made, so the old button has its own colours again when
  // highlightButton remembers them. Reopening the current page passes false and keeps the scroll
  // position.
  switching(lastTab != page);
  lastTab = page;
  GameObject* row = categoryRow();
  GameObject* button = row ? row->child(static_cast<std::size_t>(page)) : nullptr;
  if (Button* b = button ? button->getComponent<Button>() : nullptr) Switch.addListener(highlightButton(b));
  return true;
}

void DressManager::openPage(int page, bool checkShown) {
  if (page < 0 || page >= kPageCount) return;
  if (!beginPage(page, checkShown)) return;
  layoutPage(page);
}

void DressManager::eye_(bool checkShown) { openPage(0, checkShown); }
void DressManager::eyes_(bool checkShown) { openPage(1, checkShown); }
void DressManager::brows_(bool checkShown) { openPage(2, checkShown); }
void DressManager::lips_(bool checkShown) { openPage(3, checkShown); }
void DressManager::nose_(bool checkShown) { openPage(4, checkShown); }
void DressManager::body_(bool checkShown) { openPage(5, checkShown); }
void DressManager::bangs_(bool checkShown) { openPage(6, checkShown); }
void DressManager::hair_(bool checkShown) { openPage(7, checkShown); }
void DressManager::clothes_(bool checkShown) { openPage(8, checkShown); }
void DressManager::hands_(bool checkShown) { openPage(9, checkShown); }
void DressManager::bg_(bool checkShown) { openPage(10, checkShown); }
void DressManager::xtra_(bool checkShown) { openPage(11, checkShown); }
void DressManager::effects(bool checkShown) { openPage(12, checkShown); }

// Passing false gets past the already-open test, so the current page is laid out anew without
// moving the list.
void DressManager::RefreshClothes() {
  if (lastTab >= 0 && lastTab < kPageCount) openPage(lastTab, false);
}

// Clicks the first tab through its onClick, so the tab's own handlers do the switch; nothing
// happens when the panel's first child is already active.
void DressManager::switchToClothes() {
  GameObject* p = panel();
  if (!p || !p->child(0) || p->child(0)->activeSelf()) return;
  const std::vector<Button*> tabs = tabButtons();
  if (!tabs.empty()) tabs.front()->onClick.invoke();
}

// ---- tint and highlight ----

std::function<void()> DressManager::highlightButton(Button* b) {
  if (!b) return [] {};
  GameObject* labelObject = b->gameObject()->child(0);
  Label* label = labelObject ? labelObject->getComponent<Label>() : nullptr;
  const ColorBlock remembered = b->colors();
  const Color n = remembered.normalColor;
  const Color labelColor = label ? label->color() : Color::white();
  const float m = (n.r + n.g + n.b) / 3.0f;
  Color h;
  // Bright buttons turn dark and dark ones bright, judged by the mean m. Normal (0.8, 0.6, 0.4)
  // has m 0.6 and becomes (0.24, 0.18, 0.12) with a white label; (0.2, 0.3, 0.1) has m 0.2 and
  // becomes (0.86, 0.79, 0.93) with a black one.
  if (m > 0.5f) {
    h = {(m - 0.3f) * n.r, (m - 0.3f) * n.g, (m - 0.3f) * n.b, 1};
    if (label) label->setColor(Color::white());
  } else {
    h = {1 - 0.7f * n.r, 1 - 0.7f * n.g, 1 - 0.7f * n.b, 1};
    if (label) label->setColor(Color::black());
  }
  ColorBlock block = remembered;
  block.normalColor = h;
  block.highlightedColor = h;
  b->setColors(block);
  Weak<Button> button(b);
  Weak<Label> weakLabel(label);
  return [button, weakLabel, remembered, labelColor] {
    if (button) {
      // Starts from the button's present block, so pressed and disabled colours set in the
      // meantime survive. The highlighted colour goes back to the remembered normal colour.
      ColorBlock back = button->colors();
      back.normalColor = remembered.normalColor;
      back.highlightedColor = remembered.normalColor;
      button->setColors(back);
    }
    if (weakLabel) weakLabel->setColor(labelColor);
  };
}

// Counts the last five buttons as tabs and gives the ones before them the theme colour: 20 buttons
// split into 15 and 5. With five or fewer, every button counts as a tab.
void DressManager::SwitchButtonColor(const std::vector<Button*>& bs, Color prev) {
  if (bs.empty()) return;
  const std::size_t tabs = std::min<std::size_t>(5, bs.size());
  const std::size_t others = bs.size() - tabs;
  ColorBlock block = bs[0]->colors();
  block.normalColor = prev;
  block.disabledColor = prev;
  for (std::size_t i = 0; i < others; ++i) bs[i]->setColors(block);

  ColorBlock tabBlock = bs.back()->colors();
  const Color dim(1.009f * prev.r, 0.791f * prev.g, 0.6009f * prev.b, 0.6705f);
  tabBlock.highlightedColor = dim;
  tabBlock.pressedColor = dim;
  tabBlock.disabledColor = dim;
  for (std::size_t i = others; i < bs.size(); ++i) {
    ColorBlock own = tabBlock;
    const Color normal = bs[i]->colors().normalColor;
    // A translucent tab takes the new dim colour, whose alpha of 0.6705 marks it for the next tint
    // too; an opaque one keeps its colour.
    own.normalColor = normal.a < 1.0f ? dim : normal;
    bs[i]->setColors(own);
  }
}

std::vector<Button*> DressManager::GetButtons() const {
  std::vector<Button*> bs;
  GameObject* p = panel();
  if (!p) return bs;
  auto direct = [&bs](GameObject* row) {
    if (!row) return;
    for (std::size_t i = 0; i < row->childCount(); ++i)
      if (Button* b = row->child(i)->getComponent<Button>()) bs.push_back(b);
  };
  direct(categoryRow());
  GameObject* further = p->child(10) && p->child(10)->child(0) ? p->child(10)->child(0)->child(0) : nullptr;
  if (further) log::info("{}", further->name());
  direct(further);
  for (std::size_t i : {3u, 4u, 7u})
    if (GameObject* o = p->child(i))
      if (Button* b = o->getComponent<Button>()) bs.push_back(b);
  // Must stay last, because SwitchButtonColor finds the tabs by counting from the end.
  for (Button* b : tabButtons()) bs.push_back(b);
  return bs;
}

Color DressManager::themeColor() {
  return Color::fromBytes(Prefs::getInt("themeR"), Prefs::getInt("themeG"), Prefs::getInt("themeB"), 255);
}

// ---- tutorial tips ----

void DressManager::openTutorial(const std::string& tip) {
  GameObject* tipPanel = tutorialPanel.get();
  if (!tipPanel) return;
  tipPanel->setActive(true);
  ADManager::ShowAD(ADName::TutorialAD, {});
  if (GameObject* text = tipPanel->child(0))
    if (auto* label = text->getComponent<Label>()) label->setText(tip);
}

void DressManager::clearTutorialRecord() {
  for (const char* flag : kClearOrder) Prefs::setInt(flag, 0);
  if (Status s = Prefs::save(); !s) log::warn("stored settings not saved: {}", s.error());
}

// ---- item list ----

void DressManager::DeactivateExtra(std::size_t i) {
  // Hides the items from index i on, such as 12 to 29 of 30 when i is 12; an i past the end
  // changes nothing.
  for (std::size_t k = i; k < items.size(); ++k)
    if (GameObject* o = items[k].get()) o->setActive(false);
}
