// The bundle cache against the loopback server: a bundle downloads once per address and
// version, is checked before it is kept, loads from disk without network afterwards, and a
// failed or rejected download leaves nothing behind.

#include "tests/engine/io_web/web_test_support.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace fs = std::filesystem;
using namespace engine;
using engine::test::pollUntil;

namespace {

// Records what a load delivers and how often. The callback captures this object's address, so a
// Delivery must stay in place until its callback has run or its load is cancelled.
struct Delivery {
  int calls = 0;
  // Empty until something arrives, which keeps "no answer yet" apart from "answered with an
  // error".
  std::optional<Result<BundlePtr>> result;
  BundleCache::Callback callback() {
    return [this](const Result<BundlePtr>& r) {
      ++calls;
      result = r;
    };
  }
  // False while nothing has arrived as well as after a failure. In the first case error() is
  // empty.
  bool ok() const { return result && result->ok(); }
  std::string error() const { return result && !result->ok() ? result->error() : std::string(); }
};

// Every file under the cache folder, relative to it.
std::vector<std::string> cacheFiles() {
  std::vector<std::string> out;
  std::error_code ec;
  // The error_code overloads turn a missing folder, or one that fails part-way, into a shorter or
  // empty list instead of an exception.
  for (fs::recursive_directory_iterator it(BundleCache::folder(), ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) out.push_back(fs::relative(it->path(), BundleCache::folder()).string());
  return out;
}

// Looks for ".bundle" anywhere in the name, so partial files such as "v2.bundle.part-..." count
// too. Other files in the cache, such as the address notes, do not.
bool anyBundleOrPart() {
  for (const std::string& f : cacheFiles())
    if (f.find(".bundle") != std::string::npos) return true;
  return false;
}

class BundleCacheTest : public engine::test::WebTest {};

TEST_F(BundleCacheTest, DownloadIsKeptAndThenLoadsWithoutNetwork) {
  const std::string url = at("/files/good.bundle");
  ASSERT_TRUE(BundleCache::ready());
  EXPECT_FALSE(BundleCache::isCached(url, 2));

  Delivery first;
  BundleCache::load(url, 2, first.callback());
  EXPECT_EQ(first.calls, 0) << "results arrive from poll(), never inside load()";
  ASSERT_TRUE(pollUntil([&] { return first.calls > 0; }));
  ASSERT_TRUE(first.ok()) << first.error();
  ASSERT_TRUE(first.result->value()->loadSprite("b_curl"));
  EXPECT_TRUE(BundleCache::isCached(url, 2));
  EXPECT_EQ(BundleCache::loadedBundles().size(), 1u);

  // Loaded: the same bundle again.
  Delivery again;
  BundleCache::load(url, 2, again.callback());
  ASSERT_TRUE(pollUntil([&] { return again.calls > 0; }));
  // Compares pointers: the cache hands out the bundle it already has in memory.
  EXPECT_EQ(again.result->value(), first.result->value());

  // Unloaded: the cached file answers, without a request.
  BundleCache::unloadAll();
  EXPECT_TRUE(BundleCache::loadedBundles().empty());
  Delivery offline;
  BundleCache::load(url, 2, offline.callback());
  ASSERT_TRUE(pollUntil([&] { return offline.calls > 0; }));
  ASSERT_TRUE(offline.ok()) << offline.error();
  // A different object shows that the bundle was read again from the file. The first delivery
  // still holds the old one, so its address cannot have been reused.
  EXPECT_NE(offline.result->value(), first.result->value());
  EXPECT_TRUE(offline.result->value()->loadSprite("b_elf"));
  // One request for three loads: neither the loaded bundle nor the cached file needed the server.
  EXPECT_EQ(hits("/files/good.bundle"), 1);
  EXPECT_EQ(first.calls + again.calls + offline.calls, 3);
}

TEST_F(BundleCacheTest, TheFullCheckOfADownloadRunsOffTheFrame) {
  WebRequest::setWaitForBackgroundWork(false);  // as on the desktop: poll() never waits
  const std::string url = at("/files/good.bundle");
  Delivery d;
  {
    // With every worker busy the check cannot run: the frames go on, the answer waits.
    engine::test::HeldWorkers held;
    BundleCache::load(url, 2, d.callback());
    // The fixture's size tells when the partial file on disk has all its bytes.
    const auto whole = fs::file_size(engine::test::fixture("good.bundle"));
    // Waits for the moment between the last byte and the end of the check, seen as a ".part" file
    // of full size.
    ASSERT_TRUE(pollUntil([&] {
      if (d.calls > 0) return true;  // checked without a worker: the failure below says so
      for (const std::string& f : cacheFiles())
        if (f.find(".part") != std::string::npos && fs::file_size(BundleCache::folder() + "/" + f) == whole) return true;
      return false;
    }));
    // Twenty more frames give an answer that did not wait for a worker the chance to show itself.
    for (int i = 0; i < 20; ++i) {
      WebRequest::wait(5);
      WebRequest::poll();
    }
    EXPECT_EQ(d.calls, 0) << "the downloaded bundle was checked on the main thread";
    // The file may not count as cached before the check has passed, even though its bytes are all
    // there.
    EXPECT_FALSE(BundleCache::isCached(url, 2));
  }
  // Leaving the block above lets the workers run again, so the check can finish and the answer
  // arrive.
  ASSERT_TRUE(pollUntil([&] { return d.calls > 0; }));
  ASSERT_TRUE(d.ok()) << d.error();
  EXPECT_TRUE(BundleCache::isCached(url, 2));
  EXPECT_TRUE(d.result->value()->loadSprite("b_elf"));

  // A download nobody waits for any more by the time its check ends leaves nothing behind.
  Delivery cancelled;
  const auto id = BundleCache::load(at("/files/empty.bundle"), 2, cancelled.callback());
  // Waits until the server has seen the request, so the cancel below comes after the download has
  // begun and not before.
  ASSERT_TRUE(pollUntil([&] { return hits("/files/empty.bundle") == 1 && WebRequest::pendingCount() <= 1; }));
  BundleCache::cancel(id);
  // The work in progress must still run out, so polling goes on until nothing is pending. The
  // cancelled callback stays silent.
  ASSERT_TRUE(pollUntil([&] { return WebRequest::pendingCount() == 0; }));
  EXPECT_EQ(cancelled.calls, 0);
  EXPECT_FALSE(BundleCache::isCached(at("/files/empty.bundle"), 2));
  for (const std::string& f : cacheFiles()) EXPECT_EQ(f.find(".part"), std::string::npos) << f;
  // The setting is static and would carry over into the tests that follow.
  WebRequest::setWaitForBackgroundWork(true);
}

TEST_F(BundleCacheTest, LoadsOfOneAddressShareADownload) {
  const std::string url = at("/files/good.bundle");
  Delivery a, b, cancelled;
  BundleCache::load(url, 2, a.callback());
  BundleCache::load(url, 2, b.callback());
  // Cancelling one of three loads must not stop the download that the other two still wait for.
  BundleCache::cancel(BundleCache::load(url, 2, cancelled.callback()));
  ASSERT_TRUE(pollUntil([&] { return a.calls && b.calls; }));
  // Extra polls after both answers, so a second call or one for the cancelled load would be
  // counted.
  for (int i = 0; i < 3; ++i) WebRequest::poll();
  EXPECT_EQ(hits("/files/good.bundle"), 1);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1);
  EXPECT_EQ(cancelled.calls, 0);
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(a.result->value(), b.result->value());
}

TEST_F(BundleCacheTest, NewVersionDownloadsAgainAndReplacesTheOldFile) {
  const std::string url = at("/files/good.bundle");
  Delivery v2, v3;
  BundleCache::load(url, 2, v2.callback());
  ASSERT_TRUE(pollUntil([&] { return v2.calls > 0; }));
  BundleCache::load(url, 3, v3.callback());
  ASSERT_TRUE(pollUntil([&] { return v3.calls > 0; }));
  ASSERT_TRUE(v3.ok()) << v3.error();
  // The address is the same, so the second request comes from the version alone.
  EXPECT_EQ(hits("/files/good.bundle"), 2);
  // Version 3 takes the place of version 2 in the cache instead of lying beside it.
  EXPECT_FALSE(BundleCache::isCached(url, 2));
  EXPECT_TRUE(BundleCache::isCached(url, 3));
}

TEST_F(BundleCacheTest, FailedOrRejectedDownloadsLeaveNothingBehind) {
  WebRequestOptions quick;
  // Makes the slow address run into its timeout soon, so the test need not wait for the whole
  // answer.
  quick.totalTimeoutMs = 400;
  BundleCache::setRequestOptions(quick);
  // The reason is a part of the error text. "ransfer" and "onnect" leave out the first letter, so
  // they match in either case.
  struct Case {
    std::string url;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {at("/status/404"), "404"},
      {at("/status/500"), "500"},
      {at("/slow/3/good.bundle"), "Timeout"},
      {at("/truncated/good.bundle"), "ransfer"},
      {at("/wrong/good.bundle"), "the download is not a readable bundle"},
      {at("/files/name_climbs_out.bundle"), "unsafe name \"../x\""},
      {at("/files/not_a_picture.bundle"), "does not decode"},
      {server().closedUrl("/files/good.bundle"), "onnect"},
  };
  // Sized before the first load, because the callbacks keep pointers to the elements and a growing
  // vector would move them.
  std::vector<Delivery> deliveries(cases.size());
  // The loads run side by side, so one failure must not disturb the others or mix up their
  // answers.
  for (std::size_t i = 0; i < cases.size(); ++i) BundleCache::load(cases[i].url, 2, deliveries[i].callback());
  ASSERT_TRUE(pollUntil([&] {
    for (const Delivery& d : deliveries)
      if (!d.calls) return false;
    return true;
  }));
  // Gives a second answer to the same load time to appear before the calls are counted.
  for (int i = 0; i < 3; ++i) WebRequest::poll();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].url);
    EXPECT_EQ(deliveries[i].calls, 1);
    ASSERT_FALSE(deliveries[i].ok());
    EXPECT_NE(deliveries[i].error().find(cases[i].reason), std::string::npos) << deliveries[i].error();
    EXPECT_FALSE(BundleCache::isCached(cases[i].url, 2));
  }
  EXPECT_FALSE(anyBundleOrPart()) << "no bundle or partial download may stay in the cache";
  EXPECT_TRUE(BundleCache::loadedBundles().empty());
}

