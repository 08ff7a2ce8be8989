// The dress-up menu in a desktop window: the mouse's events come through the platform's event
// queue as they do in the app (a double click opens the menu, the wheel scrolls the item
// list), and the menu's canvas letterboxes in a window of another shape or size.

#include "tests/src/dressup/menu_visit_fixture.h"

#include "engine/platform/platform_events.h"
#include "engine/platform/window.h"
#include "engine/ui/canvas.h"

#include <SDL.h>

#include <cstdlib>

using namespace engine;

namespace {

class MenuWindowTest : public MenuVisitFixture {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
  void SetUp() override {
    WindowOptions options;
    options.headless = true;
    options.width = 540;
    options.height = 960;
    auto w = Window::create(options);
    ASSERT_TRUE(w.ok()) << w.error();
    window = std::move(w.value());
    events = std::make_unique<PlatformEvents>(*window);
    MenuVisitFixture::SetUp();
    Screen::setSize(window->drawableWidth(), window->drawableHeight());
  }
  void TearDown() override {
    MenuVisitFixture::TearDown();
    events.reset();
    window.reset();
  }

  // Queues a mouse event at window coordinates (top-left origin) the way SDL reports it.
  static void mouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  static void mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }
  static void wheel(float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.preciseY = y;
    SDL_PushEvent(&e);
  }
  // One frame of the app: the platform's events first, then the engine's frame.
  void appFrame() {
    events->poll([](AppEvent) {});
    frame();
  }
  void click(int x, int y) {
    mouseButton(SDL_MOUSEBUTTONDOWN, x, y);
    appFrame();
    mouseButton(SDL_MOUSEBUTTONUP, x, y);
    appFrame();
  }

  std::unique_ptr<Window> window;
  std::unique_ptr<PlatformEvents> events;
};

TEST_F(MenuWindowTest, ADoubleClickOpensTheMenuAndTheWheelScrollsTheItemList) {
  // A single click on the portrait is a tap: the portrait looks, no menu.
  click(270, 300);
  frames(12);
  EXPECT_EQ(menuScene(), nullptr);
  click(270, 300);
  click(270, 300);
  frames(2);
  ASSERT_NE(menuScene(), nullptr);
  dm = menuScene()->root(0)->getComponent<DressManager>();
  ASSERT_NE(dm, nullptr);
  seconds(0.3f);

  press("panel/categories/row/clothes_");  // the longest page
  press("tutorial/close");
  frames(2);
  GameObject* list = dm->actualContent.get();
  ASSERT_GT(list->childCount(), 12u);
  // The wheel over the list, in window coordinates: the list moves up to show later rows.
  const Vec2 over(list->parent()->transform().position());
  const float scale = static_cast<float>(window->width()) / static_cast<float>(window->drawableWidth());
  mouseMotion(static_cast<int>(over.x * scale), static_cast<int>((window->drawableHeight() - over.y) * scale));
  appFrame();
  wheel(-3);
  appFrame();
  frames(3);
  EXPECT_GT(list->transform().anchoredPosition().y, 100.0f);
  // The wheel away from the list leaves it alone.
  const float y = list->transform().anchoredPosition().y;
  mouseMotion(270, 200);
  appFrame();
  wheel(3);
  appFrame();
  frames(3);
  EXPECT_EQ(list->transform().anchoredPosition().y, y);
}

TEST_F(MenuWindowTest, TheMenuLetterboxesInAWindowOfAnyShapeAndFollowsAResize) {
  open();
  auto* canvas = menuScene()->root(0)->getComponent<Canvas>();
  struct Case {
    int width, height;
    float scale;
  };
  // Wider than the canvas (bars left and right), taller (bars above and below), then back.
  for (const Case c : {Case{1600, 900, 900.0f / 1920}, Case{540, 1400, 540.0f / 1080}, Case{540, 960, 0.5f}}) {
    SDL_SetWindowSize(window->sdl(), c.width, c.height);
    appFrame();
    Screen::setSize(window->drawableWidth(), window->drawableHeight());
    frame();
    ASSERT_EQ(Screen::width(), c.width);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << c.width << "x" << c.height;
    // The canvas's centre is the window's, and the tab bar sits on the canvas's bottom edge.
    const Vec2 centre(canvas->transform().position());
    EXPECT_NEAR(centre.x, c.width * 0.5f, 0.5f);
    EXPECT_NEAR(centre.y, c.height * 0.5f, 0.5f);
    const float bottom = c.height * 0.5f - 960.0f * c.scale;
    GameObject* tab = menuObject("panel/about");
    EXPECT_GT(tab->transform().position().y, bottom);
    EXPECT_LT(tab->transform().position().y, bottom + 200.0f * c.scale);
  }
  // At the new size a click on a button lands on it.
  const Vec2 about(menuObject("panel/about")->transform().position());
  click(static_cast<int>(about.x), static_cast<int>(window->drawableHeight() - about.y));
  EXPECT_TRUE(menuObject("panel/options")->activeSelf());
  EXPECT_NE(menuScene(), nullptr);
}

}  // namespace
