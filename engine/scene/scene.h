#pragma once
// Scenes: a set of root objects built by a registered builder function. Scene 0 is loaded
// at start and kept; others load additively by build index or name and complete on a later
// frame; unloading destroys their objects.
//
// Contents: Scene, AsyncOperation, SceneManager.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(int buildIndex, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  std::size_t rootCount() const { return roots_.size(); }
  GameObject* root(std::size_t index) const;
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

 private:
  friend class GameObject;
  friend class World;
  friend class SceneManager;
  friend GameObject* instantiate(const GameObject&, GameObject*, bool);
  int buildIndex_;
  std::string name_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// The progress of a scene load or unload; completion callbacks run on the main thread.
class AsyncOperation {
 public:
  AsyncOperation() : state_(std::make_shared<State>()) {}
  bool isDone() const { return state_->done; }
  // Runs at once when already done.
  void onCompleted(std::function<void()> callback);

 private:
  friend class SceneManager;
  friend class World;
  struct State {
    bool done = false;
    std::vector<std::function<void()>> callbacks;
  };
  void complete();
  std::shared_ptr<State> state_;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  // Registers a scene that can be loaded by build index or name.
  static void registerScene(int buildIndex, const std::string& name, SceneBuilder builder);

  // Loads a scene at once, replacing every loaded scene (used for scene 0 at start).
  static Scene* loadScene(int buildIndex);
  // Loads on top of what is loaded; the scene's objects exist from the next frame on.
  // An unknown scene logs a warning and the operation never completes.
  static AsyncOperation loadAdditive(int buildIndex);
  static AsyncOperation loadAdditive(const std::string& name);
  // Destroys the scene's objects at the end of this frame; completes on the next frame.
  static AsyncOperation unloadScene(int buildIndex);
  static AsyncOperation unloadScene(const std::string& name);

  static std::size_t sceneCount();
  static Scene* getSceneAt(std::size_t index);
  static Scene* getSceneByBuildIndex(int buildIndex);
  static Scene* getSceneByName(const std::string& name);

 private:
  friend class World;
  // Creates a registered scene on top of the loaded ones and runs its builder.
  static Scene* buildAdditive(int buildIndex);
  static int buildIndexOf(const std::string& name);
};

}  // namespace engine
