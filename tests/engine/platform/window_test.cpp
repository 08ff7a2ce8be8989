// The headless window: exact drawable size, the GL flavour asked for, clear errors.
#include "engine/platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

class WindowTest : public testing::Test {
 protected:
  // The final 0 keeps a driver already set in the environment. This runs before the first window
  // of the suite is created, because SDL reads the variable when its video starts.
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
};

WindowOptions headless(int width, int height, GlProfile profile = GlProfile::Auto) {
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.headless = true;
  options.profile = profile;
  return options;
}

TEST_F(WindowTest, HeadlessDrawableHasExactlyTheRequestedPixels) {
  // The second size is odd in both directions, so rounding to an even number would be noticed.
  for (const auto& [w, h] : {std::pair{540, 960}, {33, 17}}) {
    auto window = Window::create(headless(w, h));
    ASSERT_TRUE(window.ok()) << window.error();
    EXPECT_EQ(window.value()->width(), w);
    EXPECT_EQ(window.value()->height(), h);
    EXPECT_EQ(window.value()->drawableWidth(), w);
    EXPECT_EQ(window.value()->drawableHeight(), h);
    EXPECT_TRUE(window.value()->isHeadless());
    EXPECT_TRUE(SDL_GetWindowFlags(window.value()->sdl()) & SDL_WINDOW_HIDDEN);
    // The default framebuffer has the stencil the renderer's masks need.
    int stencil = 0;
    // SDL answers this from the current GL context, so the check relies on create() having left
    // the new one current.
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    EXPECT_GE(stencil, 8);
  }
}

TEST_F(WindowTest, ContextIsTheFlavourAskedFor) {
  struct Case {
    GlProfile profile;
    bool gles;
    const char* versionStart;
  };
  // This machine's driver offers a core profile, so Auto does not fall back.
  for (const Case& c : {Case{GlProfile::Auto, false, ""}, Case{GlProfile::Gles, true, "OpenGL ES 3"}}) {
    auto window = Window::create(headless(16, 16, c.profile));
    ASSERT_TRUE(window.ok()) << window.error();
    EXPECT_EQ(window.value()->isGles(), c.gles);
    EXPECT_EQ(epoxy_is_desktop_gl(), !c.gles);
    // epoxy reports ten times the major version plus the minor, so these limits mean ES 3.0 and
    // desktop GL 3.3.
    EXPECT_GE(epoxy_gl_version(), c.gles ? 30 : 33);
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(version.rfind(c.versionStart, 0), 0u) << version;
  }
}

TEST_F(WindowTest, SwapShowsTheClearedFrame) {
  auto window = Window::create(headless(8, 8));
  ASSERT_TRUE(window.ok()) << window.error();
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  window.value()->swap();
  // The pixels are not read back: the test is that clearing and swapping raise no GL error.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WindowTest, WindowsComeAndGoOneAfterAnother) {
  // SDL's video is reference counted per window: closing the first must not break the second.
  auto first = Window::create(headless(8, 8));
  ASSERT_TRUE(first.ok()) << first.error();
  auto second = Window::create(headless(12, 12));
  ASSERT_TRUE(second.ok()) << second.error();
  first.value().reset();
  // GL calls act on the current context, so the second window's must be made current before the
  // clear below.
  second.value()->makeCurrent();
  EXPECT_EQ(second.value()->drawableWidth(), 12);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  second.value().reset();
  // No window is left at this point, so this one has to bring the video system up again from
  // nothing.
  auto third = Window::create(headless(8, 8));
  EXPECT_TRUE(third.ok()) << third.error();
}

TEST_F(WindowTest, ADesktopWindowIsResizableUnlessAskedOtherwise) {
  for (const bool resizable : {true, false}) {
    WindowOptions options = headless(54, 96);
    options.headless = false;
    options.resizable = resizable;
    auto window = Window::create(options);
    ASSERT_TRUE(window.ok()) << window.error();
    // The comparison with 0 turns the flag bit into a bool that can be compared with the setting.
    EXPECT_EQ((SDL_GetWindowFlags(window.value()->sdl()) & SDL_WINDOW_RESIZABLE) != 0, resizable);
  }
}

TEST_F(WindowTest, NonsenseSizeIsRefusedWithAReadableError) {
  auto window = Window::create(headless(0, 960));
  ASSERT_FALSE(window.ok());
  // The message must name both numbers as given, so the caller can see which one is wrong.
  EXPECT_NE(window.error().find("0 x 960"), std::string::npos) << window.error();
}

}  // namespace
}  // namespace engine
