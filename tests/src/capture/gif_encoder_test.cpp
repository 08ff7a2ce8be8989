// The GIF encoder: the file decodes with giflib with every frame, the recording's size, a
// delay of 7 hundredths, the loop extension and a transparent colour on the later frames;
// what a viewer shows is close to the source and still regions never change; a failure
// leaves no file behind.

#include "src/capture/gif_encoder.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kW = 48, kH = 36;

// A smooth gradient with a red square moving right by 3 pixels a frame (rows from the bottom).
Frame frameAt(int i) {
  Frame f;
  f.Width = kW;
  f.Height = kH;
  f.Data.resize(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Rgba32 c{static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 6), static_cast<std::uint8_t>(120 + x), 255};
      if (x >= 2 + 3 * i && x < 10 + 3 * i && y >= 10 && y < 18) c = {230, 20, 30, 255};
      f.Data[static_cast<std::size_t>(y * kW + x)] = c;
    }
  return f;
}

std::vector<Frame> recording(int n) {
  std::vector<Frame> frames;
  for (int i = 0; i < n; ++i) frames.push_back(frameAt(i));
  return frames;
}

struct Decoded {
  GifFileType* gif = nullptr;
  explicit Decoded(const std::string& path) {
    int err = 0;
    gif = DGifOpenFileName(path.c_str(), &err);
    if (gif && DGifSlurp(gif) != GIF_OK) {
      DGifCloseFile(gif, &err);
      gif = nullptr;
    }
  }
  ~Decoded() {
    int err = 0;
    if (gif) DGifCloseFile(gif, &err);
  }
  // What a viewer shows after each frame (no disposal: frames paint over the last), RGB rows
  // from the top.
  std::vector<std::vector<GifColorType>> composited() const {
    std::vector<std::vector<GifColorType>> out;
    std::vector<GifColorType> canvas(static_cast<std::size_t>(gif->SWidth * gif->SHeight));
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& img = gif->SavedImages[i];
      GraphicsControlBlock gcb{};
      DGifSavedExtensionToGCB(gif, i, &gcb);
      const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
      for (int y = 0; y < img.ImageDesc.Height; ++y)
        for (int x = 0; x < img.ImageDesc.Width; ++x) {
          const int index = img.RasterBits[y * img.ImageDesc.Width + x];
          if (index == gcb.TransparentColor) continue;
          canvas[static_cast<std::size_t>((img.ImageDesc.Top + y) * gif->SWidth + img.ImageDesc.Left + x)] =
              map->Colors[index];
        }
      out.push_back(canvas);
    }
    return out;
  }
};

class GifEncoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vellory_gif_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::size_t filesIn(const fs::path& d) const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(d), fs::directory_iterator()));
  }
  fs::path dir;
};

TEST_F(GifEncoderTest, DecodesWithFramesSizeDelayLoopAndTransparency) {
  const std::string path = (dir / "out.gif").string();
  std::vector<float> progress;
  ASSERT_TRUE(GifEncoder().encode(recording(12), path, [&](float f) { progress.push_back(f); }));
  EXPECT_EQ(filesIn(dir), 1u) << "the temporary file is gone";
  ASSERT_EQ(progress.size(), 12u);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);

  Decoded d(path);
  ASSERT_NE(d.gif, nullptr);
  EXPECT_EQ(d.gif->SWidth, kW);
  EXPECT_EQ(d.gif->SHeight, kH);
  ASSERT_EQ(d.gif->ImageCount, 12);
  for (int i = 0; i < d.gif->ImageCount; ++i) {
    GraphicsControlBlock gcb{};
    ASSERT_EQ(DGifSavedExtensionToGCB(d.gif, i, &gcb), GIF_OK);
    EXPECT_EQ(gcb.DelayTime, 7);
    EXPECT_EQ(gcb.TransparentColor != NO_TRANSPARENT_COLOR, i > 0) << i;
  }
  // giflib keeps the extensions before the first image with that image.
  bool loop = false;
  const SavedImage& first = d.gif->SavedImages[0];
  for (int e = 0; e + 1 < first.ExtensionBlockCount; ++e) {
    const ExtensionBlock& b = first.ExtensionBlocks[e];
    if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
        std::string(reinterpret_cast<char*>(b.Bytes), 11) == "NETSCAPE2.0") {
      const ExtensionBlock& sub = first.ExtensionBlocks[e + 1];
      loop = sub.ByteCount == 3 && sub.Bytes[0] == 1 && sub.Bytes[1] == 0 && sub.Bytes[2] == 0;
    }
  }
  EXPECT_TRUE(loop) << "NETSCAPE2.0 with repeat 0";
}

