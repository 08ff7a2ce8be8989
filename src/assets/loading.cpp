/*
 * Runs a ring indicator through coroutines that redraw its fill once a frame while isLoading is
 * set. Init() clears what an earlier run left and marks the indicator busy; spin() or
 * followProgress() then runs through begin(), which keeps one routine at a time in running_.
 * Clearing isLoading lets that routine leave its loop and finish by itself, whereas StopLoading()
 * cuts it off. The tick's tweens are bound to the game object, so they are killed separately from
 * the routine. Pictures that cannot be loaded are rasterised here from distance functions.
 */
#include "src/assets/loading.h"

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/io/resources.h"
#include "engine/motion/routines.h"
#include "engine/motion/tween.h"
#include "engine/scene/time.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using engine::Color;

constexpr int kDrawnSide = 256;

// Ring colours while busy, and in the progress mode (alpha 230 of 255 for both).
constexpr std::array<std::array<int, 3>, 6> kBusyColours = {
    {{108, 252, 253}, {255, 222, 202}, {255, 190, 185}, {113, 178, 181}, {177, 207, 221}, {235, 98, 115}}};
constexpr std::array<std::array<int, 3>, 6> kProgressColours = {
    {{255, 247, 211}, {255, 222, 202}, {255, 190, 185}, {113, 178, 181}, {177, 207, 221}, {213, 213, 229}}};

Color pick(const std::array<std::array<int, 3>, 6>& colours) {
  const auto& c = colours[static_cast<std::size_t>(engine::Random::range(0, 6))];
  return Color::fromBytes(c[0], c[1], c[2], 230);
}

// Projects the point onto the line through a and b and clamps the position t to the segment, which
// gives a stroke rounded ends. The two ends must differ, since the squared length is the divisor.
float distanceToSegment(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  const float dx = px - (ax + t * vx), dy = py - (ay + t * vy);
  return std::sqrt(dx * dx + dy * dy);
}

// A white picture whose alpha is the coverage of a shape given by its signed distance
// (negative inside), anti-aliased over one pixel.
template <class Distance>
engine::SpritePtr drawShape(const char* name, Distance distance) {
  engine::ImageData image{kDrawnSide, kDrawnSide, std::vector<std::uint8_t>(kDrawnSide * kDrawnSide * 4, 255)};
  for (int y = 0; y < kDrawnSide; ++y) {
    for (int x = 0; x < kDrawnSide; ++x) {
      const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // Distances are taken at pixel centres. An edge through the centre (d = 0) gives coverage
      // 0.5 and alpha 128; d = -0.5 is already opaque and d = 0.5 fully clear. The colour bytes
      // stay 255, so the image colour alone tints the shape.
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      image.rgba[static_cast<std::size_t>(y * kDrawnSide + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(coverage * 255));
    }
  }
  return engine::Sprite::fromTexture(engine::Texture::create(std::move(image), name), name);
}

engine::SpritePtr drawnRing() {
  // With c = 128 the outer radius is 124 and the centre line lies at 111, so the band covers radii
  // 98 to 124 and leaves 4 pixels free at the border.
  constexpr float c = kDrawnSide / 2.0f, outer = c - 4.0f, width = 26.0f;
  return drawShape("ring", [](float x, float y) {
    const float r = std::hypot(x - c, y - c);
    return std::abs(r - (outer - width / 2)) - width / 2;
  });
}

engine::SpritePtr drawnTick() {
  // Rows run from the top: the short stroke goes down to the bottom point, the long one up.
  return drawShape("tick", [](float x, float y) {
    // The nearer of the two strokes counts, and both share the point (108, 184), so they join
    // without a seam. Subtracting 17 makes each stroke 34 pixels wide.
    const float d = std::min(distanceToSegment(x, y, 58, 134, 108, 184), distanceToSegment(x, y, 108, 184, 200, 80));
    return d - 17.0f;
  });
}

engine::SpritePtr pictureOrDrawn(const char* name, engine::SpritePtr (*draw)()) {
  if (engine::SpritePtr sprite = engine::Resources::load(Loading::kPictureFolder, name)) return sprite;
  return draw();
}

}  // namespace

Loading* Loading::create(engine::GameObject* parent, float diameter) {
  engine::GameObject* object = engine::GameObject::create("Loading", parent);
  object->transform().setSizeDelta({diameter, diameter});
  auto* ring = object->addComponent<engine::Image>();
  ring->setType(engine::Image::Type::Filled);
  ring->setFillClockwise(true);
  ring->setRaycastTarget(false);
  ring->setFillAmount(0.0f);
  auto* loading = object->addComponent<Loading>();
  loading->l = ring;
  loading->ringSprite = pictureOrDrawn("ring", &drawnRing);
  loading->tickSprite = pictureOrDrawn("tick", &drawnTick);
  ring->setSprite(loading->ringSprite);
  object->setActive(false);
  return loading;
}

// Written out because std::atomic cannot be copied. running_ is left empty, so a copy has no
// routine of its own even when isLoading is copied as true. The copied l still names the source's
// image until remapReferences() runs.
Loading::Loading(const Loading& other)
    : ComponentT<Loading>(other),
      ringSprite(other.ringSprite),
      tickSprite(other.tickSprite),
      isLoading(other.isLoading),
      check(other.check),
      l(other.l),
      pr(other.pr.load()) {}