TEST_F(BundleCacheTest, DamagedCachedFileIsDownloadedAgain) {
  const std::string url = at("/files/good.bundle");
  Delivery first;
  BundleCache::load(url, 2, first.callback());
  ASSERT_TRUE(pollUntil([&] { return first.calls > 0; }));
  // Without this the bundle still in memory would answer and the damaged file would not be read.
  BundleCache::unloadAll();
  for (const std::string& f : cacheFiles())
    if (f.ends_with(".bundle")) std::ofstream(BundleCache::folder() + "/" + f, std::ios::trunc) << "damaged";

  Delivery second;
  BundleCache::load(url, 2, second.callback());
  ASSERT_TRUE(pollUntil([&] { return second.calls > 0; }));
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(hits("/files/good.bundle"), 2);
  EXPECT_TRUE(second.result->value()->loadSprite("b_curl"));
}

TEST_F(BundleCacheTest, CredentialsInTheAddressAreNeverWrittenToDisk) {
  std::string url = at("/files/good.bundle");
  // Inserts a user name and password right after "://", in front of the host.
  url.insert(url.find("://") + 3, "ada:s3cr3t@");
  Delivery d;
  BundleCache::load(url, 2, d.callback());
  ASSERT_TRUE(pollUntil([&] { return d.calls > 0; }));
  ASSERT_TRUE(d.ok()) << d.error();
  // The lookup works with the credentials still in the address, although they are not stored.
  EXPECT_TRUE(BundleCache::isCached(url, 2));
  int addresses = 0;
  for (const std::string& f : cacheFiles()) {
    // The cache keeps a small file with the address next to a bundle; its whole text is compared
    // below.
    if (!f.ends_with("address")) continue;
    ++addresses;
    auto text = readFile(BundleCache::folder() + "/" + f);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find("s3cr3t"), std::string::npos) << *text;
    EXPECT_EQ(*text, addressWithoutCredentials(url));
  }
  // Shows that the loop did check a file; with none found, the checks inside would pass without
  // having run.
  EXPECT_EQ(addresses, 1);
}

