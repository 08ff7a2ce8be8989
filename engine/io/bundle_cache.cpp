#include "engine/io/bundle_cache.h"

#include "engine/base/engine_context.h"
#include "engine/base/log.h"
#include "engine/base/name_hash.h"
#include "engine/io/detail/background_work.h"
#include "engine/io/detail/deferred_calls.h"
#include "engine/io/paths.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

using Key = std::pair<std::string, std::uint32_t>;

struct Waiter {
  BundleCache::Id id = 0;
  BundleCache::Callback callback;
};

struct Pending {
  std::vector<Waiter> waiters;
  WebRequest::Id request = 0;
  std::string partPath;
};

WebRequestOptions defaultOptions() {
  WebRequestOptions o;
  o.maxBytes = 256u << 20;
  return o;
}

struct State {
  static constexpr ContextSlot kSlot = ContextSlot::BundleCache;
  // Shut-down cancels the downloads in flight and unloads the open bundles.
  ~State() { BundleCache::reset(); }
  bool initialised = false;
  BundleCache::Id nextId = 1;
  std::map<Key, Pending> pending;
  std::map<BundleCache::Id, Key> waiterKeys;
  std::map<Key, BundlePtr> loaded;
  WebRequestOptions options = defaultOptions();
  // Cached files dropped this run because a picture in them did not read: each is dropped
  // (and so downloaded again) once a run, so a disk that keeps damaging it cannot loop.
  std::set<Key> refetched;
  unsigned partCounter = 0;
};

State& state() { return EngineContext::current().state<State>(); }

std::string entryFolder(const std::string& url) { return BundleCache::folder() + "/" + nameHash(url); }
std::string bundleFileName(std::uint32_t version) { return "v" + std::to_string(version) + ".bundle"; }
std::string bundlePath(const std::string& url, std::uint32_t version) {
  return entryFolder(url) + "/" + bundleFileName(version);
}

// The "address" file tells hash collisions apart; it holds the address without its
// credentials, which are never written to disk.
bool addressMatches(const std::string& url) {
  auto stored = readFile(entryFolder(url) + "/address", 64u << 10);
  return stored && *stored == addressWithoutCredentials(url);
}

Status syncPath(const std::string& path, bool folder) {
  const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) return makeError("cannot open " + path + ": " + std::strerror(errno));
  const int synced = ::fsync(fd);
  const int savedErrno = errno;
  ::close(fd);
  if (synced != 0 && !folder) return makeError("cannot flush " + path + ": " + std::strerror(savedErrno));
  return {};
}

void complete(const Key& key, const Result<BundlePtr>& result) {
  State& s = state();
  const auto it = s.pending.find(key);
  if (it == s.pending.end()) return;
  std::vector<Waiter> waiters = std::move(it->second.waiters);
  s.pending.erase(it);
  for (const Waiter& w : waiters) s.waiterKeys.erase(w.id);
  // Waiters may load or cancel again from their callbacks; the entry is gone by now.
  for (const Waiter& w : waiters)
    if (w.callback) w.callback(result);
}

// A picture of a cached file did not read: the file goes and the next load downloads it.
void onDamaged(const Key& key) {
  State& s = state();
  const std::string address = addressForLog(key.first);
  if (!s.refetched.insert(key).second) {
    log::warn("bundle cache: {} version {} is damaged again; it is not downloaded again before the next start",
              address, key.second);
    return;
  }
  log::warn("bundle cache: a picture of {} version {} does not read; the cached file is dropped and downloads again",
            address, key.second);
  std::error_code ec;
  fs::remove(bundlePath(key.first, key.second), ec);
  if (const auto it = s.loaded.find(key); it != s.loaded.end()) {
    const BundlePtr bundle = it->second;
    s.loaded.erase(it);
    bundle->unload();
  }
}

void keepLoaded(const Key& key, const BundlePtr& bundle) {
  bundle->setDamageHandler([key] { onDamaged(key); });
  state().loaded[key] = bundle;
}

// Moves a checked download into place: address file, rename, folder flush, older versions out.
Status storeDownload(const Key& key, const std::string& part) {
  const std::string dir = entryFolder(key.first);
  const std::string final = bundlePath(key.first, key.second);
  if (Status s = syncPath(part, false); !s) return s;
  if (!addressMatches(key.first)) {
    // A new address, or another one with the same hash: this one takes the folder over.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.size() > 7 && name.compare(name.size() - 7, 7, ".bundle") == 0) fs::remove(entry.path(), ec);
    }
    if (Status s = writeFileAtomically(dir + "/address", addressWithoutCredentials(key.first)); !s) return s;
  }
  if (std::rename(part.c_str(), final.c_str()) != 0) {
    return makeError("cannot move the download into " + final + ": " + std::strerror(errno));
  }
  (void)syncPath(dir, true);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name != bundleFileName(key.second) && name.size() > 7 && name.compare(name.size() - 7, 7, ".bundle") == 0) {
      fs::remove(entry.path(), ec);
    }
  }
  return {};
}

void onChecked(const Key& key, const std::string& part, const Status& checked);

void onDownloaded(const Key& key, const WebResponse& response) {
  State& s = state();
  const auto it = s.pending.find(key);
  if (it == s.pending.end()) return;
  const std::string part = it->second.partPath;
  it->second.request = 0;
  if (!response.ok()) {
    complete(key, makeError(response.error));
    return;
  }
  // The full check decodes every picture: it runs on a worker so that a large or hostile
  // download never holds up the frame, and its verdict comes back through poll().
  detail::runInBackground<Status>(
      [part]() -> Status {
        auto checked = Bundle::open(part, Bundle::Check::Full);
        if (!checked) return makeError(checked.error());
        checked.value()->unload();
        return {};
      },
      [key, part](Status checked) { onChecked(key, part, checked); });
}

