#include "engine/gfx/texture.h"

#include "engine/base/log.h"
#include "engine/gfx/detail/gpu_resources.h"

#include <atomic>

namespace engine {
namespace {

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
    image.rgba.resize(expected, 0);
  }
  return image;
}

}  // namespace

Texture::Texture(ImageData image, std::string name, bool renderTexture)
    : image_(std::move(image)), name_(std::move(name)), id_(nextTextureId()),
      renderTexture_(renderTexture) {}

Texture::~Texture() {
  detail::queueGpuDeletion(detail::GpuObjectKind::Texture, gpu_.name, gpu_.context);
}

std::shared_ptr<Texture> Texture::create(ImageData image, std::string name) {
  ImageData pixels = normalised(std::move(image), name);
  return std::shared_ptr<Texture>(new Texture(std::move(pixels), std::move(name), false));
}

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
  ++version_;
}

}  // namespace engine
