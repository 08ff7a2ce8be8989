// The renderer on a real GL context (headless: SDL's offscreen driver, Mesa's software
// rasteriser), once on the desktop core profile and once on OpenGL ES 3.0. Pictures are
// checked by reading pixels back, within a small tolerance.
#include "engine/gfx/detail/builtin_shaders.h"
#include "engine/gfx/detail/gl_program.h"
#include "engine/gfx/gl_info.h"
#include "engine/gfx/renderer.h"
#include "engine/platform/window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

constexpr int kSize = 64;
constexpr int kTolerance = 3;

struct Rgba {
  int r, g, b, a;
};

// Colour at (x, y) counted from the bottom left, as the draw list counts.
Rgba pixel(const ImageData& image, int x, int y) {
  const std::size_t row = static_cast<std::size_t>(image.height - 1 - y);
  const std::uint8_t* p = &image.rgba[(row * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

testing::AssertionResult hasColor(const ImageData& image, int x, int y, Rgba want, bool checkAlpha = false) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
    return testing::AssertionFailure() << "(" << x << ", " << y << ") is outside the "
                                       << image.width << " x " << image.height << " image";
  }
  const Rgba got = pixel(image, x, y);
  const bool same = std::abs(got.r - want.r) <= kTolerance && std::abs(got.g - want.g) <= kTolerance &&
                    std::abs(got.b - want.b) <= kTolerance &&
                    (!checkAlpha || std::abs(got.a - want.a) <= kTolerance);
  if (same) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g
                                     << ", " << got.b << ", " << got.a << "), expected (" << want.r
                                     << ", " << want.g << ", " << want.b << ", " << want.a << ")";
}

// Four vertices of an axis-aligned quad with uvs over the whole texture.
std::vector<Vertex> quad(Rect r, Color color = Color::white(), Rect uv = {0, 0, 1, 1}) {
  std::vector<Vertex> v(4);
  const Vec2 positions[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
  const Vec2 uvs[4] = {uv.min(), {uv.x, uv.y + uv.height}, uv.max(), {uv.x + uv.width, uv.y}};
  for (int i = 0; i < 4; ++i) {
    v[i].position = positions[i];
    v[i].uv = uvs[i];
    for (int c = 0; c < 4; ++c) v[i].color[c] = color.byte(c);
  }
  return v;
}

void addQuad(DrawList& list, Rect r, Color color = Color::white(), const Texture* texture = nullptr,
             const Material* material = nullptr) {
  const std::vector<Vertex> v = quad(r, color);
  list.addQuads(v.data(), v.size(), texture, material);
}

TexturePtr solid(Color c, int width = 2, int height = 2) {
  ImageData image{width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    for (int ch = 0; ch < 4; ++ch) image.rgba.push_back(c.byte(ch));
  }
  return Texture::create(std::move(image), "solid");
}

const Rect kFull{0, 0, kSize, kSize};

// Inverts the colour of the previous image.
ShaderPtr invertShader() {
  static const ShaderPtr shader = Shader::define("Test/Invert", Shader::uiVertexSource(), R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
  vec4 c = texture(_MainTex, v_uv);
  fragColor = vec4(1.0 - c.rgb, 1.0);
}
)");
  return shader;
}

class RendererTest : public testing::TestWithParam<GlProfile> {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

  void SetUp() override {
    window_ = openWindow();
    ASSERT_NE(window_, nullptr);
    renderer_ = std::make_unique<Renderer>();
    const Status status = renderer_->init();
    ASSERT_TRUE(status.ok()) << status.error();
  }

  void TearDown() override {
    renderer_.reset();
    window_.reset();
  }

  std::unique_ptr<Window> openWindow() {
    WindowOptions options;
    options.width = kSize;
    options.height = kSize;
    options.headless = true;
    options.profile = GetParam();
    options.contextSuffices = glContextSuffices;
    auto window = Window::create(options);
    EXPECT_TRUE(window.ok()) << window.error();
    if (!window.ok()) return nullptr;
    EXPECT_EQ(window.value()->isGles(), GetParam() == GlProfile::Gles);
    return std::move(window).value();
  }

  // Renders to the window and reads the whole picture back.
  ImageData draw(const DrawList& list, Color clear = Color::black(), std::vector<PostPass> passes = {}) {
    FrameDescription frame;
    frame.width = kSize;
    frame.height = kSize;
    frame.clearColor = clear;
    frame.drawList = &list;
    frame.postPasses = std::move(passes);
    renderer_->render(frame);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return renderer_->readPixels(nullptr, kSize, kSize);
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
};

TEST_P(RendererTest, TheContextSufficesAndTheLogLineNamesItsVersion) {
  const bool gles = GetParam() == GlProfile::Gles;
  EXPECT_TRUE(glContextSuffices(gles));
  EXPECT_FALSE(glContextSuffices(!gles));  // a desktop context is no ES one, and back
  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  EXPECT_NE(glDescription().find(version), std::string::npos) << glDescription();
}

TEST_P(RendererTest, ClearsToTheFrameColour) {
  const ImageData image = draw(DrawList{}, Color::fromBytes(51, 102, 153));
  ASSERT_EQ(image.width, kSize);
  ASSERT_EQ(image.height, kSize);
  for (const auto& [x, y] : {std::pair{0, 0}, {kSize - 1, kSize - 1}, {10, 50}}) {
    EXPECT_TRUE(hasColor(image, x, y, {51, 102, 153, 255}));
  }
}

TEST_P(RendererTest, QuadLandsAtItsPixelsFromTheBottomLeft) {
  DrawList list;
  addQuad(list, {16, 8, 16, 16}, Color(1, 0, 0, 1));
  const ImageData image = draw(list);
  EXPECT_TRUE(hasColor(image, 16, 8, {255, 0, 0, 255}));
  EXPECT_TRUE(hasColor(image, 31, 23, {255, 0, 0, 255}));
  EXPECT_TRUE(hasColor(image, 15, 8, {0, 0, 0, 255}));
  EXPECT_TRUE(hasColor(image, 16, 24, {0, 0, 0, 255}));
  EXPECT_TRUE(hasColor(image, 20, 40, {0, 0, 0, 255}));  // the same rows counted from the top
  EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1);
  EXPECT_EQ(renderer_->lastFrameStats().vertices, 4);
}

TEST_P(RendererTest, TextureIsSampledTheRightWayUp) {
  // Rows from the top: red, green / blue, yellow.
  const TexturePtr texture = Texture::create(
      ImageData{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255}}, "quadrants");
  texture->filter = FilterMode::Point;
  DrawList list;
  addQuad(list, kFull, Color::white(), texture.get());
  const ImageData image = draw(list);
  EXPECT_TRUE(hasColor(image, 8, kSize - 8, {255, 0, 0, 255}));
  EXPECT_TRUE(hasColor(image, kSize - 8, kSize - 8, {0, 255, 0, 255}));
  EXPECT_TRUE(hasColor(image, 8, 8, {0, 0, 255, 255}));
  EXPECT_TRUE(hasColor(image, kSize - 8, 8, {255, 255, 0, 255}));
}

