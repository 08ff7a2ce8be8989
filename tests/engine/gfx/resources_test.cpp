// Textures, shaders and materials on the CPU side: what the renderer relies on before any
// GL call.
#include "engine/gfx/detail/gl_program.h"
#include "engine/gfx/detail/gpu_resources.h"
#include "engine/gfx/material.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace engine {
namespace {

// A texture's pixel buffer is made to hold width * height * 4 bytes whatever the caller passed.
// For 2 x 2 that is 16 bytes, so 5 given bytes are padded by 11, and a 1 x 1 picture given 40
// keeps 4. One negative side turns both sides into 0, which is why -3 x 2 expects a width and
// height of 0 and no bytes.
TEST(Texture, PixelBufferAlwaysMatchesItsSize) {
  struct Case {
    int width, height;
    std::size_t bytes;
    int expectedWidth, expectedHeight;
  };
  const Case cases[] = {
      {2, 2, 16, 2, 2},  // exact
      {2, 2, 5, 2, 2},   // short: padded
      {1, 1, 40, 1, 1},  // long: cut
      {-3, 2, 0, 0, 0},  // nonsense size: empty
  };
  for (const Case& c : cases) {
    ImageData image{c.width, c.height, std::vector<std::uint8_t>(c.bytes, 200)};
    const TexturePtr texture = Texture::create(std::move(image), "t");
    EXPECT_EQ(texture->width(), c.expectedWidth);
    EXPECT_EQ(texture->height(), c.expectedHeight);
    EXPECT_EQ(texture->image().rgba.size(),
              static_cast<std::size_t>(c.expectedWidth * c.expectedHeight * 4));
  }
  // Padding is transparent, never garbage.
  const TexturePtr padded = Texture::create(ImageData{2, 1, {9, 9, 9, 9}}, "padded");
  // Two pixels need 8 bytes and 4 were given: the missing pixel comes out as zeros, while the
  // given bytes stay in front unchanged.
  EXPECT_EQ(padded->image().rgba, (std::vector<std::uint8_t>{9, 9, 9, 9, 0, 0, 0, 0}));
}

// The version tells a holder of the texture that its pixels changed. A plain texture takes the new
// picture along with its size; the colour texture of a render target keeps its own.
TEST(Texture, SetImageBumpsTheVersionButNotOnRenderTextures) {
  const TexturePtr texture = Texture::create(ImageData{1, 1, {1, 2, 3, 4}}, "t");
  const std::uint32_t before = texture->version();
  texture->setImage(ImageData{2, 1, std::vector<std::uint8_t>(8, 7)});
  // Only growth is checked, so the step by which the version rises may change.
  EXPECT_GT(texture->version(), before);
  EXPECT_EQ(texture->width(), 2);

  const RenderTargetPtr target = RenderTarget::create(8, 4);
  const TexturePtr& colour = target->texture();
  EXPECT_TRUE(colour->isRenderTexture());
  EXPECT_EQ(colour->width(), 8);
  const std::uint32_t targetVersion = colour->version();
  // The call is ignored as a whole: had it been applied, the width would now be 1 instead of 8.
  colour->setImage(ImageData{1, 1, {0, 0, 0, 0}});
  EXPECT_EQ(colour->version(), targetVersion);
  EXPECT_EQ(colour->width(), 8);
}

// The declared size of a deferred texture wins over what its loader delivers. A loader error shows
// up as transparent pixels, not as a failure of image(): 2 x 1 gives 8 zero bytes.
TEST(Texture, DeferredPixelsThatFailOrMisfitBecomeTheDeclaredSize) {
  const TexturePtr failing = Texture::createDeferred(
      2, 1, [](RowOrder) -> Result<ImageData> { return makeError("gone"); }, "failing");
  EXPECT_EQ(failing->image().rgba, std::vector<std::uint8_t>(8, 0));

  // Both sizes hold 8 bytes, so comparing byte counts alone would miss the misfit. The pixels are
  // fitted by position: column 0 of the only row survives as 1, 2, 3, 4, column 1 falls outside
  // the declared width, and the second row is filled with zeros.
  const TexturePtr wider = Texture::createDeferred(
      1, 2, [](RowOrder) -> Result<ImageData> { return ImageData{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}}; }, "wider");
  EXPECT_EQ(wider->width(), 1);
  EXPECT_EQ(wider->image().rgba, (std::vector<std::uint8_t>{1, 2, 3, 4, 0, 0, 0, 0}));

