#pragma once
// A screen-sized canvas in a clean world, frames of the loop without drawing (input, pointer
// events, updates, late updates, the layout pass), and pointer gestures in screen pixels.

#include "engine/platform/input.h"
#include "engine/scene/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/selectable.h"
#include "scene_test_support.h"

#include <nlohmann/json.hpp>

namespace engine::test {

class WidgetTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Screen::setSize(1080, 1920);
    canvasObject = GameObject::create("Canvas", *stage);
    canvasObject->addComponent<Canvas>();
  }

  // One frame of the loop, drawing left out.
  void step() {
    Time::advance(1.0f / 24.0f);
    Input::beginFrame(Time::unscaledTime());
    World::processSceneOperations();
    EventSystem::process();
    World::runUpdates();
    World::runLateUpdates();
    LayoutRebuilder::run();
    World::flushDestroyed();
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  void tap(Vec2 p) {
    Input::pointerDown(0, p);
    step();
    Input::pointerUp(0, p);
    step();
  }
  // Down at `from`, `moves` even steps to `to` (one a frame), up at `to`.
  void drag(Vec2 from, Vec2 to, int moves) {
    Input::pointerDown(0, from);
    step();
    for (int i = 1; i <= moves; ++i) {
      Input::pointerMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
      step();
    }
    Input::pointerUp(0, to);
    step();
  }
  // The screen point of a canvas position (the canvas is screen-sized, origin at the centre).
  static Vec2 screen(Vec2 canvasPoint) { return canvasPoint + Vec2(540, 960); }
  // The centre of an object's rectangle on screen.
  static Vec2 centreOf(const GameObject& o) {
    Vec3 c[4];
    o.transform().worldCorners(c);
    return Vec2((c[0] + c[2]) * 0.5f);
  }
  // A plain image of `size` at canvas position `p`.
  GameObject* box(const char* name, Vec2 p, Vec2 size, GameObject* parent = nullptr) {
    GameObject* o = GameObject::create(name, parent ? parent : canvasObject);
    o->transform().setSizeDelta(size);
    o->transform().setAnchoredPosition(p);
    o->addComponent<Image>();
    return o;
  }

  GameObject* canvasObject = nullptr;
};

}  // namespace engine::test
