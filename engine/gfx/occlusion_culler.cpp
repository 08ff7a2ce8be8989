#include "engine/gfx/occlusion_culler.h"

#include "engine/gfx/material.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

namespace engine {
namespace {

// The value at `x` of the attribute that is `from` at `x0` and `to` at `x1`; exact at both ends.
float along(float x, float x0, float x1, float from, float to) {
  if (x == x0) return from;
  if (x == x1) return to;
  return from + (x - x0) / (x1 - x0) * (to - from);
}

// Corners a and c opposite, b and d sharing one coordinate with each: a level rectangle
// whose texture coordinates follow its sides, in one colour, drawn by the six indices of
// `quad` as two triangles.
bool levelQuad(const std::vector<Vertex>& vertices, const std::uint32_t* quad) {
  if (quad[3] != quad[2] || quad[5] != quad[0]) return false;
  const Vertex &a = vertices[quad[0]], &b = vertices[quad[1]], &c = vertices[quad[2]], &d = vertices[quad[4]];
  return b.position.x == a.position.x && b.position.y == c.position.y && d.position.x == c.position.x &&
         d.position.y == a.position.y && b.uv.x == a.uv.x && b.uv.y == c.uv.y && d.uv.x == c.uv.x &&
         d.uv.y == a.uv.y && std::memcmp(a.color, b.color, 4) == 0 && std::memcmp(a.color, c.color, 4) == 0 &&
         std::memcmp(a.color, d.color, 4) == 0 && a.position.x != c.position.x && a.position.y != c.position.y;
}

}  // namespace

bool OcclusionCuller::hides(const DrawList& list, const DrawMesh& mesh) const {
  if (mesh.opaqueCount == 0) return false;
  const DrawCommand& command = list.commands()[mesh.command];
  return command.stencilRef == 0 && !command.writesStencil && command.material &&
         command.material->shader() == Shader::uiDefault();
}

// Blending off suits a mesh's interior only where no other pixel of the same mesh lands:
// every quad level, none overlapping another.
bool OcclusionCuller::drawsEachPixelOnce(const std::uint32_t* first, std::uint32_t indexCount) const {
  constexpr std::uint32_t kMostQuads = 512;  // pairs are compared; larger meshes keep their blend
  if (indexCount % 6 != 0 || indexCount / 6 > kMostQuads) return false;
  const auto bounds = [&](std::uint32_t q) {
    const Vec2 a = vertices_[first[q]].position, c = vertices_[first[q + 2]].position;
    return Rect{std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y)};
  };
  for (std::uint32_t q = 0; q < indexCount; q += 6) {
    if (!levelQuad(vertices_, first + q)) return false;
    const Rect r = bounds(q);
    for (std::uint32_t p = 0; p < q; p += 6) {
      const Rect o = bounds(p);
      if (r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height && o.y < r.y + r.height) return false;
    }
  }
  return true;
}

// Marks the cells wholly inside `r` (target pixels): every pixel centre in them is inside.
// Interior marks only cells still drawn.
void OcclusionCuller::cover(const Rect& r, std::uint8_t state) {
  const int x0 = std::max(0, static_cast<int>(std::ceil(r.x / kCell)));
  const int y0 = std::max(0, static_cast<int>(std::ceil(r.y / kCell)));
  const int x1 = std::min(columns_, static_cast<int>(std::floor((r.x + r.width) / kCell)));
  const int y1 = std::min(rows_, static_cast<int>(std::floor((r.y + r.height) / kCell)));
  for (int y = y0; y < y1; ++y) {
    if (x1 <= x0) break;
    std::uint8_t* row = &covered_[static_cast<std::size_t>(y * columns_)];
    if (state == kHidden) {
      std::memset(row + x0, kHidden, static_cast<std::size_t>(x1 - x0));
    } else {
      for (int x = x0; x < x1; ++x)
        if (row[x] == kDrawn) row[x] = state;
    }
  }
}

