#pragma once
// Which of a retained frame's lowest meshes to take from a picture kept of them. When the
// meshes at the bottom of the list (a backdrop, say) stay the same while those above them
// move, the clear colour and those meshes are drawn once into a picture of their own; each
// redraw then starts by copying its rectangle from that picture and draws only the meshes
// above. The picture is made only after the same meshes stayed still for a few frames and
// let go when it has gone unused for a while, so short-lived scenes never pay for it.
//
// No GL here: the renderer asks plan() every retained frame and does what it says.

#include <array>
#include <cstddef>

namespace engine {

class StillLayers {
 public:
  // Frames in a row the meshes below the lowest change must stay still before they are
  // drawn into the picture.
  static constexpr int kSteadyFrames = 3;
  // Frames in a row the picture may go unused before it is let go.
  static constexpr int kUnusedFrames = 48;

  struct Plan {
    std::size_t meshes = 0;  // meshes drawn from the picture (0: draw every mesh)
    bool draw = false;       // draw those meshes into the picture first
    bool release = false;    // the picture is no longer wanted: let it go
  };

  // For a frame whose first changed mesh is `firstChanged` (DamageTracker) out of `count`
  // meshes, of which only the first `limit` may be kept (those that neither write nor test
  // the stencil: the picture holds colour only).
  Plan plan(std::size_t firstChanged, std::size_t limit, std::size_t count);
  // The picture was lost (context loss, size change, or it could not be made).
  void lost() { held_ = 0; }

 private:
  std::size_t held_ = 0;  // meshes the picture holds, 0: no valid picture
  bool exists_ = false;   // a picture (valid or not) takes memory
  // Meshes still below the change in the last frames that changed something (the newest
  // at next_ - 1); seen_ counts those in a row with at least one, since the last drawing.
  std::array<std::size_t, kSteadyFrames> recent_{};
  std::size_t next_ = 0;
  int seen_ = 0;
  int unused_ = 0;
};

}  // namespace engine
