// VLRUtils::getTextureFromPath: picture files and raw pixel files into textures.

#include "src/core/vlr_utils.h"

#include "engine/base/log.h"
#include "engine/io/image_codec.h"
#include "engine/io/paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace VLRUtils {
namespace {

engine::TexturePtr failed(const std::string& message) {
  engine::log::warn("{}; using the plain white texture", message);
  return engine::Texture::white();
}

// Replaces tex's pixels with the raw RGBA8 bytes of the file; the file must match tex's size
// exactly, so a truncated or foreign file never ends up on screen as shifted pixels.
engine::TexturePtr loadRaw(const std::string& path, const engine::TexturePtr& tex) {
  if (tex->isRenderTexture()) return failed("cannot load " + path + " into a render texture");
  const std::size_t expected = static_cast<std::size_t>(std::max(tex->width(), 0)) *
                               static_cast<std::size_t>(std::max(tex->height(), 0)) * 4;
  if (expected == 0) return failed("cannot load " + path + " into a texture without pixels");

  auto bytes = engine::readFile(path, expected);
  if (!bytes) return failed(bytes.error());
  if (bytes->size() != expected) {
    return failed(path + " holds " + std::to_string(bytes->size()) + " bytes, a " +
                  std::to_string(tex->width()) + " x " + std::to_string(tex->height()) +
                  " picture needs " + std::to_string(expected));
  }

  engine::ImageData image;
  image.width = tex->width();
  image.height = tex->height();
  image.rgba.assign(bytes->begin(), bytes->end());
  tex->setImage(std::move(image));
  return tex;
}

}  // namespace

engine::TexturePtr getTextureFromPath(const std::string& imagePath, const engine::TexturePtr& tex) {
  std::error_code ec;
  if (imagePath.empty() || !std::filesystem::exists(imagePath, ec)) {
    engine::log::info("no picture file at \"{}\"", imagePath);
    return engine::Texture::white();
  }
  if (tex) return loadRaw(imagePath, tex);

  auto image = engine::loadImageFile(imagePath);
  if (!image) return failed(image.error());
  return engine::Texture::create(std::move(image).value(), imagePath);
}

}  // namespace VLRUtils
