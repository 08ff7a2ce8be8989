#pragma once
// The portrait stage with the dress-up menu open and its colour panel loaded, stepped by
// hand without a window.

#include "tests/src/dressup/panel_fixture.h"

#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/io/resources.h"
#include "src/dressup/dress_manager.h"

class MenuFixture : public PanelFixture {
 protected:
  void SetUp() override {
    loadPanelScene = false;
    PanelFixture::SetUp();
    if (HasFatalFailure()) return;
    engine::SceneManager::loadAdditive(1);
    frames(2);
    engine::GameObject* menu = engine::GameObject::findWithTag("Respawn");
    ASSERT_NE(menu, nullptr);
    dm = menu->getComponent<DressManager>();
    ASSERT_NE(dm, nullptr);
    dm->callSwitch();
    for (int i = 0; i < 10 && !dm->cpa; ++i) frame();
    ASSERT_TRUE(dm->cpa);
    cpa = dm->cpa.get();
    panel = dm->colorPanel();
    ASSERT_NE(panel, nullptr);
    settle();
  }
  // Lets the fades run to their end.
  void settle() { frames(12); }
  engine::Button* cancel() const { return dm->x.get(); }
  engine::Button* removeButton() const { return removeGroup()->child(0)->getComponent<engine::Button>(); }
  engine::CanvasGroup* removeFade() const { return removeGroup()->getComponent<engine::CanvasGroup>(); }
  bool panelOpen() const { return dm->colorPanelGroup()->alpha() > 0.99f && dm->colorPanelGroup()->interactable; }
  // A picture of the library by folder and name, as the item buttons find them.
  static engine::SpritePtr pic(const std::string& folder, const std::string& name) {
    engine::SpritePtr s = engine::Resources::load(folder, name);
    EXPECT_TRUE(s) << folder << "/" << name;
    return s;
  }
  // Puts an item on and opens the panel for it, as an item button does.
  UndoInfo wear(const engine::SpritePtr& picture, itemType it, engine::GameObject* equipped = nullptr) {
    UndoInfo ui = fm->faceSet(picture, it);
    if (engine::Image* set = ui.set.get()) cpa->Color = set->color();
    cpa->Reset();
    dm->colorPick(ui, it, equipped);
    settle();
    return ui;
  }

  DressManager* dm = nullptr;
};