// A deferred picture is fetched bottom row first for its upload, holds no CPU pixels once it
// is on the GPU, and is fetched again when a new context needs it.
TEST_P(RendererTest, DeferredTextureUploadsTheRightWayUpAndLetsItsPixelsGo) {
  int fetches = 0;
  const TexturePtr texture = Texture::createDeferred(2, 2, [&fetches](RowOrder order) -> Result<ImageData> {
    ++fetches;
    const std::vector<std::uint8_t> top = {255, 0, 0, 255, 0, 255, 0, 255};
    const std::vector<std::uint8_t> bottom = {0, 0, 255, 255, 255, 255, 0, 255};
    ImageData image{2, 2, order == RowOrder::TopFirst ? top : bottom};
    const auto& second = order == RowOrder::TopFirst ? bottom : top;
    image.rgba.insert(image.rgba.end(), second.begin(), second.end());
    return image;
  }, "deferred quadrants");
  texture->filter = FilterMode::Point;
  DrawList list;
  addQuad(list, kFull, Color::white(), texture.get());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first upload" : "after a new context");
    const ImageData image = draw(list);
    EXPECT_TRUE(hasColor(image, 8, kSize - 8, {255, 0, 0, 255}));
    EXPECT_TRUE(hasColor(image, kSize - 8, kSize - 8, {0, 255, 0, 255}));
    EXPECT_TRUE(hasColor(image, 8, 8, {0, 0, 255, 255}));
    EXPECT_TRUE(hasColor(image, kSize - 8, 8, {255, 255, 0, 255}));
    EXPECT_TRUE(texture->isDeferred());
    EXPECT_EQ(fetches, round + 1);
    renderer_->contextRestored();
  }
  // Read back, the pixels come with the top row first and stay.
  EXPECT_EQ(texture->image().rgba[0], 255);
  EXPECT_EQ(texture->image().rgba[9], 0);
  EXPECT_FALSE(texture->isDeferred());
  EXPECT_EQ(fetches, 3);
}

// A retained frame redraws only what changed, and shows the same picture as a whole frame.
TEST_P(RendererTest, RetainedFramesMatchWholeFrames) {
  const TexturePtr texture = solid(Color(0, 1, 0, 0.5f));
  const auto scene = [&](float x) {
    DrawList list;
    addQuad(list, {4, 4, 20, 20}, Color(1, 0, 0, 1));
    addQuad(list, {x, 30, 16, 16}, Color::white(), texture.get());
    return list;
  };
  const auto render = [&](const DrawList& list, bool retained) {
    FrameDescription frame;
    frame.width = kSize;
    frame.height = kSize;
    frame.clearColor = Color(0, 0, 0.5f, 1);
    frame.drawList = &list;
    frame.retained = retained;
    renderer_->render(frame);
    return renderer_->readPixels(nullptr, kSize, kSize);
  };
  EXPECT_EQ(render(scene(4), true).rgba, render(scene(4), false).rgba);
  (void)render(scene(4), true);
  EXPECT_EQ(renderer_->lastFrameStats().redrawn.pixels(), 0) << "nothing changed";
  EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 0);
  const ImageData moved = render(scene(40), true);
  EXPECT_EQ(renderer_->lastFrameStats().redrawn.pixels(), 54 * 18) << "old and new place of the moved quad";
  EXPECT_EQ(moved.rgba, render(scene(40), false).rgba);
  EXPECT_TRUE(hasColor(moved, 10, 10, {255, 0, 0, 255}));

  renderer_->contextRestored();
  EXPECT_EQ(render(scene(40), true).rgba, moved.rgba) << "drawn whole again on a new context";
  EXPECT_EQ(renderer_->lastFrameStats().redrawn.pixels(), kSize * kSize);
}

