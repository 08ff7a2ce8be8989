#pragma once
// The loaded scenes and the per-frame phases that drive components. The frame loop (engine/
// app) calls the phases in order; tests call them directly.

#include "engine/scene/scene.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class GameObject;

class World {
 public:
  // Completes pending scene loads and unloads queued in an earlier frame.
  static void processSceneOperations();
  // start() of components not yet started, then update() of every active component.
  static void runUpdates();
  static void runLateUpdates();
  // Deletes objects and components destroyed during the frame.
  static void flushDestroyed();
  static void sendApplicationPause(bool paused);
  static void sendApplicationQuit();

  static const std::vector<std::unique_ptr<Scene>>& scenes();
  // Destroys everything at once and forgets pending operations (loading scene 0, shut-down).
  static void reset();

  // Visits every object of every loaded scene in draw order (depth first).
  static void forEachObject(const std::function<void(GameObject&)>& visit);

 private:
  friend class SceneManager;
  friend class GameObject;
  friend class Component;
  friend void destroy(GameObject*);
  friend void destroy(Component*);
  static std::vector<std::unique_ptr<Scene>>& mutableScenes();
  struct SceneOperation {
    bool load = true;
    int buildIndex = -1;
    long long queuedFrame = 0;
    AsyncOperation operation;
  };
  static std::vector<SceneOperation>& pendingSceneOperations();
  struct State;
  static State& state();
  static void queueDestroy(GameObject* object);
  static void queueDestroy(Component* component);
  static void callAwake(Component& c);
  static void callOnEnable(Component& c);
  static void callOnDisable(Component& c);
  static void callOnDestroy(Component& c);
};

}  // namespace engine
