#include "src/assets/resources_manager.h"

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/io/config.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/io/web_request.h"
#include "src/core/vlr_utils.h"

namespace {

ResourcesManager* instance = nullptr;

// Kinds 0 to 47: collection, first index, count.
struct LookupRow {
  const char* collection;
  int first;
  int count;
};
constexpr LookupRow kLookup[48] = {
    {"eye", 1, 0},     {"eye", 2, 0},     {"eye", 0, 0},     {"eye", 4, 4},     {"eye", 3, 0},
    {"eye", 8, 2},     {"clothes", 9, 8}, {"clothes", 0, 2}, {"clothes", 2, 3}, {"clothes", 5, 3},
    {"clothes", 8, 0}, {"xtra", 0, 0},    {"xtra", 1, 0},    {"xtra", 2, 0},    {"xtra", 3, 0},
    {"xtra", 4, 2},    {"xtra", 6, 4},    {"xtra", 10, 0},   {"xtra", 11, 0},   {"xtra", 13, 0},
    {"xtra", 15, 0},   {"xtra", 16, 3},   {"xtra", 19, 2},   {"xtra", 21, 0},   {"xtra", 22, 0},
    {"xtra", 23, 0},   {"xtra", 24, 0},   {"xtra", 25, 0},   {"xtra", 26, 0},   {"xtra", 27, 0},
    {"xtra", 28, 3},   {"xtra", 31, 0},   {"xtra", 32, 0},   {"xtra", 33, 0},   {"xtra", 12, 0},
    {"body", 0, 0},    {"body", 1, 0},    {"body", 2, 0},    {"body", 3, 0},    {"body", 4, 0},
    {"body", 5, 0},    {"body", 6, 0},    {"body", 7, 0},    {"body", 8, 0},    {"body", 9, 0},
    {"body", 10, 0},   {"body", 11, 0},   {"body", 12, 0},
};

std::string folderUrl(const char* folder) { return ResourcesManager::baseUrl() + "/" + folder; }

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

ResourcesManager* ResourcesManager::Instance() { return instance; }

void ResourcesManager::setAdID() { rewardedVidID = engine::Config::getString("ads.unit_id", ""); }

void ResourcesManager::awake() {
  if (!instance) instance = this;
  setAdID();
  PopulateItemLookup();
}

void ResourcesManager::onDestroy() {
  if (instance == this) instance = nullptr;
}

void ResourcesManager::PopulateItemLookup() {
  for (int i = 0; i < 48; ++i) ItemLookup[static_cast<std::size_t>(i)] = {kLookup[i].first, kLookup[i].count};
}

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
  auto any = [&](std::initializer_list<const char*> prefixes) {
    for (const char* p : prefixes)
      if (startsWith(n, p)) return true;
    return false;
  };
  if (any({"b_"})) return bangUrl();
  if (any({"bh"})) return hairUrl();
  if (any({"HA"})) return handsUrl();
  if (any({"l_"})) return lipUrl();
  if (any({"eb"})) return browUrl();
  if (!n.empty() && n[0] == 'P') return effectsUrl();
  if (any({"ir", "se"})) return eyeUrl();
  if (any({"br", "cy", "ea"})) return bodyUrl();
  if (any({"e_", "el", "EL", "ES"})) return eyelashUrl();
  if (any({"ch", "hr", "ma", "t_", "ve", "Zt"})) return clothesUrl();
  return miscUrl();
}

void ResourcesManager::fill(Collection& collection, const std::string& folder) {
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

ResourcesManager::Collection* ResourcesManager::collectionFor(itemType it) {
  const int k = static_cast<int>(it);
  if (k >= 0 && k < 48) {
    const std::string_view name = kLookup[k].collection;
    if (name == "eye") return &eye;
    if (name == "clothes") return &clothes;
    if (name == "xtra") return &xtra;
    return &body;
  }
  switch (it) {
    case itemType::ebrow: return &brows;
    case itemType::bh_air: return &hair;
    case itemType::b_ngs: return &bangs;
    case itemType::e_ye: return &eyes;
    case itemType::l_p: return &lips;
    case itemType::n_se: return &nose;
    case itemType::bg: return &bg;
    default: return nullptr;
  }
}

engine::SpritePtr ResourcesManager::getSprite(itemType it, const std::string& name) {
  Collection* collection = collectionFor(it);
  if (!collection) return nullptr;
  const int k = static_cast<int>(it);
  int start = 0, count = 0;
  if (k >= 0 && k < 48) {
    start = ItemLookup[static_cast<std::size_t>(k)][0];
    count = ItemLookup[static_cast<std::size_t>(k)][1];
  } else {
    count = static_cast<int>(collection->size());
    if (it == itemType::bg && isUploadName(name)) {
      auto picture = findPath(std::string(uploadPath(name)));
      picture->name = "bg";
      return picture;
    }
  }
  const auto entry = [&](int i) -> engine::SpritePtr {
    if (i < 0 || i >= static_cast<int>(collection->size())) return nullptr;
    return (*collection)[static_cast<std::size_t>(i)];
  };
  const auto unlocked = [&](int i) { return engine::Prefs::getInt(itemId(it, i), 0) != 0; };
  const bool iap = VLRUtils::getIAPItems().count(it) != 0;

  if (count == 0 && !iap && unlocked(start)) return entry(start);
  if (name.empty()) {
    const int r = count == 0 ? start : engine::Random::range(start, start + count);
    return unlocked(r) ? entry(r) : nullptr;
  }
  const std::string wanted = VLRUtils::FromLegacyString(name);
  const int end = start + count + (iap ? 1 : 0);
  for (int i = start; i < end; ++i) {
    auto picture = entry(i);
    if (picture && picture->name == wanted && unlocked(i)) return picture;
  }
  return nullptr;
}

engine::SpritePtr ResourcesManager::findPath(const std::string& name) {
  engine::TexturePtr texture = VLRUtils::getTextureFromPath(name, nullptr);
  engine::log::info("now creating sprite");
  return engine::Sprite::fromTexture(texture, name, {0.5f, 0.5f});
}