// Frames drawn straight into buffers that take turns, each holding the frame it showed
// `buffers` frames back (a window's back buffers), repair what changed since and show the
// same pictures as whole frames. One buffer is a window that keeps its back buffer.
TEST_P(RendererTest, FramesRepairedInTheirBufferMatchWholeFrames) {
  const TexturePtr texture = solid(Color(0, 1, 0, 0.5f));
  const float places[] = {4, 40, 40, 10, 30, 30, 44, 2};
  const auto scene = [&](float x) {
    DrawList list;
    addQuad(list, {4, 4, 20, 20}, Color(1, 0, 0, 1));
    addQuad(list, {x, 30, 16, 16}, Color::white(), texture.get());
    addQuad(list, {x / 2, 50, 6, 6}, Color(1, 1, 1, 0.5f));
    return list;
  };
  const auto render = [&](float x, RenderTarget* target, int age) {
    const DrawList list = scene(x);
    FrameDescription frame;
    frame.target = target;
    frame.clearColor = Color(0, 0, 0.5f, 1);
    frame.drawList = &list;
    frame.retained = age >= 0;
    frame.backBufferAge = age;
    renderer_->render(frame);
    return renderer_->readPixels(target, kSize, kSize);
  };
  // Whole frames first: they end any retained sequence.
  const RenderTargetPtr reference = RenderTarget::create(kSize, kSize);
  std::vector<ImageData> want;
  for (float x : places) want.push_back(render(x, reference.get(), -1));

  for (int buffers = 1; buffers <= 3; ++buffers) {
    SCOPED_TRACE(std::to_string(buffers) + " buffers");
    renderer_->discardRetained();
    std::vector<RenderTargetPtr> chain;
    for (int i = 0; i < buffers; ++i) chain.push_back(RenderTarget::create(kSize, kSize));
    for (std::size_t i = 0; i < std::size(places); ++i) {
      const int age = i < static_cast<std::size_t>(buffers) ? 0 : buffers;
      EXPECT_EQ(render(places[i], chain[i % chain.size()].get(), age).rgba, want[i].rgba) << "frame " << i;
      if (buffers == 1 && i == 1) {
        EXPECT_EQ(renderer_->lastFrameStats().redrawn, (PixelArea{1, 29, 56, 28})) << "old and new places";
      }
      if (buffers == 1 && i == 2) {
        EXPECT_TRUE(renderer_->lastFrameStats().redrawn.empty()) << "nothing changed";
      }
    }
  }
}

// A headless window draws into a buffer that its swaps leave alone: frames repaired in it
// show the same pictures as whole frames.
TEST_P(RendererTest, AHeadlessWindowKeepsItsPixelsAcrossSwaps) {
  const float places[] = {4, 40, 40, 12, 30};
  const auto scene = [](float x) {
    DrawList list;
    addQuad(list, {4, 4, 20, 20}, Color(1, 0, 0, 1));
    addQuad(list, {x, 30, 16, 16}, Color(1, 1, 1, 0.5f));
    return list;
  };
  const RenderTargetPtr reference = RenderTarget::create(kSize, kSize);
  std::vector<ImageData> want;
  for (float x : places) {
    const DrawList list = scene(x);
    FrameDescription frame;
    frame.target = reference.get();
    frame.drawList = &list;
    renderer_->render(frame);
    want.push_back(renderer_->readPixels(reference.get(), kSize, kSize));
  }
  EXPECT_EQ(window_->backBufferAge(), 0) << "nothing drawn yet";
  for (std::size_t i = 0; i < std::size(places); ++i) {
    const DrawList list = scene(places[i]);
    FrameDescription frame;
    frame.width = kSize;
    frame.height = kSize;
    frame.drawList = &list;
    frame.retained = true;
    frame.backBufferAge = window_->backBufferAge();
    renderer_->render(frame);
    EXPECT_EQ(renderer_->readPixels(nullptr, kSize, kSize).rgba, want[i].rgba) << "frame " << i;
    window_->present(0, 0, kSize, kSize);
    EXPECT_EQ(window_->backBufferAge(), 1);
  }
}

