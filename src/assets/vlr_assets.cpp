/*
 * Looks pictures up by name and keeps bought ones on the device. A lookup tries the cache file
 * together with the size the wallet holds for it, then the folder's bundle, which getBundle hands
 * over from the registry or has GetAssetBundle download as a routine on the object routineOwner
 * picks. Requests for one address meet in a shared AssetBundleRef, whose downloading flag makes
 * the later ones wait. Buying runs the other way: pixels go to the file first, then their size to
 * the wallet. LoadAll records in the preference "cache" whether a preload was complete, and
 * checkInternetConnection can rely on that instead of probing.
 */
#include "src/assets/vlr_assets.h"

#include "src/lang/notification_manager.h"

#include "engine/base/log.h"
#include "engine/io/bundle_cache.h"
#include "engine/io/config.h"
#include "engine/io/detail/safe_name.h"
#include "engine/io/image_codec.h"
#include "engine/io/paths.h"
#include "engine/io/prefs.h"
#include "engine/io/web_request.h"
#include "engine/motion/routines.h"
#include "engine/scene/scene.h"
#include "src/assets/detail/cache_file.h"
#include "src/assets/wallet.h"
#include "src/core/vlr_utils.h"
#include "src/lang/vlr_lang.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace {

namespace fs = std::filesystem;
using engine::BundlePtr;
using engine::SpritePtr;

// Held weakly, since the object belongs to its scene and may go at any time; routineOwner then
// finds nothing here and moves on to the fallback.
engine::Weak<engine::GameObject>& ownerSet() {
  static engine::Weak<engine::GameObject> owner;
  return owner;
}

engine::Weak<engine::GameObject>& ownerFallback() {
  static engine::Weak<engine::GameObject> owner;
  return owner;
}

// Passes over null, inactive and dying objects alike, so that no download is started on an object
// that is about to take its routines with it.
bool usable(const engine::GameObject* o) { return o && o->activeInHierarchy() && !o->isDestroyPending(); }

// Names become file names in AssetData/, so anything that could leave that folder is refused.
bool checkName(const std::string& name, const char* what) {
  if (engine::detail::isSafeFileName(name)) return true;
  engine::log::warn("VLRAssets: refusing to {} the picture name \"{}\"", what, name);
  return false;
}

// A card over the menu while it is open; the log otherwise.
void notify(const std::string& text) { NotificationManager::notifyOrLog(text); }

// Ends a bundle load nobody waits for any more when its routine is destroyed early (the
// owner went away), and frees the registry entry for the next request.
struct DownloadGuard {
  engine::BundleCache::Id id = 0;
  std::shared_ptr<AssetBundleRef> entry;
  // Set by GetAssetBundle once the entry holds its result. While it is false, the destructor
  // treats the load as abandoned.
  bool finished = false;
  DownloadGuard(engine::BundleCache::Id loadId, std::shared_ptr<AssetBundleRef> ref)
      : id(loadId), entry(std::move(ref)) {}
  // Not copyable: the destructor of a second copy would cancel a load that is still wanted.
  DownloadGuard(const DownloadGuard&) = delete;
  DownloadGuard& operator=(const DownloadGuard&) = delete;
  ~DownloadGuard() {
    if (finished) return;
    engine::BundleCache::cancel(id);
    // Later requests for the address wait on this flag. Left true, it would keep them waiting for
    // a routine that no longer exists, and new requests would join them instead of downloading.
    entry->downloading = false;
  }
};

}  // namespace

std::string VLRAssets::probeUrl() {
  return engine::expandResourceAddress(engine::Config::getString(kProbeUrlKey, kDefaultProbeUrl));
}

std::string VLRAssets::cachePath(const std::string& spriteName) {
  return engine::Paths::persistentDataPath() + "/AssetData/" + spriteName + ".raw";
}

void VLRAssets::setRoutineOwner(engine::GameObject* owner) { ownerSet() = owner; }

// Tries the owner that was set, then the fallback, and creates a new fallback only when neither is
// usable. The choice is made afresh for each download, so an owner set later takes over from the
// fallback for the downloads that follow.
engine::GameObject* VLRAssets::routineOwner() {
  if (engine::GameObject* o = ownerSet().get(); usable(o)) return o;
  if (engine::GameObject* f = ownerFallback().get(); usable(f)) return f;
  engine::Scene* stage = engine::SceneManager::getSceneByBuildIndex(0);
  if (!stage) return nullptr;
  engine::GameObject* f = engine::GameObject::create("VLRAssets", *stage);
  ownerFallback() = f;
  return f;
}

