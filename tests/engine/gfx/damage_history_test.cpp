// What a back buffer holding an older frame must have redrawn: the union of what changed in
// every frame since, or the whole target when its pixels are unknown or too old.
#include "engine/gfx/damage_history.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(DamageHistory, RepairsWhatChangedSinceTheBuffersFrame) {
  const PixelArea whole{0, 0, 100, 200};
  DamageHistory history;
  EXPECT_EQ(history.repair(1, whole), whole) << "nothing remembered";

  history.push({10, 10, 5, 5});
  history.push({});  // a frame that changed nothing
  history.push({50, 60, 10, 10});
  struct Case {
    int age;
    PixelArea want;
  } cases[] = {
      {0, whole},                    // unknown pixels
      {1, {50, 60, 10, 10}},         // the last frame: only this frame's change
      {2, {50, 60, 10, 10}},         // the frame before changed nothing
      {3, {10, 10, 50, 60}},         // bounds of both changes
      {4, whole},                    // older than remembered
      {-1, whole},
  };
  for (const Case& c : cases) EXPECT_EQ(history.repair(c.age, whole), c.want) << "age " << c.age;

  history.push({90, 190, 30, 30});  // reaches past the target
  EXPECT_EQ(history.repair(1, whole), (PixelArea{90, 190, 10, 10}));
  history.push({});
  EXPECT_TRUE(history.repair(1, whole).empty()) << "nothing changed";

  for (int i = 0; i < DamageHistory::kFrames + 2; ++i) history.push({1, 1, 1, 1});
  EXPECT_EQ(history.repair(DamageHistory::kFrames, whole), (PixelArea{1, 1, 1, 1})) << "oldest kept frame";
  history.clear();
  EXPECT_EQ(history.repair(1, whole), whole);
}

}  // namespace
}  // namespace engine
