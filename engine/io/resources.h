#pragma once
// Built-in pictures by folder. Each folder under resources/pictures/ has a manifest.json that
// lists its pictures in order (the order lookup tables rely on), each with its file, pivot,
// pixels per unit and nine-slice border:
//   { "pictures": [ { "name": "iris1", "file": "iris1.png", "pivot": [0.5, 0.5],
//                     "pixelsPerUnit": 100, "border": [0, 0, 0, 0] } ] }
// pivot, pixelsPerUnit and border are optional (defaults as above). Folder, picture and file
// names must be letters, digits, "_", "-" and "." (not first); an entry that breaks this or
// is otherwise malformed is logged and skipped, as is a picture file that is missing, not a
// picture or cut short (its header and chunks are checked), so the entries after it move up.
// Folders load once and stay cached. Sprites come with deferred textures: pixels are decoded
// (on worker threads) when first drawn or read, never for listing a folder.

#include "engine/base/result.h"
#include "engine/gfx/sprite.h"

#include <string>
#include <vector>

namespace engine {

class Resources {
 public:
  // Every picture of a folder in manifest order, none of them decoded; an unknown folder
  // gives an empty list and a warning.
  static const std::vector<SpritePtr>& loadAll(const std::string& folder);
  // One picture by folder and name, or nullptr; its decoding starts on a worker thread.
  static SpritePtr load(const std::string& folder, const std::string& name);
  // Drops the cache; lists returned by loadAll before are no longer valid.
  static void unloadAll();
};

}  // namespace engine