TEST_F(GifEncoderTest, ShowsTheSourceAndKeepsStillRegionsStill) {
  const auto frames = recording(10);
  const std::string path = (dir / "out.gif").string();
  ASSERT_TRUE(GifEncoder().encode(frames, path));
  Decoded d(path);
  ASSERT_NE(d.gif, nullptr);
  const auto shown = d.composited();
  ASSERT_EQ(shown.size(), frames.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    double error = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Rgba32 s = frames[i].Data[static_cast<std::size_t>((kH - 1 - y) * kW + x)];
        const GifColorType g = shown[i][static_cast<std::size_t>(y * kW + x)];
        error += std::abs(s.r - g.Red) + std::abs(s.g - g.Green) + std::abs(s.b - g.Blue);
      }
    EXPECT_LT(error / (kW * kH * 3), 6.0) << "frame " << i;
    // Rows 0..10 from the top are never touched by the square: they must not change at all.
    if (i > 0)
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < kW; ++x) {
          const GifColorType a = shown[i][static_cast<std::size_t>(y * kW + x)], b = shown[i - 1][static_cast<std::size_t>(y * kW + x)];
          ASSERT_TRUE(a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue) << "frame " << i << " at " << x << "," << y;
        }
  }
}

// A picture that brightens by one step a frame: held colours may lag a little behind the
// source, but never drift away from it, and holding them keeps the file smaller than
// rewriting every pixel whose best colour changed.
TEST_F(GifEncoderTest, HeldColoursFollowASlowFade) {
  std::vector<Frame> frames;
  for (int i = 0; i < 40; ++i) {
    Frame f = frameAt(0);
    for (Rgba32& c : f.Data) c.g = static_cast<std::uint8_t>(std::min(255, c.g + i));
    frames.push_back(std::move(f));
  }
  const std::string held = (dir / "held.gif").string(), exact = (dir / "exact.gif").string();
  ASSERT_TRUE(GifEncoder().encode(frames, held));
  ASSERT_TRUE(GifEncoder(GifOptions{.holdSlack = 0}).encode(frames, exact));
  EXPECT_LT(fs::file_size(held), fs::file_size(exact));
  Decoded d(held);
  ASSERT_NE(d.gif, nullptr);
  const auto shown = d.composited();
  ASSERT_EQ(shown.size(), frames.size());
  for (std::size_t i = 0; i < shown.size(); i += 13) {
    double error = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        error += std::abs(frames[i].Data[static_cast<std::size_t>((kH - 1 - y) * kW + x)].g -
                          shown[i][static_cast<std::size_t>(y * kW + x)].Green);
    EXPECT_LT(error / (kW * kH), 6.0) << "frame " << i;
  }
}

TEST_F(GifEncoderTest, FailuresLeaveNoFile) {
  EXPECT_FALSE(GifEncoder().encode({}, (dir / "none.gif").string()));
  auto mixed = recording(2);
  mixed[1].Width = 10;
  EXPECT_FALSE(GifEncoder().encode(mixed, (dir / "mixed.gif").string()));
  std::atomic<bool> cancel{true};
  EXPECT_FALSE(GifEncoder().encode(recording(3), (dir / "cancelled.gif").string(), {}, &cancel));
  EXPECT_EQ(filesIn(dir), 0u);

  // A folder that cannot be made (its parent is a file): an error, nothing written.
  std::ofstream(dir / "blocker") << "x";
  EXPECT_FALSE(GifEncoder().encode(recording(2), (dir / "blocker" / "out.gif").string()));
  EXPECT_EQ(filesIn(dir), 1u);
}

}  // namespace
