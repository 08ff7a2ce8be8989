/*
 * Hands out and takes back handle ids in the current context's pool, so an id must be released
 * under the context that allocated it.
 */
#include "engine/base/handle.h"

#include <cassert>

namespace engine {

HandleId HandleRegistry::allocate(Object* target) {
  auto& handles = EngineContext::current().handles();
  const HandleId id = handles.allocate();
  *handles.find(id) = target;
  return id;
}

void HandleRegistry::release(HandleId id) {
  // A null id holds no slot.
  if (id.isNull()) return;
  [[maybe_unused]] const bool released = EngineContext::current().handles().release(id);
  assert(released && "released a stale handle");
}

}  // namespace engine
