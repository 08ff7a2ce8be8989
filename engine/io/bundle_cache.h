#pragma once
// The bundle cache: asset bundles by address and version, kept on disk in the data folder
// so that a bundle downloads once per version and then loads without network.
//
// load(url, version) answers, in this order: the bundle already loaded for that address and
// version; the cached file, after its structure check; otherwise a download. A download goes
// to a temporary file beside its final place, must pass the full bundle check (every picture
// decodes), and only then is renamed into place, so the cache never holds half a bundle or
// one that failed the check. Keeping a new version removes the older ones of that address.
// A cached file that no longer passes its check is removed and downloaded again, and so is
// one in which a picture does not read when it is first asked for (once a run).
//
// Layout: BundleCache/<16 hex digits of the address's FNV-1a hash>/ holding "address" (the
// address without any "user:password@", to tell hash collisions apart) and
// "v<version>.bundle".
//
// Several loads of the same address and version share one download. Results arrive through
// callbacks from WebRequest::poll(), never from inside load().
//
// Main thread only.

#include "engine/base/result.h"
#include "engine/io/bundle.h"
#include "engine/io/web_request.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class BundleCache {
 public:
  using Id = std::uint64_t;  // 0 is never a load
  using Callback = std::function<void(const Result<BundlePtr>&)>;

  // Persistent data folder + "/BundleCache".
  static std::string folder();
  // Ready once the cache has set up its folder, at the first call (which also removes
  // downloads left over by processes that are gone). A cache whose folder cannot be created
  // is ready too and fails each download with the reason, so nobody waits on it forever.
  static bool ready();

  // Delivers the bundle of url at version, or the reason it is not available; the callback
  // runs exactly once unless cancelled.
  static Id load(const std::string& url, std::uint32_t version, Callback callback);
  // Drops the callback; a download nobody waits for any more stops.
  static void cancel(Id id);

  // Whether a checked file for url and version is on disk.
  static bool isCached(const std::string& url, std::uint32_t version);
  // Bundles loaded through the cache and not unloaded since.
  static std::vector<BundlePtr> loadedBundles();
  // Unloads every bundle loaded through the cache.
  static void unloadAll();

  // Timeouts and the byte limit of downloads (the body file is the cache's own). The
  // default limit is 256 MiB, the web request defaults otherwise.
  static void setRequestOptions(const WebRequestOptions& options);
  static const WebRequestOptions& requestOptions();
  // Forgets loads in progress without callbacks, unloads everything and restores the
  // default options; files on disk stay (tests).
  static void reset();
};

}  // namespace engine
