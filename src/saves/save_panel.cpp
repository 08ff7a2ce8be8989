/*
 * Opens and closes pop-up panels by fading their CanvasGroup, and offers null-tolerant access to
 * their parts. The group's interactable flag is the open state: fadeIn sets it, fadeOut clears it
 * before the fade begins, and isOpen reads it, so a panel still fading out already counts as
 * closed. Both fades register their tween under the panel, which lets a new one replace the one in
 * progress.
 */
#include "src/saves/save_panel.h"

#include "engine/io/prefs.h"
#include "engine/motion/tween.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"

#include <algorithm>

namespace SavePanel {

using engine::CanvasGroup;
using engine::GameObject;
using engine::Weak;

void fadeIn(GameObject* panel) {
  auto* group = panel ? panel->getComponent<CanvasGroup>() : nullptr;
  if (!group) return;
  panel->setActive(true);
  group->interactable = true;
  group->blocksRaycasts = true;
  group->setAlpha(0);
  // Stops a fade-out still pending on this panel; its final step would turn blocksRaycasts off on
  // the reopened panel.
  engine::Tweens::killTarget(panel);
  Weak<CanvasGroup> g(group);
  engine::Tweens::to<float>([] { return 0.0f; },
                            [g](float a) {
                              if (g) g->setAlpha(a);
                            },
                            1.0f, kFadeSeconds)
      .setEase(engine::Ease::OutCubic)
      .setTarget(panel);
}

// The group goes on blocking raycasts through the delay and the fade, so taps do not fall through
// to what lies beneath. The object itself stays active afterwards.
void fadeOut(GameObject* panel, float delay) {
  auto* group = panel ? panel->getComponent<CanvasGroup>() : nullptr;
  if (!group) return;
  group->interactable = false;
  engine::Tweens::killTarget(panel);
  Weak<CanvasGroup> g(group);
  engine::Tweens::to<float>([] { return 1.0f; },
                            [g](float a) {
                              if (g) g->setAlpha(a);
                            },
                            0.0f, kFadeSeconds)
      .setEase(engine::Ease::OutCubic)
      .setDelay(delay)
      .setTarget(panel)
      .onComplete([g] {
        if (g) g->blocksRaycasts = false;
      });
}

bool isOpen(const GameObject* panel) {
  const auto* group = panel ? panel->getComponent<CanvasGroup>() : nullptr;
  return group && group->interactable;
}

// Climbs from the given object to the topmost parent, so any object in the scene will do as the
// starting point.
void setMenuInteractive(GameObject* panel, bool on) {
  GameObject* root = panel;
  while (root && root->parent()) root = root->parent();
  GameObject* menu = root ? child(root, 0) : nullptr;
  if (auto* group = menu ? menu->getComponent<CanvasGroup>() : nullptr) group->interactable = on;
}

engine::Color buttonColor() {
  // Clamps the stored 0..255 value before scaling it: a themeR of 250 becomes 200, or about 0.78,
  // and a themeB of 0 becomes 90, or about 0.35.
  const auto channel = [](const char* key, int low, int high) {
    return static_cast<float>(std::clamp(engine::Prefs::getInt(key), low, high)) / 255.0f;
  };
  return {channel("themeR", 160, 200), channel("themeG", 100, 200), channel("themeB", 90, 200), 1};
}

void setButtonColor(engine::Button* b) {
  if (!b) return;
  engine::ColorBlock colors = b->colors();
  colors.normalColor = colors.highlightedColor = buttonColor();
  b->setColors(colors);
}

GameObject* child(GameObject* o, std::size_t i) { return o && i < o->childCount() ? o->child(i) : nullptr; }
// The count is tested first because it is unsigned: 0 - 1 would wrap to a huge index.
GameObject* lastChild(GameObject* o) { return o && o->childCount() ? o->child(o->childCount() - 1) : nullptr; }
engine::Button* button(GameObject* o) { return o ? o->getComponent<engine::Button>() : nullptr; }
engine::Label* labelOf(GameObject* o) {
  GameObject* l = child(o, 0);
  return l ? l->getComponent<engine::Label>() : nullptr;
}
void setLabel(GameObject* o, const std::string& text) {
  if (engine::Label* l = labelOf(o)) l->setText(text);
}
engine::InputField* field(GameObject* o) { return o ? o->getComponent<engine::InputField>() : nullptr; }

}  // namespace SavePanel
