/*
 * Maintains the tree of scene objects and keeps component callbacks in step with it. Every object
 * in the tree is owned by its parent's children_ or its scene's roots_, and the raw parent_ and
 * scene_ pointers must match that place. Operations that can change whether an object is active
 * compare activeInHierarchy before and after, then let propagateActivation call the components
 * through World. They finish changing the tree first, because callbacks may change it again.
 */
#include "engine/scene/game_object.h"

#include "engine/base/log.h"
#include "engine/base/redraw.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Children and components go first, so their handles read null before ours.
  children_.clear();
  components_.clear();
}

// A new object has no components yet, so there are no callbacks to run, even under an active
// parent.
GameObject* GameObject::create(std::string name, GameObject* parent) {
  if (!parent) {
    log::warn("GameObject::create(\"{}\") without a parent or scene", name);
    return nullptr;
  }
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  object->parent_ = parent;
  object->scene_ = parent->scene_;
  // Taken before the move below, which empties the unique_ptr.
  GameObject* raw = object.get();
  parent->children_.push_back(std::move(object));
  Redraw::request();
  return raw;
}

GameObject* GameObject::create(std::string name, Scene& scene) {
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  object->scene_ = &scene;
  GameObject* raw = object.get();
  scene.roots_.push_back(std::move(object));
  Redraw::request();
  return raw;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::setActive(bool active) {
  if (active_ == active) return;
  // Under an inactive parent both values are false, so only the flag changes and no callback runs.
  const bool was = activeInHierarchy();
  active_ = active;
  const bool now = activeInHierarchy();
  Redraw::request();
  if (was != now) propagateActivation(now);
}

// Call this only once the new state is in effect, since activeInHierarchy is asked again along the
// way. Children that are switched off themselves are skipped with their subtrees: they were
// inactive before and remain so.
void GameObject::propagateActivation(bool nowActive) {
  // Components can add or remove components and children while being called: walk by index
  // and through handles.
  std::vector<Weak<Component>> comps;
  for (const auto& c : components_) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c || c->destroyPending_) continue;
    if (nowActive) {
      World::callAwake(*c);
      // Asked anew because awake may have disabled the component or deactivated the object.
      if (c->enabled_ && activeInHierarchy()) World::callOnEnable(*c);
    } else {
      World::callOnDisable(*c);
    }
  }
  std::vector<Weak<GameObject>> kids;
  for (const auto& child : children_) kids.emplace_back(child.get());
  for (auto& ref : kids)
    if (GameObject* child = ref.get(); child && child->active_) child->propagateActivation(nowActive);
}

GameObject* GameObject::child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

// A linear search through the siblings; -1 if the object isn't in the list it should belong to.
int GameObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::setSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const int from = siblingIndex();
  if (from < 0) return;
  // The list holds at least this object, so the upper bound is never below zero.
  const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  auto moving = std::move(list[from]);
  // The index counts after the removal, so it is the final position: moving A to 2 in A B C D
  // leaves B C D, then gives B C A D.
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(moving));
  Redraw::request();
}

void GameObject::setAsLastSibling() {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  setSiblingIndex(static_cast<int>(list.size()) - 1);
}

// Hands ownership to the caller and leaves parent_ and scene_ as they were. The caller must put
// the result into a list again, or the object and its subtree are destroyed with it.
std::unique_ptr<GameObject> GameObject::detach() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == this) {
      auto owned = std::move(*it);
      list.erase(it);
      return owned;
    }
  }
  return nullptr;
}

// Every object stores its own scene pointer, so the whole subtree has to be updated.
void GameObject::setSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->setSceneRecursive(scene);
}

bool GameObject::isChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Such a move would make a subtree own itself, cut off from the scene, and walks up the parents
  // would never end.
  if (parent == this || (parent && parent->isChildOf(this))) {
    log::warn("setParent: \"{}\" cannot become a child of its own descendant", name_);
    return;
  }
  // The activity and world position must be read while the object is still in its old place.
  const bool wasActive = activeInHierarchy();
  const Vec3 worldPos = transform_.position();
  auto owned = detach();
  parent_ = parent;
  if (parent) {
    setSceneRecursive(parent->scene_);
    parent->children_.push_back(std::move(owned));
  } else {
    scene_->roots_.push_back(std::move(owned));
  }
  if (worldPositionStays) transform_.setPosition(worldPos);
  Redraw::request();
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) propagateActivation(nowActive);
}

// An empty path gives the object itself, and "a/" the same as "a". Inactive objects are found too.
// Each step takes the first child with the name and never goes back: if two children are called
// "a" and only the second has a "b", "a/b" gives nullptr.
GameObject* GameObject::find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty() && current) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& child : current->children_)
      if (child->name_ == part) { next = child.get(); break; }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

