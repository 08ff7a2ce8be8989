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
// JSON of the form above with unique names and files, sides from 1 to kMaxImageSide and
// limits on counts and sizes. The full check adds that every picture decodes to exactly
// its declared size. A bundle that fails either is an error with a readable reason, never
// a crash.
//
// Pictures decode when first asked for and stay with the bundle until it is unloaded; a
// sprite handed out stays valid as long as someone holds it, bundle or not.
//
// Main thread only.

#include "engine/base/math.h"
#include "engine/base/result.h"
#include "engine/gfx/sprite.h"

#include <cstddef>
#include <cstdint>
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

class Bundle {
 public:
  static constexpr const char* kManifestName = "manifest.json";
  static constexpr int kFormat = 1;
  static constexpr std::size_t kMaxPictures = 1024;
  static constexpr std::size_t kMaxManifestBytes = 1u << 20;
  // Per stored picture file, and for the decoded pixels of the whole bundle.
  static constexpr std::uint64_t kMaxPictureFileBytes = 64u << 20;
  static constexpr std::uint64_t kMaxTotalPixelBytes = 1024ull << 20;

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

  // Closes the file and drops the bundle's references to its decoded pictures. Sprites in
  // use elsewhere keep their pixels until their last holder lets go. Idempotent.
  void unload();

 private:
  Bundle() = default;
  Result<ImageData> readPicture(const BundlePicture& picture) const;

  std::string path_;
  zip* archive_ = nullptr;
  std::vector<BundlePicture> pictures_;
  std::map<std::string, std::size_t> index_;  // name -> position in pictures_
  std::map<std::string, SpritePtr> sprites_;
};

}  // namespace engine
