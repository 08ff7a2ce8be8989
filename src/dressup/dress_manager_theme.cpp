// DressManager: the theme colour editor. The colour panel opens over the dress-up panel, and
// the menu's buttons follow the picker live; done stores the colour, cancel restores the tint
// that was in force.

#include "src/dressup/dress_manager.h"

#include "engine/base/log.h"
#include "engine/io/prefs.h"
#include "engine/motion/routines.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "src/dressup/color_picker.h"

using namespace engine;

namespace {

std::vector<Weak<Button>> weakButtons(const std::vector<Button*>& bs) { return {bs.begin(), bs.end()}; }

std::vector<Button*> liveButtons(const std::vector<Weak<Button>>& bs) {
  std::vector<Button*> live;
  for (const auto& b : bs)
    if (b) live.push_back(b.get());
  return live;
}

}  // namespace

// One editor at a time: a press while it opens or while the colour panel is up does nothing.
void DressManager::changeColorTheme() {
  if (themeRoutine_.isRunning()) return;
  if (CanvasGroup* cp = colorPanelGroup(); cp && cp->interactable) return;
  themeRoutine_ = startRoutine(this, themeEditor());
}

Routine DressManager::themeEditor() {
  if (!colorPickerObject()) {
    callSwitch();
    co_await nextFrame();
  }
  // However long scene "master" takes; the routine ends with the menu.
  co_await until([this] { return colorPickerObject() != nullptr && colorPanelGroup() != nullptr; });
  ColorPicker* picker = cpa.get();
  GameObject* panel = colorPanel();
  Button* done = panel && panel->child(1) ? panel->child(1)->getComponent<Button>() : nullptr;
  if (!picker || !x || !done) co_return;

  const std::vector<Button*> current = GetButtons();
  if (current.empty()) co_return;
  const std::vector<Weak<Button>> bs = weakButtons(current);
  // The tint in force is the stored theme (it is stored whenever the editor closes with done).
  // The first button's own colour is not used: it is the highlight while the eye page is on
  // show, and cancelling would spread the highlight over every button.
  const Color prev = themeColor();
  Weak<CanvasGroup> cp(colorPanelGroup());
  Weak<DressManager> self(this);
  Weak<ColorPicker> weakPicker(picker);
  Weak<Button> cancel(x);
  Weak<Button> doneButton(done);

  x->onClick.addListener([self, bs, prev, cp, cancel] {
    SwitchButtonColor(liveButtons(bs), prev);
    if (self) self->TurnOff(cp.get(), true);
    if (cancel) cancel->onClick.removeAllListeners();
  });

  done->onClick.removeAllListeners();
  done->onClick.addListener([self, weakPicker, cp, doneButton] {
    if (weakPicker) {
      const Color c = weakPicker->Color;
      Prefs::setInt("themeR", c.byte(0));
      Prefs::setInt("themeG", c.byte(1));
      Prefs::setInt("themeB", c.byte(2));
      if (Status s = Prefs::save(); !s) log::warn("stored settings not saved: {}", s.error());
    }
    if (!self) return;
    self->TurnOff(cp.get(), true);
    if (!doneButton) return;
    doneButton->onClick.removeAllListeners();
    doneButton->onClick.addListener([self, cp] {
      if (self) self->TurnOffEnd(cp.get());
    });
  });

  picker->clearUpdateColor();
  picker->Color = prev;
  picker->Reset();
  picker->addUpdateColor([bs, weakPicker] {
    if (weakPicker) SwitchButtonColor(liveButtons(bs), weakPicker->Color);
  });
  picker->gameObject()->setActive(true);
  TurnOn(cp.get(), false);
}