// The lowest layers that stay still are drawn once into a picture of their own and copied
// from there: frames show exactly what whole frames show, across a layer that moves above
// them, a stencil mask, a change of a layer they hold, a post-pass frame, a change of size
// and a context loss.
TEST_P(RendererTest, StillLowestLayersComeFromTheirPictureAndChangeNoPixel) {
  ImageData gradient{16, 16, {}};
  for (int i = 0; i < 16 * 16; ++i)
    gradient.rgba.insert(gradient.rgba.end(), {static_cast<std::uint8_t>(i % 16 * 16), static_cast<std::uint8_t>(i / 16 * 16),
                                               static_cast<std::uint8_t>(200 - i % 7 * 9), static_cast<std::uint8_t>(120 + i % 5 * 30)});
  const TexturePtr backdrop = Texture::create(std::move(gradient), "gradient");
  const TexturePtr glass = solid(Color(0, 1, 0, 0.5f));
  struct Step {
    float x;          // where the moving layer is
    float tint;       // the second still layer's colour (a change below the moving one)
    int size;         // of the target
    bool post;        // drawn whole through a post pass
    bool lose;        // the context is restored before the frame
    bool wantCopied;  // the redraw starts from the picture of still layers
  };
  const Step steps[] = {
      {4, 1, kSize, false, false, false},     {10.5f, 1, kSize, false, false, false},
      {17, 1, kSize, false, false, false},    {23.25f, 1, kSize, false, false, true},  // still for three frames
      {30, 1, kSize, false, false, true},     {30, 1, kSize, false, false, false},     // nothing changed
      {36, 0.5f, kSize, false, false, false},  // a layer it holds changed
      {20, 0.5f, kSize, false, false, true},   // the backdrop alone stayed still: drawn again
      {8, 0.5f, kSize, false, false, true},     {14, 0.5f, kSize, false, false, true},
      {22, 0.5f, kSize, true, false, false},
      {28, 0.5f, kSize, false, false, true},  // the post pass left the picture as it was
      {10, 0.5f, 48, false, false, false},    {12, 0.5f, 48, false, false, false},
      {14, 0.5f, 48, false, false, false},    {16, 0.5f, 48, false, false, true},
      {18, 0.5f, 48, false, true, false},     {20, 0.5f, 48, false, false, false},
      {22, 0.5f, 48, false, false, true},     {24, 0.5f, 48, false, false, true},
  };
  const auto scene = [&](const Step& step) {
    DrawList list;
    addQuad(list, {0, 0, 80, 80}, Color::white(), backdrop.get());
    addQuad(list, {5.5f, 3.25f, 40, 50}, Color(step.tint, 0.3f, 0.7f, 0.6f));
    addQuad(list, {step.x, step.x / 2, 20.5f, 24}, Color::white(), glass.get());
    list.setStencil(1, true);
    addQuad(list, {step.x, 30, 16, 16});
    list.setStencil(1, false);
    addQuad(list, {0, 0, kSize, kSize}, Color(1, 0, 0, 0.75f));
    list.setStencil(0, false);
    const std::vector<Vertex> top = quad({12, 40, 30, 12}, Color(1, 0.5f, 0.25f, 1));
    const std::uint32_t indices[6] = {0, 1, 2, 2, 3, 0};
    const std::vector<Rect> opaque = {{12, 40, 30, 12}};
    list.addMesh(top.data(), top.size(), indices, 6, nullptr, nullptr, &opaque);
    return list;
  };
  const std::vector<PostPass> passes = {{Material::create(invertShader())}};
  const auto render = [&](const Step& step, RenderTarget* target, bool retained) {
    const DrawList list = scene(step);
    FrameDescription frame;
    frame.target = target;
    frame.clearColor = Color(0.1f, 0.2f, 0.3f, 0.4f);
    frame.drawList = &list;
    if (step.post) frame.postPasses = passes;
    frame.retained = retained;
    frame.backBufferAge = 1;
    renderer_->render(frame);
    return renderer_->readPixels(target, step.size, step.size);
  };
  const RenderTargetPtr reference[2] = {RenderTarget::create(kSize, kSize), RenderTarget::create(48, 48)};
  std::vector<ImageData> want;
  for (const Step& step : steps) want.push_back(render(step, reference[step.size == 48].get(), false));

  const RenderTargetPtr buffers[2] = {RenderTarget::create(kSize, kSize), RenderTarget::create(48, 48)};
  renderer_->discardRetained();
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    if (steps[i].lose) renderer_->contextRestored();
    EXPECT_EQ(render(steps[i], buffers[steps[i].size == 48].get(), true).rgba, want[i].rgba) << "frame " << i;
    const Renderer::Stats& stats = renderer_->lastFrameStats();
    EXPECT_EQ(stats.copiedPixels > 0, steps[i].wantCopied) << "frame " << i;
    EXPECT_LE(stats.copiedPixels, static_cast<double>(stats.redrawn.pixels())) << "frame " << i;
    if (i == 11) {
      // Drawn whole after the post pass: all is copied but the cells under the opaque top
      // quad (16 to 40 across, 40 to 48 up), which it draws over anyway.
      EXPECT_EQ(stats.redrawn.pixels(), kSize * kSize);
      EXPECT_EQ(stats.copiedPixels, kSize * kSize - 24 * 8);
    }
  }
}

