/*
 * Holds a texture's pixels and decides when they are decoded, in which row order they are uploaded
 * and when they are dropped. Pixels handed over directly sit in image_ from the start; a deferred
 * texture keeps a source function instead, which fetch() calls or prefetch() runs on a worker.
 * Uploads of a deferred texture stage bottom-first rows that can be released afterwards, while
 * image() keeps a top-first copy that uploads then use too. The cover and solid rectangles and the
 * tone are cached together in cover_, which setImage() clears.
 */
#include "engine/gfx/texture.h"

#include "engine/base/log.h"
#include "engine/base/worker_pool.h"
#include "engine/gfx/cover_shape.h"
#include "engine/gfx/picture_tone.h"
#include "engine/gfx/detail/gpu_resources.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// The atomic counter gives textures made on different threads distinct ids; it starts at 1, so 0
// is not handed out first.
std::uint64_t nextTextureId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1);
}

// Makes the pixel buffer match width x height x 4, so that every later upload reads exactly
// the bytes it owns.
ImageData normalised(ImageData image, const std::string& name) {
  if (image.width < 0 || image.height < 0) {
    log::warn("texture '{}' has a negative size {} x {}; using an empty texture", name,
              image.width, image.height);
    return {};
  }
  const std::size_t expected =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
  if (image.rgba.size() != expected) {
    log::warn("texture '{}' is {} x {} but has {} bytes of pixels instead of {}; {} it", name,
              image.width, image.height, image.rgba.size(), expected,
              image.rgba.size() < expected ? "padding" : "cutting");
    // A 2 x 2 image needs 16 bytes: given 12, its last pixel becomes transparent black; given 20,
    // the last 4 are cut.
    image.rgba.resize(expected, 0);
  }
  return image;
}

}  // namespace

void flipRowsInPlace(ImageData& image) {
  // Row by row through a spare row: whole-row copies run several times faster than swapping
  // byte by byte.
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> spare(row);
  // With 5 rows, 0 and 4 then 1 and 3 change places, and row 2 stays where it is.
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = image.rgba.data() + row * static_cast<std::size_t>(top);
    std::uint8_t* b = image.rgba.data() + row * static_cast<std::size_t>(bottom);
    std::memcpy(spare.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, spare.data(), row);
  }
}

// The sizes come from image_ because the parameter has been moved from by then, so image_ must
// stay declared before width_ and height_.
Texture::Texture(ImageData image, std::string name, bool renderTexture)
    : image_(std::move(image)), width_(image_.width), height_(image_.height), name_(std::move(name)),
      id_(nextTextureId()), renderTexture_(renderTexture) {}

// Makes no GL call here: the name is queued together with the context it belongs to.
Texture::~Texture() {
  detail::queueGpuDeletion(detail::GpuObjectKind::Texture, gpu_.name, gpu_.context);
}

std::shared_ptr<Texture> Texture::create(ImageData image, std::string name) {
  ImageData pixels = normalised(std::move(image), name);
  return std::shared_ptr<Texture>(new Texture(std::move(pixels), std::move(name), false));
}

std::shared_ptr<Texture> Texture::createDeferred(int width, int height, PixelSource source,
                                                 std::string name) {
  auto texture = std::shared_ptr<Texture>(new Texture(ImageData{}, std::move(name), false));
  texture->width_ = std::max(width, 0);
  texture->height_ = std::max(height, 0);
  texture->source_ = std::move(source);
  return texture;
}

Texture::Shape Texture::shapeOf(const ImageData& image, RowOrder order) {
  return {engine::coverRects(image, order), engine::solidRects(image, order), pictureTone(image)};
}

