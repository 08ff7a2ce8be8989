/*
 * Draws the canvases once more into a render target of its own, at 1 to 4 times the window's size,
 * and reads the pixels back. take() borrows shared state for this, the background's active flag
 * and the canvas layout, and puts both back before it looks at whether the read worked. The alpha
 * is settled last: divided out for a clear background, forced opaque otherwise.
 */
#include "src/capture/offscreen_shot.h"

#include "engine/app/app.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/screen.h"
#include "engine/scene/time.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas_painter.h"

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

// The stage's background picture: the root child "bg" of the stage scene.
GameObject* backgroundPicture() {
  // Searches one level below each root; null means there is nothing to hide.
  Scene* stage = SceneManager::getSceneByBuildIndex(0);
  if (!stage) return nullptr;
  for (std::size_t r = 0; r < stage->rootCount(); ++r) {
    GameObject* root = stage->root(r);
    for (std::size_t i = 0; i < root->childCount(); ++i)
      if (root->child(i)->name() == "bg") return root->child(i);
  }
  return nullptr;
}

}  // namespace

Result<ImageData> OffscreenShot::take(int scale, bool clearBackground) {
  Renderer* renderer = App::renderer();
  if (!renderer) return Error{"nothing is drawn (no renderer)"};
  scale = std::clamp(scale, 1, kMaxScale);
  const int w = Screen::width() * scale, h = Screen::height() * scale;
  if (w <= 0 || h <= 0) return Error{"the screen has no size"};

  GameObject* bg = clearBackground ? backgroundPicture() : nullptr;
  const bool bgWasOn = bg && bg->activeSelf();
  // Must precede the paint, which records what is drawn. Nothing returns between here and the
  // restore.
  if (bgWasOn) bg->setActive(false);

  DrawList list;
  CanvasPainter::paint(list, w, h);
  Camera* camera = Camera::main();
  RenderTargetPtr target = RenderTarget::create(w, h);
  FrameDescription frame;
  frame.target = target.get();
  frame.width = w;
  frame.height = h;
  frame.drawList = &list;
  frame.time = Time::time();
  frame.clearColor = clearBackground ? Color::clear() : camera ? camera->backgroundColor() : Color::black();
  if (camera && !clearBackground) frame.postPasses = camera->postPasses();
  renderer->render(frame);
  ImageData image = renderer->readPixels(target.get(), w, h);
  // The window's next frame lays the canvases out for its own size again, whole.
  CanvasPainter::paint(list, Screen::width(), Screen::height());
  renderer->discardRetained();
  if (bgWasOn) bg->setActive(true);

  // Checked after the restores, so a failed read leaves no background switched off.
  if (image.width != w || image.height != h) return Error{"the offscreen picture could not be read"};
  if (clearBackground) unpremultiply(image);
  else
    for (std::size_t p = 3; p < image.rgba.size(); p += 4) image.rgba[p] = 255;
  return image;
}

// Rounds to nearest: colour 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. A colour above its
// alpha is capped at 255.
void OffscreenShot::unpremultiply(ImageData& image) {
  for (std::size_t p = 0; p + 3 < image.rgba.size(); p += 4) {
    const unsigned a = image.rgba[p + 3];
    if (a == 0) {
      image.rgba[p] = image.rgba[p + 1] = image.rgba[p + 2] = 0;
      continue;
    }
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c)
      image.rgba[p + c] = static_cast<std::uint8_t>(std::min(255u, (image.rgba[p + c] * 255u + a / 2) / a));
  }
}
