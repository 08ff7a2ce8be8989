// Linked programs kept on disk, on a real GL context (headless Mesa), once on the desktop
// core profile and once on OpenGL ES 3.0: a kept program loads and draws as the compiled
// one did, and every file that is not exactly this program's is refused, then replaced.
#include "engine/gfx/detail/gl_program.h"
#include "engine/gfx/gl_info.h"
#include "engine/gfx/program_store.h"
#include "engine/gfx/renderer.h"
#include "engine/platform/window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;
// Side in pixels of the window, the quad and the picture read back, so the quad fills the frame.
constexpr int kSize = 16;

// With a white texture and white vertices the output equals _Tint, so a drawn pixel shows whether
// the uniform reached the program, be it compiled or loaded.
const char* const kFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Tint;
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, v_uv) * v_color * _Tint;
}
)";

// Given to the store as its reader, and used by the tests to fetch a kept file for damaging.
// Binary mode keeps every byte as it is; an empty file gives an empty string, not an error.
Result<std::string> readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return makeError("cannot open " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Truncating matters when a damaged file is shorter than the one it replaces: no old tail may
// remain. The stream creates the file but not a missing folder.
Status writeWhole(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return out ? Status{} : makeError("cannot write " + path);
}

// A missing folder gives an empty list, where directory_iterator would throw. The order is
// unspecified, so check the count before relying on files[0].
std::vector<fs::path> keptFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  if (fs::exists(folder))
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

class ProgramStoreTest : public testing::TestWithParam<GlProfile> {
 protected:
  void SetUp() override {
    // The last argument, 0, keeps a driver that the environment has already chosen.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.width = kSize;
    options.height = kSize;
    options.headless = true;
    options.profile = GetParam();
    options.contextSuffices = glContextSuffices;
    auto window = Window::create(options);
    // A fatal failure here makes the test body be skipped, so tests can rely on window_.
    ASSERT_TRUE(window.ok()) << window.error();
    window_ = std::move(window).value();
    // Asked of the window that was opened, not of GetParam(): the sources must be built for the
    // context that is there.
    desktop_ = !window_->isGles();
    // The process id keeps test processes running side by side apart; the removal below makes each
    // test start with nothing kept.
    folder_ = fs::temp_directory_path() / ("program_store_test_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    ProgramStore::use(folder_.string(), readWhole, writeWhole);
  }

  void TearDown() override {
    // The store's settings are static and outlive the fixture, so they are emptied before the
    // folder goes.
    ProgramStore::use({}, {}, {});
    fs::remove_all(folder_);
    window_.reset();
  }

  // Uses the same sources and desktop flag as the builds below, so it finds the file they keep. It
  // is empty when programs cannot be kept, and the tests then skip.
  std::string key() const { return ProgramStore::keyOf(Shader::uiVertexSource(), kFragment, desktop_); }

  // One frame of a white quad drawn with the test shader tinted by _Tint, by a fresh
  // renderer (so its program is built or loaded anew); the centre pixel.
  std::array<std::uint8_t, 4> drawTinted() {
    static const ShaderPtr shader = Shader::define("Test/Kept", Shader::uiVertexSource(), kFragment);
    const MaterialPtr material = Material::create(shader);
    material->setColor("_Tint", Color(1, 0.5f, 0.25f, 1));
    Renderer renderer;
    EXPECT_TRUE(renderer.init().ok());
    DrawList list;
    Vertex quad[4]{};
    const Vec2 corners[4] = {{0, 0}, {0, kSize}, {kSize, kSize}, {kSize, 0}};
    for (int i = 0; i < 4; ++i) {
      quad[i].position = corners[i];
      // Corners at 0 and 16 divided by 16 give uvs of 0 and 1.
      quad[i].uv = corners[i] / static_cast<float>(kSize);
      for (int c = 0; c < 4; ++c) quad[i].color[c] = 255;
    }
    list.addQuads(quad, 4, Texture::white().get(), material.get());
    FrameDescription frame;
    frame.width = kSize;
    frame.height = kSize;
    frame.drawList = &list;
    renderer.render(frame);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const ImageData image = renderer.readPixels(nullptr, kSize, kSize);
    // Pixel (8, 8) at four bytes each: (8 * 16 + 8) * 4 = 544.
    const std::size_t at = (static_cast<std::size_t>(kSize / 2) * kSize + kSize / 2) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
  }

  std::unique_ptr<Window> window_;
  bool desktop_ = false;
  fs::path folder_;
};

TEST_P(ProgramStoreTest, AKeptProgramLoadsAndDrawsAsTheCompiledOneDid) {
  if (key().empty()) GTEST_SKIP() << "this context hands out no program binaries";
  EXPECT_EQ(ProgramStore::load(key()), 0u);  // nothing kept yet
  const auto compiled = drawTinted();
  // The tint 1, 0.5, 0.25 times 255 is 255, 127.5 and 63.75; rounding may differ by one step,
  // hence the tolerance on the last two.
  EXPECT_EQ(compiled[0], 255);
  EXPECT_NEAR(compiled[1], 128, 1);
  EXPECT_NEAR(compiled[2], 64, 1);
  ASSERT_FALSE(keptFiles(folder_).empty());

  const unsigned loaded = ProgramStore::load(key());
  ASSERT_NE(loaded, 0u);
  // This program was loaded only to prove that it can be; the draw below uses a fresh renderer,
  // which gets its own.
  glDeleteProgram(loaded);
  // Compared exactly, without the tolerance above: a loaded program must give the very same bytes.
  EXPECT_EQ(drawTinted(), compiled);

  // Without a folder and file functions the store is off, which shows as an empty key.
  ProgramStore::use({}, {}, {});
  EXPECT_TRUE(ProgramStore::keyOf(Shader::uiVertexSource(), kFragment, desktop_).empty());
}

// Every file that is not exactly this program's is refused without a GL error left
// behind; building the program then compiles it and keeps it again.
TEST_P(ProgramStoreTest, FilesOfAnotherProgramOrDamagedOnesAreRefusedAndReplaced) {
  if (key().empty()) GTEST_SKIP() << "this context hands out no program binaries";
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  // The key starts at byte 10, so the first case changes its third byte, at 12. Cutting to 8 bytes
  // ends the file halfway through the four-byte length.
  const std::size_t keyAt = 6 + 4;  // after the magic and the key's length
  const std::vector<Case> cases = {
      {"another program's key under the same name", [&](std::string& f) { f[keyAt + 2] ^= 0x20; }},
      {"a flipped byte in the binary", [](std::string& f) { f[f.size() - 40] ^= 0x5A; }},
      {"cut short", [](std::string& f) { f.resize(f.size() / 2); }},
      {"cut inside the header", [](std::string& f) { f.resize(8); }},
      {"not a program file", [](std::string& f) { f = "PNG, not a program"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Result<detail::GlProgram> built = detail::buildGlProgram(Shader::uiVertexSource(), kFragment, desktop_);
    ASSERT_TRUE(built.ok()) << built.error();
    // Only the file this build leaves behind is needed. From the second case on, that file is the
    // one the previous case's rebuild kept.
    glDeleteProgram(built->name);
    const std::vector<fs::path> files = keptFiles(folder_);
    // Still one file in later cases: a rebuild must replace the refused file, not add another
    // beside it.
    ASSERT_EQ(files.size(), 1u);
    std::string bytes = readWhole(files[0].string()).value();
    c.damage(bytes);
    ASSERT_TRUE(writeWhole(files[0].string(), bytes).ok());

    EXPECT_EQ(ProgramStore::load(key()), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    built = detail::buildGlProgram(Shader::uiVertexSource(), kFragment, desktop_);
    ASSERT_TRUE(built.ok()) << built.error();
    // The rebuilt program must also know its uniforms, not just have a name.
    EXPECT_NE(built->uniform("_Tint"), nullptr);
    glDeleteProgram(built->name);
    // A name other than 0 here shows that the rebuild overwrote the damaged file, since the same
    // key was refused just before.
    const unsigned again = ProgramStore::load(key());
    EXPECT_NE(again, 0u);
    glDeleteProgram(again);
  }
}

INSTANTIATE_TEST_SUITE_P(Contexts, ProgramStoreTest, testing::Values(GlProfile::Auto, GlProfile::Gles),
                         [](const testing::TestParamInfo<GlProfile>& param) {
                           return param.param == GlProfile::Gles ? "Gles3" : "Core33";
                         });

}  // namespace
}  // namespace engine
