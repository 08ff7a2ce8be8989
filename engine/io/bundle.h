#pragma once
// Asset bundles: a zip file of PNG pictures and a manifest, "manifest.json":
//
//   { "format": 1,
//     "pictures": [ { "name": "b_curl", "file": "b_curl.png", "size": [512, 480],
//                     "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "border": [0, 0, 0, 0] } ] }
//
// name, file and size are required; pivot, pixelsPerUnit and border default as shown.
//
// A bundle is checked before anything trusts it. Structure (at every open): the zip's
// central directory is consistent; every entry is the manifest or a picture the manifest
// lists, stored or deflated, not encrypted, with a safe name (letters, digits, "_", "-",
// "." not first: nothing that climbs out of a folder or is absolute); the manifest is valid
// JSON of the form above with unique names and files, sides from 1 to kMaxImageSide, at most
// kMaxPicturePixels a picture, and limits on counts and sizes. The full check adds that every
// picture decodes to exactly its declared size (the sides its header declares are compared
// before it is decoded). A bundle that fails either is an error with a readable reason,
// never a crash. Only regular files are opened, without blocking on anything else.
//
// Pictures decode when first asked for and stay with the bundle until it is unloaded; a
// sprite handed out stays valid as long as someone holds it, bundle or not. The pictures
// all bundles hold stay within one memory budget.
//
// open() with Check::Full may run on a worker thread (the bundle cache checks downloads
// so); everything else is main thread only.

#include "engine/base/math.h"
#include "engine/base/result.h"
#include "engine/gfx/sprite.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct zip;

namespace engine {

class Bundle;
using BundlePtr = std::shared_ptr<Bundle>;

struct BundlePicture {
  std::string name;
  std::string file;
  int width = 0;
  int height = 0;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
  Vec4 border{0, 0, 0, 0};  // left, bottom, right, top
};

class Bundle : public std::enable_shared_from_this<Bundle> {
 public:
  static constexpr const char* kManifestName = "manifest.json";
  static constexpr int kFormat = 1;
  static constexpr std::size_t kMaxPictures = 1024;
  static constexpr std::size_t kMaxManifestBytes = 1u << 20;
  // Per stored picture file, and for the decoded pixels of the whole bundle.
  static constexpr std::uint64_t kMaxPictureFileBytes = 64u << 20;
  static constexpr std::uint64_t kMaxTotalPixelBytes = 1024ull << 20;
  // Per picture: at most 4096 x 4096 pixels (64 MiB decoded), whatever its shape.
  static constexpr std::uint64_t kMaxPicturePixels = 4096ull * 4096ull;
  // The decoded pictures all bundles hold together; a picture past it is not loaded.
  static constexpr std::uint64_t kDefaultMemoryBudget = 1024ull << 20;
  static void setMemoryBudget(std::uint64_t bytes);  // tests
  // Bytes of decoded pixels bundles hold now.
  static std::uint64_t heldBytes();

  enum class Check { Structure, Full };

  // Opens the bundle file at path after the structure check; Check::Full also decodes
  // every picture once (what a download must pass before it is kept).
  static Result<BundlePtr> open(const std::string& path, Check check = Check::Structure);

  ~Bundle();
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  const std::string& path() const { return path_; }
  // The pictures in manifest order.
  const std::vector<BundlePicture>& pictures() const { return pictures_; }
  bool contains(const std::string& name) const;
  bool isLoaded() const { return archive_ != nullptr; }

  // The named picture as a sprite covering its whole texture, decoded on first use and the
  // same sprite after that; nullptr (with a warning) when the bundle has no such picture,
  // was unloaded, or the picture no longer reads.
  SpritePtr loadSprite(const std::string& name);
  // The same sprite, with the picture read and decoded on a worker thread: the callback
  // runs on the main thread, at once when the picture is decoded already, otherwise from a
  // later WebRequest::poll(); nullptr (with a warning) as for loadSprite, or when the bundle
  // was unloaded meanwhile. Asking again while a decode runs waits for that one.
  using SpriteCallback = std::function<void(SpritePtr)>;
  void loadSpriteAsync(const std::string& name, SpriteCallback callback);

  // Called (once) when a picture that the manifest lists cannot be read or decoded: the file
  // is damaged. The bundle cache drops such a file and downloads it again.
  void setDamageHandler(std::function<void()> handler) { onDamaged_ = std::move(handler); }

  // Closes the file and drops the bundle's references to its decoded pictures. Sprites in
  // use elsewhere keep their pixels until their last holder lets go. Idempotent.
  void unload();

 private:
  Bundle() = default;
  Result<ImageData> readPicture(const BundlePicture& picture) const;
  // Room in the memory budget for a picture, or false (with a warning).
  bool reserve(const BundlePicture& picture);
  SpritePtr keep(const BundlePicture& picture, ImageData image);

  std::string path_;
  zip* archive_ = nullptr;
  std::vector<BundlePicture> pictures_;
  std::map<std::string, std::size_t> index_;  // name -> position in pictures_
  std::map<std::string, SpritePtr> sprites_;
  std::uint64_t heldBytes_ = 0;  // decoded pixels of sprites_, counted in heldBytes()
  std::map<std::string, std::vector<SpriteCallback>> decoding_;  // asynchronous decodes under way
  std::function<void()> onDamaged_;
  void reportDamage();
};

}  // namespace engine
