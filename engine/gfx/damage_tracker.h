#pragma once
// What changed on screen from one frame to the next, told from the two frames' draw lists:
// the union of the old and the new bounds of every mesh that moved or changed. A picture
// kept between frames then needs only that part drawn again.

#include "engine/base/math.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/pixel_area.h"

#include <vector>

namespace engine {

class DamageTracker {
 public:
  // Compares `list` with the one of the previous call and remembers it. The whole target
  // when there was none, the size or clear colour changed, or the lists differ in their
  // meshes' number; else the changed meshes' bounds (grown by a pixel), possibly empty.
  // Materials are compared by what they hold (shader, parameters, their textures' pixel
  // versions), so a copy made afresh each frame is no change. Meshes whose shader reads
  // _Time, or that sample a render target, count as changed every frame: what they draw
  // changes without their vertices.
  PixelArea update(const DrawList& list, int width, int height, Color clear);
  // The next update() gives the whole target (the kept picture was lost). The lists are
  // still compared, so firstChanged() stays exact.
  void invalidate() { whole_ = true; }
  // Of the last update's list: the index of the first mesh that differs from the list
  // before, the number of meshes when none does, 0 when there was no list before or the
  // size or clear colour changed. The meshes below it drew the same pixels in both frames.
  std::size_t firstChanged() const { return firstChanged_; }

 private:
  struct MeshState {
    std::uint64_t texture = 0;
    std::uint32_t textureVersion = 0;
    std::uint64_t material = 0;  // a digest of the material's content
    std::uint8_t stencilRef = 0;
    bool writesStencil = false;
    bool alwaysChanged = false;
    std::uint32_t firstVertex = 0, vertexCount = 0;
    bool operator==(const MeshState& o) const {
      return texture == o.texture && textureVersion == o.textureVersion && material == o.material &&
             stencilRef == o.stencilRef &&
             writesStencil == o.writesStencil && !alwaysChanged && !o.alwaysChanged &&
             vertexCount == o.vertexCount;
    }
  };

  std::vector<Vertex> vertices_;
  std::vector<MeshState> meshes_;
  int width_ = 0, height_ = 0;
  Color clear_;
  bool valid_ = false;  // meshes_ and vertices_ hold the list before
  bool whole_ = true;   // the next area is the whole target
  std::size_t firstChanged_ = 0;
};

}  // namespace engine
