#pragma once
// Meshes of interface pictures, built on the CPU. Each function fills `out` with vertices
// in the rectangle's local space transformed by `toTarget` (the object's world matrix,
// projected orthographically by dropping z) and appends them to a DrawList through the
// caller. Rotations about x and y therefore foreshorten and mirror exactly.

#include "engine/base/math.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/sprite.h"

#include <vector>

namespace engine {

struct MeshOut {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  void clear() { vertices.clear(); indices.clear(); }
};

struct ImageMeshInput {
  const Sprite* sprite = nullptr;   // nullptr: the whole white texture
  Rect rect;                        // the object's rectangle in its local space
  Color color = Color::white();
  Mat4 toTarget{1.0f};
  bool preserveAspect = false;      // simple mode: fit the sprite inside rect
  float pixelsPerUnitMultiplier = 1.0f; // sliced and tiled: scales the border
  // The reference pixels per unit of the canvas; border sizes are sprite pixels times
  // referencePixelsPerUnit / sprite->pixelsPerUnit.
  float referencePixelsPerUnit = 100.0f;
};

void buildSimpleMesh(const ImageMeshInput& in, MeshOut& out);
// Nine-slice: corners keep their size, edges stretch in one direction, the centre in both.
void buildSlicedMesh(const ImageMeshInput& in, MeshOut& out, bool fillCenter = true);
// Repeats the sprite (inside its border when it has one) over the rectangle.
void buildTiledMesh(const ImageMeshInput& in, MeshOut& out);
// Radial 360 fill from the top, clockwise (or counter-clockwise); amount in [0, 1].
void buildRadialFilledMesh(const ImageMeshInput& in, MeshOut& out, float amount, bool clockwise = true);

}  // namespace engine
