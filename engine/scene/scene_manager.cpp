/*
 * Keeps scene builders by build index and loads or unloads scenes through World. loadScene resets
 * the world and builds at once, while loadAdditive and unloadScene queue an operation that
 * World::processSceneOperations completes in a later frame. Lookups see only scenes whose loaded_
 * flag is set, so one being built or unloaded is hidden from them.
 */
#include "engine/base/engine_context.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

#include <map>

namespace engine {
namespace {

struct Registered {
  std::string name;
  SceneBuilder builder;
};

struct Registry {
  static constexpr ContextSlot kSlot = ContextSlot::Scenes;
  std::map<int, Registered> scenes;
};

std::map<int, Registered>& registry() { return EngineContext::current().state<Registry>().scenes; }

}  // namespace

void SceneManager::registerScene(int buildIndex, const std::string& name, SceneBuilder builder) {
  // Registering an index again replaces its earlier name and builder.
  registry()[buildIndex] = {name, std::move(builder)};
}

int SceneManager::buildIndexOf(const std::string& name) {
  // The map is ordered by index, so of two scenes with the same name the lower index wins.
  for (const auto& [index, entry] : registry())
    if (entry.name == name) return index;
  return -1;
}

Scene* SceneManager::buildAdditive(int buildIndex) {
  auto it = registry().find(buildIndex);
  if (it == registry().end()) return nullptr;
  auto scene = std::make_unique<Scene>(buildIndex, it->second.name);
  Scene* raw = scene.get();
  // The scene joins the world before its builder runs, and raw stays valid because only the owning
  // pointer moves. loaded_ is set after the builder returns.
  World::mutableScenes().push_back(std::move(scene));
  log::info("loading scene {} \"{}\"", buildIndex, raw->name());
  it->second.builder(*raw);
  raw->loaded_ = true;
  return raw;
}

Scene* SceneManager::loadScene(int buildIndex) {
  // Checked before the reset, so an unknown index leaves the current scenes standing.
  if (registry().find(buildIndex) == registry().end()) {
    log::warn("loadScene: no scene with build index {}", buildIndex);
    return nullptr;
  }
  World::reset();
  return buildAdditive(buildIndex);
}

AsyncOperation SceneManager::loadAdditive(int buildIndex) {
  World::SceneOperation op;
  op.load = true;
  op.buildIndex = buildIndex;
  op.queuedFrame = Time::frameCount();
  // Copied before op is moved into the queue; both share one state, so callbacks added to the
  // handle run when the queued operation completes.
  AsyncOperation handle = op.operation;
  if (registry().find(buildIndex) == registry().end()) {
    log::warn("loadAdditive: no scene with build index {}", buildIndex);
    return handle;
  }
  World::pendingSceneOperations().push_back(std::move(op));
  return handle;
}

AsyncOperation SceneManager::loadAdditive(const std::string& name) {
  const int index = buildIndexOf(name);
  if (index < 0) {
    log::warn("loadAdditive: no scene named \"{}\"", name);
    return AsyncOperation{};
  }
  return loadAdditive(index);
}

AsyncOperation SceneManager::unloadScene(int buildIndex) {
  World::SceneOperation op;
  op.load = false;
  op.buildIndex = buildIndex;
  op.queuedFrame = Time::frameCount();
  AsyncOperation handle = op.operation;
  Scene* scene = getSceneByBuildIndex(buildIndex);
  if (!scene) {
    log::warn("unloadScene: scene {} is not loaded", buildIndex);
    return handle;
  }
  // Hides the scene from lookups at once, so a second unload finds nothing, and lets
  // World::flushDestroyed drop the scene when its roots are gone.
  scene->loaded_ = false;
  for (const auto& root : scene->roots()) destroy(root.get());
  World::pendingSceneOperations().push_back(std::move(op));
  return handle;
}

AsyncOperation SceneManager::unloadScene(const std::string& name) {
  Scene* scene = getSceneByName(name);
  if (!scene) {
    log::warn("unloadScene: no loaded scene named \"{}\"", name);
    return AsyncOperation{};
  }
  return unloadScene(scene->buildIndex());
}

std::size_t SceneManager::sceneCount() {
  std::size_t n = 0;
  for (const auto& s : World::scenes()) n += s->isLoaded();
  return n;
}

Scene* SceneManager::getSceneAt(std::size_t index) {
  // index counts down on loaded scenes only. With loaded, unloading, loaded in the list, index 1
  // gives the third.
  for (const auto& s : World::scenes())
    if (s->isLoaded() && index-- == 0) return s.get();
  return nullptr;
}

Scene* SceneManager::getSceneByBuildIndex(int buildIndex) {
  for (const auto& s : World::scenes())
    if (s->isLoaded() && s->buildIndex() == buildIndex) return s.get();
  return nullptr;
}

Scene* SceneManager::getSceneByName(const std::string& name) {
  for (const auto& s : World::scenes())
    if (s->isLoaded() && s->name() == name) return s.get();
  return nullptr;
}

}  // namespace engine
