// The ambient particle effects of the menu. Their emitters and recipes are still to come;
// until then an effect is not created and the picker leaves it alone.

#include "src/dressup/dress_manager.h"

#include "engine/base/log.h"

void DressManager::setUpParticles(const engine::SpritePtr& particle, int, engine::Color, bool) {
  engine::log::warnOnce("setUpParticles", "particle effects are not built yet: \"" +
                                              (particle ? particle->name : std::string()) + "\" stays as it is");
}
