/*
 * Picks the main camera, holds the background colour and collects passes from the effects on the
 * camera's object. Effects are looked up anew on each call, so adding or disabling one needs no
 * registration here.
 */
#include "engine/ui/camera.h"

#include "engine/base/redraw.h"
#include "engine/scene/world.h"

#include <nlohmann/json.hpp>

namespace engine {

void Camera::setBackgroundColor(Color c) {
  if (background_ == c) return;
  background_ = c;
  Redraw::request();
}

Camera* Camera::main() {
  if (GameObject* tagged = GameObject::findWithTag("MainCamera"))
    if (auto* cam = tagged->getComponent<Camera>(); cam && cam->isActiveAndEnabled()) return cam;
  // Reached when the tagged object is absent or has no active camera; the first enabled camera in
  // visiting order is used.
  Camera* found = nullptr;
  World::forEachObject([&](GameObject& o) {
    if (found || !o.activeInHierarchy()) return;
    if (auto* cam = o.getComponent<Camera>(); cam && cam->enabled()) found = cam;
  });
  return found;
}

std::vector<PostPass> Camera::postPasses() const {
  std::vector<PostPass> passes;
  for (CameraEffect* effect : gameObject()->getComponents<CameraEffect>()) {
    if (!effect->isActiveAndEnabled()) continue;
    PostPass pass;
    // An effect can opt out by returning false, and a pass without a material is dropped as well.
    if (effect->postPass(pass) && pass.material) passes.push_back(std::move(pass));
  }
  return passes;
}

bool Camera::hasAnimatedEffects() const {
  for (CameraEffect* effect : gameObject()->getComponents<CameraEffect>())
    if (effect->isActiveAndEnabled() && effect->animates()) return true;
  return false;
}

void Camera::dump(nlohmann::json& out) const {
  out["backgroundColor"] = {background_.r, background_.g, background_.b, background_.a};
}

}  // namespace engine
