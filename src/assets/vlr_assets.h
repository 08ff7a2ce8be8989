#pragma once
// VLRAssets: pictures that do not ship with the app. A picture comes from the device cache
// of bought pictures when it is there, otherwise from its folder's asset bundle, which is
// downloaded through the engine's bundle cache (version kBundleVersion) and kept in a
// registry by folder address while the menu is open. Bought pictures are written to the
// device cache so they stay available without network.
//
// Sections: settings and files; the registry and routines; pictures; bundles; bought
// pictures; connectivity.
//
// Answers arrive through callbacks on the main thread, each exactly once per request. A
// request for a folder whose earlier download failed downloads it again (the registry entry
// is reused), so a network that came back is noticed; requests made while that retry runs
// share it.
//
// Picture names become file names only after engine::detail::isSafeFileName accepted them;
// any other name is refused with a warning and gets no picture.
//
// Main thread only.

#include "engine/io/bundle.h"
#include "engine/motion/routine.h"
#include "engine/scene/game_object.h"
#include "src/assets/asset_bundle_ref.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class VLRAssets {
 public:
  // ---- Settings and files ---------------------------------------------------------------

  // The engine cache keeps bundles by address and this version.
  static constexpr std::uint32_t kBundleVersion = 2;
  // The download folders, in preload order.
  static constexpr std::array<const char*, 11> kFolders = {
      "bangs", "hair", "hands", "lips", "brow", "effects", "eye", "body", "lash", "clothes", "misc"};
  // Configuration key of the address fetched to tell whether the device is online.
  static constexpr const char* kProbeUrlKey = "assets.probe_url";
  static constexpr const char* kDefaultProbeUrl = "file://{resources}/bundles/index.json";

  // The configured probe address with "{resources}" expanded (engine::expandResourceAddress).
  static std::string probeUrl();
  // Persistent data folder + "/AssetData/" + spriteName + ".raw"; the caller checks the name.
  static std::string cachePath(const std::string& spriteName);

  // ---- The registry and routines --------------------------------------------------------

  using SpriteCallback = std::function<void(engine::SpritePtr sprite, bool purchased)>;
  using BundleCallback = std::function<void(engine::BundlePtr bundle)>;

  // Folder address -> entry. Entries are shared with the download routines, so a download
  // that outlives unloadAll() finishes on its own entry.
  static inline std::map<std::string, std::shared_ptr<AssetBundleRef>> dictAssetBundleRefs;

  // The object whose routines run the downloads, so they survive the menu scene: the
  // portrait stage's FaceManager object, set when it starts. Until then (or once it is gone)
  // a hidden root object of scene 0, created on first use.
  static void setRoutineOwner(engine::GameObject* owner);
  // nullptr only when scene 0 is not loaded.
  static engine::GameObject* routineOwner();

  // ---- Pictures -------------------------------------------------------------------------

  // Delivers spriteName from folder url: at once with purchased = true from the device
  // cache, otherwise from the folder's bundle with purchased = false, or none (false) when
  // the bundle or the picture is not available.
  static void getSpriteFromAsset(const std::string& spriteName, const std::string& url, SpriteCallback callback);
  // The bought picture from the device cache: its file and its size in the wallet must both
  // be there; pivot at the centre, named spriteName. None otherwise.
  static engine::SpritePtr LoadSpriteLocal(const std::string& spriteName);

  // ---- Bundles --------------------------------------------------------------------------

  // Delivers the folder's bundle (none on failure): at once when the registry has it
  // loaded, otherwise through GetAssetBundle on the routine owner. callback may be empty.
  static void getBundle(const std::string& url, BundleCallback callback);
  // The download routine behind getBundle; waits for a download of the same address that is
  // already running instead of starting another.
  static engine::Routine GetAssetBundle(std::string url, BundleCallback callback);
  // Preloads every folder's bundle after unloadAll(). Stores "cache" = 1 once every folder
  // delivered a bundle and 0 as soon as all have answered and one of them failed.
  static void LoadAll(const std::vector<std::string>& urls);
  // Unloads every bundle, the registry's and any other the engine holds, and empties the
  // registry.
  static void unloadAll();

  // ---- Bought pictures ------------------------------------------------------------------

  // Writes a bought picture's pixels to the device cache (whole or not at all) and its
  // size to the wallet, then callback(true). A picture already cached with that size does
  // nothing and does not call back. On failure the user's notification is logged (disk
  // full or the error with the download-failed text) and callback(false).
  static void PurchaseSpriteToLocal(const engine::SpritePtr& sprite, std::function<void(bool)> callback);
  // Whether a failed write's error code (errno) means the device has no room: no space,
  // quota exceeded, or the file too large for what the system allows.
  static bool IsDiskFull(int errorCode);

  // ---- Connectivity ---------------------------------------------------------------------

  // A routine that calls action(connected): at once with true when checkCache is set and
  // the stored "cache" is 1 (every bundle is on the device), otherwise after fetching the
  // probe address, true when that succeeded.
  static engine::Routine checkInternetConnection(std::function<void(bool)> action, bool checkCache);
};
