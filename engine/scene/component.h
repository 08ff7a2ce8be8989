#pragma once
// Components: behaviour attached to a scene object. The engine calls, on the main thread:
//   awake()            once, when the component first exists on an active object
//   onEnable()         each time it becomes enabled and active in the hierarchy
//   start()            once, before its first update
//   update()           every frame while enabled and active
//   lateUpdate()       every frame after all updates, routines and tweens
//   onDisable()        each time it stops being enabled and active
//   onDestroy()        once, when it is destroyed (deferred to the end of the frame)
//   onApplicationPause(paused), onApplicationQuit()
// Every component class derives from ComponentT<Self[, Base]> and declares
// `static constexpr const char* kTypeName = "Self";` so it can be copied by instantiate()
// and named in dumps.

#include "engine/base/handle.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string_view>
#include <unordered_map>

namespace engine {

class GameObject;
class RectTransform;
class World;

// Maps originals to their copies while instantiating, so that references inside a copied
// hierarchy point at the copies.
class ObjectRemap {
 public:
  void add(const Object* original, Object* copy) { map_[original->handleId().index] = {original->handleId(), copy}; }
  template <class T>
  void remap(Weak<T>& ref) const {
    auto it = map_.find(ref.id().index);
    if (it != map_.end() && it->second.first == ref.id()) ref = Weak<T>(static_cast<T*>(it->second.second));
  }

 private:
  std::unordered_map<std::uint32_t, std::pair<HandleId, Object*>> map_;
};

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject* gameObject() const { return owner_; }
  RectTransform& transform() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool isDestroyPending() const { return destroyPending_; }

  template <class T>
  T* getComponent() const;

  virtual std::string_view typeName() const = 0;
  virtual std::unique_ptr<Component> clone() const = 0;
  // Adds this component's state to its object's entry in the scene dump.
  virtual void dump(nlohmann::json& out) const;
  // A named message sent to the object (the host's callbacks arrive this way).
  virtual void onMessage(std::string_view method, std::string_view argument);
  // After instantiate: point references at objects of the copied hierarchy.
  virtual void remapReferences(const ObjectRemap& remap);

 protected:
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onApplicationQuit() {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran and onDisable has not
  bool destroyPending_ = false;
};

template <class Derived, class Base = Component>
class ComponentT : public Base {
 public:
  using Base::Base;
  std::string_view typeName() const override { return Derived::kTypeName; }
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
