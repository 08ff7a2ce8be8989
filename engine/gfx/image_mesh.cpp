#include "engine/gfx/image_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace engine {
namespace {

// More centre tiles than this make the tiles bigger instead (a tiny sprite over a huge
// rectangle would otherwise ask for millions of quads).
constexpr double kMaxTiles = 16000;

struct SpriteUv {
  Vec4 outer{0, 0, 1, 1};  // uv of the sprite rect: min x, min y, max x, max y
  Vec4 inner{0, 0, 1, 1};  // uv inside the border
  Vec2 size{0, 0};         // sprite pixels
};

SpriteUv spriteUv(const Sprite* sprite) {
  SpriteUv uv;
  if (!sprite) return uv;
  uv.size = {sprite->rect.width, sprite->rect.height};
  const Texture* texture = sprite->texture.get();
  const float tw = texture && texture->width() > 0 ? static_cast<float>(texture->width()) : uv.size.x;
  const float th = texture && texture->height() > 0 ? static_cast<float>(texture->height()) : uv.size.y;
  if (tw <= 0 || th <= 0) return uv;
  const Rect& r = sprite->rect;
  const Vec4& b = sprite->border;
  uv.outer = {r.x / tw, r.y / th, (r.x + r.width) / tw, (r.y + r.height) / th};
  uv.inner = {(r.x + b.x) / tw, (r.y + b.y) / th, (r.x + r.width - b.z) / tw,
              (r.y + r.height - b.w) / th};
  return uv;
}

// Canvas units per sprite pixel.
float unitsPerSpritePixel(const ImageMeshInput& in) {
  const float ppu = in.sprite && in.sprite->pixelsPerUnit > 0 ? in.sprite->pixelsPerUnit : 100.0f;
  const float multiplier = std::max(0.01f, in.pixelsPerUnitMultiplier);
  return in.referencePixelsPerUnit / (ppu * multiplier);
}

bool hasArea(const Rect& r) { return r.width > 0 && r.height > 0; }

// Borders that do not fit side by side in the rectangle shrink by the same ratio.
Vec4 fitBorders(Vec4 border, const Rect& rect) {
  const float sumX = border.x + border.z;
  if (sumX > rect.width && sumX > 0) {
    const float ratio = rect.width / sumX;
    border.x *= ratio;
    border.z *= ratio;
  }
  const float sumY = border.y + border.w;
  if (sumY > rect.height && sumY > 0) {
    const float ratio = rect.height / sumY;
    border.y *= ratio;
    border.w *= ratio;
  }
  return border;
}

// The largest rectangle of the sprite's aspect ratio centred inside `rect`.
Rect fitAspect(const Rect& rect, Vec2 spriteSize) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0) return rect;
  Rect r = rect;
  const float spriteRatio = spriteSize.x / spriteSize.y;
  if (spriteRatio > rect.width / rect.height) {
    r.height = rect.width / spriteRatio;
    r.y += (rect.height - r.height) * 0.5f;
  } else {
    r.width = rect.height * spriteRatio;
    r.x += (rect.width - r.width) * 0.5f;
  }
  return r;
}

class MeshWriter {
 public:
  MeshWriter(const ImageMeshInput& in, MeshOut& out) : in_(in), out_(out) {
    for (int c = 0; c < 4; ++c) color_[c] = in.color.byte(c);
  }

  std::uint32_t vertex(Vec2 position, Vec2 uv) {
    const Vec4 p = in_.toTarget * Vec4(position, 0.0f, 1.0f);
    Vertex v{};
    v.position = {p.x, p.y};
    v.uv = uv;
    for (int c = 0; c < 4; ++c) v.color[c] = color_[c];
    out_.vertices.push_back(v);
    return static_cast<std::uint32_t>(out_.vertices.size() - 1);
  }

  // Corners in the order bottom left, top left, top right, bottom right; zero-area quads
  // are left out.
  void quad(Vec2 posMin, Vec2 posMax, Vec2 uvMin, Vec2 uvMax) {
    if (!(posMax.x > posMin.x && posMax.y > posMin.y)) return;
    const std::uint32_t a = vertex(posMin, uvMin);
    const std::uint32_t b = vertex({posMin.x, posMax.y}, {uvMin.x, uvMax.y});
    const std::uint32_t c = vertex(posMax, uvMax);
    const std::uint32_t d = vertex({posMax.x, posMin.y}, {uvMax.x, uvMin.y});
    out_.indices.insert(out_.indices.end(), {a, b, c, c, d, a});
  }

  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    out_.indices.insert(out_.indices.end(), {a, b, c});
  }

 private:
  const ImageMeshInput& in_;
  MeshOut& out_;
  std::uint8_t color_[4];
};

