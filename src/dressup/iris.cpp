/*
 * Runs a small bar of toggle buttons in which each button's colour is its state: a click rewrites
 * the colour, and setListeners reads the colours back to decide which actions the picker will run.
 * The lists imgs and listeners are parallel, so an action belongs to the button at the same
 * position. The fill methods set labels, actions and starting colours, and change() handles the
 * clicks after that. What exclusive mode and the extra buttons alter is put back by handlers hung
 * on the cancel and remove buttons, which hold weak handles because the bar or its pictures may be
 * gone by then.
 */
#include "src/dressup/iris.h"

#include "engine/base/log.h"
#include "engine/io/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/label.h"
#include "src/dressup/color_picker.h"
#include "src/dressup/dress_manager.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// The engine's approximate colour equality: the squared distance of the two RGBA vectors
// is below 1e-10.
bool approximately(const engine::Color& a, const engine::Color& b) {
  // One channel off by a single 8-bit step (1/255, squared about 0.000015) already counts as
  // different, so a state matches only while the button still holds the constant it was given.
  const Vec4 d = a.toVec4() - b.toVec4();
  return glm::dot(d, d) < 9.99999944e-11f;
}

Image* imageOf(const Weak<Image>& w) { return w.get(); }

}  // namespace

void Iris::awake() { init(); }

// Called by awake and again by the fill methods, so it must be repeatable: the cell width is
// worked out anew each time, while the lists survive. Half the parent's width per cell puts two
// buttons in a row.
void Iris::init() {
  if (GameObject* parent = gameObject()->parent())
    if (auto* grid = getComponent<GridLayoutGroup>()) grid->cellSize = {parent->transform().size().x * 0.5f, kCellHeight};
  if (!dM)
    if (GameObject* menu = GameObject::findWithTag("Respawn")) dM = menu->getComponent<DressManager>();
  // The lists are set up once.
  if (!imgs.empty()) return;
  // Two empty slots let fillButtons assign positions 0 and 1 directly.
  listeners = {Action{}, Action{}};
  for (std::size_t i = 0; i < 2; ++i) {
    GameObject* button = gameObject()->child(i);
    // A missing child still gets a null entry, so imgs[0] and imgs[1] can be indexed after init.
    imgs.emplace_back(button ? button->getComponent<Image>() : nullptr);
  }
}

void Iris::onEnable() {
  // The bar starts hidden; the option builders show it by filling it.
  if (hiddenOnce_) return;
  // fillButtons sets this flag before it activates the object; otherwise the first activation
  // would land here and hide the bar again.
  hiddenOnce_ = true;
  gameObject()->setActive(false);
}

ColorPicker* Iris::picker() const {
  if (DressManager* menu = dM.get())
    if (ColorPicker* cpa = menu->cpa.get()) return cpa;
  // Without the menu (the panel on its own): the panel's child 2, the bar being in the
  // panel's remove group.
  GameObject* removeGroup = gameObject()->parent();
  GameObject* panel = removeGroup ? removeGroup->parent() : nullptr;
  GameObject* pickerObject = panel ? panel->child(2) : nullptr;
  return pickerObject ? pickerObject->getComponent<ColorPicker>() : nullptr;
}

Label* Iris::labelOf(Image* button) {
  GameObject* labelObject = button ? button->gameObject()->child(0) : nullptr;
  return labelObject ? labelObject->getComponent<Label>() : nullptr;
}

void Iris::setLabel(Image* button, const std::string& text) {
  if (Label* label = labelOf(button)) label->setText(text);
}

// Passing -1 means no tab is selected: the pictures stay as they are and darkened labels get their
// own colour back.
void Iris::showSelectedTab(int selected) {
  for (int i = 0; i < 2; ++i) {
    Image* tab = static_cast<std::size_t>(i) < imgs.size() ? imgs[static_cast<std::size_t>(i)].get() : nullptr;
    // The selected tab is a solid white card, the other an outline (their colours are the
    // tabs' state, so only the pictures say it).
    if (tab && selected >= 0) tab->setSprite(Resources::load("ui", i == selected ? "butt" : "butt3"));
    Label* label = labelOf(tab);
    if (!label) continue;
    if (i == selected) {
      // Saved only while the label is not yet dark. A second call for the same tab would otherwise
      // record the dark colour as the label's own, and it could not be restored.
      if (!tabLabelDark_[i]) tabLabel_[i] = label->color();
      tabLabelDark_[i] = true;
      label->setColor(kSelectedTabLabel);
    } else if (tabLabelDark_[i] || selected < 0) {
      if (tabLabelDark_[i]) label->setColor(tabLabel_[i]);
      tabLabelDark_[i] = false;
    }
  }
}

