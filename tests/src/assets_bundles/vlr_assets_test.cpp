// VLRAssets against the loopback server and file:// bundles: shared downloads, failures that
// answer every caller once with no picture, the retry after a failure, the device cache of
// bought pictures with its sizes in the wallet, a full disk, refused names, and the
// connection check.

#include "src/assets/vlr_assets.h"

#include "engine/io/detail/safe_name.h"
#include "engine/scene/game_object.h"
#include "tests/src/assets_bundles/assets_test_support.h"
#include "tools/bundle_builder/bundle_builder.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::BundlePtr;
using engine::SpritePtr;
using vellory::test::AssetsTest;
using vellory::test::CapturedLog;

namespace {

// Collects what a getSpriteFromAsset caller is told. Counting the calls lets a test tell no
// answer, one answer and a repeated answer apart. The callback holds this object's address, so the
// object must stay in place until the request has answered or been dropped.
struct SpriteAnswer {
  int calls = 0;
  SpritePtr sprite;
  bool purchased = false;
  VLRAssets::SpriteCallback callback() {
    return [this](SpritePtr s, bool p) {
      ++calls;
      sprite = std::move(s);
      purchased = p;
    };
  }
};

struct BundleAnswer {
  int calls = 0;
  BundlePtr bundle;
  VLRAssets::BundleCallback callback() {
    return [this](BundlePtr b) {
      ++calls;
      bundle = std::move(b);
    };
  }
};

// Packs tests/data/bundles/src/<folder> into the served folder under a name of this test's.
std::string serveBundle(const std::string& folder, const std::string& name) {
  BundleBuildOptions o;
  o.inputDir = engine::test::fixture("src/" + folder);
  // The server's folder is shared and requests are counted by path, so callers pass a name built
  // from testName(); one name used by two tests would mix their counts.
  o.outputFile = engine::test::SharedServer::get().root() + "/" + name;
  auto built = BundleBuilder::build(o);
  EXPECT_TRUE(built) << built.error();
  return name;
}

engine::SpritePtr solidSprite(const std::string& name, int width, int height, std::uint8_t value) {
  engine::ImageData image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, value)};
  return engine::Sprite::fromTexture(engine::Texture::create(std::move(image), name), name);
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class VLRAssetsTest : public AssetsTest {};

TEST_F(VLRAssetsTest, TwoRequestsForOneUncachedFolderInOneFrameShareOneDownload) {
  const std::string file = serveBundle("hair", testName());
  const std::string url = at("/files/" + file);
  SpriteAnswer side, pig;
  // Both requests are made before a frame runs, so the second finds the first one's download under
  // way and has to join it. A hit count of 2 below would mean that it had started its own.
  VLRAssets::getSpriteFromAsset("bhside", url, side.callback());
  VLRAssets::getSpriteFromAsset("bhpig", url, pig.callback());
  ASSERT_TRUE(framesUntil([&] { return side.calls && pig.calls; }));

  EXPECT_EQ(hits("/files/" + file), 1);
  EXPECT_EQ(side.calls, 1);
  EXPECT_EQ(pig.calls, 1);
  ASSERT_TRUE(side.sprite);
  ASSERT_TRUE(pig.sprite);
  EXPECT_FALSE(side.purchased);
  EXPECT_FALSE(pig.purchased);
  EXPECT_EQ(pig.sprite->pivot, engine::Vec2(0.5f, 1.0f));
  ASSERT_EQ(VLRAssets::dictAssetBundleRefs.count(url), 1u);
  EXPECT_FALSE(VLRAssets::dictAssetBundleRefs[url]->downloading);
  EXPECT_TRUE(VLRAssets::dictAssetBundleRefs[url]->unloadAll);

  // Registered and loaded: the next request answers within the call.
  SpriteAnswer again;
  VLRAssets::getSpriteFromAsset("bhside", url, again.callback());
  EXPECT_EQ(again.calls, 1);
  EXPECT_EQ(again.sprite, side.sprite);
}

