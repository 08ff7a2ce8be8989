/*
 * Finds pictures and bundle addresses for item kinds, both guided by the kind registry. awake()
 * registers the shared instance and copies the registry's index rows into ItemLookup, and
 * LoadAll() fills the collections those rows point into. getSprite() relies on both: it picks the
 * kind's collection, narrows it to an index range and returns a picture only if its item id is
 * unlocked in the preferences, uploads excepted. The address functions use none of that state and
 * join a folder to the configured base.
 */
#include "src/assets/resources_manager.h"

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/io/config.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/io/web_request.h"
#include "src/core/kind_registry.h"
#include "src/core/vlr_utils.h"

namespace {

ResourcesManager* instance = nullptr;

std::string folderUrl(std::string_view folder) { return ResourcesManager::baseUrl() + "/" + std::string(folder); }

}  // namespace

ResourcesManager* ResourcesManager::Instance() { return instance; }

void ResourcesManager::setAdID() { rewardedVidID = engine::Config::getString("ads.unit_id", ""); }

void ResourcesManager::awake() {
  // The first manager to wake stays the shared one; a later one fills its own table but does not
  // replace it.
  if (!instance) instance = this;
  setAdID();
  PopulateItemLookup();
}

void ResourcesManager::onDestroy() {
  // Destroying a manager that was not the registered one leaves Instance() unchanged.
  if (instance == this) instance = nullptr;
}

void ResourcesManager::PopulateItemLookup() {
  // The rows of the kind registry (kinds 0 to 47 have one).
  for (const kinds::Kind& k : kinds::all())
    if (k.lookup.hasRow()) ItemLookup[static_cast<std::size_t>(k.kind)] = {k.lookup.first, k.lookup.count};
}

// Reads the configuration on each call. Trailing slashes are cut because folderUrl() adds its own:
// a base ending in "bundles//" leads to "bundles/hair".
std::string ResourcesManager::baseUrl() {
  // "{resources}" stands for the installed resources folder, so the default install reads its
  // own bundles through file:// addresses.
  std::string base = engine::expandResourceAddress(engine::Config::getString("assets.base_url", "file://{resources}/bundles"));
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

std::string ResourcesManager::bangUrl() { return folderUrl("bangs"); }
std::string ResourcesManager::hairUrl() { return folderUrl("hair"); }
std::string ResourcesManager::handsUrl() { return folderUrl("hands"); }
std::string ResourcesManager::lipUrl() { return folderUrl("lips"); }
std::string ResourcesManager::browUrl() { return folderUrl("brow"); }
std::string ResourcesManager::effectsUrl() { return folderUrl("effects"); }
std::string ResourcesManager::eyeUrl() { return folderUrl("eye"); }
std::string ResourcesManager::bodyUrl() { return folderUrl("body"); }
std::string ResourcesManager::eyelashUrl() { return folderUrl("lash"); }
std::string ResourcesManager::clothesUrl() { return folderUrl("clothes"); }
std::string ResourcesManager::miscUrl() { return folderUrl("misc"); }

std::string ResourcesManager::getUrlFromName(const std::string& n) {
  // Every name beginning with "P" (particle effects, uploads) is an effect; otherwise the
  // folder of the kind whose key begins the name.
  if (!n.empty() && n[0] == 'P') return effectsUrl();
  const kinds::Kind* kind = kinds::ofKey(pictureKey(n));
  return folderUrl(kind ? kind->folder : "misc");
}

void ResourcesManager::fill(Collection& collection, const std::string& folder) {
  // A filled collection is kept, so a repeated LoadAll() loads only what is still empty; a folder
  // that gave nothing is tried again.
  if (!collection.empty()) return;
  collection = engine::Resources::loadAll(folder);
}

void ResourcesManager::LoadAll() {
  fill(brows, "ebrows");
  fill(lips, "l_ps");
  fill(xtra, "xtra");
  fill(nose, "n_se");
  fill(bangs, "b_");
  fill(hair, "bh");
  fill(clothes, "clothes");
  fill(bg, "bg");
  fill(body, "body");
  fill(eyes, "ey");
}

// Matches the collection name in the kind's registry entry exactly, so "eye" and "eyes" stay
// apart. Null means that no member has that name, and getSprite() then returns null as well.
ResourcesManager::Collection* ResourcesManager::collectionFor(itemType it) {
  const std::pair<std::string_view, Collection ResourcesManager::*> members[] = {
      {"eye", &ResourcesManager::eye},     {"eyes", &ResourcesManager::eyes},   {"brows", &ResourcesManager::brows},
      {"lips", &ResourcesManager::lips},   {"nose", &ResourcesManager::nose},   {"bangs", &ResourcesManager::bangs},
      {"hair", &ResourcesManager::hair},   {"clothes", &ResourcesManager::clothes}, {"bg", &ResourcesManager::bg},
      {"body", &ResourcesManager::body},   {"xtra", &ResourcesManager::xtra},
  };
  const std::string_view name = kinds::of(it).lookup.collection;
  for (const auto& [collection, member] : members)
    if (collection == name) return &(this->*member);
  return nullptr;
}

engine::SpritePtr ResourcesManager::getSprite(itemType it, const std::string& name) {
  Collection* collection = collectionFor(it);
  if (!collection) return nullptr;
  const kinds::Kind& kind = kinds::of(it);
  int start = 0, count = 0;
  if (kind.lookup.hasRow()) {
    start = ItemLookup[static_cast<std::size_t>(it)][0];
    count = ItemLookup[static_cast<std::size_t>(it)][1];
  } else {
    count = static_cast<int>(collection->size());
    // Uploads are recognised only for kinds without a row. They are loaded from their path instead
    // of the collection, take the kind's key as their name and skip the unlock check.
    if (kind.takesUploads && isUploadName(name)) {
      auto picture = findPath(std::string(uploadPath(name)));
      picture->name = std::string(kind.key());
      return picture;
    }
  }
  const auto entry = [&](int i) -> engine::SpritePtr {
    // A row's range does not depend on how many pictures were loaded, so an index past the end
    // gives null here instead of an invalid access.
    if (i < 0 || i >= static_cast<int>(collection->size())) return nullptr;
    return (*collection)[static_cast<std::size_t>(i)];
  };
  const auto unlocked = [&](int i) { return engine::Prefs::getInt(itemId(it, i), 0) != 0; };
  const bool iap = kind.extraLookupEntry;

  // With a zero count and no extra entry, the picture at start is returned whatever name was asked
  // for. If it is locked, both paths below end in null, since the search range is empty.
  if (count == 0 && !iap && unlocked(start)) return entry(start);
  if (name.empty()) {
    const int r = count == 0 ? start : engine::Random::range(start, start + count);
    return unlocked(r) ? entry(r) : nullptr;
  }
  const std::string wanted = VLRUtils::FromLegacyString(name);
  // The extra entry sits directly after the row: start 10 and count 3 search 10 to 12 without it
  // and 10 to 13 with it.
  const int end = start + count + (iap ? 1 : 0);
  for (int i = start; i < end; ++i) {
    auto picture = entry(i);
    // The lock is tested per index, so a locked picture does not end the search and a later
    // unlocked one of the same name can still match.
    if (picture && picture->name == wanted && unlocked(i)) return picture;
  }
  return nullptr;
}

engine::SpritePtr ResourcesManager::findPath(const std::string& name) {
  engine::TexturePtr texture = VLRUtils::getTextureFromPath(name, nullptr);
  engine::log::info("now creating sprite");
  return engine::Sprite::fromTexture(texture, name, {0.5f, 0.5f});
}