void Loading::startLoading(bool withCheck, float totalTime) {
  // Init() has to come first: it sets isLoading, without which spin() would skip its loop and go
  // straight to the ending.
  Init(withCheck);
  begin(spin(totalTime));
}

void Loading::Init(bool withCheck) {
  // The old routine and tweens go before any state is reset, or they could still write their fill,
  // colour or sprite over the new run.
  engine::stopRoutine(running_);
  engine::Tweens::killTarget(gameObject());
  isLoading = true;
  check = withCheck;
  if (engine::Image* ring = l.get()) {
    // A tick cut off halfway leaves its own sprite on the image, so the ring is put back here.
    if (ringSprite) ring->setSprite(ringSprite);
    ring->setColor(pick(kBusyColours));
  }
  setFill(0.0f);
  setEnabled(true);
  gameObject()->setActive(true);
}

void Loading::StopLoading() {
  isLoading = false;
  engine::stopRoutine(running_);
  engine::Tweens::killTarget(gameObject());
  if (engine::Image* ring = l.get(); ring && ringSprite) ring->setSprite(ringSprite);
  setFill(0.0f);
  hide();
}

// Only lowers the flag; the running routine notices it when it next resumes. After Init() alone
// there is no routine to hide the indicator.
void Loading::stop() { isLoading = false; }

void Loading::updateThis(std::function<void()> cb) {
  setFill(0.0f);
  if (engine::Image* ring = l.get()) ring->setColor(pick(kProgressColours));
  begin(followProgress(std::move(cb)));
}

// Relaxed order is enough because the number stands alone and no other data is handed over with
// it.
void Loading::setProgress(int /*ignored*/, float progress) { pr.store(progress, std::memory_order_relaxed); }

void Loading::begin(engine::Routine routine) {
  engine::stopRoutine(running_);
  running_ = engine::startRoutine(this, std::move(routine));
}

void Loading::hide() { gameObject()->setActive(false); }

void Loading::setFill(float amount) {
  if (engine::Image* ring = l.get()) ring->setFillAmount(amount);
}

engine::Routine Loading::spin(float totalTime) {
  float elapsed = 0.0f;
  while (isLoading) {
    // A turn time of 0 or less shows a full ring instead of dividing by it.
    const float b = totalTime > 0.0f ? elapsed / totalTime : 1.0f;
    // Eases the turn at both ends: b = 0.25 gives a fill of about 0.10, b = 0.5 gives 0.5 and b =
    // 1 gives 1.
    setFill(b * b * b * (b * (6.0f * b - 15.0f) + 10.0f));
    if (totalTime > 0.0f) {
      elapsed += engine::Time::deltaTime();
      // Keeps the overshoot instead of restarting at 0: with a turn of 1 s, 1.05 goes on from
      // 0.05, so the pace does not drift.
      if (elapsed > totalTime) elapsed -= totalTime;
    }
    co_await engine::nextFrame();
  }
  if (!check) {
    hide();
    co_return;
  }
  engine::Routine tick = finishWithTick();
  co_await tick;
}

engine::Routine Loading::finishWithTick() {
  engine::log::warn("check!");
  // The tween callbacks hold this weak reference by value, so they test for the image at each step
  // and do nothing once it is gone.
  engine::Weak<engine::Image> ring = l;
  if (engine::Image* image = ring.get()) {
    image->transform().setLocalEulerAngles({0, 0, 0});
    if (tickSprite) image->setSprite(tickSprite);
    image->setColor(Color::fromBytes(200, 255, 220, 255));
    image->setFillAmount(0.0f);
  }
  engine::TweenHandle fill = engine::Tweens::to<float>(
                                 [ring] { return ring ? ring->fillAmount() : 0.0f; },
                                 [ring](float v) {
                                   if (ring) ring->setFillAmount(v);
                                 },
                                 1.0f, 0.3f)
                                 .setEase(engine::Ease::InOutQuint)
                                 .setTarget(gameObject());
  // Waits for the tween to become inactive, not for a fill of 1, so the wait does not depend on
  // the image still existing.
  co_await engine::until([fill] { return !fill.isActive(); });
  engine::TweenHandle fade = engine::Tweens::to<float>(
                                 [ring] { return ring ? ring->color().a : 0.0f; },
                                 [ring](float a) {
                                   if (!ring) return;
                                   Color c = ring->color();
                                   c.a = a;
                                   ring->setColor(c);
                                 },
                                 0.0f, 0.4f)
                                 .setEase(engine::Ease::InOutCubic)
                                 .setTarget(gameObject());
  co_await engine::until([fade] { return !fade.isActive(); });
  if (engine::Image* image = ring.get(); image && ringSprite) image->setSprite(ringSprite);
  hide();
  // Init() enables the component again. The image keeps alpha 0 from the fade until a new ring
  // colour is picked.
  setEnabled(false);
}

engine::Routine Loading::followProgress(std::function<void()> cb) {
  while (isLoading) {
    setFill(pr.load(std::memory_order_relaxed));
    co_await engine::nextFrame();
  }
  hide();
  setFill(0.0f);
  // Runs last, when the indicator is already hidden and empty, so the callback may start it again.
  // A routine stopped from outside does not get here.
  if (cb) cb();
}

void Loading::dump(nlohmann::json& out) const {
  out["isLoading"] = isLoading;
  out["check"] = check;
  out["progress"] = pr.load(std::memory_order_relaxed);
}

void Loading::remapReferences(const engine::ObjectRemap& remap) { remap.remap(l); }