// Parts of earlier pictures under a later opaque one are left out: the same picture, fewer
// pixels shaded. Beneath it: a textured gradient, a masked draw and a mirrored quad.
TEST_P(RendererTest, OpaquePicturesHideWhatLiesBeneathWithoutChangingThePicture) {
  ImageData gradient{kSize, kSize, {}};
  for (int i = 0; i < kSize * kSize; ++i)
    gradient.rgba.insert(gradient.rgba.end(), {static_cast<std::uint8_t>(i % kSize * 4), static_cast<std::uint8_t>(i / kSize * 4), 90, 255});
  const TexturePtr background = Texture::create(std::move(gradient), "gradient");
  const TexturePtr glass = solid(Color(0, 1, 0, 0.5f));
  const auto scene = [&](bool withOpaque) {
    DrawList list;
    addQuad(list, kFull, Color::white(), background.get());
    std::vector<Vertex> mirrored = quad({40, 20, 20, 30}, Color(1, 1, 0, 1));
    std::swap(mirrored[0].position.x, mirrored[3].position.x);
    std::swap(mirrored[1].position.x, mirrored[2].position.x);
    list.addQuads(mirrored.data(), mirrored.size(), glass.get(), nullptr);
    list.setStencil(1, true);
    addQuad(list, {10, 10, 30, 30});
    list.setStencil(1, false);
    addQuad(list, {0, 0, kSize, kSize}, Color(0, 0, 1, 1));
    list.setStencil(0, false);
    const std::vector<Vertex> top = quad({12, 16, 40, 33}, Color(1, 0.5f, 0.25f, 1));
    const std::uint32_t indices[6] = {0, 1, 2, 2, 3, 0};
    const std::vector<Rect> opaque = {{12, 16, 40, 33}};
    list.addMesh(top.data(), top.size(), indices, 6, nullptr, nullptr, withOpaque ? &opaque : nullptr);
    addQuad(list, {30, 30, 20, 20}, Color::white(), glass.get());
    return list;
  };
  const DrawList plain = scene(false), culled = scene(true);
  const ImageData want = draw(plain);
  const double shadedWhole = renderer_->lastFrameStats().shadedPixels;
  EXPECT_EQ(draw(culled).rgba, want.rgba);
  // Columns and rows 16 to 48 are whole cells inside the opaque quad: the two full-target
  // quads beneath lose them, the mirrored quad its 8 x 28 pixels there; the mask write keeps
  // its own.
  const double hidden = 2 * 32.0 * 32.0 + 8.0 * 28.0;
  EXPECT_DOUBLE_EQ(renderer_->lastFrameStats().shadedPixels, shadedWhole - hidden);
  EXPECT_DOUBLE_EQ(renderer_->lastFrameStats().opaquePixels, 32.0 * 32.0) << "the same cells, blending off";
  EXPECT_TRUE(hasColor(want, 20, 20, {255, 128, 64, 255}));
}

// Blending goes off only inside a mesh whose quads each draw their own pixels: where a
// second quad of the same mesh lies over the first, it must still blend.
TEST_P(RendererTest, OpaqueInteriorsAreDrawnWithoutBlendingOnlyWhereOneQuadDraws) {
  const std::vector<Rect> opaque = {{8, 8, 40, 40}};
  struct Case {
    const char* name;
    Rect second;
    double opaquePixels;
  } cases[] = {
      {"side by side", {48, 8, 8, 40}, 40.0 * 40.0},  // the cells from 8 to 48 both ways
      {"overlapping", {16, 16, 16, 16}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto scene = [&](bool withOpaque) {
      DrawList list;
      addQuad(list, kFull, Color(0.2f, 0.4f, 0.6f, 1));
      std::vector<Vertex> vertices = quad({8, 8, 40, 40}, Color(1, 0.5f, 0.25f, 1));
      const std::vector<Vertex> second = quad(c.second, Color(1, 1, 1, 0.5f));
      vertices.insert(vertices.end(), second.begin(), second.end());
      const std::uint32_t indices[12] = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4};
      list.addMesh(vertices.data(), vertices.size(), indices, 12, nullptr, nullptr, withOpaque ? &opaque : nullptr);
      return list;
    };
    const ImageData want = draw(scene(false));
    EXPECT_EQ(draw(scene(true)).rgba, want.rgba);
    EXPECT_DOUBLE_EQ(renderer_->lastFrameStats().opaquePixels, c.opaquePixels);
  }
}

TEST_P(RendererTest, VertexColourTintsTheTexture) {
  const TexturePtr texture = solid(Color::fromBytes(255, 128, 64));
  DrawList list;
  addQuad(list, kFull, Color(0.5f, 1, 1, 1), texture.get());
  EXPECT_TRUE(hasColor(draw(list), 30, 30, {128, 128, 64, 255}));
}

TEST_P(RendererTest, BlendsStraightAlphaAndAdditive) {
  const MaterialPtr additive = Material::create(Shader::uiAdditive());
  DrawList list;
  addQuad(list, {0, 0, 32, 64}, Color(1, 0, 0, 0.5f));
  addQuad(list, {32, 0, 32, 64}, Color(0.5f, 0.25f, 0, 1), nullptr, additive.get());
  const ImageData image = draw(list, Color::fromBytes(0, 64, 128));
  EXPECT_TRUE(hasColor(image, 10, 10, {128, 32, 64, 255}));   // half red over the background
  EXPECT_TRUE(hasColor(image, 50, 10, {128, 128, 128, 255}));  // added to the background
}