TEST_F(VLRAssetsTest, FailuresAnswerEveryCallerOnceWithNoPictureAndClearCache) {
  engine::WebRequestOptions quick;
  // The limit has to be shorter than the slow address takes to answer, or the timeout case would
  // succeed.
  quick.totalTimeoutMs = 400;
  const std::string good = serveBundle("misc", testName());
  struct Case {
    std::string name;
    std::string url;
  };
  const std::vector<Case> cases = {
      {"404", at("/status/404")},
      {"500", at("/status/500")},
      {"timeout", at("/slow/3/" + good)},
      {"truncated", at("/truncated/" + good)},
      {"corrupt", at("/wrong/" + good)},
      {"picture does not decode", at("/files/not_a_picture.bundle")},
      {"refused", server().closedUrl("/files/" + good)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::BundleCache::setRequestOptions(quick);
    engine::Prefs::setInt("cache", 1);
    CapturedLog log;
    const std::string goodUrl = at("/files/" + good);
    // A good folder is preloaded beside the failing one: one failure is enough to clear the cache
    // flag, even when the other download succeeds. The flag was set to 1 above so that the 0 at
    // the end is a real change.
    VLRAssets::LoadAll({goodUrl, c.url});
    SpriteAnswer first, second;
    BundleAnswer bundle;
    VLRAssets::getSpriteFromAsset("Moon", c.url, first.callback());
    VLRAssets::getSpriteFromAsset("Moon", c.url, second.callback());
    VLRAssets::getBundle(c.url, bundle.callback());
    // A reference to the registered entry lets the wait below include the good download, which
    // must not still be running when the next case starts. It should not be used past unloadAll(),
    // which empties the registry.
    const AssetBundleRef& goodEntry = *VLRAssets::dictAssetBundleRefs.at(goodUrl);
    ASSERT_TRUE(framesUntil([&] { return first.calls && second.calls && bundle.calls && !goodEntry.downloading; }));
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(bundle.calls, 1);
    EXPECT_FALSE(first.sprite);
    EXPECT_FALSE(first.purchased);
    EXPECT_FALSE(second.sprite);
    EXPECT_FALSE(bundle.bundle);
    EXPECT_TRUE(log.contains("HTTP ERROR:")) << log.text();
    EXPECT_EQ(engine::Prefs::getInt("cache"), 0);
    VLRAssets::unloadAll();
  }
}

TEST_F(VLRAssetsTest, CompletePreloadSetsCacheAndUnloadAllEmptiesEverything) {
  const std::string hair = serveBundle("hair", testName() + "-hair");
  const std::string misc = serveBundle("misc", testName() + "-misc");
  engine::Prefs::setInt("cache", 0);
  VLRAssets::LoadAll({at("/files/" + hair), at("/files/" + misc)});
  ASSERT_TRUE(framesUntil([] { return engine::Prefs::getInt("cache") == 1; }));
  EXPECT_EQ(VLRAssets::dictAssetBundleRefs.size(), 2u);
  EXPECT_EQ(engine::BundleCache::loadedBundles().size(), 2u);

  SpriteAnswer held;
  VLRAssets::getSpriteFromAsset("bhside", at("/files/" + hair), held.callback());
  ASSERT_TRUE(held.sprite);
  VLRAssets::unloadAll();
  EXPECT_TRUE(VLRAssets::dictAssetBundleRefs.empty());
  EXPECT_TRUE(engine::BundleCache::loadedBundles().empty());
  EXPECT_EQ(held.sprite->texture->width(), 10) << "a picture in use keeps its pixels";
}

TEST_F(VLRAssetsTest, RequestAfterAFailedDownloadTriesAgain) {
  const std::string name = testName();
  const std::string url = at("/files/" + name);  // nothing there yet
  BundleAnswer failed;
  VLRAssets::getBundle(url, failed.callback());
  ASSERT_TRUE(framesUntil([&] { return failed.calls > 0; }));
  EXPECT_FALSE(failed.bundle);
  ASSERT_EQ(VLRAssets::dictAssetBundleRefs.count(url), 1u) << "the failed folder stays registered";

  serveBundle("lips", name);
  BundleAnswer retryA, retryB;
  VLRAssets::getBundle(url, retryA.callback());
  VLRAssets::getBundle(url, retryB.callback());
  ASSERT_TRUE(framesUntil([&] { return retryA.calls && retryB.calls; }));
  // The first hit is the failed attempt and the second is the retry; 3 would mean that the two
  // later requests had each begun a download.
  EXPECT_EQ(hits("/files/" + name), 2) << "one retry, shared by both requests";
  ASSERT_TRUE(retryA.bundle);
  EXPECT_EQ(retryA.bundle, retryB.bundle);
  EXPECT_TRUE(retryA.bundle->loadSprite("l_pcat"));
  // One answer each: a sum of 4 would mean, for instance, that the retry had called the first,
  // failed caller again.
  EXPECT_EQ(failed.calls + retryA.calls + retryB.calls, 3);
}

TEST_F(VLRAssetsTest, BoughtPictureComesBackInTheSameCallWithoutARequest) {
  // Bought earlier: pixels in AssetData, the size in the wallet.
  SpritePtr bought = solidSprite("bhgab", 3, 2, 77);
  bool stored = false;
  VLRAssets::PurchaseSpriteToLocal(bought, [&](bool ok) { stored = ok; });
  ASSERT_TRUE(stored);
  EXPECT_EQ(fs::file_size(VLRAssets::cachePath("bhgab")), 3u * 2u * 4u);
  EXPECT_EQ(VLRUtils::GetData().SpriteDimensions.at("bhgab"), (GameData::SpriteSize{3, 2}));

  SpriteAnswer answer;
  // Nobody listens at this address, so a picture can come only from the device cache.
  VLRAssets::getSpriteFromAsset("bhgab", server().closedUrl("/files/hair"), answer.callback());
  ASSERT_EQ(answer.calls, 1) << "delivered within the call";
  EXPECT_TRUE(answer.purchased);
  ASSERT_TRUE(answer.sprite);
  EXPECT_EQ(answer.sprite->name, "bhgab");
  EXPECT_EQ(answer.sprite->pivot, engine::Vec2(0.5f, 0.5f));
  EXPECT_EQ(answer.sprite->texture->image().rgba, bought->texture->image().rgba);
  EXPECT_EQ(engine::WebRequest::pendingCount(), 0u);
  EXPECT_TRUE(VLRAssets::dictAssetBundleRefs.empty());
}

TEST_F(VLRAssetsTest, CacheFileWithoutItsSizeIsNotUsed) {
  // The name "x" is a throwaway; what is wanted is the parent folder, which has to exist before
  // the stream below can create a file in it.
  fs::create_directories(fs::path(VLRAssets::cachePath("x")).parent_path());
  // 5 x 7 x 4 = 140 bytes is the right length for this picture, so the size missing from the
  // wallet is the one thing wrong.
  std::ofstream(VLRAssets::cachePath("bhpig"), std::ios::binary) << std::string(5 * 7 * 4, '\x10');
  EXPECT_FALSE(VLRAssets::LoadSpriteLocal("bhpig"));

  // A size that does not match the file is no better.
  GameData data = VLRUtils::GetData();
  // 9 x 9 x 4 = 324 bytes are announced while the file holds 140, so the load has to refuse it.
  data.SpriteDimensions["bhpig"] = {9, 9};
  VLRUtils::SaveData(data);
  EXPECT_FALSE(VLRAssets::LoadSpriteLocal("bhpig"));

  // Buying it again repairs both.
  bool ok = false;
  // The damaged entry must not count as already cached, or the purchase would do nothing and make
  // no callback, as the next test shows for an intact one.
  VLRAssets::PurchaseSpriteToLocal(solidSprite("bhpig", 5, 7, 16), [&](bool r) { ok = r; });
  EXPECT_TRUE(ok);
  EXPECT_TRUE(VLRAssets::LoadSpriteLocal("bhpig"));
}

TEST_F(VLRAssetsTest, BuyingAPictureAlreadyCachedDoesNothing) {
  int calls = 0;
  VLRAssets::PurchaseSpriteToLocal(solidSprite("Halo", 4, 4, 200), [&](bool) { ++calls; });
  ASSERT_EQ(calls, 1);
  const std::string before = readBytes(VLRAssets::cachePath("Halo"));
  // Same name and size but other bytes, 9 instead of 200, so an overwrite would show in the
  // comparison.
  VLRAssets::PurchaseSpriteToLocal(solidSprite("Halo", 4, 4, 9), [&](bool) { ++calls; });
  EXPECT_EQ(calls, 1) << "no callback for a picture already cached";
  EXPECT_EQ(readBytes(VLRAssets::cachePath("Halo")), before);
}

TEST_F(VLRAssetsTest, NamesThatCouldLeaveTheCacheFolderAreRefused) {
  CapturedLog log;
  for (const std::string name : {"../x", "../../SD", "/tmp/evil", "a/b", ".hidden", ""}) {
    SCOPED_TRACE(name);
    int calls = 0;
    bool result = true;
    VLRAssets::PurchaseSpriteToLocal(solidSprite(name, 2, 2, 1), [&](bool ok) {
      ++calls;
      result = ok;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    EXPECT_FALSE(VLRAssets::LoadSpriteLocal(name));
    SpriteAnswer answer;
    VLRAssets::getSpriteFromAsset(name, at("/files/good.bundle"), answer.callback());
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.sprite);
  }
  EXPECT_TRUE(log.contains("refusing"));
  EXPECT_EQ(engine::WebRequest::pendingCount(), 0u);
  // These are the places the names would have led to: "../x" climbs out of data/AssetData into
  // data, "../../SD" goes one folder further, and the absolute name ignores the cache folder
  // altogether.
  EXPECT_FALSE(fs::exists(dir.file("data/x.raw")));
  EXPECT_FALSE(fs::exists("/tmp/evil.raw"));
  EXPECT_FALSE(fs::exists(dir.file("SD.raw")));
}

// Buys a 64 x 64 picture (16 KiB of pixels) into a data folder whose AssetData cannot take
// more than 8 KiB, in a child process: a private tmpfs of that size when the system lets
// the test mount one, else a file-size limit. Returns what the child saw, as text, or why it
// could not run.
std::string buyOnAFullDisk(bool tmpfs, const std::string& dataDir) {
  // The child reports through a pipe, because an expectation failing in a forked process does not
  // reach the parent's test results.
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  // The mount or the size limit is set up in the child alone, so the test process itself goes on
  // writing files as before.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // Reports and also ends the child. _exit runs no destructors or exit handlers, so the child's
    // copy of the test does not clean up folders the parent still uses, and a skip message needs
    // no return after it.
    auto say = [&](const std::string& text) {
      (void)!::write(fds[1], text.data(), text.size());
      ::_exit(0);
    };
    const std::string assetData = dataDir + "/AssetData";
    fs::create_directories(assetData);
    if (tmpfs) {
      // The order matters: first a mount namespace of its own, then every mount in it made private
      // so that nothing spreads back to the system, and only then the tmpfs. The chain stops at
      // the first refusal, and the mount goes away with the child.
      if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("tmpfs", assetData.c_str(), "tmpfs", 0, "size=8k") != 0) {
        say("skip: cannot mount a tmpfs here");
      }
    } else {
      ::signal(SIGXFSZ, SIG_IGN);
      // With SIGXFSZ ignored, a write past the limit fails with an error; by default the signal
      // would end the child before it could report.
      rlimit limit{8 * 1024, 8 * 1024};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) say("skip: cannot limit file sizes");
    }
    CapturedLog log;
    int calls = 0;
    bool result = true;
    VLRAssets::PurchaseSpriteToLocal(solidSprite("bigwings", 64, 64, 5), [&](bool ok) {
      ++calls;
      result = ok;
    });
    std::string files;
    for (const auto& entry : fs::directory_iterator(assetData)) files += entry.path().filename().string() + ",";
    // The parent searches for the start of this text literally, so wording, order and spaces are
    // tied to the test below. An empty folder shows as "files=" followed directly by " wallet=".
    say("calls=" + std::to_string(calls) + " result=" + std::to_string(result) + " files=" + files +
        " wallet=" + std::to_string(VLRUtils::GetData().SpriteDimensions.count("bigwings")) + "\n" + log.text());
  }
  ::close(fds[1]);
  std::string out;
  char buffer[4096];
  // Reads until end of file, which comes only when every write end is closed; that is why the
  // parent closes its own copy first. The text may be longer than the buffer, so the pieces are
  // joined.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return out;
}

