// Which of a frame's lowest meshes come from the picture of still layers, frame by frame:
// drawn only after they stayed still for a few frames, stale as soon as one of them
// changes, never past the stencil, and let go when unused for a while.
#include "engine/gfx/still_layers.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Frame {
  std::size_t firstChanged, limit;
  std::size_t wantMeshes;
  bool wantDraw;
};

// Frames of 10 meshes.
void play(StillLayers& still, std::initializer_list<Frame> frames) {
  int i = 0;
  for (const Frame& f : frames) {
    const StillLayers::Plan plan = still.plan(f.firstChanged, f.limit, 10);
    EXPECT_EQ(plan.meshes, f.wantMeshes) << "frame " << i;
    EXPECT_EQ(plan.draw, f.wantDraw) << "frame " << i;
    EXPECT_FALSE(plan.release) << "frame " << i;
    ++i;
  }
}

TEST(StillLayers, DrawsTheMeshesThatStayedStillAndDropsThemWhenOneChanges) {
  StillLayers still;
  play(still, {
                  {0, 10, 0, false},   // the first frame: nothing known
                  {3, 10, 0, false},
                  {10, 10, 0, false},  // nothing changed: says nothing
                  {2, 10, 0, false},
                  {4, 10, 2, true},    // three frames with at least two meshes still
                  {2, 10, 2, false},
                  {5, 10, 2, false},
                  {1, 10, 1, true},    // the second mesh changed; the first stayed still
                  {6, 10, 1, false},
                  {6, 10, 1, false},
                  {6, 3, 3, true},     // the fourth mesh tests the stencil
                  {6, 3, 3, false},
                  {6, 10, 3, false},
                  {6, 10, 3, false},   // three frames since the last drawing, none grew
                  {7, 10, 6, true},    // more meshes stayed still: the picture grows
                  {6, 10, 6, false},
                  {8, 5, 0, false},    // a mesh it holds now tests the stencil
              });
}

TEST(StillLayers, LetsThePictureGoWhenItStopsPaying) {
  StillLayers still;
  play(still, {{2, 10, 0, false}, {2, 10, 0, false}, {2, 10, 2, true}});
  int releasedAt = -1;
  for (int i = 0; i < 2 * StillLayers::kUnusedFrames; ++i) {
    const StillLayers::Plan plan = still.plan(0, 10, 10);  // the lowest mesh changes every frame
    EXPECT_EQ(plan.meshes, 0u);
    if (plan.release) {
      EXPECT_EQ(releasedAt, -1) << "released once";
      releasedAt = i;
    }
  }
  EXPECT_EQ(releasedAt, StillLayers::kUnusedFrames - 1);

  still.plan(2, 10, 10);
  still.plan(2, 10, 10);
  EXPECT_TRUE(still.plan(2, 10, 10).draw) << "made again once the meshes stay still";
  still.lost();
  EXPECT_EQ(still.plan(2, 10, 10).meshes, 0u) << "a lost picture is not copied from";
}

}  // namespace
}  // namespace engine