void Iris::fillButtons(const std::string& l, const std::string& r, Action la, Action ra) {
  init();
  hiddenOnce_ = true;
  gameObject()->setActive(true);
  setLabel(imageOf(imgs[0]), l);
  setLabel(imageOf(imgs[1]), r);
  listeners[0] = std::move(la);
  listeners[1] = std::move(ra);
  // The panel's opener routes the picker to every target, so the bar shows them all
  // selected rather than the state an earlier item left.
  for (int i = 0; i < 2; ++i)
    if (Image* b = imageOf(imgs[static_cast<std::size_t>(i)])) b->setColor(kSelected);
}

void Iris::exclusiveButtons(const std::string& l, const std::string& r, Action la, Action ra, Button* x,
                            Button* remove) {
  fillButtons(l, r, std::move(la), std::move(ra));
  log::info("exclusive!");
  exclusive = true;
  Image* b0 = imageOf(imgs[0]);
  Image* b1 = imageOf(imgs[1]);
  if (!b0 || !b1) return;
  // Read after fillButtons has run, so the saved colour is kSelected, and restore gives both
  // buttons this same look.
  const SpritePtr picture = b0->sprite();
  const engine::Color color = b0->color();
  const SpritePtr tab = Resources::load("ui", "butt3");
  b0->setSprite(tab);
  b1->setSprite(tab);
  b0->setColor(kSelectedTab);
  b1->setColor(kOtherTab);
  showSelectedTab(0);
  const Weak<Iris> self(this);
  const Weak<Image> w0(b0), w1(b1);
  auto restore = [self, w0, w1, picture, color] {
    for (const Weak<Image>& w : {w0, w1})
      if (Image* b = w.get()) {
        b->setColor(color);
        b->setSprite(picture);
      }
    if (Iris* bar = self.get()) {
      bar->exclusive = false;
      bar->showSelectedTab(-1);
    }
  };
  if (x) x->onClick.addListener(restore);
  if (remove) remove->onClick.addListener(restore);
}

void Iris::fill2MoreButtons(const std::string& l, const std::string& r, Action la, Action ra, Button* x,
                            Button* remove) {
  init();
  Image* b0 = imageOf(imgs[0]);
  if (!b0) return;
  // New copies join at the end. Moving the second to the front and then the first gives the child
  // order first, second, button 0, button 1, while in imgs the copies follow buttons 0 and 1. A
  // position in imgs is therefore not a child index.
  GameObject* first = instantiate(*b0->gameObject(), gameObject());
  GameObject* second = instantiate(*first, gameObject());
  second->setAsFirstSibling();
  first->setAsFirstSibling();
  Image* i1 = first->getComponent<Image>();
  Image* i2 = second->getComponent<Image>();
  setLabel(i1, l);
  setLabel(i2, r);
  // Copies of a selected tab keep the ordinary label colour, not the selected tab's.
  if (tabLabelDark_[0])
    for (Image* copy : {i1, i2})
      if (Label* label = labelOf(copy)) label->setColor(tabLabel_[0]);
  // Clamped to the end of the list: with two actions present, la goes in at 2 and ra at 3.
  const auto at = [this](std::size_t pos) {
    return listeners.begin() + static_cast<long>(std::min(pos, listeners.size()));
  };
  listeners.insert(at(2), la);
  listeners.insert(at(3), ra);
  imgs.emplace_back(i1);
  imgs.emplace_back(i2);
  const Weak<Iris> self(this);
  const Weak<Image> w1(i1), w2(i2);
  auto takeAway = [self, w1, w2] {
    Iris* bar = self.get();
    if (!bar) return;
    // The two actions and pictures sit at the positions fill2MoreButtons gave them.
    for (const Weak<Image>& w : {w1, w2}) {
      // Looked up afresh for each copy, because erasing position 2 moves the other copy from 3 to
      // 2. On a repeated call the pictures are no longer listed, the result is -1 and nothing is
      // erased twice.
      const int i = bar->indexOf(w.get());
      if (i < 0) continue;
      bar->imgs.erase(bar->imgs.begin() + i);
      if (static_cast<std::size_t>(i) < bar->listeners.size()) bar->listeners.erase(bar->listeners.begin() + i);
      destroy(w.get()->gameObject());
    }
  };
  if (x) x->onClick.addListener(takeAway);
  if (remove) remove->onClick.addListener(takeAway);
}