// True when the transform keeps horizontal lines horizontal and vertical ones vertical (no
// turn about z or x). Cover rectangles of neighbouring bands meet along horizontal edges at
// different corners; only under such a transform do those edges stay exactly level, so that
// the two sides share every pixel of the seam without a crack or a pixel drawn twice.
bool keepsRowsLevel(const Mat4& m) { return m[0][1] == 0.0f && m[1][0] == 0.0f; }

void opaqueRects(const ImageMeshInput& in, MeshOut& out, const Rect& r);

// The parts of the sprite inside the cover rectangles, each mapped onto its share of `r`.
void coveredQuads(const ImageMeshInput& in, MeshOut& out, const Rect& r) {
  const Sprite& sprite = *in.sprite;
  const auto tw = static_cast<float>(sprite.texture->width());
  const auto th = static_cast<float>(sprite.texture->height());
  const Rect& s = sprite.rect;
  if (tw <= 0 || th <= 0 || !hasArea(s)) return;
  MeshWriter writer(in, out);
  for (const Rect& c : *in.cover) {
    const float x0 = std::max(c.x, s.x), x1 = std::min(c.x + c.width, s.x + s.width);
    const float y0 = std::max(c.y, s.y), y1 = std::min(c.y + c.height, s.y + s.height);
    if (!(x1 > x0 && y1 > y0)) continue;
    const Vec2 posMin{r.x + (x0 - s.x) / s.width * r.width, r.y + (y0 - s.y) / s.height * r.height};
    const Vec2 posMax{r.x + (x1 - s.x) / s.width * r.width, r.y + (y1 - s.y) / s.height * r.height};
    writer.quad(posMin, posMax, {x0 / tw, y0 / th}, {x1 / tw, y1 / th});
  }
  opaqueRects(in, out, r);
}

// Twice the signed area of the triangle a, b, p: positive when p lies left of a -> b.
float side(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// A level rectangle inside the quadrilateral with corners q (in order round it, convex):
// between the middle two of its corners' x and of their y, kept only when all four of its
// corners are inside (a small turn leaves most of the quadrilateral; a large one nothing).
std::optional<Rect> levelRectInside(const std::array<Vec2, 4>& q) {
  std::array<float, 4> xs{q[0].x, q[1].x, q[2].x, q[3].x}, ys{q[0].y, q[1].y, q[2].y, q[3].y};
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  const Rect inner{xs[1], ys[1], xs[2] - xs[1], ys[2] - ys[1]};
  if (!hasArea(inner)) return std::nullopt;
  const float turn = side(q[0], q[1], q[2]) >= 0 ? 1.0f : -1.0f;
  for (const Vec2 p : {inner.min(), inner.max(), Vec2{inner.x, inner.y + inner.height}, Vec2{inner.x + inner.width, inner.y}})
    for (int e = 0; e < 4; ++e)
      if (turn * side(q[static_cast<std::size_t>(e)], q[static_cast<std::size_t>((e + 1) % 4)], p) < 0) return std::nullopt;
  return inner;
}

// The target rectangles where the sprite drawn over `r` is fully opaque, from the texture's
// solid rectangles (only with an opaque colour). A turned picture gives the level rectangle
// inside each turned one, so that what it hides beneath it is still left out.
void opaqueRects(const ImageMeshInput& in, MeshOut& out, const Rect& r) {
  if (!in.solid || in.color.byte(3) != 255 || !in.sprite || !in.sprite->texture) return;
  const Rect& s = in.sprite->rect;
  if (!hasArea(s)) return;
  const bool level = keepsRowsLevel(in.toTarget);
  for (const Rect& c : *in.solid) {
    const float x0 = std::max(c.x, s.x), x1 = std::min(c.x + c.width, s.x + s.width);
    const float y0 = std::max(c.y, s.y), y1 = std::min(c.y + c.height, s.y + s.height);
    if (!(x1 > x0 && y1 > y0)) continue;
    const auto at = [&](float x, float y) {
      const Vec4 p = in.toTarget * Vec4(r.x + (x - s.x) / s.width * r.width, r.y + (y - s.y) / s.height * r.height, 0.0f, 1.0f);
      return Vec2{p.x, p.y};
    };
    const Vec2 a = at(x0, y0), b = at(x1, y1);
    if (level) {
      out.opaque.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
    } else if (const std::optional<Rect> inside = levelRectInside({a, at(x0, y1), b, at(x1, y0)})) {
      out.opaque.push_back(*inside);
    }
  }
}

void simpleQuad(const ImageMeshInput& in, MeshOut& out, bool preserveAspect) {
  if (!hasArea(in.rect)) return;
  const SpriteUv uv = spriteUv(in.sprite);
  const Rect r = preserveAspect ? fitAspect(in.rect, uv.size) : in.rect;
  if (in.cover && in.sprite && in.sprite->texture && keepsRowsLevel(in.toTarget)) return coveredQuads(in, out, r);
  MeshWriter(in, out).quad(r.min(), r.max(), {uv.outer.x, uv.outer.y}, {uv.outer.z, uv.outer.w});
  opaqueRects(in, out, r);
}

// Tile positions along one axis from `lo` to `hi`: each entry is a start, an end and the
// fraction of a whole tile it shows (below 1 only for the last, clipped tile).
struct Span {
  float start, end, fraction;
};

std::vector<Span> tileSpans(float lo, float hi, float tile, long count) {
  std::vector<Span> spans;
  spans.reserve(static_cast<std::size_t>(count));
  for (long i = 0; i < count; ++i) {
    // A tile ends where the next one starts, and the last one exactly at `hi`, so rounding
    // never leaves a gap.
    const float start = lo + static_cast<float>(i) * tile;
    const float end = i + 1 == count ? hi : std::min(hi, lo + static_cast<float>(i + 1) * tile);
    spans.push_back({start, end, std::min(1.0f, (end - start) / tile)});
  }
  return spans;
}

long tileCount(float span, float tile) {
  if (span <= 0 || tile <= 0) return 0;
  // A hair of tolerance keeps 300 / 100 from becoming four tiles through rounding.
  return std::max(1L, static_cast<long>(std::ceil(static_cast<double>(span) / tile - 1e-4)));
}

}  // namespace

