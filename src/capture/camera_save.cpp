/*
 * Takes the still photo of the capture frame `view` and lets the user place that frame. Init()
 * stores the controls and wires the crop and full-screen buttons, which change the frame's
 * anchors. TakeImage() hides the controls and starts SaveImage(), which waits for a drawn frame,
 * gets the pixels through shoot(), hands a PNG to the album and shows the controls again. The
 * routines run over several frames, so they check their weak references again after waiting.
 */
#include "src/capture/camera_save.h"

#include "engine/app/app.h"
#include "engine/base/log.h"
#include "engine/io/config.h"
#include "engine/io/image_codec.h"
#include "engine/io/paths.h"
#include "engine/io/prefs.h"
#include "engine/motion/routines.h"
#include "engine/motion/tween.h"
#include "engine/platform/input.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "src/assets/loading.h"
#include "src/capture/album.h"
#include "src/capture/capture_texts.h"
#include "src/capture/cam_video.h"
#include "src/capture/offscreen_shot.h"
#include "src/dressup/dress_manager.h"
#include "src/lang/notification_manager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using namespace engine;

void CameraSave::Init(Image* v, Button* crop, Button* full, Button* checkButton, const std::vector<GameObject*>& go,
                      Image* master, DressManager* dm) {
  persis = Paths::persistentDataPath();
  view = Weak<Image>(v);
  if (dm) l = dm->load;
  activate.clear();
  for (GameObject* o : go) activate.emplace_back(o);
  mat = Weak<Image>(master);
  check = Weak<Button>(checkButton);
  // The listeners live in the buttons and may outlast this component, so they hold weak references
  // rather than `this`.
  Weak<CameraSave> self(this);
  Weak<DressManager> wdm(dm);
  if (crop) {
    crop->onClick.addListener([self, wdm] {
      CameraSave* cs = self.get();
      if (!cs || !cs->view) return;
      cs->view->setRaycastTarget(true);  // touches stop at the frame instead of moving the portrait
      startRoutine(cs, cs->listenForCrop(wdm));
      // The dress-up panel is out of the way while dragging; it comes back afterwards only
      // when it was on show (under the camera it is not).
      DressManager* d = wdm.get();
      // Setting this after the routine has started is early enough: listenForCrop() reads it only
      // at its end, after waiting at least one frame.
      cs->panelWasOn_ = d && d->panelGroup() && d->panelGroup()->interactable;
      if (cs->panelWasOn_) d->TurnOff(d->panelGroup(), false);
    });
  }
  if (full) {
    full->onClick.addListener([self] {
      if (CameraSave* cs = self.get()) cs->fullFrame();
    });
  }
}

void CameraSave::fullFrame() {
  if (Image* v = view.get()) v->transform().setAnchors({0, 0}, {1, 1});
}

void CameraSave::TakeImage() {
  OnlySeeCheckButton();
  startRoutine(this, SaveImage());
}

// The controls are switched off, but `mat` is only made transparent, so its object stays active.
// The check button remains until SaveImage() hides it for the shot.
void CameraSave::OnlySeeCheckButton() {
  for (auto& o : activate)
    if (o) o->setActive(false);
  if (mat) mat->setColor(Color::clear());
}

// Switches on each object in `activate`, whether or not it was on before, and sets `mat` to white
// rather than to a remembered colour. Init() should therefore be given only controls that may be
// shown after a photo.
void CameraSave::SeeEverything() {
  for (auto& o : activate)
    if (o) o->setActive(true);
  if (mat) mat->setColor(Color::white());
}

// Sorting each axis by itself lets the drag go in any direction. From (800, 300) to (200, 900) on
// a 1000 x 1200 screen the anchors are (0.2, 0.25) and (0.8, 0.75).
std::pair<Vec2, Vec2> CameraSave::dragAnchors(Vec2 start, Vec2 now, Vec2 screen) {
  const Vec2 lo = glm::min(start, now), hi = glm::max(start, now);
  return {lo / screen, hi / screen};
}

