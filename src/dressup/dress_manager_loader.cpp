// DressManager: the colour-panel loader. It sits in the page-switch clean-up, so scene
// "master" loads at the first page change of a visit (or at callSwitch) and at most once.

#include "src/dressup/dress_manager.h"

#include "engine/base/log.h"
#include "engine/io/prefs.h"
#include "engine/motion/routines.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "src/dressup/color_picker.h"
#include "src/lang/language_support.h"

using namespace engine;

namespace {
constexpr const char* kColorPanelScene = "master";
}

void DressManager::loadColorPanel() {
  masterRequested_ = true;
  SceneManager::loadAdditive(kColorPanelScene);
  startRoutine(this, findColorPanel());
}

Routine DressManager::findColorPanel() {
  // A scene that is not registered never loads; the routine then waits with the menu.
  co_await until([] {
    const Scene* s = SceneManager::getSceneByName(kColorPanelScene);
    return s && s->isLoaded() && s->rootCount() > 0;
  });
  Scene* master = SceneManager::getSceneByName(kColorPanelScene);
  GameObject* root = master->root(0);
  masterRoot_ = root;
  GameObject* colourPanel = root->child(0);
  if (!colourPanel) {
    log::warn("the colour panel scene has no panel under its first root");
    co_return;
  }
  log::info("grabbing cpa");
  if (GameObject* pickerObject = colourPanel->child(2))
    if (auto* picker = pickerObject->getComponent<ColorPicker>()) {
      cpa = picker;
      pickerObject_ = pickerObject;
    }
  if (GameObject* cancel = colourPanel->child(0)) x = cancel->getComponent<Button>();
  if (GameObject* done = colourPanel->child(1))
    if (auto* doneButton = done->getComponent<Button>()) {
      Weak<DressManager> self(this);
      Weak<CanvasGroup> group(root->getComponent<CanvasGroup>());
      doneButton->onClick.addListener([self, group] {
        if (self) self->TurnOffEnd(group.get());
      });
    }
  if (const int lang = Prefs::getInt("Lang"); lang != 0)
    if (auto* ls = getComponent<LanguageSupport>()) ls->setMaster(lang, colourPanel->child(2));
}