void buildSimpleMesh(const ImageMeshInput& in, MeshOut& out) {
  simpleQuad(in, out, in.preserveAspect);
}

void buildSlicedMesh(const ImageMeshInput& in, MeshOut& out, bool fillCenter) {
  if (!in.sprite || !in.sprite->hasBorder()) {
    simpleQuad(in, out, false);
    return;
  }
  const Rect& r = in.rect;
  if (!hasArea(r)) return;
  const SpriteUv uv = spriteUv(in.sprite);
  const Vec4 b = fitBorders(in.sprite->border * unitsPerSpritePixel(in), r);
  const std::array<float, 4> xs{r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
  const std::array<float, 4> ys{r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
  const std::array<float, 4> us{uv.outer.x, uv.inner.x, uv.inner.z, uv.outer.z};
  const std::array<float, 4> vs{uv.outer.y, uv.inner.y, uv.inner.w, uv.outer.w};
  MeshWriter writer(in, out);
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      if (!fillCenter && x == 1 && y == 1) continue;
      writer.quad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]});
    }
  }
}

void buildTiledMesh(const ImageMeshInput& in, MeshOut& out) {
  if (!in.sprite) {
    simpleQuad(in, out, false);
    return;
  }
  const Rect& r = in.rect;
  if (!hasArea(r)) return;
  const SpriteUv uv = spriteUv(in.sprite);
  const float k = unitsPerSpritePixel(in);
  const Vec4& border = in.sprite->border;
  const Vec4 b = fitBorders(border * k, r);
  const float xMin = r.x + b.x, xMax = r.x + r.width - b.z;
  const float yMin = r.y + b.y, yMax = r.y + r.height - b.w;
  float tileW = (uv.size.x - border.x - border.z) * k;
  float tileH = (uv.size.y - border.y - border.w) * k;
  if (tileW <= 0) tileW = xMax - xMin;
  if (tileH <= 0) tileH = yMax - yMin;

  long nx = tileCount(xMax - xMin, tileW);
  long ny = tileCount(yMax - yMin, tileH);
  while (static_cast<double>(nx) * static_cast<double>(ny) > kMaxTiles) {
    const float grow = static_cast<float>(
        std::sqrt(static_cast<double>(nx) * static_cast<double>(ny) / kMaxTiles)) * 1.001f;
    tileW *= grow;
    tileH *= grow;
    nx = tileCount(xMax - xMin, tileW);
    ny = tileCount(yMax - yMin, tileH);
  }

  MeshWriter writer(in, out);
  const Vec2 uvMin{uv.inner.x, uv.inner.y};
  const Vec2 uvMax{uv.inner.z, uv.inner.w};
  const std::vector<Span> columns = tileSpans(xMin, xMax, tileW, nx);
  const std::vector<Span> rows = tileSpans(yMin, yMax, tileH, ny);
  for (const Span& row : rows) {
    const float v1 = uvMin.y + (uvMax.y - uvMin.y) * row.fraction;
    for (const Span& column : columns) {
      const float u1 = uvMin.x + (uvMax.x - uvMin.x) * column.fraction;
      writer.quad({column.start, row.start}, {column.end, row.end}, uvMin, {u1, v1});
    }
  }
  if (!in.sprite->hasBorder()) return;

  // Edges stretch along the centre, corners keep their size.
  const Vec4& o = uv.outer;
  const Vec4& i = uv.inner;
  const float x0 = r.x, x3 = r.x + r.width, y0 = r.y, y3 = r.y + r.height;
  writer.quad({x0, yMin}, {xMin, yMax}, {o.x, i.y}, {i.x, i.w});     // left
  writer.quad({xMax, yMin}, {x3, yMax}, {i.z, i.y}, {o.z, i.w});     // right
  writer.quad({xMin, y0}, {xMax, yMin}, {i.x, o.y}, {i.z, i.y});     // bottom
  writer.quad({xMin, yMax}, {xMax, y3}, {i.x, i.w}, {i.z, o.w});     // top
  writer.quad({x0, y0}, {xMin, yMin}, {o.x, o.y}, {i.x, i.y});       // bottom left
  writer.quad({xMax, y0}, {x3, yMin}, {i.z, o.y}, {o.z, i.y});       // bottom right
  writer.quad({x0, yMax}, {xMin, y3}, {o.x, i.w}, {i.x, o.w});       // top left
  writer.quad({xMax, yMax}, {x3, y3}, {i.z, i.w}, {o.z, o.w});       // top right
}

