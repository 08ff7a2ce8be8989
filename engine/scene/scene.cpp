/*
 * Holds a scene's roots and runs completion callbacks; copies of an AsyncOperation share one
 * state, so completing one copy completes them all.
 */
#include "engine/scene/scene.h"

#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

#include <map>

namespace engine {

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() { roots_.clear(); }

GameObject* Scene::root(std::size_t index) const {
  return index < roots_.size() ? roots_[index].get() : nullptr;
}

void AsyncOperation::onCompleted(std::function<void()> callback) {
  if (state_->done) {
    callback();
    return;
  }
  state_->callbacks.push_back(std::move(callback));
}

void AsyncOperation::complete() {
  if (state_->done) return;
  state_->done = true;
  // done is already set, so a callback registered from within a callback runs at once and never
  // joins this list.
  auto callbacks = std::move(state_->callbacks);
  for (auto& cb : callbacks) cb();
}

}  // namespace engine