  // setImage makes it an ordinary texture with the new pixels.
  wider->setImage(ImageData{1, 1, {9, 9, 9, 9}});
  EXPECT_FALSE(wider->isDeferred());
  EXPECT_EQ(wider->image().rgba, (std::vector<std::uint8_t>{9, 9, 9, 9}));
}

TEST(Texture, WhiteIsFourByFourOpaqueWhite) {
  const TexturePtr& white = Texture::white();
  EXPECT_EQ(white->width(), 4);
  EXPECT_EQ(white->height(), 4);
  // 4 * 4 pixels of 4 bytes make the 64. The pointer check below holds white() to one shared
  // texture instead of a new one per call.
  EXPECT_EQ(white->image().rgba, std::vector<std::uint8_t>(64, 255));
  EXPECT_EQ(white.get(), Texture::white().get());
}

// Dropping the last pointer to an uploaded object puts its GL names in a queue shared by the whole
// process. The test empties that queue first, so that leftovers from earlier tests don't count,
// and lets the inner scope destroy the objects.
TEST(GpuDeletions, OnlyUploadedObjectsAreQueuedWithTheirContext) {
  (void)detail::takeGpuDeletions();
  {
    // Its gpu() record is left untouched, so its destruction must add nothing to the queue.
    const TexturePtr neverUploaded = Texture::create(ImageData{1, 1, {0, 0, 0, 0}}, "a");
    const TexturePtr uploaded = Texture::create(ImageData{1, 1, {0, 0, 0, 0}}, "b");
    // Made-up names will do, because queueing a deletion makes no GL call.
    uploaded->gpu().name = 42;
    uploaded->gpu().context = 7;
    const RenderTargetPtr target = RenderTarget::create(2, 2);
    // Texture name 6 stands both here and in the colour texture's own record, yet it may be queued
    // just once. The count of 4 below is made of 5, 6, 9 and 42.
    target->gpu() = {5, 6, 9, 7};
    target->texture()->gpu().name = 6;
    target->texture()->gpu().context = 7;
  }
  std::vector<detail::PendingDeletion> queued = detail::takeGpuDeletions();
  ASSERT_EQ(queued.size(), 4u);
  // The order in which objects die is not under test; sorting by name gives the indexes below a
  // fixed meaning.
  std::sort(queued.begin(), queued.end(),
            [](const auto& l, const auto& r) { return l.name < r.name; });
  EXPECT_EQ(queued[0].kind, detail::GpuObjectKind::Framebuffer);
  EXPECT_EQ(queued[0].name, 5u);
  EXPECT_EQ(queued[1].kind, detail::GpuObjectKind::Texture);
  EXPECT_EQ(queued[1].name, 6u);
  EXPECT_EQ(queued[2].kind, detail::GpuObjectKind::Renderbuffer);
  EXPECT_EQ(queued[2].name, 9u);
  EXPECT_EQ(queued[3].name, 42u);
  for (const auto& item : queued) EXPECT_EQ(item.context, 7u);
  // Taking the deletions also empties the queue, so no name is handed out twice.
  EXPECT_TRUE(detail::takeGpuDeletions().empty());
}

TEST(Shader, BuiltInsAreRegisteredByName) {
  struct Case {
    const char* name;
    BlendMode blend;
  };
  for (const Case& c : {Case{"UI/Default", BlendMode::Alpha}, Case{"UI/Additive", BlendMode::Additive},
                        Case{"Hidden/Blit", BlendMode::Alpha}}) {
    const ShaderPtr shader = Shader::find(c.name);
    // Stops here on a null shader, since the next lines dereference it.
    ASSERT_NE(shader, nullptr) << c.name;
    EXPECT_EQ(shader->name(), c.name);
    EXPECT_EQ(shader->blend(), c.blend);
    EXPECT_NE(shader->fragmentSource().find("_MainTex"), std::string::npos);
  }
  EXPECT_EQ(Shader::find("UI/Default"), Shader::uiDefault());
  EXPECT_EQ(Shader::find("UI/Additive"), Shader::uiAdditive());
  EXPECT_EQ(Shader::find("No/Such"), nullptr);
  EXPECT_EQ(Material::uiDefault()->shader(), Shader::uiDefault());
}

