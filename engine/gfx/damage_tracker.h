#pragma once
// What changed on screen from one frame to the next, told from the two frames' draw lists:
// the union of the old and the new bounds of every mesh that moved or changed. A picture
// kept between frames then needs only that part drawn again.

#include "engine/base/math.h"
#include "engine/gfx/draw_list.h"

#include <vector>

namespace engine {

// A rectangle of target pixels, origin at the bottom left.
struct PixelArea {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  long long pixels() const { return empty() ? 0 : static_cast<long long>(width) * height; }
};

class DamageTracker {
 public:
  // Compares `list` with the one of the previous call and remembers it. The whole target
  // when there was none, the size or clear colour changed, or the lists differ in their
  // meshes' number; else the changed meshes' bounds (grown by a pixel), possibly empty.
  // Meshes drawn with a shader other than the built-in interface ones, or with textures
  // among their material's parameters, count as changed every frame: what they draw may
  // change without their vertices.
  PixelArea update(const DrawList& list, int width, int height, Color clear);
  // The next update() gives the whole target (the kept picture was lost).
  void invalidate() { valid_ = false; }

 private:
  struct MeshState {
    std::uint64_t texture = 0;
    std::uint32_t textureVersion = 0;
    std::uint64_t material = 0;
    std::uint32_t materialVersion = 0;
    std::uint8_t stencilRef = 0;
    bool writesStencil = false;
    bool alwaysChanged = false;
    std::uint32_t firstVertex = 0, vertexCount = 0;
    bool operator==(const MeshState& o) const {
      return texture == o.texture && textureVersion == o.textureVersion && material == o.material &&
             materialVersion == o.materialVersion && stencilRef == o.stencilRef &&
             writesStencil == o.writesStencil && !alwaysChanged && !o.alwaysChanged &&
             vertexCount == o.vertexCount;
    }
  };

  std::vector<Vertex> vertices_;
  std::vector<MeshState> meshes_;
  int width_ = 0, height_ = 0;
  Color clear_;
  bool valid_ = false;
};

}  // namespace engine
