#pragma once
// Scene objects: name, tag, active flag, an ordered list of children (child i is drawn
// before child i + 1), a rectangle transform and components. The tree owns its objects;
// everything else holds Weak<GameObject>. destroy() is deferred to the end of the frame.
//
// Contents: GameObject, destroy(), instantiate().

#include "engine/base/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/rect_transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  // A new active object at the end of parent's children.
  static GameObject* create(std::string name, GameObject* parent);
  // A new active root object at the end of the scene's roots.
  static GameObject* create(std::string name, Scene& scene);

  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool active);
  // destroy() was called; the object goes at the end of the frame.
  bool isDestroyPending() const { return destroyPending_; }

  RectTransform& transform() { return transform_; }
  const RectTransform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  Scene* scene() const { return scene_; }
  std::size_t childCount() const { return children_.size(); }
  // nullptr when out of range.
  GameObject* child(std::size_t index) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);  // clamped to the valid range
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();
  // Moves the object under another parent (nullptr: a root of its scene), at the end.
  // With worldPositionStays the world position, rotation and scale are kept.
  void setParent(GameObject* parent, bool worldPositionStays = false);
  bool isChildOf(const GameObject* ancestor) const;
  // A descendant by a path of names ("a/b/c"); nullptr when missing.
  GameObject* find(std::string_view path) const;

  template <class T, class... Args>
  T* addComponent(Args&&... args);
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls onMessage on every component of this object.
  void sendMessage(std::string_view method, std::string_view argument = {});

  // The first active object with the tag in every loaded scene, in scene and tree order.
  static GameObject* findWithTag(std::string_view tag);
  static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

 private:
  friend class World;
  friend class Scene;
  friend GameObject* instantiate(const GameObject&, GameObject*, bool);
  explicit GameObject(std::string name);
  Component* attach(std::unique_ptr<Component> component);
  void setSceneRecursive(Scene* scene);
  // Lifecycle propagation when activeInHierarchy changes.
  void propagateActivation(bool nowActive);
  std::unique_ptr<GameObject> detach();
  static std::unique_ptr<GameObject> copyTree(const GameObject& src, ObjectRemap& remap,
                                              std::vector<Component*>& copies);

  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool destroyPending_ = false;
  RectTransform transform_;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Finds an active object by name in every loaded scene.
GameObject* findObject(std::string_view name);

// Deferred: the object (with its children) or component goes at the end of the frame.
void destroy(GameObject* object);
void destroy(Component* component);
// A deep copy of an object with its children and components, placed under parent (nullptr:
// a root of the original's scene) at the end. References between components of the copied
// hierarchy are pointed at the copies.
GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr,
                        bool worldPositionStays = false);

// ---- templates ----

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
  return static_cast<T*>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::getComponent() const {
  for (const auto& c : components_)
    if (!c->destroyPending_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->destroyPending_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = getComponent<T>()) return t;
  for (const auto& child : children_)
    if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* t : getComponents<T>()) out.push_back(t);
  for (const auto& child : children_)
    for (T* t : child->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* t = o->getComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::getComponent() const {
  return owner_ ? owner_->getComponent<T>() : nullptr;
}

}  // namespace engine
