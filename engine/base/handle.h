#pragma once
// Generation-checked weak handles. Anything that can outlive its target (routines, tweens,
// listeners, references between components) holds a Weak<T>; once the target is gone the
// handle reads as null and operations on it become no-ops.
//
// Contents: Object (the base of everything a handle can point at), HandleRegistry, Weak<T>.
// Main thread only.

#include "engine/base/engine_context.h"

#include <cstdint>

namespace engine {

// Maps handle ids to live objects (a slot pool of the engine context). A slot's generation
// grows on every release, so stale handles to a reused slot do not resolve.
class HandleRegistry {
 public:
  static HandleId allocate(Object* target);
  static void release(HandleId id);
  static Object* resolve(HandleId id) {
    Object* const* target = EngineContext::current().handles().find(id);
    return target ? *target : nullptr;
  }
  static std::size_t liveCount() { return EngineContext::current().handles().liveCount(); }
};

// Base of scene objects and components: it owns the registry slot for its own handle.
class Object {
 public:
  Object() : id_(HandleRegistry::allocate(this)) {}
  Object(const Object&) : id_(HandleRegistry::allocate(this)) {}
  Object& operator=(const Object&) { return *this; }  // the handle stays with the object
  virtual ~Object() { HandleRegistry::release(id_); }

  HandleId handleId() const { return id_; }

 private:
  HandleId id_;
};

// A weak reference to an Object-derived T.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  Weak(const T* target) : id_(target ? target->handleId() : HandleId{}) {}

  T* get() const {
    if (id_.isNull()) return nullptr;
    return static_cast<T*>(HandleRegistry::resolve(id_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Weak& o) const { return id_ == o.id_; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  HandleId id() const { return id_; }
  void reset() { id_ = {}; }

  template <class U>
  Weak<U> cast() const { return Weak<U>(dynamic_cast<U*>(get())); }

 private:
  HandleId id_;
};

}  // namespace engine
