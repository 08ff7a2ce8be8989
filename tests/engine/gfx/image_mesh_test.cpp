// Meshes of interface pictures: positions and uvs for each draw mode, built without a GPU.
#include "engine/gfx/image_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kEps = 1e-4f;

TexturePtr blankTexture(int width, int height) {
  ImageData image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 255)};
  return Texture::create(std::move(image), "blank");
}

// A 100 x 100 sprite in the middle of a 200 x 100 atlas: uvs run from 0.25 to 0.75 in u.
SpritePtr atlasSprite() {
  auto sprite = Sprite::fromTexture(blankTexture(200, 100), "atlas");
  sprite->rect = {50, 0, 100, 100};
  return sprite;
}

SpritePtr squareSprite(Vec4 border = {0, 0, 0, 0}, float pixelsPerUnit = 100.0f) {
  return Sprite::fromTexture(blankTexture(100, 100), "square", {0.5f, 0.5f}, pixelsPerUnit, border);
}

struct Quad {
  Vec2 posMin, posMax, uvMin, uvMax;
};

// Reads the mesh back as quads (the writers emit four vertices per quad: bottom left, top
// left, top right, bottom right).
std::vector<Quad> quads(const MeshOut& mesh) {
  std::vector<Quad> out;
  for (std::size_t i = 0; i + 3 < mesh.vertices.size(); i += 4) {
    const Vertex& bl = mesh.vertices[i];
    const Vertex& tr = mesh.vertices[i + 2];
    out.push_back({bl.position, tr.position, bl.uv, tr.uv});
  }
  return out;
}

double meshArea(const MeshOut& mesh) {
  double area = 0;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec2 a = mesh.vertices[mesh.indices[i]].position;
    const Vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
    const Vec2 c = mesh.vertices[mesh.indices[i + 2]].position;
    area += std::abs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y))) * 0.5;
  }
  return area;
}

bool covers(const MeshOut& mesh, Vec2 p) {
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec2 a = mesh.vertices[mesh.indices[i]].position;
    const Vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
    const Vec2 c = mesh.vertices[mesh.indices[i + 2]].position;
    const auto side = [](Vec2 u, Vec2 v, Vec2 w) { return (v.x - u.x) * (w.y - u.y) - (w.x - u.x) * (v.y - u.y); };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(negative && positive)) return true;
  }
  return false;
}

