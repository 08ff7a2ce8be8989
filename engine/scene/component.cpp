/*
 * Holds a component's own enabled flag and turns changes to it into lifecycle calls through World.
 */
#include "engine/scene/component.h"

#include "engine/base/redraw.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

// The owner and lifecycle flags keep their defaults, so a clone starts its life afresh.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

RectTransform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Redraw::request();
  // On an inactive object only the flag changes; GameObject::propagateActivation reads it on
  // activation.
  if (!owner_ || !owner_->activeInHierarchy()) return;
  if (enabled) {
    World::callAwake(*this);
    World::callOnEnable(*this);
  } else {
    World::callOnDisable(*this);
  }
}

void Component::dump(nlohmann::json& /*out*/) const {}
void Component::onMessage(std::string_view /*method*/, std::string_view /*argument*/) {}
void Component::remapReferences(const ObjectRemap& /*remap*/) {}

}  // namespace engine