int Iris::indexOf(const Image* img) const {
  // Without this test a null picture would match an entry whose button is missing or destroyed.
  if (!img) return -1;
  for (std::size_t i = 0; i < imgs.size(); ++i)
    if (imgs[i].get() == img) return static_cast<int>(i);
  return -1;
}

// Rebuilds the picker's action list from the colours instead of patching it. With four buttons
// coloured selected, unselected, selected, unselected, index 0 registers actions 0 and 2, and
// index 2 registers only action 2. Nothing is run here.
void Iris::setListeners(int index) {
  ColorPicker* cpa = picker();
  if (!cpa) return;
  cpa->clearUpdateColor();
  for (std::size_t i = static_cast<std::size_t>(std::max(index, 0)); i < listeners.size(); ++i) {
    Image* b = i < imgs.size() ? imgs[i].get() : nullptr;
    if (!b || !approximately(b->color(), kSelected)) continue;
    if (listeners[i]) cpa->addUpdateColor(listeners[i]);
  }
}

void Iris::change(Image* img) {
  if (!img) return;
  const engine::Color c = img->color();
  if (!exclusive) {
    // Outside exclusive mode every colour other than kSelected turns into kSelected, so two clicks
    // bring a target back to kUnselected.
    img->setColor(approximately(c, kSelected) ? kUnselected : kSelected);
    setListeners(0);
    return;
  }
  if (approximately(c, kSelectedTab)) return;
  if (approximately(c, kOtherTab)) {
    img->setColor(kSelectedTab);
    const int own = indexOf(img);
    // The tab's action runs at once, on the click, and is not handed to the picker. The other tab
    // is 1 - own: clicking tab 1 dims tab 0.
    if (own == 0 || own == 1) {
      if (listeners[static_cast<std::size_t>(own)]) listeners[static_cast<std::size_t>(own)]();
      if (Image* other = imgs[static_cast<std::size_t>(1 - own)].get()) other->setColor(kOtherTab);
      showSelectedTab(own);
    }
    return;
  }
  // The exact alpha of kUnselected marks an unselected target; kOtherTab, at 0.466, was dealt with
  // above. A button in some other colour ignores the click.
  if (!approximately(c, kSelected) && c.a == 0.55f) {
    img->setColor(kSelected);
    setListeners(2);
  } else if (approximately(c, kSelected)) {
    img->setColor(kUnselected);
    setListeners(2);
  }
}

void Iris::bindButton(Button* button) {
  Image* picture = button->getComponent<Image>();
  // The bar is found from the clicked picture's parent at click time, so a button has to be a
  // direct child of the bar.
  button->onClick.addPersistentListener<Image>(picture, [](Image& own) {
    GameObject* bar = own.gameObject()->parent();
    if (Iris* iris = bar ? bar->getComponent<Iris>() : nullptr) iris->change(&own);
  });
}

void Iris::dump(nlohmann::json& out) const {
  out["exclusive"] = exclusive;
  out["buttons"] = imgs.size();
  std::size_t actions = 0;
  // Empty slots are not counted, so a bar that was never filled reports two buttons and no
  // actions.
  for (const Action& a : listeners) actions += a ? 1 : 0;
  out["actions"] = actions;
}

void Iris::remapReferences(const ObjectRemap& remap) {
  for (auto& w : imgs) remap.remap(w);
}