TEST_F(VLRAssetsTest, FullDiskTakesTheDiskFullPathAndLeavesNoPartialFile) {
  for (const bool tmpfs : {true, false}) {
    SCOPED_TRACE(tmpfs ? "tmpfs" : "file-size limit");
    const std::string data = dir.file(tmpfs ? "tmpfs-data" : "limit-data");
    // Configured before the fork, so the child inherits the folder. Each way of limiting the space
    // gets its own, so neither finds files of the other.
    ASSERT_TRUE(engine::Paths::configure(data, dir.file("resources")));
    const std::string seen = buyOnAFullDisk(tmpfs, data);
    if (seen.rfind("skip:", 0) == 0) {
      std::printf("full disk with %s: %s\n", tmpfs ? "tmpfs" : "limit", seen.c_str());
      continue;
    }
    EXPECT_NE(seen.find("calls=1 result=0 files= wallet=0"), std::string::npos) << seen;
    EXPECT_NE(seen.find("Out of memory: Could not download bigwings.png. Free space to buy."), std::string::npos)
        << seen;
  }
}

TEST_F(VLRAssetsTest, ConnectionCheckTrustsTheCacheFlagAndOtherwiseProbes) {
  struct Case {
    int cache;
    bool checkCache;
    std::string probe;
    bool connected;
    int requests;
  };
  const std::string probeFile = serveBundle("misc", testName());
  // Each probe has its own query string, so its requests are counted apart. In the first case the
  // flag is 1 and may be consulted, so no request is made; the second has the same flag but
  // checkCache is false, so there is one.
  const std::vector<Case> cases = {
      {1, true, "/files/" + probeFile + "?cached", true, 0},
      {1, false, "/files/" + probeFile + "?asked", true, 1},
      {0, true, "/files/" + probeFile + "?uncached", true, 1},
      {0, true, "/status/404?missing", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probe);
    engine::Prefs::setInt("cache", c.cache);
    ASSERT_TRUE(engine::Config::setOverride(std::string(VLRAssets::kProbeUrlKey) + "=\"" + server().url(c.probe) + "\""));
    const Connection answer = checkConnection(c.checkCache);
    if (c.requests == 0) {
      EXPECT_EQ(answer.callsWithinTheCall, 1) << "the cache shortcut answers at once";
    }
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.connected, c.connected);
    EXPECT_EQ(server().hits(c.probe), c.requests);
  }
  // Nobody listening.
  ASSERT_TRUE(engine::Config::setOverride(std::string(VLRAssets::kProbeUrlKey) + "=\"" +
                                          server().closedUrl("/x") + "\""));
  EXPECT_FALSE(checkConnection(false).connected);
}

