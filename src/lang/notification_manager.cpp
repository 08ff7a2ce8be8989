/*
 * Shows pop-up cards by copying a template, filling in its texts and holding the menu's taps back
 * until OK is pressed. Notify does the setup and then hands the copy to TurnOn, which fades it in.
 * notifyOrLog chooses between a card and the log, and the handler for failed settings writes
 * reports through it. The button and tween callbacks hold weak references, as they may run after
 * their objects are gone.
 */
#include "src/lang/notification_manager.h"

#include "engine/base/log.h"
#include "engine/io/prefs.h"
#include "engine/motion/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "src/lang/vlr_lang.h"

using namespace engine;

void NotificationManager::awake() {
  // A second instance destroys its own game object and returns before touching instance_, so the
  // first stays registered.
  if (instance_ && instance_ != this) {
    destroy(gameObject());
    return;
  }
  instance_ = this;
}

void NotificationManager::onDestroy() {
  // The test keeps a destroyed duplicate from unregistering the live instance.
  if (instance_ == this) instance_ = nullptr;
}

void NotificationManager::setMenuTouches(bool on) {
  if (auto* canvas = getComponent<Canvas>()) canvas->raycasting = on;
  if (setMenuCheck) setMenuCheck(on);
}

GameObject* NotificationManager::Notify(const std::string& notify) {
  GameObject* card = notification.get();
  if (!card) {
    log::warn("notification (no card template): {}", notify);
    return nullptr;
  }
  GameObject* top = GameObject::findWithTag("Top2");
  GameObject* copy = instantiate(*card, top ? top : card->parent());
  copy->setActive(true);
  if (GameObject* message = copy->child(0))
    if (auto* label = message->getComponent<Label>()) label->setText(notify);
  log::info("notification: {}", notify);

  setMenuTouches(false);
  Weak<NotificationManager> self(this);
  Weak<GameObject> weakCard(copy);
  if (GameObject* ok = copy->child(1)) {
    if (auto* button = ok->getComponent<Button>())
      button->onClick.addListener([self, weakCard] {
        // Manager and card are tested separately, so the card still closes when the manager is
        // gone.
        if (self) self->setMenuTouches(true);
        if (weakCard) destroy(weakCard.get());
      });
    if (GameObject* okLabel = ok->child(0))
      if (auto* label = okLabel->getComponent<Label>()) label->setText(VLRLang::OK(Prefs::getInt(VLRLang::langKey)));
  }
  TurnOn(copy);
  return copy;
}

void NotificationManager::TurnOn(GameObject* turn) {
  auto* group = turn ? turn->getComponent<CanvasGroup>() : nullptr;
  // A card without a fade group is left as it is, visible at once.
  if (!group) return;
  group->interactable = false;
  group->blocksRaycasts = false;
  group->setAlpha(0);
  Weak<CanvasGroup> g(group);
  Tweens::to<float>([] { return 0.0f; },
                    [g](float a) {
                      if (g) g->setAlpha(a);
                    },
                    1.0f, kFadeSeconds)
      .setEase(Ease::OutCubic)
      .setTarget(turn)
      .onComplete([g] {
        if (!g) return;
        g->interactable = true;
        g->blocksRaycasts = true;
      });
}

void NotificationManager::notifyOrLog(const std::string& text) {
  if (NotificationManager* nm = Instance()) nm->Notify(text);
  else log::warn("notification: {}", text);
}

void NotificationManager::reportFailedSettingsWrites() {
  Prefs::setSaveFailureHandler([](const std::string&) {
    notifyOrLog("Your settings could not be saved; Vellory keeps trying.");
  });
}
