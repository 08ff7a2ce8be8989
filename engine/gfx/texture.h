#pragma once
// Textures: RGBA8 pixels plus the bookkeeping the renderer uses for its GPU copy. Shared
// through std::shared_ptr; scene objects never see GL names.
//
// A texture made from pixels keeps them on the CPU side (so the renderer can rebuild the GPU
// copy when a context is lost). A deferred texture knows only its size and where its pixels
// come from (a picture file): they are decoded on a worker thread when it is first drawn (or
// prefetched), uploaded, and let go again; image() decodes them for a reader and keeps them
// from then on.

#include "engine/base/math.h"
#include "engine/base/result.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

// Straight (not premultiplied) RGBA8 pixels, rows from the top.
struct ImageData {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Which row of the picture comes first in ImageData::rgba.
enum class RowOrder { TopFirst, BottomFirst };
// Turns the picture's rows over in place (top first <-> bottom first).
void flipRowsInPlace(ImageData& image);
// Produces a deferred texture's pixels in the given row order; runs on worker threads, so it
// may touch only what it captured.
using PixelSource = std::function<Result<ImageData>(RowOrder)>;

class Texture {
 public:
  // Pixel data whose size does not match width x height is cut or padded with transparent
  // pixels (with a warning), so an upload never reads past the buffer.
  static std::shared_ptr<Texture> create(ImageData image, std::string name = {});
  // A texture of width x height whose pixels come from `source` when first needed. Pixels
  // that fail to come, or come in another size, are logged once and replaced by (or cut or
  // padded with) transparent pixels of the declared size.
  static std::shared_ptr<Texture> createDeferred(int width, int height, PixelSource source,
                                                 std::string name = {});
  // The engine's plain 4x4 white texture (images without a sprite draw with it).
  static const std::shared_ptr<Texture>& white();

  // Queues the GL name for deletion by the renderer at the start of its next frame: the
  // last reference may go away while no context is current.
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  // The pixels, rows from the top (a deferred texture decodes them now and keeps them).
  const ImageData& image() const;
  // Deferred textures: starts decoding on the shared worker pool unless the pixels are
  // there or on their way. Does nothing for other textures.
  void prefetch() const;
  // False while a prefetch is still decoding the pixels; waits up to `wait` for it to end.
  bool arrived(std::chrono::milliseconds wait = {}) const;
  // The rectangles worth drawing (cover_shape.h), known once the pixels have been seen:
  // nullptr before that (a deferred texture not decoded yet) and for render textures.
  const std::vector<Rect>* coverRects() const;
  // The rectangles where the picture is fully opaque (cover_shape.h), known with the cover
  // rectangles; nullptr when they are not.
  const std::vector<Rect>* solidRects() const;
  // How light the picture looks (picture_tone.h), known with the cover rectangles.
  std::optional<float> tone() const;
  // True while the CPU side holds no pixels (a deferred texture not read back).
  bool isDeferred() const { return static_cast<bool>(source_) && !kept_; }
  // Where a deferred texture's pixels come from (safe to call on worker threads); empty for
  // textures made from pixels.
  const PixelSource& pixelSource() const { return source_; }
  // The small copy of this texture that thumbnail.h makes, kept with the texture so that
  // it is made once however often it is shown.
  std::shared_ptr<Texture>& thumbnailSlot() const { return thumbnail_; }
  // Replaces the pixels; the renderer uploads them again before the next draw. Ignored (with
  // a warning) on a render texture, whose pixels live on the GPU.
  void setImage(ImageData image);

  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;

  // A process-unique number and a counter bumped on every pixel change.
  std::uint64_t id() const { return id_; }
  std::uint32_t version() const { return version_; }

  // True for the colour texture of a RenderTarget: it has no CPU pixels, the GPU fills it.
  bool isRenderTexture() const { return renderTexture_; }

  // Renderer bookkeeping: the GL name of the uploaded copy, the version it holds, the
  // context it belongs to and the sampling state last applied to it. Only engine/gfx reads
  // or writes these.
  struct GpuState {
    unsigned name = 0;
    std::uint32_t version = 0;
    std::uint32_t context = 0;
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
  };
  GpuState& gpu() const { return gpu_; }

  // For the renderer's upload: the pixels with their rows in `order` (the GPU wants the
  // bottom row first). A deferred texture's pixels last until releaseUploadPixels().
  const ImageData& uploadPixels(RowOrder& order) const;
  void releaseUploadPixels() const;

 private:
  friend class RenderTarget;
  struct Shape {
    std::vector<Rect> cover, solid;
    float tone = 1.0f;
  };
  struct Fetched {
    Result<ImageData> pixels;
    Shape shape;
  };
  static Shape shapeOf(const ImageData& image, RowOrder order);
  Texture(ImageData image, std::string name, bool renderTexture);
  ImageData fetch(RowOrder order) const;

  mutable ImageData image_;           // a deferred texture fills it when read
  int width_ = 0, height_ = 0;
  std::string name_;
  PixelSource source_;                         // deferred textures only
  mutable bool kept_ = false;                  // image() was read: image_ holds the pixels
  mutable ImageData staged_;                   // bottom row first, between upload calls
  mutable std::future<Fetched> pending_;      // a prefetch on its way
  mutable std::optional<Shape> cover_;
  mutable std::shared_ptr<Texture> thumbnail_;
  std::uint64_t id_;
  std::uint32_t version_ = 1;
  bool renderTexture_ = false;
  mutable GpuState gpu_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
