#pragma once
// Leaves out of a frame the pixels that pictures drawn later hide. A mesh drawn with the
// built-in alpha blend that tells the draw list where it is fully opaque replaces the target
// there, so the parts of earlier meshes beneath it need no drawing. Earlier meshes made of
// level quads (the tight meshes of pictures, plain rectangles) are cut along a grid of
// cells: a cell wholly inside the opaque rectangles of later meshes, or wholly outside the
// area being drawn, is left out. The cells wholly inside such a mesh's own opaque
// rectangles are drawn with blending off (cheaper per pixel, and the same result: an opaque
// pixel under the alpha blend replaces the target's). What the frame shows does not change;
// only the pixels shaded and the work per pixel do.

#include "engine/gfx/damage_tracker.h"
#include "engine/gfx/draw_list.h"

#include <vector>

namespace engine {

class OcclusionCuller {
 public:
  // Cuts `list` for a width x height target of which only `area` is drawn. The result's
  // commands are the list's with their index ranges into indices(), which index vertices()
  // (the list's vertices, then the cut quads'). Only the meshes from `firstMesh` up to
  // (not including) `endMesh` are drawn; those outside that range hide nothing.
  void cull(const DrawList& list, int width, int height, PixelArea area, std::size_t firstMesh = 0,
            std::size_t endMesh = static_cast<std::size_t>(-1));

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<DrawCommand>& commands() const { return commands_; }
  // Whether commands()[i] draws only opaque pixels that replace the target (blending off).
  bool opaque(std::size_t i) const { return opaque_[i] != 0; }
  // After cull(): the parts of `area` that no mesh drawn hides with its opaque pixels, as
  // rectangles. What lies beneath the meshes drawn shows only there.
  std::vector<PixelArea> uncovered(const PixelArea& area) const;

  static constexpr int kCell = 8;  // target pixels per side of a cell

 private:
  // Cell states: drawn with the command's blend, left out, drawn opaque.
  static constexpr std::uint8_t kDrawn = 0, kHidden = 1, kInterior = 2;
  struct Span {
    int from, to;  // cells, to exclusive
    std::uint8_t state;
  };
  bool hides(const DrawList& list, const DrawMesh& mesh) const;
  bool drawsEachPixelOnce(const std::uint32_t* first, std::uint32_t indexCount) const;
  void cover(const Rect& r, std::uint8_t state);
  // Appends the visible parts of the quad whose six indices start at `quad` (to `out`, or
  // to `opaqueOut` in the cells marked interior); false when those indices do not form a
  // level quad (the caller keeps them as they are).
  bool cutQuad(const std::uint32_t* quad, std::vector<std::uint32_t>& out, std::vector<std::uint32_t>& opaqueOut);
  void emit(const Vertex& a, const Vertex& c, float x0, float x1, float y0, float y1,
            std::vector<std::uint32_t>& out);

  int columns_ = 0, rows_ = 0;
  std::vector<std::uint8_t> covered_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<DrawCommand> commands_;
  std::vector<std::uint8_t> opaque_;
  std::vector<std::vector<std::uint32_t>> meshIndices_, meshOpaque_;
  std::vector<Span> spans_, previous_;
};

}  // namespace engine
