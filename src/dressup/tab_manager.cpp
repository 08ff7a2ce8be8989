/*
 * Switches the tabs of the panel and remembers the last two pressed, so that cancelling the colour
 * panel can go back. SwitchTab() hides the contents, recolours the buttons and shifts the history;
 * InvokeLast() starts a routine that waits for the colour panel and then hooks its cancel button
 * to that history.
 */
#include "src/dressup/tab_manager.h"

#include "engine/motion/routines.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "src/dressup/dress_manager.h"

#include <nlohmann/json.hpp>

using namespace engine;

Color TabManager::selectedColor() { return Color::fromBytes(255, 176, 181, 255); }

void TabManager::TurnOffChildren() {
  GameObject* p = gameObject();
  if (p->childCount() <= 5) return;
  // Adding 5 to i avoids an unsigned subtraction. With 9 children, 0 to 3 are hidden.
  for (std::size_t i = 0; i + 5 < p->childCount(); ++i) p->child(i)->setActive(false);
}

void TabManager::SwitchTab(Button* caller) {
  TurnOffChildren();
  if (image.empty())
    for (const auto& b : buttons) {
      GameObject* icon = b ? b->gameObject()->child(0) : nullptr;
      // A missing button or icon still adds an empty entry, so image and buttons share their
      // indices.
      image.emplace_back(icon ? icon->getComponent<Image>() : nullptr);
    }
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    Button* b = buttons[i].get();
    if (!b) continue;
    ColorBlock block = b->colors();
    const bool selected = b == caller;
    // disabledColor is read but not overwritten, so the theme colour is still there for the next
    // switch.
    const Color c = selected ? selectedColor() : block.disabledColor;
    block.normalColor = c;
    block.highlightedColor = c;
    b->setColors(block);
    if (i < image.size() && image[i]) image[i]->setColor(selected ? Color::black() : Color::white());
  }
  // Shifted in this order: pressing A, then B leaves A in lastCaller and B in nextCaller.
  lastCaller = nextCaller;
  nextCaller = caller;
}

void TabManager::InvokeLast() { startRoutine(this, invokeLastRoutine()); }

Routine TabManager::invokeLastRoutine() {
  GameObject* root = gameObject()->parent();
  DressManager* dm = root ? root->getComponent<DressManager>() : nullptr;
  if (!dm) co_return;
  Weak<DressManager> menu(dm);
  co_await nextFrame();
  co_await until([menu] { return !menu || menu->colorPickerObject() != nullptr; });
  // Checked again because the menu may have been destroyed during the wait.
  if (!menu || !menu->x) co_return;
  Weak<TabManager> self(this);
  menu->x->onClick.addListener([self] {
    // lastCaller is read at the press, so it reflects switches made after this hook was added.
    if (self && self->lastCaller) self->lastCaller->onClick.invoke();
  });
}

void TabManager::RefreshClothes() {
  GameObject* root = gameObject()->parent();
  if (DressManager* dm = root ? root->getComponent<DressManager>() : nullptr) dm->RefreshClothes();
}

void TabManager::dump(nlohmann::json& out) const {
  auto name = [](const Weak<Button>& b) { return b ? nlohmann::json(b->gameObject()->name()) : nlohmann::json(nullptr); };
  out["lastCaller"] = name(lastCaller);
  out["nextCaller"] = name(nextCaller);
}

void TabManager::remapReferences(const ObjectRemap& remap) {
  for (auto& b : buttons) remap.remap(b);
  for (auto& i : image) remap.remap(i);
  remap.remap(lastCaller);
  remap.remap(nextCaller);
}
