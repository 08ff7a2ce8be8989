#include "engine/app/frame_update.h"

#include "engine/io/web_request.h"
#include "engine/motion/routines.h"
#include "engine/motion/tween.h"
#include "engine/platform/input.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_rebuilder.h"

namespace engine {

void runFrameUpdate(float dt) {
  Time::advance(dt);
  Input::beginFrame(Time::unscaledTime());
  World::processSceneOperations();
  EventSystem::process();
  WebRequest::poll();  // finished transfers call back before this frame's updates and routines
  World::runUpdates();
  Routines::resumeFrame();
  Tweens::update(Time::deltaTime(), Time::unscaledDeltaTime());
  World::runLateUpdates();
  LayoutRebuilder::run();  // layout changes request the redraw decided below
}

}  // namespace engine
