#pragma once
// Textures: RGBA8 pixels kept on the CPU side (so the renderer can rebuild the GPU copy when
// a context is lost) plus the bookkeeping the renderer uses for its GPU copy. Shared through
// std::shared_ptr; scene objects never see GL names.

#include "engine/base/result.h"

#include <cstdint>
#include <memory>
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

class Texture {
 public:
  // Pixel data whose size does not match width x height is cut or padded with transparent
  // pixels (with a warning), so an upload never reads past the buffer.
  static std::shared_ptr<Texture> create(ImageData image, std::string name = {});
  // The engine's plain 4x4 white texture (images without a sprite draw with it).
  static const std::shared_ptr<Texture>& white();

  // Queues the GL name for deletion by the renderer at the start of its next frame: the
  // last reference may go away while no context is current.
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return image_.width; }
  int height() const { return image_.height; }
  const std::string& name() const { return name_; }
  const ImageData& image() const { return image_; }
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

 private:
  friend class RenderTarget;
  Texture(ImageData image, std::string name, bool renderTexture);
  ImageData image_;
  std::string name_;
  std::uint64_t id_;
  std::uint32_t version_ = 1;
  bool renderTexture_ = false;
  mutable GpuState gpu_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
