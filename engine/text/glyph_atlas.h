#pragma once
// GlyphAtlas: glyph pictures packed into square atlas pages, each page one RGBA texture with
// white pixels whose alpha is the glyph's coverage (so a vertex colour tints them). Every
// page also holds the star icon and a white block (for underlines and strike-through), so
// whatever one label draws comes from one texture.
//
// Pages never grow: a texture's coordinates stay valid for as long as it lives. When the
// newest page is full the caller starts a new one and places its glyphs there again; old
// pages live on while labels draw from them. Main thread only.

#include "engine/gfx/texture.h"
#include "engine/text/font_face.h"
#include "engine/text/glyph_rasterizer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

// A picture on a page: pixels from the page's top left, and where it sits relative to the
// glyph's pen position (in pixels, y up).
struct AtlasRegion {
  int x = 0, y = 0, width = 0, height = 0;
  int left = 0, top = 0;
  bool empty() const { return width == 0 || height == 0; }
};

struct GlyphKey {
  std::uint32_t face = 0;
  std::uint32_t glyph = 0;
  std::int32_t pixelSize = 0;  // quarter pixels
  std::int32_t embolden = 0;   // 1/64 pixels
  std::int32_t outline = 0;    // 1/64 pixels
  std::int32_t blur = 0;       // pixels
  bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
  std::size_t operator()(const GlyphKey& k) const;
};

class AtlasPage {
 public:
  explicit AtlasPage(int size);

  int size() const { return size_; }
  // The texture with every change so far (uploads the pending pixels first).
  const TexturePtr& texture();
  // The glyph's region, rasterised and packed on first use; none when the page is full. A
  // glyph too large for any page gets an empty region (drawn as nothing).
  std::optional<AtlasRegion> glyph(const FontFace& face, std::uint32_t glyph, const GlyphVariant& variant);
  const AtlasRegion& star() const { return star_; }
  const AtlasRegion& white() const { return white_; }
  std::size_t glyphCount() const { return glyphs_.size(); }

  // Texture coordinates (v = 0 at the bottom) of a pixel position on the page.
  float u(float x) const { return x / static_cast<float>(size_); }
  float v(float y) const { return 1.0f - y / static_cast<float>(size_); }

 private:
  struct Shelf {
    int y, height, x;
  };
  std::optional<AtlasRegion> pack(int width, int height);
  void blit(const AtlasRegion& r, const std::uint8_t* alpha);
  void blitRgba(const AtlasRegion& r, const ImageData& image);
  ImageData& staging();

  int size_;
  TexturePtr texture_;
  std::optional<ImageData> staging_;  // pixels being changed, uploaded by texture()
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  std::unordered_map<GlyphKey, AtlasRegion, GlyphKeyHash> glyphs_;
  AtlasRegion star_, white_;
};

class GlyphAtlas {
 public:
  // The first page is small: a screen that shows a few words (the stage's speech bubble)
  // needs a sixteenth of the memory of a full page, on the CPU and on the GPU alike. The
  // pages started after it, when it fills up, are full size. Both are powers of two, so a
  // glyph's texture coordinates are exact on either and its pixels draw the same.
  static constexpr int kFirstPageSize = 256;
  static constexpr int kPageSize = 1024;
  static constexpr int kStarSize = 128;

  static GlyphAtlas& shared();

  // The page new glyphs go to.
  const std::shared_ptr<AtlasPage>& currentPage();
  // Starts a fresh page (after the current one filled up) and returns it.
  const std::shared_ptr<AtlasPage>& startNewPage();
  // How many pages were started in this process.
  std::uint64_t pagesStarted() const { return started_; }

 private:
  GlyphAtlas() = default;
  std::shared_ptr<AtlasPage> current_;
  std::uint64_t started_ = 0;
};

}  // namespace engine
