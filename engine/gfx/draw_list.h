#pragma once
// What a frame draws, independent of GL: vertices in target pixels (origin bottom left),
// grouped into commands by texture, material and mask state. Built on the CPU by the scene
// walk, consumed by Renderer. Consecutive commands with the same state are merged, so a
// scene of many pictures from one texture is one draw.

#include "engine/base/math.h"
#include "engine/gfx/material.h"
#include "engine/gfx/texture.h"

#include <cstdint>
#include <vector>

namespace engine {

struct Vertex {
  Vec2 position;           // target pixels
  Vec2 uv;                 // texture coordinates, v = 0 at the texture's bottom
  std::uint8_t color[4];   // straight RGBA8, multiplied with the texture in the shader
};

// Commands built by DrawList never hold nullptr: it stands for the white texture and the
// default material, and is replaced by them so that such draws batch with explicit ones.
struct DrawCommand {
  const Texture* texture = nullptr;   // nullptr draws with the white texture
  const Material* material = nullptr; // nullptr draws with the default interface material
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  // Stencil masking: draw only where the stencil equals stencilRef (0 = no mask).
  std::uint8_t stencilRef = 0;
  // When set, this command writes stencilRef into the stencil instead of colour.
  bool writesStencil = false;
};

// One mesh as it was added: its vertices and the command that draws it.
struct DrawMesh {
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
  std::uint32_t command = 0;  // index into commands()
  std::uint32_t firstIndex = 0, indexCount = 0;     // its share of indices()
  std::uint32_t firstOpaque = 0, opaqueCount = 0;   // its share of opaqueRects()
};

class DrawList {
 public:
  // Appends a triangle mesh (indices relative to the given vertices). A mesh with an index
  // past its vertices is dropped with a warning.
  // `opaque`: rectangles in target pixels where the mesh draws fully opaque pixels (alpha
  // 255 wherever it is sampled there), which hide what was drawn beneath them; given only
  // for meshes whose pixels there replace the target's (the built-in alpha blend).
  void addMesh(const Vertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
               std::size_t indexCount, const Texture* texture, const Material* material,
               const std::vector<Rect>* opaque = nullptr);
  // Appends quads: every four vertices (bottom left, top left, top right, bottom right).
  void addQuads(const Vertex* vertices, std::size_t vertexCount, const Texture* texture,
                const Material* material);

  // Mask state for the commands that follow.
  void setStencil(std::uint8_t ref, bool writes) { stencilRef_ = ref; writesStencil_ = writes; }

  // Empties the list, drops the retained objects and resets the mask state.
  void clear();
  bool empty() const { return commands_.empty(); }

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<DrawCommand>& commands() const { return commands_; }
  // Every addMesh and addQuads call that added something, in order.
  const std::vector<DrawMesh>& meshes() const { return meshes_; }
  const std::vector<Rect>& opaqueRects() const { return opaque_; }

  // Keeps the textures and materials alive until the list is cleared.
  void retain(const TexturePtr& t) { textures_.push_back(t); }
  void retain(const MaterialPtr& m) { materials_.push_back(m); }

 private:
  DrawCommand& commandFor(const Texture* texture, const Material* material);
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<DrawCommand> commands_;
  std::vector<DrawMesh> meshes_;
  std::vector<Rect> opaque_;
  std::vector<TexturePtr> textures_;
  std::vector<MaterialPtr> materials_;
  std::uint8_t stencilRef_ = 0;
  bool writesStencil_ = false;
};

}  // namespace engine