// Damages the first picture's pixel data in the cached file, keeping the zip's structure.
void damageCachedPicture() {
  for (const std::string& f : cacheFiles()) {
    if (!f.ends_with(".bundle")) continue;
    const std::string path = BundleCache::folder() + "/" + f;
    auto bytes = readFile(path);
    ASSERT_TRUE(bytes);
    // IDAT is the type of the PNG chunk holding the compressed pixels; its data starts right after
    // these four letters. Finding it here needs the picture to be stored in the zip as it is.
    const std::size_t idat = bytes->find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // Inverts the first eight data bytes, so 0x78 becomes 0x87. The length stays the same and the
    // zip's offsets still fit.
    for (std::size_t i = idat + 4; i < idat + 12; ++i) (*bytes)[i] = static_cast<char>(~(*bytes)[i]);
    ASSERT_TRUE(writeFileAtomically(path, *bytes));
  }
}

TEST_F(BundleCacheTest, ACachedFileWithADamagedPictureDownloadsAgainOnceARun) {
  const std::string url = at("/files/good.bundle");
  // Loads the bundle and asks it for one picture. It uses EXPECT because ASSERT returns without a
  // value, which a lambda returning a SpritePtr does not allow. Polling ends before the local
  // Delivery goes away.
  const auto loadAndAsk = [&](const char* picture) -> SpritePtr {
    Delivery d;
    BundleCache::load(url, 2, d.callback());
    EXPECT_TRUE(pollUntil([&] { return d.calls > 0; }));
    EXPECT_TRUE(d.ok()) << d.error();
    return d.ok() ? d.result->value()->loadSprite(picture) : nullptr;
  };
  ASSERT_TRUE(loadAndAsk("b_curl"));
  BundleCache::unloadAll();
  damageCachedPicture();
  // The load itself succeeds, since a cached file gets the structure check. The damage comes out
  // when loadSprite decodes the picture.
  EXPECT_FALSE(loadAndAsk("b_curl")) << "the structure is whole, the picture is not";
  EXPECT_FALSE(BundleCache::isCached(url, 2)) << "the damaged file is dropped";
  // The bundle must leave memory too, or the next load would be given the same damaged one.
  EXPECT_TRUE(BundleCache::loadedBundles().empty());
  EXPECT_TRUE(loadAndAsk("b_curl")) << "and downloaded again";
  EXPECT_EQ(hits("/files/good.bundle"), 2);

  // Damaged again in the same run: kept, not downloaded again until the next start.
  BundleCache::unloadAll();
  damageCachedPicture();
  // The second time the picture stays missing but the file is kept. Without this limit, a picture
  // that fails again after a download would be fetched anew on load after load.
  EXPECT_FALSE(loadAndAsk("b_curl"));
  EXPECT_TRUE(BundleCache::isCached(url, 2));
  EXPECT_EQ(hits("/files/good.bundle"), 2);
}