// ---- Pictures ---------------------------------------------------------------------------

void VLRAssets::getSpriteFromAsset(const std::string& spriteName, const std::string& url, SpriteCallback callback) {
  // Checked here although LoadSpriteLocal checks again: a null from there also means "not cached",
  // and a refused name would go on to the bundle.
  if (!checkName(spriteName, "look up")) {
    if (callback) callback(nullptr, false);
    return;
  }
  if (SpritePtr local = LoadSpriteLocal(spriteName)) {
    if (callback) callback(std::move(local), true);
    return;
  }
  // A bundle that is loaded answers at once, as callers expect; one that arrives later has
  // its picture decoded on a worker, so a large picture does not hold up that frame.
  const auto known = dictAssetBundleRefs.find(url);
  // Worked out before getBundle is called. Inside its callback a bundle that has just arrived
  // counts as loaded too, so the two cases could no longer be told apart.
  const bool atOnce = known != dictAssetBundleRefs.end() && known->second->assetBundle &&
                      known->second->assetBundle->isLoaded();
  getBundle(url, [spriteName, atOnce, callback = std::move(callback)](const BundlePtr& bundle) {
    if (!bundle || atOnce) {
      SpritePtr sprite = bundle ? bundle->loadSprite(spriteName) : nullptr;
      if (callback) callback(std::move(sprite), false);
      return;
    }
    bundle->loadSpriteAsync(spriteName, [callback](SpritePtr sprite) {
      if (callback) callback(std::move(sprite), false);
    });
  });
}

