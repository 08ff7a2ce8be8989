#include "src/randomizer/randomizer_commands.h"

#include "engine/app/script.h"
#include "engine/base/random.h"
#include "engine/io/prefs.h"
#include "src/assets/resources_manager.h"
#include "src/core/kind_registry.h"

#include <algorithm>
#include <string>
#include <vector>

namespace RandomizerCommands {

void unlockAll() {
  ResourcesManager* rm = ResourcesManager::Instance();
  if (!rm) return;
  rm->LoadAll();
  // An item ID is the kind's name and the picture's index in its collection; every index up
  // to the largest collection covers each kind's pictures.
  std::size_t largest = 0;
  for (const auto* c : {&rm->eye, &rm->eyes, &rm->brows, &rm->lips, &rm->nose, &rm->bangs, &rm->hair, &rm->clothes,
                        &rm->bg, &rm->body, &rm->xtra, &rm->hands})
    largest = std::max(largest, c->size());
  for (const kinds::Kind& kind : kinds::all())
    for (std::size_t i = 0; i <= largest; ++i) engine::Prefs::setInt(itemId(kind.kind, static_cast<int>(i)), 1);
}

void registerAll() {
  engine::Script::addCommand(
      {.name = "seed", .usage = "N",
       .doc = "seed the random generator with N (a whole number from 0 to 4294967295), so that what follows repeats "
              "exactly, a randomize press among it",
       .frames = "0", .arity = 1},
      [](engine::ScriptArgs& a) { return static_cast<std::uint32_t>(a.whole(0, 0, 4294967295LL)); },
      [](std::uint32_t n) -> std::string {
        // Held for the rest of the run: a stage that starts again seeds from N, not the clock.
        engine::Random::setFixedSeed(n);
        engine::Random::seed(n);
        return {};
      });
  engine::Script::addCommand(
      {.name = "unlock", .usage = "all",
       .doc = "unlock every built-in item, as buying each would (the randomizer draws only items that are unlocked)",
       .frames = "0", .arity = 1},
      [](const std::vector<std::string>& words) -> std::string {
        if (words[0] != "all") return "unlock takes \"all\"";
        if (!ResourcesManager::Instance()) return "the stage is not loaded";
        unlockAll();
        return {};
      });
}

}  // namespace RandomizerCommands
