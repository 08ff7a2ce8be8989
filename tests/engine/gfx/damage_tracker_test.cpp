// What a retained frame draws again: the old and new bounds of what changed, the whole
// target when the frame as a whole changed, nothing when nothing did.
#include "engine/gfx/damage_tracker.h"
#include "engine/gfx/renderer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks which part of the target must be drawn again when one draw list follows another. A test
// feeds the tracker a first frame, which it remembers, then a second one, and reads the returned
// area and the index of the first mesh that differs. The lists come from a small description of
// two quads, so a case names only what it changes. Since each update replaces the remembered
// frame, the order of calls within a test matters.
void addQuad(DrawList& list, Rect r, const Texture* texture = nullptr, const Material* material = nullptr,
             std::uint8_t alpha = 255) {
  Vertex v[4] = {};
  const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) {
    v[i].position = corners[i];
    v[i].color[0] = v[i].color[1] = v[i].color[2] = 255;
    v[i].color[3] = alpha;
  }
  list.addQuads(v, 4, texture, material);
}

// The defaults are the frame each comparison starts from. The still quad is mesh 0, the moving one
// mesh 1, and extra quads follow from 2.
struct Frame {
  Rect still{10, 10, 20, 20};
  Rect moving{100, 100, 10, 10};
  std::uint8_t alpha = 255;
  int extra = 0;
};

DrawList build(const Frame& f, const Texture* texture, const Material* material) {
  DrawList list;
  addQuad(list, f.still, texture);
  addQuad(list, f.moving, nullptr, material, f.alpha);
  for (int i = 0; i < f.extra; ++i) addQuad(list, {0, 0, 1, 1});
  return list;
}

