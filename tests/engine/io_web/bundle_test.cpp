// Reading bundles written by an independent zip writer (tests/data/bundles/make_fixtures.py):
// a good bundle gives its pictures with their settings; every malformed or hostile one is
// refused with a reason, never a crash.

#include "engine/io/bundle.h"
#include "engine/base/log.h"
#include "tests/engine/io_web/web_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace engine;
using engine::test::fixture;

namespace {

class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override { log::setQuiet(true); }
  void TearDown() override { log::setQuiet(false); }
};

TEST_F(BundleTest, GoodBundleListsItsPicturesAndDecodesThemOnce) {
  // The full check looks into the picture data as well, not just at the zip and its manifest.
  auto bundle = Bundle::open(fixture("good.bundle"), Bundle::Check::Full);
  ASSERT_TRUE(bundle) << bundle.error();
  const auto& pictures = bundle.value()->pictures();
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0].name, "b_curl");
  EXPECT_EQ(pictures[1].name, "b_elf");

  SpritePtr curl = bundle.value()->loadSprite("b_curl");
  ASSERT_TRUE(curl);
  EXPECT_EQ(curl->name, "b_curl");
  EXPECT_EQ(curl->texture->width(), 6);
  EXPECT_EQ(curl->texture->height(), 4);
  EXPECT_EQ(curl->rect.width, 6);
  EXPECT_EQ(curl->pivot, Vec2(0.25f, 0.75f));
  EXPECT_EQ(curl->pixelsPerUnit, 200.0f);
  EXPECT_EQ(curl->border, Vec4(1, 1, 2, 2));
  const auto& rgba = curl->texture->image().rgba;
  // The first pixel, red and opaque, shows that the channels come in the order red, green, blue,
  // alpha.
  EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<std::uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(bundle.value()->loadSprite("b_curl"), curl) << "a picture decodes once per bundle";

  SpritePtr elf = bundle.value()->loadSprite("b_elf");
  ASSERT_TRUE(elf);
  EXPECT_EQ(elf->pivot, Vec2(0.5f, 0.5f));
  // Index 3 is the first pixel's alpha, so partial transparency survives decoding.
  EXPECT_EQ(elf->texture->image().rgba[3], 128);
  EXPECT_EQ(bundle.value()->loadSprite("b_nothing"), nullptr);
}

TEST_F(BundleTest, EmptyBundleIsValid) {
  auto bundle = Bundle::open(fixture("empty.bundle"), Bundle::Check::Full);
  ASSERT_TRUE(bundle) << bundle.error();
  // No pictures is a valid manifest and not an error; open() succeeds with an empty list.
  EXPECT_TRUE(bundle.value()->pictures().empty());
}

TEST_F(BundleTest, UnloadKeepsSpritesInUseButLoadsNoMore) {
  auto bundle = Bundle::open(fixture("good.bundle"));
  ASSERT_TRUE(bundle) << bundle.error();
  SpritePtr held = bundle.value()->loadSprite("b_curl");
  bundle.value()->unload();
  // Called twice on purpose: unloading an unloaded bundle must do no harm.
  bundle.value()->unload();
  EXPECT_FALSE(bundle.value()->isLoaded());
  EXPECT_EQ(bundle.value()->loadSprite("b_elf"), nullptr);
  ASSERT_TRUE(held);
  // 6 x 4 pixels at 4 bytes each, 96 bytes. The held sprite keeps its own pixels after the bundle
  // is gone.
  EXPECT_EQ(held->texture->image().rgba.size(), 6u * 4u * 4u);
}

