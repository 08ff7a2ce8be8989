/*
 * Drives components through their life cycle and carries out queued destruction and scene
 * operations. The update and application phases work on a snapshot of weak references and check
 * each one again before the call, so handlers may change the object tree meanwhile. Queuing a
 * destruction only marks the target; flushDestroyed later calls its handlers and frees it. Flags
 * on each component keep awake and start from repeating and pair onEnable with onDisable.
 */
#include "engine/scene/world.h"

#include "engine/base/engine_context.h"
#include "engine/base/log.h"
#include "engine/base/redraw.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"

#include <algorithm>

namespace engine {
namespace {

struct Pending {
  std::vector<Weak<GameObject>> objects;
  std::vector<Weak<Component>> components;
};

// Lists a parent's components before its children's, which sets the update order. An inactive
// object cuts off its whole subtree.
void collectComponents(GameObject& o, std::vector<Weak<Component>>& out) {
  if (!o.activeInHierarchy()) return;
  for (const auto& c : o.components()) out.emplace_back(c.get());
  for (std::size_t i = 0; i < o.childCount(); ++i) collectComponents(*o.child(i), out);
}

std::vector<Weak<Component>> activeComponents() {
  std::vector<Weak<Component>> out;
  for (const auto& scene : World::scenes())
    for (const auto& root : scene->roots()) collectComponents(*root, out);
  return out;
}

void visitTree(GameObject& o, const std::function<void(GameObject&)>& visit) {
  visit(o);
  for (std::size_t i = 0; i < o.childCount(); ++i) visitTree(*o.child(i), visit);
}

}  // namespace

struct World::State {
  static constexpr ContextSlot kSlot = ContextSlot::World;
  std::vector<std::unique_ptr<Scene>> scenes;
  std::vector<SceneOperation> operations;
  Pending pending;
  // Shut-down: components hear onDisable and onDestroy before everything goes.
  ~State() { World::reset(); }
};

World::State& World::state() { return EngineContext::current().state<State>(); }

std::vector<std::unique_ptr<Scene>>& World::mutableScenes() { return state().scenes; }

const std::vector<std::unique_ptr<Scene>>& World::scenes() { return mutableScenes(); }

std::vector<World::SceneOperation>& World::pendingSceneOperations() { return state().operations; }

void World::forEachObject(const std::function<void(GameObject&)>& visit) {
  for (const auto& scene : scenes())
    for (std::size_t i = 0; i < scene->rootCount(); ++i) visitTree(*scene->root(i), visit);
}

void World::callAwake(Component& c) {
  if (c.awoken_) return;
  // Set before the call, so that an awake() which leads back here does not wake the component
  // twice.
  c.awoken_ = true;
  c.awake();
}

void World::callOnEnable(Component& c) {
  // A component already queued for destruction is not enabled again.
  if (c.enabledCalled_ || c.destroyPending_) return;
  c.enabledCalled_ = true;
  c.onEnable();
}

void World::callOnDisable(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.onDisable();
}

void World::callOnDestroy(Component& c) {
  callOnDisable(c);
  // Components that never woke (their object was never active) get no onDestroy, as on the
  // platform.
  if (c.awoken_) c.onDestroy();
}

void World::queueDestroy(GameObject* object) {
  if (object->destroyPending_) return;
  object->destroyPending_ = true;
  // Held weakly, so an object that goes earlier, for example with its parent, is skipped at the
  // flush.
  state().pending.objects.emplace_back(object);
}

void World::queueDestroy(Component* component) {
  if (component->destroyPending_) return;
  component->destroyPending_ = true;
  state().pending.components.emplace_back(component);
}

void World::runUpdates() {
  // Both loops share this snapshot: every start() due runs before the first update(), and a
  // component created meanwhile waits for the next call.
  auto comps = activeComponents();
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (c && !c->started_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->start();
    }
  }
  for (auto& ref : comps) {
    Component* c = ref.get();
    // A component enabled after its turn in the first loop has not started, so it gets no update()
    // in this call.
    if (c && c->started_ && c->isActiveAndEnabled()) c->update();
  }
}

void World::runLateUpdates() {
  auto comps = activeComponents();
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (c && c->started_ && c->isActiveAndEnabled()) c->lateUpdate();
  }
}

void World::flushDestroyed() {
  // Destroying may destroy more (onDestroy handlers): loop until nothing is pending.
  for (int round = 0; round < 16; ++round) {
    // Taking the queue away lets handlers fill a new one, which the next round handles. Whatever
    // is left after 16 rounds stays queued for the next flush.
    Pending batch = std::move(state().pending);
    state().pending = {};
    if (batch.objects.empty() && batch.components.empty()) break;
    for (auto& ref : batch.components) {
      Component* c = ref.get();
      if (!c) continue;
      callOnDestroy(*c);
      GameObject* owner = c->owner_;
      auto& list = owner->components_;
      // Searched only after the handlers ran, since they may have changed the list.
      auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
      if (it != list.end()) {
        // Moved out first, so the component's destructor runs when the list no longer contains it.
        auto doomed = std::move(*it);
        list.erase(it);
      }
    }
    for (auto& ref : batch.objects) {
      GameObject* o = ref.get();
      if (!o) continue;
      // The whole subtree hears onDestroy before the object is detached and released.
      visitTree(*o, [](GameObject& g) {
        for (const auto& c : g.components()) callOnDestroy(*c);
      });
      if (!ref.get()) continue;  // an onDestroy handler already took it away
      auto owned = o->detach();
      owned.reset();
      Redraw::request();
    }
  }
  // Scenes that were unloaded go once their objects are gone.
  auto& all = mutableScenes();
  // Both conditions are needed: a loaded scene without objects stays.
  all.erase(std::remove_if(all.begin(), all.end(),
                           [](const auto& s) { return !s->loaded_ && s->roots_.empty(); }),
            all.end());
}

void World::processSceneOperations() {
  auto& ops = pendingSceneOperations();
  std::vector<SceneOperation> ready;
  for (auto it = ops.begin(); it != ops.end();) {
    // An operation queued in frame 10 is ready from frame 11 on, which gives the caller time to
    // register a callback.
    if (it->queuedFrame < Time::frameCount()) {
      ready.push_back(std::move(*it));
      it = ops.erase(it);
    } else {
      ++it;
    }
  }
  // Run from a separate list, because builders and callbacks may queue further operations and so
  // change ops. An unload has only its completion left to do here.
  for (auto& op : ready) {
    if (op.load) SceneManager::buildAdditive(op.buildIndex);
    op.operation.complete();
  }
}

void World::sendApplicationPause(bool paused) {
  for (auto& ref : activeComponents())
    if (Component* c = ref.get(); c && c->isActiveAndEnabled()) c->onApplicationPause(paused);
}

void World::sendApplicationQuit() {
  for (auto& ref : activeComponents())
    if (Component* c = ref.get(); c && c->isActiveAndEnabled()) c->onApplicationQuit();
}

void World::reset() {
  auto& all = mutableScenes();
  // Components hear onDisable and onDestroy before everything goes, as at quit.
  for (const auto& scene : all)
    for (std::size_t i = 0; i < scene->rootCount(); ++i)
      visitTree(*scene->root(i), [](GameObject& g) {
        for (const auto& c : g.components()) callOnDestroy(*c);
      });
  while (!all.empty()) all.pop_back();
  // Cleared last, so that requests made by the handlers during the reset are dropped too.
  state().pending = {};
  pendingSceneOperations().clear();
}

}  // namespace engine