void OcclusionCuller::emit(const Vertex& a, const Vertex& c, float x0, float x1, float y0, float y1,
                           std::vector<std::uint32_t>& out) {
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  const auto corner = [&](float x, float y) {
    Vertex v = a;
    v.position = {x, y};
    v.uv = {along(x, a.position.x, c.position.x, a.uv.x, c.uv.x), along(y, a.position.y, c.position.y, a.uv.y, c.uv.y)};
    vertices_.push_back(v);
  };
  corner(x0, y0);
  corner(x0, y1);
  corner(x1, y1);
  corner(x1, y0);
  out.insert(out.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

bool OcclusionCuller::cutQuad(const std::uint32_t* quad, std::vector<std::uint32_t>& out,
                              std::vector<std::uint32_t>& opaqueOut) {
  if (!levelQuad(vertices_, quad)) return false;
  const Vertex a = vertices_[quad[0]], c = vertices_[quad[2]];
  // Off the target nothing shows: the quad is cut to it.
  const float xMin = std::max(0.0f, std::min(a.position.x, c.position.x));
  const float xMax = std::min(static_cast<float>(columns_ * kCell), std::max(a.position.x, c.position.x));
  const float yMin = std::max(0.0f, std::min(a.position.y, c.position.y));
  const float yMax = std::min(static_cast<float>(rows_ * kCell), std::max(a.position.y, c.position.y));
  if (!(xMax > xMin && yMax > yMin)) return true;
  const int cx0 = static_cast<int>(std::floor(xMin / kCell)), cx1 = std::min(columns_, static_cast<int>(std::ceil(xMax / kCell)));
  const int cy0 = static_cast<int>(std::floor(yMin / kCell)), cy1 = std::min(rows_, static_cast<int>(std::ceil(yMax / kCell)));
  bool allDrawn = true;
  for (int y = cy0; y < cy1 && allDrawn; ++y) {
    const std::uint8_t* row = &covered_[static_cast<std::size_t>(y * columns_)];
    allDrawn = std::all_of(row + cx0, row + cx1, [](std::uint8_t cell) { return cell == kDrawn; });
  }
  if (allDrawn) {
    out.insert(out.end(), quad, quad + 6);
    return true;
  }
  // Rows of cells with the same spans are drawn as one quad per span.
  previous_.clear();
  int previousFrom = cy0;
  const auto flush = [&](int rowEnd) {
    const float y0 = std::max(yMin, static_cast<float>(previousFrom * kCell));
    const float y1 = std::min(yMax, static_cast<float>(rowEnd * kCell));
    for (const Span& s : previous_)
      emit(a, c, std::max(xMin, static_cast<float>(s.from * kCell)), std::min(xMax, static_cast<float>(s.to * kCell)), y0, y1,
           s.state == kInterior ? opaqueOut : out);
  };
  for (int y = cy0; y < cy1; ++y) {
    spans_.clear();
    const std::uint8_t* row = &covered_[static_cast<std::size_t>(y * columns_)];
    for (int x = cx0; x < cx1; ++x) {
      if (row[x] == kHidden) continue;
      if (!spans_.empty() && spans_.back().to == x && spans_.back().state == row[x]) spans_.back().to = x + 1;
      else spans_.push_back({x, x + 1, row[x]});
    }
    const bool same = spans_.size() == previous_.size() &&
                      std::equal(spans_.begin(), spans_.end(), previous_.begin(), [](const Span& p, const Span& q) {
                        return p.from == q.from && p.to == q.to && p.state == q.state;
                      });
    if (same) continue;
    flush(y);
    previous_.swap(spans_);
    previousFrom = y;
  }
  flush(cy1);
  return true;
}

void OcclusionCuller::cull(const DrawList& list, int width, int height, PixelArea area, std::size_t firstMesh,
                           std::size_t endMesh) {
  columns_ = (std::max(width, 0) + kCell - 1) / kCell;
  rows_ = (std::max(height, 0) + kCell - 1) / kCell;
  covered_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
  // Cells wholly outside the area drawn.
  for (int y = 0; y < rows_; ++y)
    for (int x = 0; x < columns_; ++x) {
      const bool outside = (x + 1) * kCell <= area.x || x * kCell >= area.x + area.width ||
                           (y + 1) * kCell <= area.y || y * kCell >= area.y + area.height;
      if (outside) covered_[static_cast<std::size_t>(y * columns_ + x)] = 1;
    }

  vertices_ = list.vertices();
  const std::vector<DrawMesh>& meshes = list.meshes();
  const std::vector<std::uint32_t>& indices = list.indices();
  endMesh = std::min(endMesh, meshes.size());
  firstMesh = std::min(firstMesh, endMesh);
  meshIndices_.resize(meshes.size());
  meshOpaque_.resize(meshes.size());
  // From the last mesh drawn to the first: each is cut by what the later ones hide.
  for (std::size_t m = endMesh; m-- > firstMesh;) {
    const DrawMesh& mesh = meshes[m];
    std::vector<std::uint32_t>& out = meshIndices_[m];
    std::vector<std::uint32_t>& opaqueOut = meshOpaque_[m];
    out.clear();
    opaqueOut.clear();
    const std::uint32_t* first = indices.data() + mesh.firstIndex;
    const bool hiding = hides(list, mesh);
    const std::span<const Rect> own(list.opaqueRects().data() + mesh.firstOpaque, hiding ? mesh.opaqueCount : 0);
    // A stencil write shapes later draws whether or not its own pixels show.
    if (list.commands()[mesh.command].writesStencil || mesh.indexCount % 6 != 0) {
      out.assign(first, first + mesh.indexCount);
    } else {
      if (hiding && drawsEachPixelOnce(first, mesh.indexCount))
        for (const Rect& r : own) cover(r, kInterior);
      for (std::uint32_t q = 0; q < mesh.indexCount; q += 6)
        if (!cutQuad(first + q, out, opaqueOut)) out.insert(out.end(), first + q, first + q + 6);
    }
    for (const Rect& r : own) cover(r, kHidden);
  }

  // Each mesh's opaque interior, then the rest of it; neighbours of the same command and
  // blend share one command.
  commands_.clear();
  opaque_.clear();
  indices_.clear();
  std::size_t lastSource = 0;
  const auto append = [&](std::size_t source, bool isOpaque, const std::vector<std::uint32_t>& piece) {
    if (piece.empty()) return;
    if (commands_.empty() || source != lastSource || (opaque_.back() != 0) != isOpaque) {
      DrawCommand command = list.commands()[source];
      command.firstIndex = static_cast<std::uint32_t>(indices_.size());
      command.indexCount = 0;
      commands_.push_back(command);
      opaque_.push_back(isOpaque ? 1 : 0);
      lastSource = source;
    }
    indices_.insert(indices_.end(), piece.begin(), piece.end());
    commands_.back().indexCount += static_cast<std::uint32_t>(piece.size());
  };
  for (std::size_t m = firstMesh; m < endMesh; ++m) {
    append(meshes[m].command, true, meshOpaque_[m]);
    append(meshes[m].command, false, meshIndices_[m]);
  }
}

std::vector<PixelArea> OcclusionCuller::uncovered(const PixelArea& area) const {
  std::vector<PixelArea> rects;
  // Rows of cells with the same spans make one rectangle per span.
  std::vector<std::pair<int, int>> spans, previous;
  int previousFrom = 0;
  const auto flush = [&](int rowEnd) {
    for (const auto& [from, to] : previous) {
      const int x0 = std::max(area.x, from * kCell), x1 = std::min(area.x + area.width, to * kCell);
      const int y0 = std::max(area.y, previousFrom * kCell), y1 = std::min(area.y + area.height, rowEnd * kCell);
      if (x1 > x0 && y1 > y0) rects.push_back({x0, y0, x1 - x0, y1 - y0});
    }
  };
  for (int y = 0; y < rows_; ++y) {
    spans.clear();
    const std::uint8_t* row = &covered_[static_cast<std::size_t>(y * columns_)];
    for (int x = 0; x < columns_; ++x) {
      if (row[x] == kHidden) continue;
      if (!spans.empty() && spans.back().second == x) spans.back().second = x + 1;
      else spans.emplace_back(x, x + 1);
    }
    if (spans == previous) continue;
    flush(y);
    previous.swap(spans);
    previousFrom = y;
  }
  flush(rows_);
  return rects;
}

}  // namespace engine