void expectVec(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

TEST(SimpleMesh, CornersCarryTheSpriteRectUvs) {
  const SpritePtr sprite = atlasSprite();
  ImageMeshInput in;
  in.sprite = sprite.get();
  in.rect = {10, 20, 100, 50};
  in.color = Color::fromBytes(255, 128, 0, 64);
  MeshOut mesh;
  buildSimpleMesh(in, mesh);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
  const Vec2 positions[4] = {{10, 20}, {10, 70}, {110, 70}, {110, 20}};
  const Vec2 uvs[4] = {{0.25f, 0}, {0.25f, 1}, {0.75f, 1}, {0.75f, 0}};
  for (int i = 0; i < 4; ++i) {
    expectVec(mesh.vertices[i].position, positions[i], "position");
    expectVec(mesh.vertices[i].uv, uvs[i], "uv");
    EXPECT_EQ(mesh.vertices[i].color[0], 255);
    EXPECT_EQ(mesh.vertices[i].color[1], 128);
    EXPECT_EQ(mesh.vertices[i].color[2], 0);
    EXPECT_EQ(mesh.vertices[i].color[3], 64);
  }
}

// Cover rectangles cut the quad: only their part inside the sprite rect is drawn, at the
// positions and uvs the whole quad has there.
TEST(SimpleMesh, CoverRectanglesDrawOnlyTheirPartOfTheSprite) {
  const SpritePtr sprite = atlasSprite();  // texture 200 x 100, sprite rect x 50 to 150
  const std::vector<Rect> cover = {{0, 0, 60, 10}, {100, 50, 20, 50}, {160, 0, 40, 100}};
  ImageMeshInput in;
  in.sprite = sprite.get();
  in.rect = {10, 20, 100, 50};
  in.cover = &cover;
  MeshOut mesh;
  buildSimpleMesh(in, mesh);
  ASSERT_EQ(mesh.vertices.size(), 8u) << "the third rectangle lies outside the sprite";
  // First: texture x 50 to 60, y 0 to 10 -> a tenth of the width, a tenth of the height.
  expectVec(mesh.vertices[0].position, {10, 20}, "first min");
  expectVec(mesh.vertices[2].position, {20, 25}, "first max");
  expectVec(mesh.vertices[2].uv, {0.3f, 0.1f}, "first max uv");
  // Second: texture x 100 to 120, y 50 to 100.
  expectVec(mesh.vertices[4].position, {60, 45}, "second min");
  expectVec(mesh.vertices[6].position, {80, 70}, "second max");
  expectVec(mesh.vertices[4].uv, {0.5f, 0.5f}, "second min uv");
  expectVec(mesh.vertices[6].uv, {0.6f, 1.0f}, "second max uv");

  const std::vector<Rect> nothing;
  in.cover = &nothing;
  mesh.clear();
  buildSimpleMesh(in, mesh);
  EXPECT_TRUE(mesh.vertices.empty()) << "a fully transparent picture draws nothing";
}

TEST(SimpleMesh, AppendsToAMeshThatAlreadyHoldsVertices) {
  const SpritePtr sprite = squareSprite();
  ImageMeshInput in;
  in.sprite = sprite.get();
  in.rect = {0, 0, 10, 10};
  MeshOut mesh;
  buildSimpleMesh(in, mesh);
  buildSimpleMesh(in, mesh);
  ASSERT_EQ(mesh.vertices.size(), 8u);
  EXPECT_EQ(std::vector<std::uint32_t>(mesh.indices.begin() + 6, mesh.indices.end()),
            (std::vector<std::uint32_t>{4, 5, 6, 6, 7, 4}));
}

TEST(SimpleMesh, PreserveAspectFitsTheSpriteCentred) {
  struct Case {
    Rect rect;
    Rect expected;
  };
  const Case cases[] = {
      {{0, 0, 100, 50}, {25, 0, 50, 50}},     // wide rect: full height, centred in x
      {{0, 0, 40, 100}, {0, 30, 40, 40}},     // tall rect: full width, centred in y
      {{5, 5, 20, 20}, {5, 5, 20, 20}},       // same aspect: unchanged
  };
  const SpritePtr sprite = squareSprite();
  for (const Case& c : cases) {
    ImageMeshInput in;
    in.sprite = sprite.get();
    in.rect = c.rect;
    in.preserveAspect = true;
    MeshOut mesh;
    buildSimpleMesh(in, mesh);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    expectVec(mesh.vertices[0].position, c.expected.min(), "min");
    expectVec(mesh.vertices[2].position, c.expected.max(), "max");
  }
}

TEST(SimpleMesh, RectWithoutAreaGivesNothing) {
  for (const Rect rect : {Rect{0, 0, 0, 10}, Rect{0, 0, 10, 0}, Rect{0, 0, -5, 10}}) {
    ImageMeshInput in;
    in.rect = rect;
    MeshOut mesh;
    buildSimpleMesh(in, mesh);
    buildSlicedMesh(in, mesh);
    buildTiledMesh(in, mesh);
    buildRadialFilledMesh(in, mesh, 0.5f);
    EXPECT_TRUE(mesh.vertices.empty());
  }
}

// The object's rotation applies z, then x, then y: M = Ry * Rx * Rz.
Mat4 eulerRotation(float xDegrees, float yDegrees, float zDegrees) {
  const Mat4 rz = glm::rotate(Mat4(1.0f), glm::radians(zDegrees), Vec3(0, 0, 1));
  const Mat4 rx = glm::rotate(Mat4(1.0f), glm::radians(xDegrees), Vec3(1, 0, 0));
  const Mat4 ry = glm::rotate(Mat4(1.0f), glm::radians(yDegrees), Vec3(0, 1, 0));
  return ry * rx * rz;
}

// A turned opaque picture still tells what it hides: the level rectangle inside its turned
// solid one (none when the turn leaves too little of a thin picture).
TEST(SimpleMesh, ATurnedOpaquePictureHidesALevelRectangleInsideItself) {
  const SpritePtr sprite = squareSprite();
  const std::vector<Rect> solid = {{0, 0, 100, 100}};
  ImageMeshInput in;
  in.sprite = sprite.get();
  in.cover = &solid;
  in.solid = &solid;
  const Mat4 translate = glm::translate(Mat4(1.0f), Vec3(500, 300, 0));
  const struct {
    Rect rect;
    float degrees;
    double leastShare;  // of the picture's area; 0: no rectangle
  } cases[] = {{{-50, -50, 100, 100}, 5, 0.8}, {{-50, -50, 100, 100}, -12, 0.55}, {{-50, -5, 100, 10}, 60, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    in.rect = c.rect;
    in.toTarget = translate * eulerRotation(0, 0, c.degrees);
    MeshOut mesh;
    buildSimpleMesh(in, mesh);
    ASSERT_EQ(mesh.vertices.size(), 4u) << "a turned picture is drawn as its whole quad";
    if (c.leastShare == 0) {
      EXPECT_TRUE(mesh.opaque.empty());
      continue;
    }
    ASSERT_EQ(mesh.opaque.size(), 1u);
    const Rect& r = mesh.opaque[0];
    EXPECT_GE(r.width * r.height, c.leastShare * c.rect.width * c.rect.height);
    for (const Vec2 corner : {r.min(), r.max(), Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y}})
      EXPECT_TRUE(covers(mesh, corner)) << corner.x << ", " << corner.y;
  }
  in.color = Color(1, 1, 1, 0.9f);
  MeshOut faded;
  buildSimpleMesh(in, faded);
  EXPECT_TRUE(faded.opaque.empty()) << "a see-through colour hides nothing";
}

TEST(SimpleMesh, TurnAboutYMirrorsOrForeshortens) {
  const SpritePtr sprite = squareSprite();
  ImageMeshInput in;
  in.sprite = sprite.get();
  in.rect = {-40, -30, 100, 60};  // off-centre, so mirroring moves the edges
  const Mat4 translate = glm::translate(Mat4(1.0f), Vec3(500, 300, 0));

  in.toTarget = translate * eulerRotation(0, 180, 0);
  MeshOut mirrored;
  buildSimpleMesh(in, mirrored);
  ASSERT_EQ(mirrored.vertices.size(), 4u);
  expectVec(mirrored.vertices[0].position, {540, 270}, "bottom left goes right");
  expectVec(mirrored.vertices[2].position, {440, 330}, "top right goes left");
  expectVec(mirrored.vertices[0].uv, {0, 0}, "uvs stay with their corners");

  in.toTarget = translate * eulerRotation(0, 60, 0);
  MeshOut turned;
  buildSimpleMesh(in, turned);
  ASSERT_EQ(turned.vertices.size(), 4u);
  expectVec(turned.vertices[0].position, {480, 270}, "x halves about the pivot");
  expectVec(turned.vertices[2].position, {530, 330}, "height unchanged");
}

TEST(SimpleMesh, EulerOrderIsZThenXThenY) {
  // A quarter turn about z followed by a half turn about y: the +x edge ends up at +y; in the
  // other order it would end up at -y.
  const SpritePtr sprite = squareSprite();
  ImageMeshInput in;
  in.sprite = sprite.get();
  in.rect = {0, -1, 10, 2};
  in.toTarget = eulerRotation(0, 180, 90);
  MeshOut mesh;
  buildSimpleMesh(in, mesh);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  float maxY = -1e9f;
  for (const Vertex& v : mesh.vertices) maxY = std::max(maxY, v.position.y);
  EXPECT_NEAR(maxY, 10.0f, kEps);
}

// Checks that every vertex of a nine-slice mesh sits on the expected grid lines and carries
// the uv of its grid line.
void expectGrid(const MeshOut& mesh, const std::vector<float>& xs, const std::vector<float>& us,
                const std::vector<float>& ys, const std::vector<float>& vs) {
  for (const Vertex& v : mesh.vertices) {
    const auto ix = std::find_if(xs.begin(), xs.end(), [&](float x) { return std::abs(x - v.position.x) < kEps; });
    const auto iy = std::find_if(ys.begin(), ys.end(), [&](float y) { return std::abs(y - v.position.y) < kEps; });
    ASSERT_NE(ix, xs.end()) << "x " << v.position.x << " is not a grid line";
    ASSERT_NE(iy, ys.end()) << "y " << v.position.y << " is not a grid line";
    EXPECT_NEAR(v.uv.x, us[static_cast<std::size_t>(ix - xs.begin())], kEps) << "at x " << v.position.x;
    EXPECT_NEAR(v.uv.y, vs[static_cast<std::size_t>(iy - ys.begin())], kEps) << "at y " << v.position.y;
  }
}

TEST(SlicedMesh, CornersKeepTheirSizeAndEdgesStretch) {
  struct Case {
    const char* what;
    float pixelsPerUnit, reference, multiplier;
    std::vector<float> xs, ys;
  };
  // Border 10 left, 20 bottom, 30 right, 40 top over a 200 x 300 rectangle.
  const Case cases[] = {
      {"native", 100, 100, 1, {0, 10, 170, 200}, {0, 20, 260, 300}},
      {"denser sprite", 200, 100, 1, {0, 5, 185, 200}, {0, 10, 280, 300}},
      {"larger reference", 100, 200, 1, {0, 20, 140, 200}, {0, 40, 220, 300}},
      {"multiplier 2", 100, 100, 2, {0, 5, 185, 200}, {0, 10, 280, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SpritePtr sprite = squareSprite({10, 20, 30, 40}, c.pixelsPerUnit);
    ImageMeshInput in;
    in.sprite = sprite.get();
    in.rect = {0, 0, 200, 300};
    in.referencePixelsPerUnit = c.reference;
    in.pixelsPerUnitMultiplier = c.multiplier;
    MeshOut mesh;
    buildSlicedMesh(in, mesh);
    EXPECT_EQ(quads(mesh).size(), 9u);
    EXPECT_EQ(mesh.indices.size(), 9u * 6);
    expectGrid(mesh, c.xs, {0, 0.1f, 0.7f, 1}, c.ys, {0, 0.2f, 0.6f, 1});
    EXPECT_NEAR(meshArea(mesh), 200.0f * 300.0f, 0.01f);
  }
}

TEST(SlicedMesh, BordersShrinkInARectSmallerThanTheirSum) {
  // Left 10 + right 30 do not fit into 20 units: both halve. Bottom 20 + top 40 do not fit
  // into 30 units: both halve as well. The centre row and column vanish.
  const SpritePtr sprite = squareSprite({10, 20, 30, 40});
  ImageMeshInput in;
  in.sprite = sprite.get();
  in.rect = {100, 200, 20, 30};
  MeshOut mesh;
  buildSlicedMesh(in, mesh);
  const std::vector<Quad> expected = {
      {{100, 200}, {105, 210}, {0, 0}, {0.1f, 0.2f}},      // bottom left corner
      {{100, 210}, {105, 230}, {0, 0.6f}, {0.1f, 1}},      // top left corner
      {{105, 200}, {120, 210}, {0.7f, 0}, {1, 0.2f}},      // bottom right corner
      {{105, 210}, {120, 230}, {0.7f, 0.6f}, {1, 1}},      // top right corner
  };
  const std::vector<Quad> got = quads(mesh);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    expectVec(got[i].posMin, expected[i].posMin, "position min");
    expectVec(got[i].posMax, expected[i].posMax, "position max");
    expectVec(got[i].uvMin, expected[i].uvMin, "uv min");
    expectVec(got[i].uvMax, expected[i].uvMax, "uv max");
  }
}

TEST(SlicedMesh, WithoutCentreLeavesTheMiddleOpen) {
  const SpritePtr sprite = squareSprite({10, 10, 10, 10});
  ImageMeshInput in;
  in.sprite = sprite.get();
  in.rect = {0, 0, 100, 100};
  MeshOut mesh;
  buildSlicedMesh(in, mesh, /*fillCenter=*/false);
  EXPECT_EQ(quads(mesh).size(), 8u);
  EXPECT_FALSE(covers(mesh, {50, 50}));
  EXPECT_TRUE(covers(mesh, {5, 50}));
}

TEST(SlicedMesh, SpriteWithoutBorderDrawsSimple) {
  const SpritePtr sprite = atlasSprite();
  ImageMeshInput in;
  in.sprite = sprite.get();
  in.rect = {0, 0, 300, 100};
  MeshOut mesh;
  buildSlicedMesh(in, mesh);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  expectVec(mesh.vertices[2].uv, {0.75f, 1}, "outer uv");
}

TEST(TiledMesh, RepeatsAtNativeSizeAndClipsTheLastTiles) {
  struct Case {
    const char* what;
    float reference;
    Rect rect;
    std::vector<Quad> expected;
  };
  // The atlas sprite is 100 x 100 pixels at uv 0.25..0.75 x 0..1.
  const Case cases[] = {
      {"100 units a tile", 100, {0, 0, 250, 150},
       {{{0, 0}, {100, 100}, {0.25f, 0}, {0.75f, 1}},
        {{100, 0}, {200, 100}, {0.25f, 0}, {0.75f, 1}},
        {{200, 0}, {250, 100}, {0.25f, 0}, {0.5f, 1}},
        {{0, 100}, {100, 150}, {0.25f, 0}, {0.75f, 0.5f}},
        {{100, 100}, {200, 150}, {0.25f, 0}, {0.75f, 0.5f}},
        {{200, 100}, {250, 150}, {0.25f, 0}, {0.5f, 0.5f}}}},
      {"200 units a tile", 200, {10, 20, 250, 150},
       {{{10, 20}, {210, 170}, {0.25f, 0}, {0.75f, 0.75f}},
        {{210, 20}, {260, 170}, {0.25f, 0}, {0.375f, 0.75f}}}},
      {"exact fit", 100, {0, 0, 300, 100},
       {{{0, 0}, {100, 100}, {0.25f, 0}, {0.75f, 1}},
        {{100, 0}, {200, 100}, {0.25f, 0}, {0.75f, 1}},
        {{200, 0}, {300, 100}, {0.25f, 0}, {0.75f, 1}}}},
  };
  const SpritePtr sprite = atlasSprite();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImageMeshInput in;
    in.sprite = sprite.get();
    in.rect = c.rect;
    in.referencePixelsPerUnit = c.reference;
    MeshOut mesh;
    buildTiledMesh(in, mesh);
    const std::vector<Quad> got = quads(mesh);
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      expectVec(got[i].posMin, c.expected[i].posMin, "position min");
      expectVec(got[i].posMax, c.expected[i].posMax, "position max");
      expectVec(got[i].uvMin, c.expected[i].uvMin, "uv min");
      expectVec(got[i].uvMax, c.expected[i].uvMax, "uv max");
    }
  }
}