void buildRadialFilledMesh(const ImageMeshInput& in, MeshOut& out, float amount, bool clockwise) {
  if (!(amount > 0) || !hasArea(in.rect)) return;
  if (amount >= 1) {
    simpleQuad(in, out, in.preserveAspect);
    return;
  }
  const SpriteUv uv = spriteUv(in.sprite);
  const Rect r = in.preserveAspect ? fitAspect(in.rect, uv.size) : in.rect;

  // Work in the unit square [-1, 1]^2 around the centre, so a quarter of the amount is a
  // quarter of the picture whatever its aspect ratio; positions and uvs are linear in it.
  const Vec2 centre = r.center();
  const Vec2 half = r.size() * 0.5f;
  const Vec2 uvCentre{(uv.outer.x + uv.outer.z) * 0.5f, (uv.outer.y + uv.outer.w) * 0.5f};
  const Vec2 uvHalf{(uv.outer.z - uv.outer.x) * 0.5f, (uv.outer.w - uv.outer.y) * 0.5f};
  const float side = clockwise ? 1.0f : -1.0f;
  MeshWriter writer(in, out);
  const auto point = [&](Vec2 q) { return writer.vertex(centre + q * half, uvCentre + q * uvHalf); };

  constexpr float kPi = 3.14159265358979f;
  const float angle = amount * 2.0f * kPi;
  const std::uint32_t hub = point({0, 0});
  std::uint32_t previous = point({0, 1});
  // The corners in fill order with the angle (from the top) at which the fill reaches them.
  const std::array<std::pair<Vec2, float>, 4> corners{{{{side, 1}, 0.25f * kPi},
                                                       {{side, -1}, 0.75f * kPi},
                                                       {{-side, -1}, 1.25f * kPi},
                                                       {{-side, 1}, 1.75f * kPi}}};
  for (const auto& [corner, cornerAngle] : corners) {
    if (cornerAngle >= angle) break;
    const std::uint32_t next = point(corner);
    writer.triangle(hub, previous, next);
    previous = next;
  }
  const Vec2 direction{side * std::sin(angle), std::cos(angle)};
  const Vec2 edge = direction / std::max(std::abs(direction.x), std::abs(direction.y));
  writer.triangle(hub, previous, point(edge));
}

}  // namespace engine
