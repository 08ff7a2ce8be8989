/*
 * Rasterises glyphs on demand and packs them onto the shelves of a square atlas page. A request to
 * glyph either hits the cache or draws the picture, packs it and copies it into a CPU-side staging
 * image; texture uploads that image in one go, so it has to be called after the glyphs are placed.
 * An empty optional from glyph means the page counts as full, and the caller moves on with
 * startNewPage. GlyphAtlas itself holds only the newest page; an older one lives as long as
 * someone shares it.
 */
#include "engine/text/glyph_atlas.h"

#include "engine/text/star_icon.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kPadding = 1;        // transparent pixels around every picture
constexpr int kShelfRounding = 4;  // shelf heights round up to this, so similar glyphs share shelves

}  // namespace

std::size_t GlyphKeyHash::operator()(const GlyphKey& k) const {
  std::size_t h = k.face;
  auto mix = [&](std::uint64_t v) { h ^= static_cast<std::size_t>(v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)); };
  mix(k.glyph);
  mix(static_cast<std::uint32_t>(k.pixelSize));
  mix(static_cast<std::uint32_t>(k.embolden));
  mix(static_cast<std::uint32_t>(k.outline));
  mix(static_cast<std::uint32_t>(k.blur));
  return h;
}

AtlasPage::AtlasPage(int size) : size_(size) {
  ImageData image;
  image.width = size;
  image.height = size;
  // White everywhere with alpha 0: blit writes alpha alone, and bilinear filtering at a glyph's
  // edge blends in no dark colour.
  image.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 255);
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 0;
  texture_ = Texture::create(std::move(image), "glyph atlas");
  texture_->filter = FilterMode::Bilinear;

  if (auto white = pack(4, 4)) {
    white_ = *white;
    const std::vector<std::uint8_t> opaque(16, 255);
    blit(white_, opaque.data());
  }
  if (auto star = pack(GlyphAtlas::kStarSize, GlyphAtlas::kStarSize)) {
    star_ = *star;
    blitRgba(star_, makeStarIcon(GlyphAtlas::kStarSize));
  }
}

// The first change after an upload copies the texture's image; later ones add to the same copy
// until texture() hands it back.
ImageData& AtlasPage::staging() {
  if (!staging_) staging_ = texture_->image();
  return *staging_;
}

const TexturePtr& AtlasPage::texture() {
  if (staging_) {
    texture_->setImage(std::move(*staging_));
    staging_.reset();
  }
  return texture_;
}

std::optional<AtlasRegion> AtlasPage::pack(int width, int height) {
  const int w = width + 2 * kPadding;
  // Rounded up to a multiple of 4: a glyph 10 pixels high needs 12 with padding and gets 12, one
  // of 11 needs 13 and gets 16.
  const int h = (height + 2 * kPadding + kShelfRounding - 1) / kShelfRounding * kShelfRounding;
  if (w > size_ || h > size_) return std::nullopt;
  // The lowest shelf that takes the picture without wasting more than a third of its height.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_) {
    // For h = 20 a shelf of 28 passes (56 <= 60) and one of 32 does not (64 > 60).
    if (s.height >= h && s.height * 2 <= h * 3 && s.x + w <= size_ && (!best || s.height < best->height)) best = &s;
  }
  if (!best) {
    if (nextShelfY_ + h > size_) return std::nullopt;
    shelves_.push_back({nextShelfY_, h, 0});
    nextShelfY_ += h;
    best = &shelves_.back();
  }
  AtlasRegion r;
  r.x = best->x + kPadding;
  r.y = best->y + kPadding;
  r.width = width;
  r.height = height;
  best->x += w;
  return r;
}

void AtlasPage::blit(const AtlasRegion& r, const std::uint8_t* alpha) {
  ImageData& img = staging();
  for (int y = 0; y < r.height; ++y) {
    std::uint8_t* row = &img.rgba[(static_cast<std::size_t>(r.y + y) * static_cast<std::size_t>(size_) + static_cast<std::size_t>(r.x)) * 4];
    for (int x = 0; x < r.width; ++x) row[x * 4 + 3] = alpha[y * r.width + x];
  }
}

void AtlasPage::blitRgba(const AtlasRegion& r, const ImageData& image) {
  ImageData& img = staging();
  for (int y = 0; y < r.height && y < image.height; ++y) {
    std::copy_n(&image.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 4],
                static_cast<std::size_t>(std::min(r.width, image.width)) * 4,
                &img.rgba[(static_cast<std::size_t>(r.y + y) * static_cast<std::size_t>(size_) + static_cast<std::size_t>(r.x)) * 4]);
  }
}

std::optional<AtlasRegion> AtlasPage::glyph(const FontFace& face, std::uint32_t glyph, const GlyphVariant& variant) {
  // Sizes are rounded to the key's steps, so near-equal variants share the first picture drawn:
  // 16.0 and 16.1 pixels both become 64.
  const GlyphKey key{face.id(), glyph, static_cast<std::int32_t>(std::lround(variant.pixelSize * 4.0f)),
                     static_cast<std::int32_t>(std::lround(variant.embolden * 64.0f)),
                     static_cast<std::int32_t>(std::lround(variant.outline * 64.0f)),
                     static_cast<std::int32_t>(std::lround(variant.blur))};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  const GlyphBitmap bitmap = rasterizeGlyph(face, glyph, variant);
  // Too big for a small page but not for a full one: the page counts as full, so the label
  // goes to a full-size page instead of leaving the glyph out.
  const auto fits = [&](int size) { return bitmap.width + 2 * kPadding <= size && bitmap.height + 2 * kPadding <= size; };
  // On a 256 pixel page a glyph 300 pixels high returns none here, while on a 1024 page one of
  // 1100 falls through and is stored as an empty region.
  if (!fits(size_) && fits(GlyphAtlas::kPageSize)) return std::nullopt;
  AtlasRegion region;
  region.left = bitmap.left;
  region.top = bitmap.top;
  if (bitmap.width > 0 && bitmap.height > 0) {
    if (fits(size_)) {
      auto packed = pack(bitmap.width, bitmap.height);
      if (!packed) return std::nullopt;
      region.x = packed->x;
      region.y = packed->y;
      region.width = bitmap.width;
      region.height = bitmap.height;
      blit(region, bitmap.alpha.data());
    }
  }
  glyphs_.emplace(key, region);
  return region;
}

GlyphAtlas& GlyphAtlas::shared() {
  // Never destroyed: labels may hold pages until the end of the process.
  static GlyphAtlas* atlas = new GlyphAtlas();
  return *atlas;
}

// The reference is to current_ itself and shows the new page after startNewPage; copy the pointer
// to hold on to a page.
const std::shared_ptr<AtlasPage>& GlyphAtlas::currentPage() {
  if (!current_) return startNewPage();
  return current_;
}

const std::shared_ptr<AtlasPage>& GlyphAtlas::startNewPage() {
  // The previous page lives on while labels draw from it.
  current_ = std::make_shared<AtlasPage>(started_ == 0 ? kFirstPageSize : kPageSize);
  ++started_;
  return current_;
}

}  // namespace engine
