#pragma once
// Meshes of interface pictures, built on the CPU. Each function appends to `out` (indices
// count from the start of out.vertices, so several pictures can share one MeshOut; clear it
// for a fresh mesh) vertices in the rectangle's local space transformed by `toTarget` (the
// object's world matrix, projected orthographically by dropping z); the caller hands the
// mesh to a DrawList. Rotations about x and y therefore foreshorten and mirror exactly.
// A rectangle without area (width or height not above 0) gives no vertices.

#include "engine/base/math.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/sprite.h"

#include <vector>

namespace engine {

struct MeshOut {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  // Rectangles in target pixels where the mesh draws fully opaque pixels (DrawList::addMesh).
  std::vector<Rect> opaque;
  void clear() { vertices.clear(); indices.clear(); opaque.clear(); }
};

struct ImageMeshInput {
  const Sprite* sprite = nullptr;   // nullptr: the whole white texture
  Rect rect;                        // the object's rectangle in its local space
  Color color = Color::white();
  Mat4 toTarget{1.0f};
  bool preserveAspect = false;      // simple and filled: fit the sprite, centred, inside rect
  // Sliced and tiled: border and tile sizes are divided by it (2 halves the border).
  float pixelsPerUnitMultiplier = 1.0f;
  // The reference pixels per unit of the canvas; border and tile sizes are sprite pixels
  // times referencePixelsPerUnit / sprite->pixelsPerUnit.
  float referencePixelsPerUnit = 100.0f;
  // Simple meshes: the texture's rectangles worth drawing (Texture::coverRects). Only the
  // parts of the sprite inside them are drawn; the rest is fully transparent. nullptr: all.
  // Ignored (the whole quad is drawn) under a transform that turns about z or x.
  const std::vector<Rect>* cover = nullptr;
  // With cover: the texture's fully opaque rectangles (Texture::solidRects); those inside
  // the sprite are mapped to target pixels into MeshOut::opaque when the colour is opaque
  // (under a turn about z or x: the level rectangle inside each turned one, if any).
  const std::vector<Rect>* solid = nullptr;
};

void buildSimpleMesh(const ImageMeshInput& in, MeshOut& out);
// Nine-slice: corners keep their size, edges stretch in one direction, the centre in both.
// Borders wider (taller) together than the rectangle shrink proportionally. A sprite
// without a border draws simple.
void buildSlicedMesh(const ImageMeshInput& in, MeshOut& out, bool fillCenter = true);
// Repeats the sprite at its native size over the rectangle as separate quads (sprites may
// live in atlases), the last row and column cut short with their uvs. With a border the
// centre tiles, the edges stretch and the corners keep their size.
void buildTiledMesh(const ImageMeshInput& in, MeshOut& out);
// Radial 360 fill from the top, clockwise (or counter-clockwise); amount in [0, 1]: 0 draws
// nothing, 0.25 the top right quarter (top left counter-clockwise), 0.5 the right (left)
// half, 1 the whole picture. Angles are measured as if the picture were square.
void buildRadialFilledMesh(const ImageMeshInput& in, MeshOut& out, float amount, bool clockwise = true);

}  // namespace engine
