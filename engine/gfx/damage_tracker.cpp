/*
 * Compares two successive draw lists mesh by mesh and returns the pixel area to draw again.
 * update() digests the material of each command, builds a state for each mesh, looks for the first
 * that differs, and joins the old and new bounds of those that do. It then keeps the new states
 * and vertices as the base for the next call, so it has to see the lists in the order they are
 * drawn.
 */
#include "engine/gfx/damage_tracker.h"

#include "engine/gfx/material.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// FNV-1a over the bytes of each value.
class Digest {
 public:
  // Hashes the object's raw bytes, so T must have no padding and no pointers to its content: equal
  // values could otherwise give different digests.
  template <typename T>
  void add(const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof(T); ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001b3ull;
  }
  // Takes the characters, not the string object. The closing zero keeps neighbouring texts apart:
  // "ab" then "c" differs from "a" then "bc".
  void add(const std::string& text) {
    for (const char c : text) add(c);
    add('\0');
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

struct MaterialContent {
  std::uint64_t digest = 0;
  bool changesByItself = false;  // reads the time or samples a render target
};

MaterialContent contentOf(const Material& material) {
  const ShaderPtr& shader = material.shader() ? material.shader() : Shader::uiDefault();
  MaterialContent content;
  content.changesByItself = shader->readsTime();
  Digest digest;
  digest.add(shader->id());
  for (const auto& [name, value] : material.parameters()) {
    digest.add(name);
    // The type's index goes in too, so a Vec4 and a Color made of the same four floats do not pass
    // for each other. A null texture adds only its name and index.
    digest.add(value.index());
    if (const float* f = std::get_if<float>(&value)) digest.add(*f);
    else if (const Vec4* v = std::get_if<Vec4>(&value)) digest.add(*v);
    else if (const Color* c = std::get_if<Color>(&value)) digest.add(*c);
    else if (const TexturePtr* t = std::get_if<TexturePtr>(&value); t && *t) {
      digest.add((*t)->id());
      digest.add((*t)->version());
      if ((*t)->isRenderTexture()) content.changesByItself = true;
    }
  }
  content.digest = digest.value();
  return content;
}

// Bounds of vertices in whole pixels, one more on every side (a triangle edge touches the
// pixels it crosses), as min x, min y, max x, max y.
void growBounds(const Vertex* v, std::uint32_t count, float box[4]) {
  // Only ever widens `box`, so one box can gather many meshes; the values stay unrounded until
  // update() turns them into pixels.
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
  const bool comparable = valid_ && width == width_ && height == height_ && clear == clear_;

  std::vector<MaterialContent> contents;
  contents.reserve(list.commands().size());
  for (const DrawCommand& command : list.commands())
    contents.push_back(contentOf(command.material ? *command.material : *Material::uiDefault()));

  std::vector<MeshState> meshes;
  meshes.reserve(list.meshes().size());
  for (const DrawMesh& mesh : list.meshes()) {
    // `contents` runs parallel to commands(), so meshes that share a command share one digest.
    const DrawCommand& command = list.commands()[mesh.command];
    const MaterialContent& content = contents[mesh.command];
    MeshState state;
    state.texture = command.texture ? command.texture->id() : 0;
    state.textureVersion = command.texture ? command.texture->version() : 0;
    state.material = content.digest;
    state.alwaysChanged = content.changesByItself || (command.texture && command.texture->isRenderTexture());
    state.stencilRef = command.stencilRef;
    state.writesStencil = command.writesStencil;
    state.firstVertex = mesh.firstVertex;
    state.vertexCount = mesh.vertexCount;
    meshes.push_back(state);
  }

  const std::vector<Vertex>& now = list.vertices();
  const auto same = [&](std::size_t i) {
    const MeshState& a = meshes_[i];
    const MeshState& b = meshes[i];
    // The state comparison must come first: it makes sure both vertex ranges have equal length
    // before memcmp reads them. firstVertex is not part of it, so a mesh whose vertices merely sit
    // elsewhere in the array still counts as the same.
    return a == b && std::memcmp(&vertices_[a.firstVertex], &now[b.firstVertex], sizeof(Vertex) * b.vertexCount) == 0;
  };
  firstChanged_ = 0;
  if (comparable) {
    // If five meshes are followed by a list with the same five and two more, firstChanged_ ends at
    // 5, although the area is then the whole target.
    const std::size_t shared = std::min(meshes.size(), meshes_.size());
    while (firstChanged_ < shared && same(firstChanged_)) ++firstChanged_;
  }

  PixelArea area = whole;
  if (comparable && !whole_ && meshes.size() == meshes_.size()) {
    constexpr float kNone = 1e30f;
    float box[4] = {kNone, kNone, -kNone, -kNone};
    for (std::size_t i = firstChanged_; i < meshes.size(); ++i) {
      if (same(i)) continue;
      // The old bounds are needed as well as the new: a mesh that moved away leaves pixels behind
      // that must be drawn over.
      growBounds(&vertices_[meshes_[i].firstVertex], meshes_[i].vertexCount, box);
      growBounds(&now[meshes[i].firstVertex], meshes[i].vertexCount, box);
    }
    // Still inverted from its starting values: no vertex was added, so nothing has to be redrawn.
    if (box[0] > box[2]) {
      area = {};
    } else {
      // Bounds from 10.3 to 20.6 become 9 to 22, a width of 13. Clamping both ends turns a mesh
      // wholly outside the target into zero width or height.
      const int x0 = std::clamp(static_cast<int>(std::floor(box[0])) - 1, 0, width);
      const int y0 = std::clamp(static_cast<int>(std::floor(box[1])) - 1, 0, height);
      const int x1 = std::clamp(static_cast<int>(std::ceil(box[2])) + 1, 0, width);
      const int y1 = std::clamp(static_cast<int>(std::ceil(box[3])) + 1, 0, height);
      area = {x0, y0, x1 - x0, y1 - y0};
    }
  }

  // Only now may the old list go: same() reads both lists, and must not be called after this move.
  meshes_ = std::move(meshes);
  vertices_ = now;
  width_ = width;
  height_ = height;
  clear_ = clear;
  valid_ = true;
  // One invalidate() covers one update.
  whole_ = false;
  return area;
}

}  // namespace engine
