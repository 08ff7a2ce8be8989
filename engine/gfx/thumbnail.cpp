/*
 * Makes reduced copies of sprites whose texture is larger than a wanted side. A request picks the
 * reduced size, makes one deferred texture for it, stores that in the full texture's thumbnail
 * slot and returns a copy of the sprite with its measures scaled to match. No pixels are made at
 * that point: the deferred texture's source runs when they are needed, decodes or reads the full
 * picture and averages it down.
 */
#include "engine/gfx/thumbnail.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

ImageData downscaled(const ImageData& image, int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  ImageData out{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0)};
  const int sw = image.width, sh = image.height;
  // An empty source, or one with fewer bytes than its sides call for, gives a fully transparent w
  // x h picture instead of a read past the buffer.
  if (sw <= 0 || sh <= 0 || image.rgba.size() < static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh) * 4)
    return out;
  // Each output pixel averages the source pixels whose centres fall in its box (at least one).
  for (int y = 0; y < h; ++y) {
    // The end row is exclusive. 10 rows into 4 give 0-2, 2-5, 5-7 and 7-10, with no gap or
    // overlap; 2 rows into 4 would give an empty first box (0-0), which the max widens to one row.
    const int y0 = y * sh / h, y1 = std::max(y0 + 1, (y + 1) * sh / h);
    for (int x = 0; x < w; ++x) {
      const int x0 = x * sw / w, x1 = std::max(x0 + 1, (x + 1) * sw / w);
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = y0; sy < y1; ++sy) {
        const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(x0)) * 4];
        for (int sx = x0; sx < x1; ++sx, p += 4) {
          // An opaque red pixel beside a fully transparent one gives r = 255 * 255 and a = 255, so
          // red stays 255 while alpha becomes 128.
          r += p[0] * p[3];
          g += p[1] * p[3];
          b += p[2] * p[3];
          a += p[3];
        }
      }
      std::uint8_t* o = &out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
      const double count = static_cast<double>(x1 - x0) * (y1 - y0);
      // With no alpha in the box there is nothing to divide by; the colour stays at the zeros the
      // buffer was filled with.
      if (a > 0) {
        o[0] = static_cast<std::uint8_t>(std::lround(r / a));
        o[1] = static_cast<std::uint8_t>(std::lround(g / a));
        o[2] = static_cast<std::uint8_t>(std::lround(b / a));
      }
      o[3] = static_cast<std::uint8_t>(std::lround(a / count));
    }
  }
  return out;
}

namespace {

TexturePtr makeThumbnail(const TexturePtr& full, int w, int h) {
  PixelSource source;
  if (full->isDeferred()) {
    // The full picture's own decoder, run on the worker that makes the thumbnail.
    source = [decode = full->pixelSource(), w, h](RowOrder order) -> Result<ImageData> {
      // The wanted order goes straight to the decoder; downscaling keeps it, so no flip is needed
      // on this path.
      Result<ImageData> pixels = decode(order);
      if (!pixels) return pixels;
      return downscaled(*pixels, w, h);
    };
  } else {
    // Pixels already on the CPU side do not change once the texture is made. Held weakly:
    // the full texture holds its thumbnail.
    source = [weak = std::weak_ptr<Texture>(full), w, h](RowOrder order) -> Result<ImageData> {
      const TexturePtr picture = weak.lock();
      if (!picture) return makeError("the full picture is gone");
      ImageData small = downscaled(picture->image(), w, h);
      // image() gives rows from the top, so only the other order needs turning, and turning the
      // small copy is cheaper.
      if (order == RowOrder::BottomFirst) flipRowsInPlace(small);
      return small;
    };
  }
  auto thumbnail = Texture::createDeferred(w, h, std::move(source), full->name() + "@small");
  thumbnail->filter = full->filter;
  thumbnail->wrap = full->wrap;
  return thumbnail;
}

}  // namespace

SpritePtr thumbnailOf(const SpritePtr& sprite, int maxSide) {
  if (!sprite || !sprite->texture || sprite->texture->isRenderTexture() || maxSide <= 0) return sprite;
  const TexturePtr& full = sprite->texture;
  const int longer = std::max(full->width(), full->height());
  if (longer <= maxSide) return sprite;
  const float scale = static_cast<float>(maxSide) / static_cast<float>(longer);
  // 1000 x 3 at maxSide 100 has scale 0.1 and gives 100 x 1: the height rounds to 0 and is raised
  // to 1.
  const int w = std::max(1, static_cast<int>(std::lround(full->width() * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(full->height() * scale)));
  TexturePtr& slot = full->thumbnailSlot();
  // The slot holds one size. Asking for another replaces it, while sprites handed out earlier keep
  // their texture through their own reference.
  if (!slot || slot->width() != w || slot->height() != h) slot = makeThumbnail(full, w, h);

  auto small = std::make_shared<Sprite>(*sprite);
  small->texture = slot;
  // Taken from the rounded sides, not from scale, so that a rect covering the full texture also
  // covers the small one: for 1000 x 3 reduced to 100 x 1, sy is 1/3 and not 0.1.
  const float sx = static_cast<float>(w) / static_cast<float>(full->width());
  const float sy = static_cast<float>(h) / static_cast<float>(full->height());
  small->rect = {sprite->rect.x * sx, sprite->rect.y * sy, sprite->rect.width * sx, sprite->rect.height * sy};
  // Keeps the drawn size: 1000 pixels at 100 per unit and 100 pixels at 10 per unit are both 10
  // units.
  small->pixelsPerUnit = sprite->pixelsPerUnit * scale;
  small->border = {sprite->border.x * sx, sprite->border.y * sy, sprite->border.z * sx, sprite->border.w * sy};
  return small;
}

}  // namespace engine
