// The widget gallery drawn headless after a short script, compared with the reviewed picture
// (tests/data/ui_widgets/README.md says how it was reviewed). VELLORY_UPDATE_GOLDEN=1
// rewrites the picture instead.

#include "engine/base/redraw.h"
#include "engine/io/image_codec.h"
#include "engine/motion/tween.h"
#include "engine/platform/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/screen.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_rebuilder.h"
#include "gallery_run.h"
#include "tests/support/engine_reset.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine::test {
namespace {

// The script changes one widget of several kinds before the screenshot, so the picture covers
// changed states as well as resting ones. The run must exit with 0 before its screenshot is read.
TEST(GalleryTest, TheGalleryMatchesTheReviewedPicture) {
  GalleryRun gallery("vellory_gallery");
  const std::string shot = gallery.file("gallery.png");
  ASSERT_EQ(gallery.run("frames 2\n"
                        "press gallery/Canvas/Page/Buttons/Body/Press\n"
                        "slider gallery/Canvas/Page/Controls/Body/Sliders/Whole/Slider 3\n"
                        "type gallery/Canvas/Page/TextEntry/Body/Row/Name \"Ada Lovelace\"\n"
                        "toggle gallery/Canvas/Page/Controls/Body/Sizes/Large on\n"
                        "screenshot " + shot + "\n",
                        540, 960),
            0);

  auto image = loadImageFile(shot);
  ASSERT_TRUE(image) << image.error();
  const std::string goldenPath = std::string(VELLORY_TEST_DATA_DIR) + "/ui_widgets/gallery.png";
  // The new picture is written and then read back below, so the comparison still runs against the
  // file just saved.
  if (std::getenv("VELLORY_UPDATE_GOLDEN")) {
    ASSERT_TRUE(writePngFile(goldenPath, *image));
  }
  auto golden = loadImageFile(goldenPath);
  ASSERT_TRUE(golden) << golden.error();
  // The sizes must agree before the loop, which uses one index for both pixel arrays.
  ASSERT_EQ(golden->width, image->width);
  ASSERT_EQ(golden->height, image->height);
  // Counts colour channels, not pixels, that differ by more than 8 of 255.
  std::size_t off = 0;
  for (std::size_t i = 0; i < image->rgba.size(); ++i)
    off += std::abs(int(image->rgba[i]) - int(golden->rgba[i])) > 8;
  // At 540 by 960 with four channels there are 2073600 values, so the test fails from 5184
  // differing ones. Setting keep stops the destructor from deleting the screenshot that the
  // failure message names.
  gallery.keep = off >= image->rgba.size() / 400;
  EXPECT_FALSE(gallery.keep) << off << " channels differ from the reviewed picture; see " << shot;
}

TEST(GalleryTest, AStillGalleryAsksForNoRedraw) {
  // Every layout settles and nothing animates, so an untouched gallery costs no drawing.
  vellory::test::resetEngine();
  Screen::setSize(540, 960);
  scenes::registerWidgetGallery();
  SceneManager::loadScene(0);
  // One frame run by hand. The clock advances first because input is stamped with its time, layout
  // runs after the updates and tweens that may disturb it, and destroyed objects are flushed last.
  auto frame = [] {
    Time::advance(1.0f / 24.0f);
    Input::beginFrame(Time::unscaledTime());
    World::processSceneOperations();
    EventSystem::process();
    World::runUpdates();
    Tweens::update(Time::deltaTime(), Time::unscaledDeltaTime());
    World::runLateUpdates();
    LayoutRebuilder::run();
    World::flushDestroyed();
  };
  // Four frames let the first layouts settle; clearing the flag afterwards means only the fifth
  // frame's requests count.
  for (int i = 0; i < 4; ++i) frame();
  Redraw::clear();
  frame();
  EXPECT_FALSE(Redraw::requested());
  EXPECT_EQ(Redraw::animatingCount(), 0);
  vellory::test::resetEngine();
}

}  // namespace
}  // namespace engine::test
