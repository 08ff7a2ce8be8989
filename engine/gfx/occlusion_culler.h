#pragma once
// Leaves out of a frame the pixels that pictures drawn later hide. A mesh drawn with the
// built-in alpha blend that tells the draw list where it is fully opaque replaces the target
// there, so the parts of earlier meshes beneath it need no drawing. Earlier meshes made of
// level quads (the tight meshes of pictures, plain rectangles) are cut along a grid of
// cells: a cell wholly inside the opaque rectangles of later meshes, or wholly outside the
// area being drawn, is left out. What the frame shows does not change; only the pixels
// shaded do.

#include "engine/gfx/damage_tracker.h"
#include "engine/gfx/draw_list.h"

#include <vector>

namespace engine {

class OcclusionCuller {
 public:
  // Cuts `list` for a width x height target of which only `area` is drawn. The result's
  // commands are the list's with their index ranges into indices(), which index vertices()
  // (the list's vertices, then the cut quads').
  void cull(const DrawList& list, int width, int height, PixelArea area);

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<DrawCommand>& commands() const { return commands_; }

  static constexpr int kCell = 8;  // target pixels per side of a cell

 private:
  struct Span {
    int from, to;  // cells, to exclusive
  };
  bool hides(const DrawList& list, const DrawMesh& mesh) const;
  void cover(const Rect& r);
  // Appends the visible parts of the quad whose six indices start at `quad`; false when
  // those indices do not form a level quad (the caller keeps them as they are).
  bool cutQuad(const std::uint32_t* quad, std::vector<std::uint32_t>& out);
  void emit(const Vertex& a, const Vertex& c, float x0, float x1, float y0, float y1,
            std::vector<std::uint32_t>& out);

  int columns_ = 0, rows_ = 0;
  std::vector<std::uint8_t> covered_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<DrawCommand> commands_;
  std::vector<std::vector<std::uint32_t>> meshIndices_;
  std::vector<Span> spans_, previous_;
};

}  // namespace engine
