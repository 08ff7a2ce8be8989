#pragma once
// The script commands of the engine itself: tap, doubletap, drag, scroll, press, wait,
// frames, pref, screenshot and dump (docs/scripts.md). Script registers them on first use.

namespace engine {

class ScriptBuiltins {
 public:
  static void registerAll();
};

}  // namespace engine
