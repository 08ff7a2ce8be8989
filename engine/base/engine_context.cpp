#include "engine/base/engine_context.h"

namespace engine {

EngineContext::~EngineContext() { shutDownModules(); }

EngineContext& EngineContext::defaultContext() {
  // Never destroyed: objects held by statics elsewhere may still release their handles
  // while the process exits.
  static EngineContext* context = new EngineContext;
  return *context;
}

void EngineContext::shutDownModules() {
  // The modules' shut-down code reaches its state through the facades: make this context
  // current meanwhile, even when it is being destroyed after its Use ended.
  Use self(*this);
  // A module's state stays reachable while its destructor runs, so its own shut-down code
  // may go through the facade. Shutting down may reach a lower module (still there) or,
  // rarely, a higher one that is already gone and is then made again: go round until every
  // slot stays empty.
  for (int round = 0; round < 4; ++round) {
    bool any = false;
    for (std::size_t i = slots_.size(); i-- > 0;) {
      Slot& slot = slots_[i];
      if (!slot.data) continue;
      any = true;
      slot.destroy(slot.data);
      slot = {};
    }
    if (!any) break;
  }
}

void EngineContext::reset() {
  shutDownModules();
  redrawRequested_ = true;
}

}  // namespace engine
