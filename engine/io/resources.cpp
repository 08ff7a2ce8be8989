/*
 * Serves sprites by folder and picture name from a cache shared by the whole process. The first
 * request for a folder parses its manifest into entries, and each entry becomes a sprite when
 * loadAll or load first needs it. Both go through pictureOf, so they hand out the same sprite
 * object for a name. Failures are cached like successes: a bad manifest or picture is not tried
 * again until unloadAll empties the cache.
 */
#include "engine/io/resources.h"

#include "engine/base/log.h"
#include "engine/io/detail/safe_name.h"
#include "engine/io/image_codec.h"
#include "engine/io/paths.h"

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <optional>

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxManifestBytes = 4u << 20;


// Reads a JSON array of exactly n numbers, or nothing when the field is malformed.
template <std::size_t N>
std::optional<std::array<float, N>> numbers(const Json& value) {
  if (!value.is_array() || value.size() != N) return std::nullopt;
  std::array<float, N> out{};
  for (std::size_t i = 0; i < N; ++i) {
    // Integers count as numbers too and are converted to float, so [0, 1] is accepted for two
    // values.
    if (!value[i].is_number()) return std::nullopt;
    out[i] = value[i].get<float>();
  }
  return out;
}

struct Entry {
  std::string name;
  std::string file;
  // This default and the two below stand when the manifest omits the field; name and file have
  // none and are required.
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
  Vec4 border{0, 0, 0, 0};
};

// One manifest entry, or the reason it is skipped.
Result<Entry> parseEntry(const Json& item) {
  if (!item.is_object()) return makeError("is not an object");
  Entry e;
  const auto name = item.find("name");
  if (name == item.end() || !name->is_string()) return makeError("has no \"name\" text");
  e.name = name->get<std::string>();
  if (!detail::isSafeFileName(e.name)) return makeError("has an unsafe name");
  const auto file = item.find("file");
  if (file == item.end() || !file->is_string()) return makeError("has no \"file\" text");
  e.file = file->get<std::string>();
  // The file name is later joined to the folder's path, so it must pass this check before an entry
  // exists.
  if (!detail::isSafeFileName(e.file)) return makeError("has an unsafe file name");
  if (const auto it = item.find("pivot"); it != item.end()) {
    const auto pivot = numbers<2>(*it);
    if (!pivot) return makeError("has a \"pivot\" that is not two numbers");
    e.pivot = {(*pivot)[0], (*pivot)[1]};
  }
  if (const auto it = item.find("pixelsPerUnit"); it != item.end()) {
    // The test is made on the float value, so a tiny number such as 1e-60, which becomes 0 as a
    // float, is refused as well.
    if (!it->is_number() || !(it->get<float>() > 0.0f)) {
      return makeError("has a \"pixelsPerUnit\" that is not a positive number");
    }
    e.pixelsPerUnit = it->get<float>();
  }
  if (const auto it = item.find("border"); it != item.end()) {
    const auto border = numbers<4>(*it);
    if (!border || (*border)[0] < 0 || (*border)[1] < 0 || (*border)[2] < 0 || (*border)[3] < 0) {
      return makeError("has a \"border\" that is not four numbers of at least 0");
    }
    e.border = {(*border)[0], (*border)[1], (*border)[2], (*border)[3]};
  }
  return e;
}

// A folder's manifest, read once, and the sprites made so far. A sprite holds a deferred
// texture, so listing a big folder decodes nothing.
struct Folder {
  std::string dir;
  std::vector<Entry> entries;
  // Keyed by entry name; a null pointer records a picture that could not be used.
  std::map<std::string, SpritePtr, std::less<>> decoded;
  std::vector<SpritePtr> all;
  // Kept apart from all being empty, since a folder without a usable picture is also finished
  // after one pass.
  bool allLoaded = false;
};

// Map nodes do not move when other folders are added, so a Folder reference stays valid until the
// cache is cleared.
std::map<std::string, Folder>& cache() {
  static std::map<std::string, Folder> folders;
  return folders;
}

