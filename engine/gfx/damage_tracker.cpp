#include "engine/gfx/damage_tracker.h"

#include "engine/gfx/material.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

bool drawsOnlyFromItsVertices(const Material& material) {
  const ShaderPtr& shader = material.shader();
  if (shader && shader != Shader::uiDefault() && shader != Shader::uiAdditive()) return false;
  for (const auto& [name, value] : material.parameters())
    if (std::holds_alternative<TexturePtr>(value)) return false;
  return true;
}

// Bounds of vertices in whole pixels, one more on every side (a triangle edge touches the
// pixels it crosses), as min x, min y, max x, max y.
void growBounds(const Vertex* v, std::uint32_t count, float box[4]) {
  for (std::uint32_t i = 0; i < count; ++i) {
    box[0] = std::min(box[0], v[i].position.x);
    box[1] = std::min(box[1], v[i].position.y);
    box[2] = std::max(box[2], v[i].position.x);
    box[3] = std::max(box[3], v[i].position.y);
  }
}

}  // namespace

PixelArea DamageTracker::update(const DrawList& list, int width, int height, Color clear) {
  const PixelArea whole{0, 0, width, height};
  const bool sameFrame = valid_ && width == width_ && height == height_ && clear == clear_ &&
                         list.meshes().size() == meshes_.size();

  std::vector<MeshState> meshes;
  meshes.reserve(list.meshes().size());
  for (const DrawMesh& mesh : list.meshes()) {
    const DrawCommand& command = list.commands()[mesh.command];
    MeshState state;
    state.texture = command.texture ? command.texture->id() : 0;
    state.textureVersion = command.texture ? command.texture->version() : 0;
    state.material = command.material ? command.material->id() : 0;
    state.materialVersion = command.material ? command.material->version() : 0;
    state.alwaysChanged = command.material && !drawsOnlyFromItsVertices(*command.material);
    state.stencilRef = command.stencilRef;
    state.writesStencil = command.writesStencil;
    state.firstVertex = mesh.firstVertex;
    state.vertexCount = mesh.vertexCount;
    meshes.push_back(state);
  }

  PixelArea area = whole;
  if (sameFrame) {
    constexpr float kNone = 1e30f;
    float box[4] = {kNone, kNone, -kNone, -kNone};
    const std::vector<Vertex>& now = list.vertices();
    for (std::size_t i = 0; i < meshes.size(); ++i) {
      const MeshState& a = meshes_[i];
      const MeshState& b = meshes[i];
      const bool same = a == b && std::memcmp(&vertices_[a.firstVertex], &now[b.firstVertex],
                                              sizeof(Vertex) * b.vertexCount) == 0;
      if (same) continue;
      growBounds(&vertices_[a.firstVertex], a.vertexCount, box);
      growBounds(&now[b.firstVertex], b.vertexCount, box);
    }
    if (box[0] > box[2]) {
      area = {};
    } else {
      const int x0 = std::clamp(static_cast<int>(std::floor(box[0])) - 1, 0, width);
      const int y0 = std::clamp(static_cast<int>(std::floor(box[1])) - 1, 0, height);
      const int x1 = std::clamp(static_cast<int>(std::ceil(box[2])) + 1, 0, width);
      const int y1 = std::clamp(static_cast<int>(std::ceil(box[3])) + 1, 0, height);
      area = {x0, y0, x1 - x0, y1 - y0};
    }
  }

  meshes_ = std::move(meshes);
  vertices_ = list.vertices();
  width_ = width;
  height_ = height;
  clear_ = clear;
  valid_ = true;
  return area;
}

}  // namespace engine