TEST_P(RendererTest, MaterialParametersBecomeUniforms) {
  static const ShaderPtr shader = Shader::define("Test/Params", Shader::uiVertexSource(), R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform sampler2D _Overlay;
uniform vec4 _Tint;
uniform vec4 _Offset;
uniform float _Strength;
out vec4 fragColor;
void main() {
  vec4 overlay = texture(_Overlay, v_uv);
  fragColor = vec4(texture(_MainTex, v_uv).rgb * _Tint.rgb * _Strength + overlay.rgb * _Offset.x, 1.0);
}
)");
  const MaterialPtr material = Material::create(shader);
  material->setColor("_Tint", Color(1, 0.5f, 0, 1));
  material->setFloat("_Strength", 0.5f);
  material->setVector("_Offset", {0.25f, 0, 0, 0});
  material->setTexture("_Overlay", solid(Color(0, 0, 1, 1)));
  material->setFloat("_NotInTheShader", 3.0f);
  DrawList list;
  addQuad(list, kFull, Color::white(), nullptr, material.get());
  EXPECT_TRUE(hasColor(draw(list), 30, 30, {128, 64, 64, 255}));
}

TEST_P(RendererTest, PostPassesChainInOrder) {
  const MaterialPtr invert = Material::create(invertShader());
  // A pass that keeps only the red channel, so the order of passes shows.
  static const ShaderPtr redOnly = Shader::define("Test/RedOnly", Shader::uiVertexSource(), R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(_MainTex, v_uv).r, _MainTex_TexelSize.z / 256.0, 0.0, 1.0);
}
)");
  const MaterialPtr red = Material::create(redOnly);
  struct Case {
    const char* what;
    std::vector<PostPass> passes;
    Rgba inside, outside;
    int drawCalls;
  };
  const Case cases[] = {
      {"no pass", {}, {255, 0, 0, 255}, {0, 0, 0, 255}, 1},
      {"invert", {{invert}}, {0, 255, 255, 255}, {255, 255, 255, 255}, 2},
      {"invert twice", {{invert}, {invert}}, {255, 0, 0, 255}, {0, 0, 0, 255}, 3},
      {"invert three times", {{invert}, {invert}, {invert}}, {0, 255, 255, 255}, {255, 255, 255, 255}, 4},
      {"invert then red only", {{invert}, {red}}, {0, 64, 0, 255}, {255, 64, 0, 255}, 3},
      {"red only then invert", {{red}, {invert}}, {0, 191, 255, 255}, {255, 191, 255, 255}, 3},
      {"null material copies", {{nullptr}}, {255, 0, 0, 255}, {0, 0, 0, 255}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList list;
    addQuad(list, {0, 0, 32, 64}, Color(1, 0, 0, 1));
    const ImageData image = draw(list, Color::black(), c.passes);
    EXPECT_TRUE(hasColor(image, 10, 30, c.inside));
    EXPECT_TRUE(hasColor(image, 50, 30, c.outside));
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, c.drawCalls);
  }
}

TEST_P(RendererTest, RenderTargetIsReadBackAndSampled) {
  const RenderTargetPtr target = RenderTarget::create(32, 16);
  DrawList offscreen;
  addQuad(offscreen, {0, 0, 16, 16}, Color(0, 1, 0, 1));
  FrameDescription frame;
  frame.target = target.get();
  frame.width = 32;
  frame.height = 16;
  frame.clearColor = Color(0, 0, 1, 0.5f);
  frame.drawList = &offscreen;
  renderer_->render(frame);
  const ImageData read = renderer_->readPixels(target.get(), 32, 16);
  ASSERT_EQ(read.width, 32);
  ASSERT_EQ(read.height, 16);
  EXPECT_TRUE(hasColor(read, 4, 4, {0, 255, 0, 255}, true));
  EXPECT_TRUE(hasColor(read, 28, 12, {0, 0, 255, 128}, true));

  // The window shows the target's texture stretched over the left half.
  DrawList onscreen;
  addQuad(onscreen, {0, 0, 32, 64}, Color::white(), target->texture().get());
  const ImageData image = draw(onscreen, Color(1, 1, 1, 1));
  EXPECT_TRUE(hasColor(image, 8, 32, {0, 255, 0, 255}));
  // Half-transparent blue over white.
  EXPECT_TRUE(hasColor(image, 28, 32, {127, 127, 255, 255}));
  EXPECT_TRUE(hasColor(image, 50, 32, {255, 255, 255, 255}));
}

TEST_P(RendererTest, PostPassesWorkIntoARenderTarget) {
  const RenderTargetPtr target = RenderTarget::create(16, 16);
  DrawList list;
  addQuad(list, {0, 0, 8, 16}, Color(1, 0, 0, 1));
  FrameDescription frame;
  frame.target = target.get();
  frame.drawList = &list;  // the size comes from the target
  frame.postPasses = {{Material::create(invertShader())}};
  renderer_->render(frame);
  const ImageData read = renderer_->readPixels(target.get(), 16, 16);
  EXPECT_TRUE(hasColor(read, 2, 8, {0, 255, 255, 255}));
  EXPECT_TRUE(hasColor(read, 12, 8, {255, 255, 255, 255}));
}