TEST_F(BundleTest, MalformedAndHostileBundlesAreRefused) {
  // The check level is the one that must catch the fault. Structure cases are refused without
  // decoding a picture; Full cases need a look at the picture itself.
  struct Case {
    const char* file;
    Bundle::Check check;
    const char* reason;  // part of the error text
  };
  // The pixel limit is tested just past its edge: 4097 x 4096 is 16781312, which is 4096 more than
  // the 16777216 allowed. In the last case the picture's own header claims far more than its
  // manifest, and the mismatch is reported.
  const Case cases[] = {
      {"name_climbs_out.bundle", Bundle::Check::Structure, "unsafe name \"../x\""},
      {"name_absolute.bundle", Bundle::Check::Structure, "unsafe name \"/etc/x\""},
      {"file_climbs_out.bundle", Bundle::Check::Structure, "\"../x.png\" has an unsafe name"},
      {"file_absolute.bundle", Bundle::Check::Structure, "\"/tmp/x.png\" has an unsafe name"},
      {"entry_in_folder.bundle", Bundle::Check::Structure, "\"sub/y.png\" has an unsafe name"},
      {"backslash_name.bundle", Bundle::Check::Structure, "unsafe name"},
      {"no_manifest.bundle", Bundle::Check::Structure, "has no manifest.json"},
      {"manifest_not_json.bundle", Bundle::Check::Structure, "not a JSON object"},
      {"no_format.bundle", Bundle::Check::Structure, "not of format 1"},
      {"missing_file.bundle", Bundle::Check::Structure, "\"x.png\" is missing"},
      {"extra_entry.bundle", Bundle::Check::Structure, "\"y.png\" is not in its manifest"},
      {"duplicate_name.bundle", Bundle::Check::Structure, "\"x\" appears twice"},
      {"huge_side.bundle", Bundle::Check::Structure, "\"size\""},
      {"not_a_zip.bundle", Bundle::Check::Structure, "not a readable bundle"},
      {"truncated.bundle", Bundle::Check::Structure, "not a readable bundle"},
      {"wrong_size.bundle", Bundle::Check::Full, "is 6 x 4 pixels, its manifest says 8 x 8"},
      {"not_a_picture.bundle", Bundle::Check::Full, "does not decode"},
      {"cut_picture.bundle", Bundle::Check::Full, "does not decode"},
      {"no-such-file.bundle", Bundle::Check::Structure, "not a readable bundle"},
      {"too_many_pixels.bundle", Bundle::Check::Structure, "4097 x 4096 pixels, more than 16777216 pixels"},
      {"header_claims_more.bundle", Bundle::Check::Full, "is 8192 x 8192 pixels, its manifest says 6 x 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto bundle = Bundle::open(fixture(c.file), c.check);
    ASSERT_FALSE(bundle);
    EXPECT_NE(bundle.error().find(c.reason), std::string::npos) << bundle.error();
  }
}

TEST_F(BundleTest, OnlyRegularFilesAreOpenedAndNothingBlocks) {
  test::TempDir dir;
  const std::string fifo = dir.file("fifo.bundle");
  // Opening a FIFO for reading normally waits until someone opens it for writing, so a plain
  // open() would hang here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(dir.file("folder.bundle"));
  // Should open() wait for a writer, this one lets the test end instead of hanging.
  std::atomic<bool> done{false};
  // Waits up to 100 times 50 ms, about five seconds, or until the loop below is done.
  std::thread unblock([&] {
    for (int i = 0; i < 100 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Without a reader this open fails at once instead of waiting, so in the normal case there is
    // no descriptor to close.
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  });
  for (const std::string& path : {fifo, dir.file("folder.bundle")}) {
    auto bundle = Bundle::open(path, Bundle::Check::Full);
    ASSERT_FALSE(bundle) << path;
    EXPECT_NE(bundle.error().find("not a regular file"), std::string::npos) << bundle.error();
  }
  // Set before the join, so the thread stops at its next wake-up instead of using up the five
  // seconds.
  done = true;
  unblock.join();
}

TEST_F(BundleTest, PicturesOfAllBundlesStayWithinOneMemoryBudget) {
  // 96 and 60 bytes, at 4 bytes a pixel.
  const std::uint64_t curlBytes = 6 * 4 * 4, elfBytes = 3 * 5 * 4;
  // 155 bytes: either picture fits alone, but both need 156. One byte short tests the exact edge.
  Bundle::setMemoryBudget(curlBytes + elfBytes - 1);
  // Two separate bundles from the same file, so the budget is seen to be shared between them and
  // not counted per bundle.
  auto first = Bundle::open(fixture("good.bundle"));
  auto second = Bundle::open(fixture("good.bundle"));
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first.value()->loadSprite("b_curl"));
  EXPECT_EQ(Bundle::heldBytes(), curlBytes);
  EXPECT_EQ(second.value()->loadSprite("b_elf"), nullptr) << "past the budget, whichever bundle asks";
  first.value()->unload();
  EXPECT_EQ(Bundle::heldBytes(), 0u);
  EXPECT_TRUE(second.value()->loadSprite("b_elf")) << "an unloaded bundle gives its share back";
  second.value()->unload();
  // The budget is static; a value this small would make pictures fail to load in later tests.
  Bundle::setMemoryBudget(Bundle::kDefaultMemoryBudget);
}

TEST_F(BundleTest, PicturesDecodeOnAWorkerAndArriveFromAPoll) {
  WebRequest::setWaitForBackgroundWork(false);  // as on the desktop: poll() never waits
  auto bundle = Bundle::open(fixture("good.bundle"));
  ASSERT_TRUE(bundle);
  SpritePtr first, second, missing;
  int calls = 0;
  {
    // With every worker busy nothing decodes: polls go on, the pictures wait.
    test::HeldWorkers held;
    // The callbacks count their calls and keep the sprite. The second request for b_curl comes
    // while the first still waits, so it has to join that decode.
    bundle.value()->loadSpriteAsync("b_curl", [&](SpritePtr s) { ++calls, first = std::move(s); });
    bundle.value()->loadSpriteAsync("b_curl", [&](SpritePtr s) { ++calls, second = std::move(s); });
    bundle.value()->loadSpriteAsync("b_nothing", [&](SpritePtr s) { ++calls, missing = std::move(s); });
    for (int i = 0; i < 10; ++i) WebRequest::poll();
    EXPECT_EQ(calls, 1) << "only the unknown name answers without a worker";
  }
  ASSERT_TRUE(test::pollUntil([&] { return calls == 3; }));
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second) << "one decode for both";
  // The ordinary load returns the sprite that the worker decoded, so both ways share one cache in
  // the bundle.
  EXPECT_EQ(first, bundle.value()->loadSprite("b_curl"));
  EXPECT_EQ(first->texture->width(), 6);

  // Unloaded while it decodes: no sprite, and the budget gets its share back.
  bundle.value()->loadSpriteAsync("b_elf", [&](SpritePtr s) { ++calls, missing = std::move(s); });
  // The callback is still called after an unload, with no sprite, so whoever waits for the picture
  // gets an answer.
  bundle.value()->unload();
  ASSERT_TRUE(test::pollUntil([&] { return calls == 4; }));
  EXPECT_EQ(missing, nullptr);
  // Zero although first and second still hold b_curl: unloading gives back the bundle's share
  // whether or not its sprites are in use.
  EXPECT_EQ(Bundle::heldBytes(), 0u);
  WebRequest::setWaitForBackgroundWork(true);
}

TEST_F(BundleTest, PictureThatOnlyTheFullCheckCatchesGivesNoSprite) {
  // The structure check alone (used for files the cache already checked) lets it open; the
  // damaged picture then reads as missing instead of crashing.
  auto bundle = Bundle::open(fixture("cut_picture.bundle"));
  ASSERT_TRUE(bundle) << bundle.error();
  EXPECT_EQ(bundle.value()->loadSprite("x"), nullptr);
}

}  // namespace