// Takes the smallest and largest of all four corners, so a rotated frame gives the upright box
// around it.
Rect CameraSave::RectTransformToScreenSpace(const RectTransform& transform, float scale) {
  Vec3 c[4];
  transform.worldCorners(c);
  const Vec2 lo = glm::min(glm::min(Vec2(c[0]), Vec2(c[1])), glm::min(Vec2(c[2]), Vec2(c[3])));
  const Vec2 hi = glm::max(glm::max(Vec2(c[0]), Vec2(c[1])), glm::max(Vec2(c[2]), Vec2(c[3])));
  return {lo.x * scale, lo.y * scale, (hi.x - lo.x) * scale, (hi.y - lo.y) * scale};
}

// Rounds the edges, not the size: x = 10.4 with width 5.3 covers columns 10 to 15, six pixels.
// Edges are clamped to the screen, and a rectangle wholly outside gives an empty picture, which
// SaveImage() reports.
ImageData CameraSave::cropScreen(const ImageData& screen, Rect rect, bool keepAlpha) {
  const int x0 = std::clamp(static_cast<int>(std::lround(rect.x)), 0, screen.width);
  const int y0 = std::clamp(static_cast<int>(std::lround(rect.y)), 0, screen.height);
  const int x1 = std::clamp(static_cast<int>(std::lround(rect.x + rect.width)), x0, screen.width);
  const int y1 = std::clamp(static_cast<int>(std::lround(rect.y + rect.height)), y0, screen.height);
  ImageData out;
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  // The rectangle counts rows from the bottom; the screen's rows run from the top.
  for (int row = 0; row < out.height; ++row) {
    // On a screen 100 rows high, a rectangle from y 10 to 30 reads stored rows 70 to 89.
    const int srcRow = screen.height - y1 + row;
    const auto* src = &screen.rgba[(static_cast<std::size_t>(srcRow) * static_cast<std::size_t>(screen.width) +
                                    static_cast<std::size_t>(x0)) * 4];
    auto* dst = &out.rgba[static_cast<std::size_t>(row) * static_cast<std::size_t>(out.width) * 4];
    std::copy_n(src, static_cast<std::size_t>(out.width) * 4, dst);
    // Without keepAlpha the photo is made opaque, whatever alpha the screen picture holds.
    if (!keepAlpha)
      for (int x = 0; x < out.width; ++x) dst[x * 4 + 3] = 255;
  }
  return out;
}

// The user's saved choice wins over the configuration. The value is clamped before it is narrowed
// to int, so a huge number becomes 4 instead of wrapping, and 0 or less becomes 1.
int CameraSave::photoScale() {
  const long long fallback = Config::getInt("capture.photo_scale", 1);
  const long long scale = Prefs::hasKey(kScalePref) ? Prefs::getInt(kScalePref) : fallback;
  return static_cast<int>(std::clamp(scale, 1LL, 4LL));
}

bool CameraSave::photoClear() {
  // hasKey tells a saved "off" from a choice never made; only the latter falls back to the
  // configuration.
  return Prefs::hasKey(kClearPref) ? Prefs::getInt(kClearPref) != 0 : Config::getBool("capture.transparent", false);
}

ImageData CameraSave::shoot(Rect frame) {
  // A photo at a multiple of the window's size, or with a clear background, is drawn again
  // offscreen; otherwise the window's own frame is read.
  const int scale = photoScale();
  const bool clear = photoClear();
  if (scale <= 1 && !clear) return cropScreen(App::readScreen(), frame);
  auto shot = OffscreenShot::take(scale, clear);
  if (!shot) {
    log::warn("offscreen photo failed ({}); reading the window", shot.error());
    // The fallback photo has the window's size and is opaque, even when a larger or clear one was
    // asked for.
    return cropScreen(App::readScreen(), frame);
  }
  // The factor comes from the picture's real width: a shot 2160 wide of a 1080 window gives 2, so
  // a frame at x = 100 is cut at 200. The max avoids dividing by zero.
  const float k = static_cast<float>(shot->width) / static_cast<float>(std::max(1, Screen::width()));
  return cropScreen(*shot, {frame.x * k, frame.y * k, frame.width * k, frame.height * k}, clear);
}

