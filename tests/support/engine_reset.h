#pragma once
// The one reset between tests: puts every engine module back as it is at start-up (time,
// input, scenes and their builders, stored settings, configuration, routines, tweens,
// pointer events, web requests, the bundle cache, random numbers). Weak handles stay, so a
// handle kept from an earlier test reads as null rather than naming a new object.

#include "engine/base/engine_context.h"

namespace vellory::test {

inline void resetEngine() { engine::EngineContext::current().reset(); }

}  // namespace vellory::test