TEST_P(RendererTest, TheOverlayIsDrawnOverThePostPassesWhichDoNotReachIt) {
  const RenderTargetPtr target = RenderTarget::create(16, 16);
  DrawList list, overlay;
  addQuad(list, {0, 0, 8, 16}, Color(1, 0, 0, 1));
  addQuad(overlay, {0, 0, 4, 16}, Color(0, 1, 0, 1));
  addQuad(overlay, {12, 0, 4, 16}, Color(0, 0, 1, 0.5f));
  FrameDescription frame;
  frame.target = target.get();
  frame.drawList = &list;
  frame.overlay = &overlay;
  frame.postPasses = {{Material::create(invertShader())}};
  renderer_->render(frame);
  const ImageData read = renderer_->readPixels(target.get(), 16, 16);
  EXPECT_TRUE(hasColor(read, 2, 8, {0, 255, 0, 255}));    // the overlay, not inverted
  EXPECT_TRUE(hasColor(read, 6, 8, {0, 255, 255, 255}));  // the picture, inverted
  EXPECT_TRUE(hasColor(read, 14, 8, {127, 127, 255, 255})) << "the overlay blends over the effect's result";
}

TEST_P(RendererTest, StencilClipsDrawsToTheirMask) {
  // The mask texture is opaque on its left half only: the mask follows the picture's alpha,
  // not its rectangle.
  const TexturePtr maskPicture = Texture::create(
      ImageData{2, 1, {255, 255, 255, 255, 255, 255, 255, 0}}, "mask");
  maskPicture->filter = FilterMode::Point;
  DrawList list;
  list.setStencil(1, true);
  addQuad(list, {0, 0, 64, 32}, Color::white(), maskPicture.get());  // stencil 1 at x < 32, y < 32
  list.setStencil(1, false);
  addQuad(list, kFull, Color(1, 0, 0, 1));  // red, inside the mask only
  list.setStencil(0, false);
  addQuad(list, {0, 48, 64, 16}, Color(0, 0, 1, 1));  // blue, unmasked
  const ImageData image = draw(list, Color::fromBytes(0, 100, 0));
  EXPECT_TRUE(hasColor(image, 10, 10, {255, 0, 0, 255}));
  EXPECT_TRUE(hasColor(image, 40, 10, {0, 100, 0, 255}));  // transparent half of the mask
  EXPECT_TRUE(hasColor(image, 10, 40, {0, 100, 0, 255}));  // above the mask
  EXPECT_TRUE(hasColor(image, 40, 56, {0, 0, 255, 255}));
  EXPECT_TRUE(hasColor(image, 10, 56, {0, 0, 255, 255}));
  // The mask wrote no colour, and the next frame starts unmasked.
  DrawList next;
  addQuad(next, kFull, Color(1, 1, 0, 1));
  EXPECT_TRUE(hasColor(draw(next), 40, 10, {255, 255, 0, 255}));
}

TEST_P(RendererTest, SetImageIsUploadedBeforeTheNextDraw) {
  const TexturePtr texture = solid(Color(1, 0, 0, 1));
  DrawList list;
  addQuad(list, kFull, Color::white(), texture.get());
  EXPECT_TRUE(hasColor(draw(list), 5, 5, {255, 0, 0, 255}));
  texture->setImage(ImageData{1, 1, {0, 0, 255, 255}});
  EXPECT_TRUE(hasColor(draw(list), 5, 5, {0, 0, 255, 255}));
}

TEST_P(RendererTest, BatchedLayersAreOneDrawCall) {
  const TexturePtr atlas = solid(Color(0, 1, 0, 1));
  DrawList list;
  for (int i = 0; i < 100; ++i) addQuad(list, {static_cast<float>(i % 60), 0, 4, 4}, Color::white(), atlas.get());
  addQuad(list, {0, 32, 8, 8}, Color(1, 0, 0, 1));  // another texture: a second draw
  draw(list);
  EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 2);
  EXPECT_EQ(renderer_->lastFrameStats().vertices, 404);
}

TEST_P(RendererTest, BrokenShaderSkipsOnlyItsDraws) {
  static const ShaderPtr broken =
      Shader::define("Test/Broken", Shader::uiVertexSource(), "#version 300 es\nthis is not glsl\n");
  const MaterialPtr material = Material::create(broken);
  DrawList list;
  addQuad(list, {0, 0, 32, 64}, Color(1, 0, 0, 1), nullptr, material.get());
  addQuad(list, {32, 0, 32, 64}, Color(0, 1, 0, 1));
  const ImageData image = draw(list);
  EXPECT_TRUE(hasColor(image, 10, 10, {0, 0, 0, 255}));
  EXPECT_TRUE(hasColor(image, 50, 10, {0, 255, 0, 255}));
  EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1);
  // As a post pass it lets the picture through unchanged.
  const ImageData passed = draw(list, Color::black(), {{material}});
  EXPECT_TRUE(hasColor(passed, 50, 10, {0, 255, 0, 255}));
}