Routine CameraSave::listenForCrop(Weak<DressManager> dm) {
  // Only a touch that begins now counts, so a finger already resting on the screen does not start
  // the drag.
  co_await until([] { return Input::touchCount() > 0 && Input::getTouch(0).phase == TouchPhase::Began; });
  const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const Vec2 i = Input::getTouch(0).position;
  // Both anchors go to the touched point, so the frame starts from there and grows with the drag.
  if (view) view->transform().setAnchors(i / screen, i / screen);
  for (;;) {
    co_await nextFrame();
    // The touch can be gone without its Ended phase having been seen, so an empty touch list ends
    // the drag as well.
    if (Input::touchCount() == 0) break;
    const Touch t = Input::getTouch(0);
    if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
      const auto [lo, hi] = dragAnchors(i, t.position, screen);
      if (view) view->transform().setAnchors(lo, hi);
    }
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) break;
  }
  if (view) view->setRaycastTarget(false);
  co_await nextFrame();
  if (DressManager* d = dm.get(); d && panelWasOn_) d->TurnOn(d->panelGroup(), false);
}

Routine CameraSave::SaveImage() {
  Image* v = view.get();
  if (!v) co_return;
  // The flash destroys itself when its fade completes, which empties the weak reference, so a
  // later photo makes a new one. As last sibling under the frame's parent it is drawn over the
  // frame.
  if (!flash) {
    GameObject* f = GameObject::create("flash", v->gameObject()->parent());
    f->transform().setAnchors({0, 0}, {1, 1});
    f->transform().setSizeDelta({0, 0});
    f->setAsLastSibling();
    Image* fi = f->addComponent<Image>();
    fi->setColor(Color::clear());
    fi->setRaycastTarget(false);
    flash = Weak<Image>(fi);
  }
  // A flash still fading from an earlier photo must not appear in this one.
  flash->gameObject()->setActive(false);
  // The frame's first child is taken to be its decoration, so that child has to stay first for the
  // border to be left out of the photo.
  GameObject* decoration = v->gameObject()->childCount() > 0 ? v->gameObject()->child(0) : nullptr;
  if (decoration) decoration->setActive(false);
  if (check) check->gameObject()->setActive(false);
  // The hidden controls leave the screen only with a newly drawn frame, so one is requested and
  // awaited before the pixels are read.
  App::requestRedraw();
  co_await endOfFrame();

  ImageData picture;
  if (view) picture = shoot(RectTransformToScreenSpace(view->transform()));
  co_await endOfFrame();

  // The decoration is looked up again because the pointer from before the waits may no longer be
  // valid.
  if (view && view->gameObject()->childCount() > 0) view->gameObject()->child(0)->setActive(true);
  if (check) check->gameObject()->setActive(true);
  if (Image* f = flash.get()) {
    f->gameObject()->setActive(true);
    Weak<Image> wf(f);
    Tweens::to<float>([wf] { return wf ? wf->color().a : 0.0f; },
                      [wf](float a) {
                        if (wf) wf->setColor({0, 0, 0, a});
                      },
                      kFlashAlpha, kFlashSeconds)
        .setEase(Ease::InQuad)
        .setLoops(2, LoopType::Yoyo)
        .setTarget(f->gameObject())
        .onComplete([wf] {
          if (wf) destroy(wf->gameObject());
        });
  }
  // The picture is empty when the view vanished during the wait or the frame lies outside the
  // screen.
  if (picture.width > 0 && picture.height > 0) {
    auto png = encodePng(picture);
    if (png) lastSaved = Album::saveAndNotify(std::string(png->begin(), png->end()), ".png");
    else NotificationManager::notifyOrLog(CaptureTexts::notSaved(Prefs::getInt("Lang"), png.error()));
  } else {
    lastSaved.clear();
    NotificationManager::notifyOrLog(CaptureTexts::notSaved(Prefs::getInt("Lang"), "the frame is empty"));
  }
  SeeEverything();
}

void CameraSave::onDestroy() {
  if (flash) destroy(flash->gameObject());
  // A GIF still being made is dropped with the camera.
  if (workerCancel_) *workerCancel_ = true;
  if (encodeThread_.joinable()) encodeThread_.join();
  if (CamVideo* cv = video_.get()) destroy(cv);
}

void CameraSave::dump(nlohmann::json& out) const {
  out["recording"] = recording_;
  out["lastSaved"] = lastSaved;
}

// A new reference to a scene object needs its line here as well, or it would keep pointing at the
// object it named before the remap.
void CameraSave::remapReferences(const ObjectRemap& remap) {
  remap.remap(view);
  remap.remap(mat);
  remap.remap(check);
  remap.remap(flash);
  remap.remap(l);
  for (auto& o : activate) remap.remap(o);
}
