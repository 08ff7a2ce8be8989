#pragma once
// NotificationManager: short messages to the person as pop-up cards with an OK button. One
// instance exists, on the menu's root object, reached through Instance(). Cards are copies
// of the template `notification` (a picture with a fade group; child 0 the message label,
// child 1 the OK button whose child 0 is its label), made under the object tagged "Top2" and
// destroyed when closed. While a card is up the menu takes no taps and a tap outside does
// not close it; every OK gives the menu its taps back.

#include "engine/scene/game_object.h"

#include <functional>
#include <string>

class NotificationManager : public engine::ComponentT<NotificationManager> {
 public:
  static constexpr const char* kTypeName = "NotificationManager";
  static constexpr float kFadeSeconds = 0.25f;

  static NotificationManager* Instance() { return instance_; }

  // The card template; set in the scene.
  engine::Weak<engine::GameObject> notification;
  // Switches the menu's tap-outside rule (DressManager.check); installed by the menu.
  std::function<void(bool)> setMenuCheck;

  // Shows a card with the text `notify` and returns it.
  engine::GameObject* Notify(const std::string& notify);
  // Fades a card in; it takes taps at the end of the fade.
  static void TurnOn(engine::GameObject* turn);
  // Notify through the instance when there is one; the log otherwise.
  static void notifyOrLog(const std::string& text);
  // From now on a failed write of the stored settings is told once per run of failures
  // (a card while the menu is open, the log otherwise); the changes stay in memory and are
  // written again later.
  static void reportFailedSettingsWrites();

  void remapReferences(const engine::ObjectRemap& remap) override { remap.remap(notification); }

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  void setMenuTouches(bool on);
  static inline NotificationManager* instance_ = nullptr;
};
