// DressManager: Escape on the desktop. It closes what is on top, as its own cancel or close
// button would: a notification card, an open drop-down list, a panel shown over the menu
// (escapeClosers), the colour panel, the tip panel; with nothing else up it closes the
// menu. While a text field has the focus, Escape belongs to the field.

#include "src/dressup/dress_manager.h"

#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "src/lang/notification_manager.h"

using namespace engine;

namespace {

bool escapePressed() {
  for (const TextEvent& e : Input::textEvents())
    if (e.kind == TextEvent::Kind::Key && e.key == TextKey::Escape) return true;
  return false;
}

bool fieldFocused() {
  auto* field = dynamic_cast<InputField*>(Selectable::currentSelected());
  return field && field->isFocused();
}

// The newest notification card that is up, or nullptr.
GameObject* topCard() {
  GameObject* top = GameObject::findWithTag("Top2");
  if (!top) return nullptr;
  for (std::size_t i = top->childCount(); i-- > 0;) {
    GameObject* card = top->child(i);
    if (card->activeInHierarchy() && !card->isDestroyPending() && card->childCount() > 1 &&
        card->child(1)->getComponent<Button>())
      return card;
  }
  return nullptr;
}

bool shown(const CanvasGroup* group) { return group && group->interactable && group->alpha() > 0; }

}  // namespace

void DressManager::lateUpdate() { fieldFocusedLastFrame_ = fieldFocused(); }

void DressManager::handleEscape() {
  if (!escapePressed() || fieldFocused() || fieldFocusedLastFrame_ || closing_) return;
  closeTopmost();
}

void DressManager::closeTopmost() {
  if (GameObject* card = topCard()) {
    card->child(1)->getComponent<Button>()->onClick.invoke();
    return;
  }
  if (GameObject* p = panel())
    if (GameObject* d = p->child(5))
      if (auto* dropdown = d->getComponent<Dropdown>(); dropdown && dropdown->isExpanded()) {
        dropdown->hide();
        return;
      }
  for (const auto& close : escapeClosers)
    if (close && close()) return;
  if (shown(colorPanelGroup()) && x) {
    x->onClick.invoke();
    return;
  }
  if (GameObject* tip = tutorialPanel.get(); tip && tip->activeSelf()) {
    tip->setActive(false);
    return;
  }
  if (CanvasGroup* group = panelGroup(); shown(group)) TurnOffEnd(group);
}