TEST_F(BundleCacheTest, FileAddressesUseTheSamePath) {
  const std::string url = "file://" + root() + "/good.bundle";
  Delivery d;
  BundleCache::load(url, 2, d.callback());
  ASSERT_TRUE(pollUntil([&] { return d.calls > 0; }));
  ASSERT_TRUE(d.ok()) << d.error();
  EXPECT_TRUE(BundleCache::isCached(url, 2));
}

TEST_F(BundleCacheTest, CancellingTheOnlyLoadStopsItsDownload) {
  const std::string url = at("/slow/0.3/good.bundle");
  Delivery d;
  const auto id = BundleCache::load(url, 2, d.callback());
  WebRequest::poll();  // the download starts
  WebRequest::poll();
  BundleCache::cancel(id);
  // Checked without another poll: cancelling the last load ends its request at once.
  EXPECT_EQ(WebRequest::pendingCount(), 0u);
  // The partial file has to go with the request.
  EXPECT_FALSE(anyBundleOrPart());
  EXPECT_EQ(d.calls, 0);
}

TEST_F(BundleCacheTest, DownloadsLeftByAProcessThatIsGoneAreRemoved) {
  const std::string entry = BundleCache::folder() + "/0123456789abcdef";
  fs::create_directories(entry);
  // Process ids are below 2^22 on Linux, so this one cannot be running.
  std::ofstream(entry + "/v2.bundle.part-99999999-1") << "half a download";
  // This process is running, so its partial file may belong to a download still under way and must
  // stay.
  std::ofstream(entry + "/v2.bundle.part-" + std::to_string(::getpid()) + "-1") << "ours";
  // Starting the cache afresh triggers the sweep for leftovers. The process id in the file name
  // decides which ones go.
  BundleCache::reset();
  ASSERT_TRUE(BundleCache::ready());
  EXPECT_FALSE(fs::exists(entry + "/v2.bundle.part-99999999-1"));
  EXPECT_TRUE(fs::exists(entry + "/v2.bundle.part-" + std::to_string(::getpid()) + "-1"));
}

}  // namespace
