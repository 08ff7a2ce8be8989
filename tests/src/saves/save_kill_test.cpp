// Killed at any moment of a loop of saves and rewrites, the store holds every slot whole
// and of one save: each named slot has its face entries and records, and the colour its
// records carry is the one of the save that named it. 30 kills at random moments, each next
// run going on from what the last one left.

#include "engine/base/log.h"
#include "tests/engine/io/kill_child.h"
#include "tests/src/saves/save_fixture.h"
#include "tests/src/saves/whole_slots.h"

#include <chrono>
#include <random>
#include <string>

namespace {

using vellory::test::colourOfSave;

TEST_F(SaveFixture, KillsDuringASaveLoopLeaveEverySlotWholeAndOfOneSave) {
  const std::string store = (dir / "settings.sqlite").string();
  std::mt19937 random(18);
  int savesSeen = 0;
  for (int kill = 0; kill < 30; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    engine::Prefs::close();  // no connection crosses the fork
    const bool killed = engine::test::runAndKill(
        [&](const std::function<void()>& ready) {
          engine::log::setQuiet(true);
          // The worker threads stayed behind in the parent: frames must not wait for them.
          engine::WebRequest::setWaitForBackgroundWork(false);
          if (!engine::Prefs::open(store)) ::_exit(4);
          ready();
          for (int k = engine::Prefs::getInt("SAVEn", 0) + 1;; ++k) {
            fm->leftE[1]->setColor(colourOfSave(k));
            // Every third save rewrites slot 0 (its name stays); the others add a slot.
            if (k % 3 == 0 && SaveManager::occupied(0)) sm->rewrite(0);
            else sm->Save("k" + std::to_string(k), 0, -1);
            for (int i = 0; i < 20 && sm->saving(); ++i) frame();
            if (sm->saving()) ::_exit(5);
          }
        },
        std::chrono::microseconds(200 + random() % 60'000));
    ASSERT_TRUE(killed) << "the child ended on its own";

    ASSERT_TRUE(engine::Prefs::open(store));
    int count = 0;
    ASSERT_NO_FATAL_FAILURE(vellory::test::expectWholeSlots(count));
    EXPECT_GE(count, savesSeen) << "a saved slot was lost";
    savesSeen = count;
  }
  RecordProperty("slots", savesSeen);
  EXPECT_GE(savesSeen, 10) << "the kills came while saves ran";
}

}  // namespace