Component* GameObject::attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Set before awake, so that the component can already reach its object and siblings there.
  raw->owner_ = this;
  components_.push_back(std::move(component));
  Redraw::request();
  if (activeInHierarchy()) {
    World::callAwake(*raw);
    if (raw->enabled_ && activeInHierarchy()) World::callOnEnable(*raw);
  }
  return raw;
}

void GameObject::sendMessage(std::string_view method, std::string_view argument) {
  // Handles, as in propagateActivation, since a message may change the component list. Components
  // added meanwhile don't get this message; disabled ones do.
  std::vector<Weak<Component>> comps;
  for (const auto& c : components_) comps.emplace_back(c.get());
  for (auto& ref : comps)
    if (Component* c = ref.get()) c->onMessage(method, argument);
}

namespace {
// Depth first, a parent before its children. An inactive object ends the search of its whole
// subtree, as nothing below it can be active.
GameObject* findIn(GameObject& o, const std::function<bool(const GameObject&)>& match) {
  if (!o.activeInHierarchy()) return nullptr;
  if (match(o)) return &o;
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* found = findIn(*o.child(i), match)) return found;
  return nullptr;
}

GameObject* findFirst(const std::function<bool(const GameObject&)>& match) {
  for (const auto& scene : World::scenes()) {
    if (!scene->isLoaded()) continue;
    for (const auto& root : scene->roots())
      if (GameObject* found = findIn(*root, match)) return found;
  }
  return nullptr;
}
}  // namespace

GameObject* findObject(std::string_view name) {
  return findFirst([&](const GameObject& o) { return o.name() == name; });
}

GameObject* GameObject::findWithTag(std::string_view tag) {
  return findFirst([&](const GameObject& o) { return o.tag() == tag; });
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  World::forEachObject([&](GameObject& o) {
    // The tag is compared first, which spares most objects the walk up their parents.
    if (o.tag() == tag && o.activeInHierarchy()) out.push_back(&o);
  });
  return out;
}

void destroy(GameObject* object) {
  if (object) World::queueDestroy(object);
}

void destroy(Component* component) {
  if (component) World::queueDestroy(component);
}

// Runs no lifecycle callbacks and leaves scene_ null throughout the copy; instantiate does the
// rest. Every copied object and component is entered in remap, and the components are also
// gathered in copies, parents before children.
std::unique_ptr<GameObject> GameObject::copyTree(const GameObject& src, ObjectRemap& remap,
                                                 std::vector<Component*>& copies) {
  auto copy = std::unique_ptr<GameObject>(new GameObject(src.name_));
  copy->tag_ = src.tag_;
  copy->active_ = src.active_;
  copy->transform_.copyValuesFrom(src.transform_);
  remap.add(&src, copy.get());
  for (const auto& c : src.components_) {
    // What is about to be destroyed isn't copied, or the copy would outlive the original's
    // removal.
    if (c->destroyPending_) continue;
    auto cc = c->clone();
    cc->owner_ = copy.get();
    remap.add(c.get(), cc.get());
    copies.push_back(cc.get());
    copy->components_.push_back(std::move(cc));
  }
  for (const auto& child : src.children_) {
    if (child->destroyPending_) continue;
    auto cchild = copyTree(*child, remap, copies);
    cchild->parent_ = copy.get();
    copy->children_.push_back(std::move(cchild));
  }
  return copy;
}

GameObject* instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
  ObjectRemap remap;
  std::vector<Component*> copies;
  // Build the copy detached, then insert it, then run the lifecycle once it is in place.
  auto copy = GameObject::copyTree(original, remap, copies);
  copy->name_ += "(Clone)";
  GameObject* raw = copy.get();
  const Vec3 worldPos = original.transform_.position();
  if (parent) {
    raw->parent_ = parent;
    raw->setSceneRecursive(parent->scene_);
    parent->children_.push_back(std::move(copy));
  } else {
    raw->setSceneRecursive(original.scene_);
    original.scene_->roots_.push_back(std::move(copy));
  }
  if (worldPositionStays) raw->transform_.setPosition(worldPos);
  // Has to wait until the whole tree is copied, as a reference may point to an object copied
  // later, and must come before activation so that awake already sees the copies.
  for (Component* c : copies) c->remapReferences(remap);
  Redraw::request();
  // If the copy is inactive, its callbacks wait until it is activated.
  if (raw->activeInHierarchy()) raw->propagateActivation(true);
  return raw;
}

}  // namespace engine