void onChecked(const Key& key, const std::string& part, const Status& checked) {
  State& s = state();
  const auto it = s.pending.find(key);
  if (it == s.pending.end() || it->second.partPath != part) {
    ::unlink(part.c_str());  // nobody waits for this download any more
    return;
  }
  if (!checked) {
    ::unlink(part.c_str());
    // The temporary file's name means nothing to a reader of the log.
    std::string why = checked.error();
    if (why.rfind(part, 0) == 0) why.replace(0, part.size(), "the download");
    complete(key, makeError(why));
    return;
  }
  if (Status stored = storeDownload(key, part); !stored) {
    ::unlink(part.c_str());
    complete(key, makeError(stored.error()));
    return;
  }
  auto bundle = Bundle::open(bundlePath(key.first, key.second));
  if (!bundle) {
    complete(key, makeError(bundle.error()));
    return;
  }
  log::info("bundle cache: kept {} version {}", addressForLog(key.first), key.second);
  keepLoaded(key, bundle.value());
  complete(key, bundle.value());
}

void startDownload(const Key& key) {
  State& s = state();
  const auto it = s.pending.find(key);
  if (it == s.pending.end()) return;
  const std::string dir = entryFolder(key.first);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    complete(key, makeError("cannot create the cache folder " + dir + ": " + ec.message()));
    return;
  }
  it->second.partPath = dir + "/" + bundleFileName(key.second) + ".part-" + std::to_string(::getpid()) + "-" +
                        std::to_string(++s.partCounter);
  WebRequestOptions options = s.options;
  options.bodyFile = it->second.partPath;
  it->second.request = WebRequest::get(key.first, [key](const WebResponse& r) { onDownloaded(key, r); }, options);
}

// The first step of a load, run from poll(): loaded, cached, or downloaded.
void begin(const Key& key) {
  State& s = state();
  if (!s.pending.count(key)) return;  // every waiter cancelled meanwhile
  if (const auto it = s.loaded.find(key); it != s.loaded.end() && it->second->isLoaded()) {
    complete(key, it->second);
    return;
  }
  if (BundleCache::isCached(key.first, key.second)) {
    const std::string path = bundlePath(key.first, key.second);
    auto bundle = Bundle::open(path);
    if (bundle) {
      keepLoaded(key, bundle.value());
      complete(key, bundle.value());
      return;
    }
    log::warn("bundle cache: {}; downloading it again", bundle.error());
    std::error_code ec;
    fs::remove(path, ec);
  }
  startDownload(key);
}

}  // namespace

std::string BundleCache::folder() { return Paths::persistentDataPath() + "/BundleCache"; }

bool BundleCache::ready() {
  State& s = state();
  if (!s.initialised) {
    s.initialised = true;
    std::error_code ec;
    fs::create_directories(folder(), ec);
    if (ec) log::warn("bundle cache: cannot create {}: {}", folder(), ec.message());
    else removeAbandonedTemporaryFiles(folder());  // downloads cut short by a crash
  }
  return true;
}

BundleCache::Id BundleCache::load(const std::string& url, std::uint32_t version, Callback callback) {
  State& s = state();
  ready();
  const Id id = s.nextId++;
  const Key key{url, version};
  const bool first = !s.pending.count(key);
  s.pending[key].waiters.push_back(Waiter{id, std::move(callback)});
  s.waiterKeys.emplace(id, key);
  if (first) detail::deferToPoll([key] { begin(key); });
  return id;
}

void BundleCache::cancel(Id id) {
  State& s = state();
  const auto k = s.waiterKeys.find(id);
  if (k == s.waiterKeys.end()) return;
  const Key key = k->second;
  s.waiterKeys.erase(k);
  const auto it = s.pending.find(key);
  if (it == s.pending.end()) return;
  auto& waiters = it->second.waiters;
  std::erase_if(waiters, [id](const Waiter& w) { return w.id == id; });
  if (waiters.empty()) {
    if (it->second.request) WebRequest::cancel(it->second.request);
    s.pending.erase(it);
  }
}

bool BundleCache::isCached(const std::string& url, std::uint32_t version) {
  std::error_code ec;
  return fs::is_regular_file(bundlePath(url, version), ec) && addressMatches(url);
}

std::vector<BundlePtr> BundleCache::loadedBundles() {
  std::vector<BundlePtr> out;
  auto& loaded = state().loaded;
  for (auto it = loaded.begin(); it != loaded.end();) {
    if (it->second->isLoaded()) {
      out.push_back(it->second);
      ++it;
    } else {
      it = loaded.erase(it);
    }
  }
  return out;
}

void BundleCache::unloadAll() {
  auto& loaded = state().loaded;
  for (auto& [key, bundle] : loaded) bundle->unload();
  loaded.clear();
}

void BundleCache::setRequestOptions(const WebRequestOptions& options) {
  state().options = options;
  state().options.bodyFile.clear();
}

const WebRequestOptions& BundleCache::requestOptions() { return state().options; }

void BundleCache::reset() {
  State& s = state();
  for (auto& [key, p] : s.pending)
    if (p.request) WebRequest::cancel(p.request);
  s.pending.clear();
  s.waiterKeys.clear();
  unloadAll();
  s.options = defaultOptions();
  s.refetched.clear();
  s.initialised = false;
}

}  // namespace engine