TEST_F(VLRAssetsTest, DownloadWhoseOwnerGoesAwayFreesItsFolderForTheNextRequest) {
  const std::string file = serveBundle("brow", testName());
  const std::string url = at("/slow/0.2/" + file);
  engine::GameObject* owner = engine::GameObject::create("FaceManager", *stage);
  VLRAssets::setRoutineOwner(owner);
  EXPECT_EQ(VLRAssets::routineOwner(), owner);
  BundleAnswer lost, joined;
  VLRAssets::getBundle(url, lost.callback());
  // One frame passes with the owner alive, so what drops the download is the owner's end and not a
  // request destroyed in the frame it was made.
  frame();
  engine::destroy(owner);
  // Runs on the stage's hidden object and waits for the download the owner holds.
  VLRAssets::getBundle(url, joined.callback());
  frames(2);  // the owner goes at the end of the first, its routine at the second
  EXPECT_NE(VLRAssets::routineOwner(), nullptr) << "the stage's hidden object takes over";
  EXPECT_EQ(joined.calls, 1) << "the request waiting for the dropped download is answered";
  EXPECT_FALSE(joined.bundle);

  BundleAnswer next;
  // The dropped download must not leave the folder marked as downloading, or this request would
  // wait for a routine that no longer runs.
  VLRAssets::getBundle(url, next.callback());
  ASSERT_TRUE(framesUntil([&] { return next.calls > 0; }));
  ASSERT_TRUE(next.bundle);
  EXPECT_TRUE(next.bundle->contains("ebnatural"));
  EXPECT_EQ(lost.calls, 0) << "a routine stopped with its owner calls nobody back";
}

}  // namespace
