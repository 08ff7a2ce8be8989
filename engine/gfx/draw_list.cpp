/*
 * Gathers meshes and quads into shared vertex and index arrays, cut into commands that each cover
 * one run of indices. Both add methods append vertices, ask commandFor for the command to extend,
 * then append indices and raise its count. That order matters, because a new command starts at the
 * current end of the indices. Mask state set beforehand is copied into each new command.
 */
#include "engine/gfx/draw_list.h"

#include "engine/base/log.h"

namespace engine {

void DrawList::addMesh(const Vertex* vertices, std::size_t vertexCount,
                       const std::uint32_t* indices, std::size_t indexCount,
                       const Texture* texture, const Material* material,
                       const std::vector<Rect>* opaque) {
  if (vertexCount == 0 || indexCount == 0) return;
  // Checked before anything is appended, so a dropped mesh leaves the list untouched.
  for (std::size_t i = 0; i < indexCount; ++i) {
    if (indices[i] >= vertexCount) {
      log::warnOnce("drawlist.index", "DrawList::addMesh: an index points past the mesh's "
                                      "vertices; the mesh is dropped");
      return;
    }
  }
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  DrawCommand& command = commandFor(texture, material);
  DrawMesh mesh{base, static_cast<std::uint32_t>(vertexCount), static_cast<std::uint32_t>(commands_.size() - 1),
                static_cast<std::uint32_t>(indices_.size()), static_cast<std::uint32_t>(indexCount),
                static_cast<std::uint32_t>(opaque_.size()), 0};
  // A masked mesh may not reach all its pixels and a stencil writer draws no colour, so neither
  // may claim to hide what lies beneath.
  if (opaque && !command.writesStencil && command.stencilRef == 0) {
    opaque_.insert(opaque_.end(), opaque->begin(), opaque->end());
    mesh.opaqueCount = static_cast<std::uint32_t>(opaque->size());
  }
  meshes_.push_back(mesh);
  // Indices become absolute: with 8 vertices already listed, index 2 is stored as 10.
  for (std::size_t i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
  command.indexCount += static_cast<std::uint32_t>(indexCount);
}

void DrawList::addQuads(const Vertex* vertices, std::size_t vertexCount, const Texture* texture,
                        const Material* material) {
  if (vertexCount % 4 != 0) {
    log::warnOnce("drawlist.quads", "DrawList::addQuads: vertex count is not a multiple of "
                                    "four; the incomplete quad is dropped");
    // 10 vertices become 8: two quads, 12 indices.
    vertexCount -= vertexCount % 4;
  }
  if (vertexCount == 0) return;
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  DrawCommand& command = commandFor(texture, material);
  meshes_.push_back({base, static_cast<std::uint32_t>(vertexCount), static_cast<std::uint32_t>(commands_.size() - 1),
                     static_cast<std::uint32_t>(indices_.size()), static_cast<std::uint32_t>(vertexCount / 4 * 6),
                     static_cast<std::uint32_t>(opaque_.size()), 0});
  for (std::uint32_t q = 0; q < vertexCount; q += 4) {
    const std::uint32_t v = base + q;
    // Two triangles share the diagonal from v to v + 2; base 8 and q 4 give 12, 13, 14, 14, 15,
    // 12.
    indices_.insert(indices_.end(), {v, v + 1, v + 2, v + 2, v + 3, v});
  }
  command.indexCount += static_cast<std::uint32_t>(vertexCount / 4 * 6);
}

void DrawList::clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  meshes_.clear();
  opaque_.clear();
  textures_.clear();
  materials_.clear();
  stencilRef_ = 0;
  writesStencil_ = false;
}

// nullptr and the defaults it stands for are the same state, so they batch together.
DrawCommand& DrawList::commandFor(const Texture* texture, const Material* material) {
  if (!texture) texture = Texture::white().get();
  if (!material) material = Material::uiDefault().get();
  // Only the last command may grow: its indices end where the new ones begin, and joining an
  // earlier one would change the drawing order.
  if (!commands_.empty()) {
    DrawCommand& last = commands_.back();
    if (last.texture == texture && last.material == material &&
        last.stencilRef == stencilRef_ && last.writesStencil == writesStencil_) {
      return last;
    }
  }
  DrawCommand command;
  command.texture = texture;
  command.material = material;
  command.firstIndex = static_cast<std::uint32_t>(indices_.size());
  command.stencilRef = stencilRef_;
  command.writesStencil = writesStencil_;
  commands_.push_back(command);
  return commands_.back();
}

}  // namespace engine