TEST(DamageTracker, RedrawsTheOldAndNewBoundsOfWhatChanged) {
  const TexturePtr texture = Texture::create(ImageData{1, 1, {1, 2, 3, 4}}, "t");
  const PixelArea whole{0, 0, 400, 300};
  struct Case {
    const char* name;
    Frame next;
    PixelArea expected;
    std::size_t firstChanged;
  };
  // Areas join the old and new bounds with a margin of one pixel. Moving from 100..110 to 150..160
  // in x gives 99..161, a width of 62. The quad pushed to 390..420 is cut at the target's edge, so
  // the area ends at 400 and is 301 wide. An index of 2 means both original meshes match, which is
  // also the answer when nothing changed.
  const Case cases[] = {
      {"nothing changed", Frame{}, {}, 2},
      {"moved", Frame{.moving = {150, 120, 10, 10}}, {99, 99, 62, 32}, 1},
      {"recoloured in place", Frame{.alpha = 10}, {99, 99, 12, 12}, 1},
      {"a mesh more", Frame{.extra = 1}, whole, 2},
      {"moved off the target", Frame{.moving = {390, 290, 30, 30}}, {99, 99, 301, 201}, 1},
      {"the lowest moved", Frame{.still = {11, 10, 20, 20}}, {9, 9, 23, 22}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh tracker for each case, so nothing remembered from the previous one leaks in.
    DamageTracker tracker;
    EXPECT_EQ(tracker.update(build(Frame{}, texture.get(), nullptr), 400, 300, Color::black()).pixels(), whole.pixels())
        << "the first frame is whole";
    const PixelArea area = tracker.update(build(c.next, texture.get(), nullptr), 400, 300, Color::black());
    EXPECT_EQ(area.x, c.expected.x);
    EXPECT_EQ(area.y, c.expected.y);
    EXPECT_EQ(area.width, c.expected.width);
    EXPECT_EQ(area.height, c.expected.height);
    EXPECT_EQ(tracker.firstChanged(), c.firstChanged);
  }
}

TEST(DamageTracker, SeesNewPixelsEffectsClearColourAndSize) {
  const TexturePtr texture = Texture::create(ImageData{1, 1, {1, 2, 3, 4}}, "t");
  DamageTracker tracker;
  const auto frame = [&](const Material* m = nullptr) { return build(Frame{}, texture.get(), m); };
  (void)tracker.update(frame(), 400, 300, Color::black());

  // The texture object and the quads stay the same; only the pixels differ, so comparing pointers
  // would miss it.
  texture->setImage(ImageData{1, 1, {9, 9, 9, 9}});
  const PixelArea repainted = tracker.update(frame(), 400, 300, Color::black());
  EXPECT_EQ(repainted.x, 9);
  // The still quad spans 10..30, which with the margin is 9..31.
  EXPECT_EQ(repainted.width, 22) << "the still quad's texture changed";
  EXPECT_EQ(tracker.firstChanged(), 0u);

  EXPECT_EQ(tracker.update(frame(), 400, 300, Color::white()).pixels(), 400 * 300) << "new clear colour";
  EXPECT_EQ(tracker.firstChanged(), 0u);
  EXPECT_EQ(tracker.update(frame(), 200, 300, Color::white()).pixels(), 200 * 300) << "new size";

  // Materials count by what they hold: a copy made afresh is no change, a new parameter
  // value is. A shader that reads the time, or a render target sampled, changes by itself.
  const auto still = [&](const MaterialPtr& a, const MaterialPtr& b) {
    (void)tracker.update(frame(a.get()), 200, 300, Color::white());
    // The first update only makes a's frame the remembered one; its result is dropped. Zero pixels
    // for the second means b counts as the same material.
    return tracker.update(frame(b.get()), 200, 300, Color::white()).pixels() == 0;
  };
  const MaterialPtr effect = Material::create(
      Shader::define("damage test effect", Shader::uiVertexSource(), "uniform float _Amount; void main() {}"));
  effect->setFloat("_Amount", 1);
  // A separate object with equal contents, so the test fails if materials are compared by address.
  const MaterialPtr copy = std::make_shared<Material>(*effect);
  EXPECT_TRUE(still(effect, copy));
  EXPECT_TRUE(still(Material::uiDefault(), Material::create(nullptr)));
  copy->setFloat("_Amount", 2);
  EXPECT_FALSE(still(effect, copy));
  const TexturePtr pattern = Texture::create(ImageData{1, 1, {1, 2, 3, 4}}, "pattern");
  copy->setFloat("_Amount", 1);
  copy->setTexture("_Pattern", pattern);
  const MaterialPtr sameTexture = std::make_shared<Material>(*copy);
  EXPECT_TRUE(still(copy, sameTexture));
  pattern->setImage(ImageData{1, 1, {5, 6, 7, 8}});
  // The frame remembered here is the one drawn last inside still, with this same material. Only
  // the moving quad uses it, so its 10 pixels plus the margin on both sides give 12 by 12.
  EXPECT_EQ(tracker.update(frame(sameTexture.get()), 200, 300, Color::white()).pixels(), 12 * 12)
      << "the pattern's pixels changed";

  const MaterialPtr timed = Material::create(
      Shader::define("damage test timed", Shader::uiVertexSource(), "uniform float _Time; void main() {}"));
  // The same object is passed twice, so only the shader's use of the time can make it count as
  // changed.
  EXPECT_FALSE(still(timed, timed));
  const MaterialPtr live = Material::create(nullptr);
  live->setTexture("_Live", RenderTarget::create(4, 4)->texture());
  EXPECT_FALSE(still(live, live));

  (void)tracker.update(frame(), 200, 300, Color::white());
  // Forces a whole redraw of an unchanged frame. Unlike the new clear colour above, which reports
  // index 0, this leaves the index at 2.
  tracker.invalidate();
  EXPECT_EQ(tracker.update(frame(), 200, 300, Color::white()).pixels(), 200 * 300);
  EXPECT_EQ(tracker.firstChanged(), 2u) << "drawn whole, yet the lists are still compared";
}

}  // namespace
}  // namespace engine