// The pixels in `order`, from a prefetch on its way or decoded now, in the declared size;
// the cover rectangles come with the first of them.
ImageData Texture::fetch(RowOrder order) const {
  Result<ImageData> result = makeError("no pixels");
  RowOrder produced = order;
  if (pending_.valid()) {
    Fetched fetched = pending_.get();
    result = std::move(fetched.pixels);
    // Taken only if no shape is cached yet; the worker computed it from these same pixels.
    if (result && !cover_) cover_ = std::move(fetched.shape);
    produced = RowOrder::BottomFirst;
  } else {
    result = source_(order);
  }
  const std::size_t declaredBytes = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
  if (!result) {
    log::warnOnce("texture.fetch." + name_, "texture '" + name_ + "' has no pixels (" + result.error() +
                                                "); it draws transparent");
    cover_ = Shape{};
    return ImageData{width_, height_, std::vector<std::uint8_t>(declaredBytes, 0)};
  }
  ImageData image = std::move(result).value();
  if (image.width != width_ || image.height != height_) {
    log::warnOnce("texture.fetch.size." + name_, "texture '" + name_ + "' was declared " + std::to_string(width_) + " x " +
                                                     std::to_string(height_) + " but its pixels are " +
                                                     std::to_string(image.width) + " x " + std::to_string(image.height));
    // Keeps the overlap and leaves the rest transparent: declared 4 x 4 with 6 x 2 pixels copies
    // 16 bytes from each of 2 rows, stepping 24 bytes in the source and 16 in the result.
    ImageData fitted{width_, height_, std::vector<std::uint8_t>(declaredBytes, 0)};
    const std::size_t row = static_cast<std::size_t>(std::min(width_, image.width)) * 4;
    for (int y = 0; y < std::min(height_, image.height); ++y) {
      std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 4),
                  row, fitted.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4));
    }
    image = std::move(fitted);
    // A shape that came with the prefetch describes the pixels before fitting, so it is worked out
    // again.
    cover_.reset();
  }
  // Must come before the flip, while the rows are still in the order that produced names.
  if (!cover_) cover_ = shapeOf(image, produced);
  if (produced != order) flipRowsInPlace(image);
  return image;
}

// Null means not known: a render target, or a deferred texture whose pixels have not been fetched.
// Asking never starts a decode.
const std::vector<Rect>* Texture::coverRects() const {
  if (renderTexture_) return nullptr;
  if (cover_) return &cover_->cover;
  if (source_ && !kept_) return nullptr;
  cover_ = shapeOf(image_, RowOrder::TopFirst);
  return &cover_->cover;
}

const std::vector<Rect>* Texture::solidRects() const {
  return coverRects() ? &cover_->solid : nullptr;
}

std::optional<float> Texture::tone() const {
  if (!coverRects()) return std::nullopt;
  return cover_->tone;
}

const ImageData& Texture::image() const {
  if (source_ && !kept_) {
    image_ = fetch(RowOrder::TopFirst);
    kept_ = true;
  }
  return image_;
}

// Does nothing when the pixels are already kept, staged or on their way. The task captures a copy
// of the source rather than this, so the worker never touches the texture's members.
void Texture::prefetch() const {
  if (!source_ || kept_ || pending_.valid() || !staged_.rgba.empty()) return;
  pending_ = WorkerPool::shared().run([source = source_] {
    Fetched fetched{source(RowOrder::BottomFirst), {}};
    if (fetched.pixels) fetched.shape = shapeOf(*fetched.pixels, RowOrder::BottomFirst);
    return fetched;
  });
}

// Also true when no prefetch is pending; a wait of zero just polls.
bool Texture::arrived(std::chrono::milliseconds wait) const {
  return !pending_.valid() || pending_.wait_for(wait) == std::future_status::ready;
}

// Sets order to match the rows returned. The reference is to a member, so staged pixels must be
// uploaded before releaseUploadPixels() is called.
const ImageData& Texture::uploadPixels(RowOrder& order) const {
  if (!source_ || kept_) {
    order = RowOrder::TopFirst;
    return image_;
  }
  order = RowOrder::BottomFirst;
  if (staged_.rgba.empty()) staged_ = fetch(RowOrder::BottomFirst);
  return staged_;
}

// Swapping with an empty temporary frees the memory at once, whereas clear() would keep the
// capacity.
void Texture::releaseUploadPixels() const { ImageData().rgba.swap(staged_.rgba); }

const std::shared_ptr<Texture>& Texture::white() {
  static const std::shared_ptr<Texture> texture = [] {
    ImageData image;
    image.width = 4;
    image.height = 4;
    image.rgba.assign(4 * 4 * 4, 255);
    return create(std::move(image), "white");
  }();
  return texture;
}

void Texture::setImage(ImageData image) {
  if (renderTexture_) {
    log::warnOnce("texture.setImage.render." + name_,
                  "texture '" + name_ + "' belongs to a render target; setImage is ignored");
    return;
  }
  image_ = normalised(std::move(image), name_);
  width_ = image_.width;
  height_ = image_.height;
  // With the source gone, image_ counts as the pixels; otherwise image() could fetch the old ones
  // over them.
  source_ = nullptr;
  pending_ = {};
  cover_.reset();
  releaseUploadPixels();
  ++version_;
}

}  // namespace engine
