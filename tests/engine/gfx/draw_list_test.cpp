// Draw list batching: consecutive pictures with the same texture, material and mask state
// become one command; any change starts a new one.
#include "engine/gfx/draw_list.h"

#include <gtest/gtest.h>


namespace engine {
namespace {

// Corners go bottom left, top left, top right, bottom right: a unit square whose left edge is at
// x. Only positions are set here.
std::vector<Vertex> quadVertices(float x) {
  std::vector<Vertex> v(4);
  v[0].position = {x, 0};
  v[1].position = {x, 1};
  v[2].position = {x + 1, 1};
  v[3].position = {x + 1, 0};
  return v;
}

TexturePtr texture(const char* name) {
  return Texture::create(ImageData{1, 1, {255, 255, 255, 255}}, name);
}

TEST(DrawList, MergesConsecutiveCommandsWithEqualState) {
  const TexturePtr a = texture("a"), b = texture("b");
  const MaterialPtr additive = Material::create(Shader::uiAdditive());
  const Texture* white = Texture::white().get();
  const Material* ui = Material::uiDefault().get();

  struct Step {
    const Texture* texture;
    const Material* material;
    std::uint8_t stencilRef;
    bool writesStencil;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::uint32_t> commandIndexCounts;
  };
  // A quad adds six indices, so {6, 12} means a command of one quad followed by a command of two.
  const Case cases[] = {
      {"same texture and material", {{a.get(), ui, 0, false}, {a.get(), ui, 0, false}, {a.get(), ui, 0, false}}, {18}},
      {"texture change splits", {{a.get(), ui, 0, false}, {b.get(), ui, 0, false}}, {6, 6}},
      {"only consecutive draws merge", {{a.get(), ui, 0, false}, {b.get(), ui, 0, false}, {a.get(), ui, 0, false}}, {6, 6, 6}},
      {"material change splits", {{a.get(), ui, 0, false}, {a.get(), additive.get(), 0, false}}, {6, 6}},
      {"null stands for the defaults", {{nullptr, nullptr, 0, false}, {white, ui, 0, false}}, {12}},
      {"mask reference splits", {{a.get(), ui, 0, false}, {a.get(), ui, 1, false}, {a.get(), ui, 1, false}}, {6, 12}},
      {"mask write splits", {{a.get(), ui, 1, true}, {a.get(), ui, 1, false}}, {6, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList list;
    float x = 0;
    for (const Step& step : c.steps) {
      // Called before each quad even when nothing changes: the {18} row also shows that setting
      // the same stencil state again splits no batch.
      list.setStencil(step.stencilRef, step.writesStencil);
      const std::vector<Vertex> v = quadVertices(x++);
      list.addQuads(v.data(), v.size(), step.texture, step.material);
    }
    // Fatal on a mismatch, because the loop below reads commandIndexCounts at the same positions.
    ASSERT_EQ(list.commands().size(), c.commandIndexCounts.size());
    std::uint32_t first = 0;
    for (std::size_t i = 0; i < list.commands().size(); ++i) {
      const DrawCommand& command = list.commands()[i];
      // Commands must follow each other in the index buffer without gaps: for counts 6 and 12,
      // firstIndex is 0, then 6, and the buffer ends at 18.
      EXPECT_EQ(command.firstIndex, first);
      EXPECT_EQ(command.indexCount, c.commandIndexCounts[i]);
      EXPECT_NE(command.texture, nullptr);
      EXPECT_NE(command.material, nullptr);
      first += command.indexCount;
    }
    EXPECT_EQ(list.indices().size(), first);
  }
}

TEST(DrawList, IndicesPointAtTheirOwnVertices) {
  DrawList list;
  const std::vector<Vertex> quads = [] {
    // Both quads go in with one call, so the second must get indices 4 to 7 rather than repeat 0
    // to 3.
    std::vector<Vertex> v = quadVertices(0), w = quadVertices(5);
    v.insert(v.end(), w.begin(), w.end());
    return v;
  }();
  list.addQuads(quads.data(), quads.size(), nullptr, nullptr);
  const std::vector<Vertex> triangle = quadVertices(9);
  // Mesh indices count from the mesh's own first vertex. The two quads already hold vertices 0 to
  // 7, so {2, 0, 1} is stored as 10, 8, 9.
  const std::uint32_t indices[3] = {2, 0, 1};
  list.addMesh(triangle.data(), 3, indices, 3, nullptr, nullptr);
  EXPECT_EQ(list.indices(), (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 10, 8, 9}));
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_EQ(list.commands()[0].indexCount, 15u);
}

TEST(DrawList, RefusesBrokenInput) {
  DrawList list;
  const std::vector<Vertex> v = quadVertices(0);
  // With four vertices the last valid index is 3, so 4 is the smallest index out of range.
  const std::uint32_t pastTheEnd[3] = {0, 1, 4};
  list.addMesh(v.data(), 4, pastTheEnd, 3, nullptr, nullptr);
  EXPECT_TRUE(list.empty());
  // A refused mesh must not leave its vertices behind either.
  EXPECT_TRUE(list.vertices().empty());
  // Six vertices: the second, incomplete quad is dropped.
  std::vector<Vertex> six = v;
  six.resize(6);
  list.addQuads(six.data(), six.size(), nullptr, nullptr);
  EXPECT_EQ(list.vertices().size(), 4u);
  EXPECT_EQ(list.indices().size(), 6u);
}

TEST(DrawList, ClearStartsUnmaskedAndReleasesRetainedObjects) {
  DrawList list;
  // Watches without owning: once the inner scope ends, only the list can keep the texture alive.
  std::weak_ptr<Texture> watched;
  {
    TexturePtr t = texture("retained");
    watched = t;
    list.retain(t);
  }
  EXPECT_FALSE(watched.expired());
  // Leaves a state other than the default, so the stencil checks below fail if clear() does not
  // reset it.
  list.setStencil(3, true);
  list.clear();
  EXPECT_TRUE(watched.expired());
  const std::vector<Vertex> v = quadVertices(0);
  list.addQuads(v.data(), v.size(), nullptr, nullptr);
  EXPECT_EQ(list.commands()[0].stencilRef, 0);
  EXPECT_FALSE(list.commands()[0].writesStencil);
}

}  // namespace
}  // namespace engine