TEST(TiledMesh, WithBorderTilesTheCentreAndStretchesTheEdges) {
  // Border 10 on every side: the centre tile is 80 x 80, repeated over 180 x 180 as 80, 80, 20.
  const SpritePtr sprite = squareSprite({10, 10, 10, 10});
  ImageMeshInput in;
  in.sprite = sprite.get();
  in.rect = {0, 0, 200, 200};
  MeshOut mesh;
  buildTiledMesh(in, mesh);
  const std::vector<Quad> got = quads(mesh);
  ASSERT_EQ(got.size(), 9u + 4u + 4u);
  // The last centre tile (top right) is cut to a quarter of the inner uv range.
  expectVec(got[8].posMin, {170, 170}, "last tile min");
  expectVec(got[8].posMax, {190, 190}, "last tile max");
  expectVec(got[8].uvMax, {0.3f, 0.3f}, "last tile uv");
  // The left edge is one quad from the bottom border to the top border.
  expectVec(got[9].posMin, {0, 10}, "left edge min");
  expectVec(got[9].posMax, {10, 190}, "left edge max");
  expectVec(got[9].uvMin, {0, 0.1f}, "left edge uv min");
  expectVec(got[9].uvMax, {0.1f, 0.9f}, "left edge uv max");
  EXPECT_NEAR(meshArea(mesh), 200.0f * 200.0f, 0.01f);
}