TEST_P(RendererTest, DestroyedTextureNamesAreFreedAtTheNextFrame) {
  GLuint name = 0;
  {
    const TexturePtr texture = solid(Color(1, 0, 0, 1));
    DrawList list;
    addQuad(list, kFull, Color::white(), texture.get());
    draw(list);
    name = texture->gpu().name;
    ASSERT_NE(name, 0u);
    ASSERT_TRUE(glIsTexture(name));
  }
  draw(DrawList{});
  EXPECT_FALSE(glIsTexture(name));
}

TEST_P(RendererTest, ContextRestoredRebuildsOnTheSameContext) {
  const TexturePtr texture = solid(Color(0, 0, 1, 1));
  DrawList list;
  addQuad(list, kFull, Color::white(), texture.get());
  const std::vector<PostPass> passes = {{Material::create(invertShader())}};
  EXPECT_TRUE(hasColor(draw(list, Color::black(), passes), 5, 5, {255, 255, 0, 255}));
  const std::uint32_t before = texture->gpu().context;
  renderer_->contextRestored();
  EXPECT_TRUE(hasColor(draw(list, Color::black(), passes), 5, 5, {255, 255, 0, 255}));
  EXPECT_NE(texture->gpu().context, before);
}

TEST_P(RendererTest, ContextRestoredAfterARealLoss) {
  const TexturePtr survivor = solid(Color(0, 1, 0, 1));
  TexturePtr doomed = solid(Color(1, 0, 0, 1));
  {
    DrawList list;
    addQuad(list, kFull, Color::white(), doomed.get());
    addQuad(list, kFull, Color::white(), survivor.get());
    draw(list);
  }
  const GLuint doomedName = doomed->gpu().name;

  // The old context goes away with its window; a new one takes its place.
  window_.reset();
  window_ = openWindow();
  ASSERT_NE(window_, nullptr);
  renderer_->contextRestored();

  // Make a texture of the new context take the number the doomed one had in the old context.
  std::vector<TexturePtr> fresh;
  GLuint victimName = 0;
  const Texture* victim = nullptr;
  for (int i = 0; i < 32 && !victim; ++i) {
    fresh.push_back(solid(Color(0, 0, 1, 1)));
    DrawList list;
    addQuad(list, kFull, Color::white(), fresh.back().get());
    draw(list);
    if (fresh.back()->gpu().name == doomedName) {
      victim = fresh.back().get();
      victimName = doomedName;
    }
  }
  ASSERT_NE(victim, nullptr) << "no texture of the new context reused name " << doomedName;

  // Destroying the doomed texture must not delete the victim's name in the new context.
  doomed.reset();
  DrawList list;
  addQuad(list, {0, 0, 32, 64}, Color::white(), victim);
  addQuad(list, {32, 0, 32, 64}, Color::white(), survivor.get());
  const ImageData image = draw(list);
  EXPECT_TRUE(glIsTexture(victimName));
  EXPECT_TRUE(hasColor(image, 10, 10, {0, 0, 255, 255}));
  EXPECT_TRUE(hasColor(image, 50, 10, {0, 255, 0, 255}));  // re-uploaded from its CPU pixels
}

TEST_P(RendererTest, RenderBeforeInitDrawsNothingAndSaysSo) {
  Renderer fresh;
  DrawList list;
  addQuad(list, kFull);
  FrameDescription frame;
  frame.width = kSize;
  frame.height = kSize;
  frame.drawList = &list;
  fresh.render(frame);
  EXPECT_EQ(fresh.lastFrameStats().drawCalls, 0);
  EXPECT_TRUE(fresh.readPixels(nullptr, kSize, kSize).rgba.empty());
}

INSTANTIATE_TEST_SUITE_P(Contexts, RendererTest, testing::Values(GlProfile::Auto, GlProfile::Gles),
                         [](const testing::TestParamInfo<GlProfile>& param) {
                           return param.param == GlProfile::Gles ? "Gles3" : "Core33";
                         });

// Desktop drivers that refuse `#version 300 es` get the rewritten sources; they must build.
TEST(DesktopGlsl, RewrittenBuiltInsCompileOnTheCoreProfile) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowOptions options;
  options.width = 8;
  options.height = 8;
  options.headless = true;
  auto window = Window::create(options);
  ASSERT_TRUE(window.ok()) << window.error();
  if (window.value()->isGles()) GTEST_SKIP() << "no desktop context on this machine";
  const std::string vertex = detail::toDesktopGlsl(detail::kUiVertexSource);
  ASSERT_EQ(vertex.rfind("#version 330 core\n", 0), 0u);
  for (const char* fragment : {detail::kUiDefaultFragmentSource, detail::kBlitFragmentSource}) {
    Result<detail::GlProgram> program = detail::buildGlProgram(vertex, detail::toDesktopGlsl(fragment), true);
    ASSERT_TRUE(program.ok()) << program.error();
    EXPECT_NE(program->uniform("_MainTex"), nullptr);
    glDeleteProgram(program->name);
  }
}

}  // namespace
}  // namespace engine