// Defining a name again changes what find() returns but leaves the earlier shader intact: whoever
// still holds it reads the old source "a", and the differing ids keep the two apart.
TEST(Shader, DefineReplacesByNameWithANewIdentity) {
  const ShaderPtr first = Shader::define("Test/Replace", Shader::uiVertexSource(), "a");
  const ShaderPtr second = Shader::define("Test/Replace", Shader::uiVertexSource(), "b",
                                          BlendMode::Additive);
  EXPECT_EQ(Shader::find("Test/Replace"), second);
  EXPECT_NE(first->id(), second->id());
  EXPECT_EQ(first->fragmentSource(), "a");
}

TEST(Material, CopiesOwnTheirParameters) {
  const MaterialPtr original = Material::create(Shader::uiAdditive());
  original->setFloat("_Amount", 0.5f);
  original->setColor("_Tint", Color(1, 0, 0, 1));
  Material copy(*original);
  copy.setFloat("_Amount", 0.9f);
  EXPECT_FLOAT_EQ(original->getFloat("_Amount"), 0.5f);
  EXPECT_FLOAT_EQ(copy.getFloat("_Amount"), 0.9f);
  EXPECT_EQ(copy.getColor("_Tint"), Color(1, 0, 0, 1));
  EXPECT_EQ(copy.shader(), original->shader());
  // A copy shares the shader but gets an id of its own, so the two materials can be told apart
  // even while their parameters are equal.
  EXPECT_NE(copy.id(), original->id());
}

TEST(Material, EveryChangeBumpsTheVersion) {
  // A null shader is replaced by the default UI shader, so shader() has something to return. It
  // also makes the later switch to the additive shader a real change.
  const MaterialPtr m = Material::create(nullptr);
  EXPECT_EQ(m->shader(), Shader::uiDefault());
  const std::vector<std::function<void()>> changes = {
      [&] { m->setFloat("f", 1); },
      [&] { m->setVector("v", {1, 2, 3, 4}); },
      [&] { m->setColor("c", Color::black()); },
      [&] { m->setTexture("t", Texture::white()); },
      [&] { m->setShader(Shader::uiAdditive()); },
  };
  for (const auto& change : changes) {
    const std::uint32_t before = m->version();
    change();
    EXPECT_GT(m->version(), before);
  }
}

// A getter returns its fallback when the name is unknown or holds another type. The exception is a
// colour read as a vector, which gives its four components in order.
TEST(Material, GettersFallBackOnMissingOrOtherTypes) {
  const MaterialPtr m = Material::create(Shader::uiDefault());
  m->setFloat("f", 2);
  m->setColor("c", Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_FLOAT_EQ(m->getFloat("missing", 7), 7);
  EXPECT_FLOAT_EQ(m->getFloat("c", 7), 7);
  EXPECT_EQ(m->getVector("c"), Vec4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(m->getTexture("f"), nullptr);
  EXPECT_TRUE(m->hasProperty("f"));
  EXPECT_FALSE(m->hasProperty("missing"));
}

// The rewrite happens only when the version line says 300 es. A precision statement is blanked but
// its line break stays, so later lines keep their numbers; the second case also shows leading
// blank lines kept and a final line break added.
TEST(DesktopGlsl, RewritesOnlyGlslEs300) {
  struct Case {
    const char* what;
    std::string in, out;
  };
  const Case cases[] = {
      {"version and precision", "#version 300 es\nprecision highp float;\nvoid main() {}\n",
       "#version 330 core\n\nvoid main() {}\n"},
      {"leading blank lines and spaces", "\n  #version  300  es\n  precision mediump int;\nint x;",
       "\n#version 330 core\n\nint x;\n"},
      {"already desktop", "#version 330 core\nprecision highp float;\n",
       "#version 330 core\nprecision highp float;\n"},
      {"other es version", "#version 310 es\nvoid main() {}\n", "#version 310 es\nvoid main() {}\n"},
      {"precision inside a word stays", "#version 300 es\nfloat imprecision = 1.0;\n",
       "#version 330 core\nfloat imprecision = 1.0;\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(detail::toDesktopGlsl(c.in), c.out) << c.what;
}

}  // namespace
}  // namespace engine