// The cache file holds bare RGBA bytes without a header, so width and height must come from the
// wallet record; a file with no size there is treated as not cached.
SpritePtr VLRAssets::LoadSpriteLocal(const std::string& spriteName) {
  if (!checkName(spriteName, "read")) return nullptr;
  const std::string path = cachePath(spriteName);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return nullptr;
  const GameData data = VLRUtils::GetData();
  const auto size = data.SpriteDimensions.find(spriteName);
  if (size == data.SpriteDimensions.end()) return nullptr;
  const int width = size->second[0];
  const int height = size->second[1];
  // The size comes from a file on the device and decides the allocation below, so it is held to 1
  // up to kMaxImageSide on both sides first.
  if (width < 1 || height < 1 || width > engine::kMaxImageSide || height > engine::kMaxImageSide) {
    engine::log::warn("VLRAssets: the wallet gives \"{}\" the size {} x {}; not using its cache file", spriteName,
                      width, height);
    return nullptr;
  }
  // Four bytes per pixel: a 512 x 256 picture needs 524,288. The cast comes first so that the
  // whole product is computed as std::size_t and not as int.
  engine::ImageData blank{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  auto texture = engine::Texture::create(std::move(blank), spriteName);
  // Success is recognised by identity: the same texture comes back when the file's pixels were put
  // into it, and anything else counts as a failed read.
  if (VLRUtils::getTextureFromPath(path, texture) != texture) return nullptr;  // logged there
  return engine::Sprite::fromTexture(texture, spriteName, {0.5f, 0.5f});
}

// ---- Bundles ----------------------------------------------------------------------------

void VLRAssets::getBundle(const std::string& url, BundleCallback callback) {
  // An entry alone is not enough, since it may still be downloading, have failed, or hold a bundle
  // that was unloaded; those cases go on to GetAssetBundle.
  if (const auto it = dictAssetBundleRefs.find(url); it != dictAssetBundleRefs.end()) {
    const BundlePtr& bundle = it->second->assetBundle;
    if (bundle && bundle->isLoaded()) {
      if (callback) callback(bundle);
      return;
    }
  }
  engine::GameObject* owner = routineOwner();
  if (!owner) {
    engine::log::warn("VLRAssets: no portrait stage to download {} on", engine::addressForLog(url));
    if (callback) callback(nullptr);
    return;
  }
  engine::startRoutine(owner, GetAssetBundle(url, std::move(callback)));
}

// Takes url and callback by value because the routine's frame outlives the call that started it.
// Nothing is awaited between looking up the entry and marking or registering it, so two requests
// on the main thread cannot both start a download for one address.
engine::Routine VLRAssets::GetAssetBundle(std::string url, BundleCallback callback) {
  std::shared_ptr<AssetBundleRef> entry;
  if (const auto it = dictAssetBundleRefs.find(url); it != dictAssetBundleRefs.end()) {
    entry = it->second;
    if (entry->downloading || (entry->assetBundle && entry->assetBundle->isLoaded())) {
      // Predicates capture plain pointers to state the frame keeps alive: GCC 12 releases a
      // non-trivial capture of a co_await operand twice (a shared_ptr loses a reference).
      const AssetBundleRef* waitedFor = entry.get();
      co_await engine::until([waitedFor] { return !waitedFor->downloading; });
      // A request that waited shares the outcome, failure included: it delivers no bundle then and
      // does not retry by itself. Only a request made afterwards starts a new download.
      if (callback) callback(entry->assetBundle);
      co_return;
    }
    // The earlier download ended without a bundle: this request tries again.
    entry->assetBundle = nullptr;
    entry->downloading = true;
  } else {
    entry = std::make_shared<AssetBundleRef>(true);
    dictAssetBundleRefs[url] = entry;
  }

  co_await engine::until([] { return engine::BundleCache::ready(); });
  // Shared with the load's callback, so an answer that comes after this frame is gone still has
  // somewhere valid to be written.
  auto outcome = std::make_shared<std::optional<engine::Result<BundlePtr>>>();
  // Created together with the load, so that from here on an early end of the routine, at whichever
  // co_await, cancels the load and releases the entry.
  DownloadGuard guard(
      engine::BundleCache::load(url, kBundleVersion, [outcome](const engine::Result<BundlePtr>& r) { *outcome = r; }),
      entry);
  const auto* arrived = outcome.get();
  co_await engine::until([arrived] { return arrived->has_value(); });

  BundlePtr bundle;
  if (!outcome->value()) {
    engine::log::warn("HTTP ERROR: {} ({})", outcome->value().error(), engine::addressForLog(url));
    co_await engine::nextFrame();
  } else {
    bundle = outcome->value().value();
  }
  // Bundle and flag change with no co_await between them, so a waiting request that sees
  // downloading drop also sees the final bundle. After a failure the bundle is null, which lets
  // the next request try again.
  entry->assetBundle = bundle;
  entry->downloading = false;
  guard.finished = true;
  if (callback) callback(entry->assetBundle);
}

void VLRAssets::LoadAll(const std::vector<std::string>& urls) {
  unloadAll();
  engine::log::info("LOAD ALL ASSET BUNDLES");
  struct Preload {
    std::size_t waiting = 0;
    bool failed = false;
  };
  auto preload = std::make_shared<Preload>();
  // The full count is set before the first request, because getBundle may call back at once, for
  // example when there is no owner. Counting up inside the loop could reach zero after the first
  // folder and store "cache" too early.
  preload->waiting = urls.size();
  for (const std::string& url : urls) {
    engine::log::info("getting {}", engine::addressForLog(url));
    getBundle(url, [preload](const BundlePtr& bundle) {
      if (!bundle) preload->failed = true;
      if (--preload->waiting > 0) return;
      // Only a preload in which every folder arrived lets the connection check rely on the
      // engine cache; any failure makes it probe the network again.
      engine::Prefs::setInt("cache", preload->failed ? 0 : 1);
    });
  }
}

// Entries of downloads still running leave the registry but stay alive through their routines, so
// a new request for the same address gets an entry of its own.
void VLRAssets::unloadAll() {
  engine::log::info("UNLOAD ALL ASSET BUNDLES");
  for (auto& [url, entry] : dictAssetBundleRefs)
    if (entry->assetBundle) entry->assetBundle->unload();
  engine::BundleCache::unloadAll();
  if (!dictAssetBundleRefs.empty()) dictAssetBundleRefs = {};
}

// ---- Bought pictures --------------------------------------------------------------------

void VLRAssets::PurchaseSpriteToLocal(const SpritePtr& sprite, std::function<void(bool)> callback) {
  auto done = [&callback](bool ok) {
    if (callback) callback(ok);
  };
  // What gets stored is the texture's pixel array, so a render texture or an empty array leaves
  // nothing to write.
  if (!sprite || !sprite->texture || sprite->texture->isRenderTexture() || sprite->texture->image().rgba.empty()) {
    engine::log::warn("VLRAssets: a picture without pixels cannot be kept");
    done(false);
    return;
  }
  const std::string name = sprite->name;
  if (!checkName(name, "keep")) {
    done(false);
    return;
  }
  const engine::ImageData& pixels = sprite->texture->image();
  const GameData::SpriteSize size{pixels.width, pixels.height};
  GameData data = VLRUtils::GetData();
  const auto known = data.SpriteDimensions.find(name);
  // A picture of the same name but another size counts as unknown: with 256 x 256 on record and
  // 512 x 512 bought, the file is written again and the size replaced.
  const bool sizeKnown = known != data.SpriteDimensions.end() && known->second == size;
  const std::string path = cachePath(name);
  std::error_code ec;
  if (sizeKnown && fs::is_regular_file(path, ec)) return;  // already cached

  // The pixels first: a full disk then leaves neither the file nor a size for it. A file
  // without its size would be ignored, a size without its file too.
  fs::create_directories(fs::path(path).parent_path(), ec);
  if (auto failed = assets_detail::replaceFile(path, pixels.rgba)) {
    const int lang = engine::Prefs::getInt("Lang");
    engine::log::warn("VLRAssets: {}", failed->message);
    if (IsDiskFull(failed->code)) notify(VLRLang::NotEnoughMemory(lang, name));
    else notify(failed->message + VLRLang::DownloadFailed(lang, name));
    done(false);
    return;
  }
  if (!sizeKnown) {
    // Added to the record read above, since SaveData replaces the whole wallet and the balance and
    // other sizes must go along unchanged.
    data.SpriteDimensions[name] = size;
    VLRUtils::SaveData(data);
    // SaveData returns nothing, so reading the wallet back is how a failed write is noticed here.
    const GameData stored = VLRUtils::GetData();
    const auto check = stored.SpriteDimensions.find(name);
    if (check == stored.SpriteDimensions.end() || check->second != size) {
      // The wallet did not take the size (its write failure is logged): without it the file
      // is never used, so it goes.
      fs::remove(path, ec);
      notify("The wallet could not be written" + VLRLang::DownloadFailed(engine::Prefs::getInt("Lang"), name));
      done(false);
      return;
    }
  }
  done(true);
}

// Picks the text for the person: ENOSPC leads to the message about missing room, while EACCES, for
// example, gives the error's own message with the download-failed text.
bool VLRAssets::IsDiskFull(int errorCode) {
  return errorCode == ENOSPC || errorCode == EDQUOT || errorCode == EFBIG;
}

// ---- Connectivity -----------------------------------------------------------------------

engine::Routine VLRAssets::checkInternetConnection(std::function<void(bool)> action, bool checkCache) {
  // The stored 1 comes from the last preload that finished with every folder delivered, so no
  // request is sent and action runs without waiting.
  if (checkCache && engine::Prefs::getInt("cache") == 1) {
    if (action) action(true);
    co_return;
  }
  engine::WebRequestOptions options;
  // Five seconds to connect and ten in all bound the wait, and the body may have at most 1,048,576
  // bytes, since only success or failure matters.
  options.connectTimeoutMs = 5'000;
  options.totalTimeoutMs = 10'000;
  options.maxBytes = 1u << 20;
  // Empty until the response arrives, which keeps "no answer yet" apart from a false answer. It is
  // shared with the response callback for the case that the routine ends first.
  auto answer = std::make_shared<std::optional<bool>>();
  const std::string url = probeUrl();
  const engine::WebRequest::Id id = engine::WebRequest::get(
      url,
      [answer, url](const engine::WebResponse& r) {
        if (!r.ok()) engine::log::info("connection check: {} ({})", r.error, engine::addressForLog(url));
        *answer = r.ok();
      },
      options);
  // Covers the routine being destroyed while it waits: the request is then cancelled and action is
  // not called.
  struct CancelOnExit {
    engine::WebRequest::Id id;
    ~CancelOnExit() { engine::WebRequest::cancel(id); }  // nothing once delivered
  } cancelOnExit{id};
  const auto* answered = answer.get();
  co_await engine::until([answered] { return answered->has_value(); });
  if (action) action(**answer);
}