TEST(TiledMesh, TinyTilesOverAHugeRectStayBounded) {
  const SpritePtr sprite = Sprite::fromTexture(blankTexture(1, 1), "dot");
  ImageMeshInput in;
  in.sprite = sprite.get();
  in.rect = {0, 0, 2000, 1000};
  MeshOut mesh;
  buildTiledMesh(in, mesh);
  EXPECT_LE(mesh.vertices.size(), 16000u * 4);
  EXPECT_GT(mesh.vertices.size(), 4000u);
  EXPECT_NEAR(meshArea(mesh), 2000.0f * 1000.0f, 1.0f);
}

TEST(RadialFilledMesh, CoversTheSweptPartFromTheTop) {
  struct Case {
    float amount;
    bool clockwise;
    float area;                 // fraction of the rect
    std::vector<Vec2> inside;   // in the rect's unit square, (0,0) bottom left
    std::vector<Vec2> outside;
  };
  const Case cases[] = {
      {0.0f, true, 0.0f, {}, {{0.5f, 0.9f}, {0.9f, 0.9f}}},
      {0.125f, true, 0.125f, {{0.55f, 0.9f}}, {{0.9f, 0.6f}, {0.45f, 0.9f}}},
      {0.25f, true, 0.25f, {{0.9f, 0.9f}, {0.55f, 0.55f}}, {{0.1f, 0.9f}, {0.9f, 0.1f}}},
      {0.25f, false, 0.25f, {{0.1f, 0.9f}}, {{0.9f, 0.9f}, {0.1f, 0.1f}}},
      {0.5f, true, 0.5f, {{0.9f, 0.9f}, {0.9f, 0.1f}}, {{0.1f, 0.9f}, {0.1f, 0.1f}}},
      {0.5f, false, 0.5f, {{0.1f, 0.9f}, {0.1f, 0.1f}}, {{0.9f, 0.9f}, {0.9f, 0.1f}}},
      {0.75f, true, 0.75f, {{0.1f, 0.1f}}, {{0.1f, 0.9f}}},
      {1.0f, true, 1.0f, {{0.1f, 0.9f}, {0.9f, 0.1f}, {0.5f, 0.5f}}, {}},
  };
  const SpritePtr sprite = atlasSprite();
  const Rect rect{20, 40, 200, 100};  // not square: the quarter is still a quadrant
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "amount " << c.amount << (c.clockwise ? " cw" : " ccw"));
    ImageMeshInput in;
    in.sprite = sprite.get();
    in.rect = rect;
    MeshOut mesh;
    buildRadialFilledMesh(in, mesh, c.amount, c.clockwise);
    EXPECT_NEAR(meshArea(mesh), c.area * rect.width * rect.height, 0.01f);
    const auto at = [&](Vec2 q) { return Vec2(rect.x + q.x * rect.width, rect.y + q.y * rect.height); };
    for (Vec2 q : c.inside) EXPECT_TRUE(covers(mesh, at(q))) << q.x << ", " << q.y;
    for (Vec2 q : c.outside) EXPECT_FALSE(covers(mesh, at(q))) << q.x << ", " << q.y;
    // Uvs follow positions linearly over the sprite rect.
    for (const Vertex& v : mesh.vertices) {
      const float fx = (v.position.x - rect.x) / rect.width;
      const float fy = (v.position.y - rect.y) / rect.height;
      EXPECT_NEAR(v.uv.x, 0.25f + 0.5f * fx, kEps);
      EXPECT_NEAR(v.uv.y, fy, kEps);
    }
  }
}

}  // namespace
}  // namespace engine