// Every failure is logged and returns a folder without entries, which callers treat like an empty
// one.
Folder readManifest(const std::string& folder) {
  Folder f;
  if (!detail::isSafeFileName(folder)) {
    log::warn("resources: refusing the picture folder name \"{}\"", folder);
    return f;
  }
  f.dir = Paths::resource("pictures/" + folder);
  const std::string manifestPath = f.dir + "/manifest.json";
  auto text = readFile(manifestPath, kMaxManifestBytes);
  if (!text) {
    log::warn("resources: unknown picture folder \"{}\" ({})", folder, text.error());
    return f;
  }
  // With exceptions off, malformed text yields a discarded value instead of throwing.
  const Json manifest = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (manifest.is_discarded()) {
    log::warn("resources: {} is not valid JSON", manifestPath);
    return f;
  }
  const auto list = manifest.is_object() ? manifest.find("pictures") : manifest.end();
  if (!manifest.is_object() || list == manifest.end() || !list->is_array()) {
    log::warn("resources: {} has no \"pictures\" list", manifestPath);
    return f;
  }
  // A bad entry costs only itself; the index in the warning counts from 0.
  for (std::size_t i = 0; i < list->size(); ++i) {
    auto entry = parseEntry((*list)[i]);
    if (!entry) {
      log::warn("resources: {} entry {} {}; skipped", manifestPath, i, entry.error());
      continue;
    }
    f.entries.push_back(std::move(*entry));
  }
  return f;
}

Folder& folderFor(const std::string& folder) {
  auto it = cache().find(folder);
  // The manifest is read only on a miss, and its result is stored even when it has no entries.
  if (it == cache().end()) it = cache().emplace(folder, readManifest(folder)).first;
  return it->second;
}

// The sprite of an entry, made once: its size comes from the file's header and its pixels
// are decoded when first drawn or read. nullptr when the file is missing, not a picture or
// cut short.
SpritePtr pictureOf(Folder& f, const Entry& entry, const std::string& folder) {
  // When two entries share a name, the second gets the first one's sprite and its own file is
  // never opened.
  if (auto it = f.decoded.find(entry.name); it != f.decoded.end()) return it->second;
  SpritePtr sprite;
  const std::string path = f.dir + "/" + entry.file;
  auto size = readImageSize(path);
  if (!size) {
    log::warn("resources: picture \"{}\" of {} skipped: {}", entry.name, folder, size.error());
  } else {
    sprite = std::make_shared<Sprite>();
    // The loader runs after this function has returned, so it owns a copy of the path.
    sprite->texture = Texture::createDeferred(
        size->width, size->height, [path](RowOrder order) { return loadImageFile(path, order); }, entry.name);
    sprite->rect = {0, 0, static_cast<float>(size->width), static_cast<float>(size->height)};
    sprite->pivot = entry.pivot;
    sprite->pixelsPerUnit = entry.pixelsPerUnit;
    sprite->border = entry.border;
    sprite->name = entry.name;
  }
  // Storing null as well means a broken picture is logged once and its header is not read again.
  f.decoded[entry.name] = sprite;
  return sprite;
}

}  // namespace

const std::vector<SpritePtr>& Resources::loadAll(const std::string& folder) {
  Folder& f = folderFor(folder);
  if (!f.allLoaded) {
    // Sprites keep manifest order, and unusable pictures are left out, so the list can be shorter
    // than the entries.
    for (const Entry& entry : f.entries)
      if (SpritePtr sprite = pictureOf(f, entry, folder)) f.all.push_back(std::move(sprite));
    f.allLoaded = true;
  }
  return f.all;
}

// The first entry with the name wins; an unknown name and an unusable picture both give nullptr.
SpritePtr Resources::load(const std::string& folder, const std::string& name) {
  Folder& f = folderFor(folder);
  for (const Entry& entry : f.entries)
    if (entry.name == name) {
      // A picture asked for by name is about to be shown: it starts decoding now.
      SpritePtr sprite = pictureOf(f, entry, folder);
      if (sprite) sprite->texture->prefetch();
      return sprite;
    }
  return nullptr;
}

// Sprites still held elsewhere live on through their shared pointers, but references returned by
// loadAll become invalid. The next request reads the manifest again and makes new sprites.
void Resources::unloadAll() { cache().clear(); }

}  // namespace engine
