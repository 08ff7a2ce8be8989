/*
 * Runs the portrait's life on the stage: start-up, touch gestures, the moving face, blinking and
 * the star balance. Each frame update() calls updateDelegate, which reads the touch and fires the
 * tap handlers; a single tap starts lookRoutine, which hands over to idleRoutine, and both move
 * the face through moveFace and setFaceAtAngle. AnimateRoutine holds the one motion in progress,
 * and `from` and `towards` are its shared state. An empty updateDelegate means that gestures are
 * off, and it also keeps new blinks from starting. DressUp clears the delegate and the handlers,
 * and UnloadDressUp puts them back.
 */
#include "src/portrait/face_manager.h"

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/io/prefs.h"
#include "engine/motion/routines.h"
#include "engine/platform/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/screen.h"
#include "engine/scene/time.h"
#include "src/ads/ad_manager.h"
#include "src/assets/resources_manager.h"
#include "src/assets/vlr_assets.h"
#include "src/assets/wallet.h"
#include "src/core/vlr_utils.h"
#include "src/lang/vlr_lang.h"
#include "src/portrait/intro.h"
#include "src/portrait/portrait_commands.h"

#include <nlohmann/json.hpp>

using engine::Vec2;
using engine::Vec3;
using VLRUtils::turnRatio;

namespace {

engine::Image* img(const FaceManager::ImageRef& ref) { return ref.get(); }

void setPosition(const FaceManager::ImageRef& ref, Vec2 p) {
  if (engine::Image* i = img(ref)) i->transform().setAnchoredPosition(p);
}
void setRotation(engine::GameObject* o, Vec3 r) {
  if (o) o->transform().setLocalEulerAngles(r);
}
void setRotation(const FaceManager::ImageRef& ref, Vec3 r) {
  if (engine::Image* i = img(ref)) i->transform().setLocalEulerAngles(r);
}
// Lets setFaceAtAngle move the eyebrows up and down without touching their x. The 0 for a missing
// picture has no effect, since setPosition skips it as well.
float posX(const FaceManager::ImageRef& ref) { return img(ref) ? img(ref)->transform().anchoredPosition().x : 0.0f; }

}  // namespace

void FaceManager::awake() {
  // A second FaceManager removes itself and leaves the first one registered; start() repeats the
  // test so that a duplicate sets nothing up.
  if (instance_ && instance_ != this) {
    engine::destroy(gameObject());
    return;
  }
  instance_ = this;
  tapThreshold = 0.3f;
}

// The balance a person earned survives restarts: it is read back from the wallet, once.
void FaceManager::readWallet() const {
  if (walletRead_) return;
  // Set before the read, so a failed read is not repeated here. Only setStars asks the wallet
  // again.
  walletRead_ = true;
  starCount_ = VLRUtils::storedStars();
  walletUnavailable_ = VLRUtils::walletUnavailable();
}

void FaceManager::setStars(std::uint32_t value) {
  readWallet();
  if (walletUnavailable_) {
    // The balance was unknown: a change computed from it is not kept. Once the wallet reads
    // again its own balance comes back instead.
    const std::uint32_t stored = VLRUtils::storedStars();
    walletUnavailable_ = VLRUtils::walletUnavailable();
    if (walletUnavailable_) {
      engine::log::warn("stars: the wallet cannot be read; the balance stays unknown and {} is not kept", value);
      return;
    }
    starCount_ = stored;
    engine::log::info("stars: the wallet reads again; balance {}", stored);
    return;
  }
  // If the write fails because the wallet has become unreadable, the old count stays. In the other
  // cases the new value is taken over in memory.
  if (!VLRUtils::storeStars(value)) {
    walletUnavailable_ = VLRUtils::walletUnavailable();
    if (walletUnavailable_) return;
  }
  starCount_ = value;
}

void FaceManager::start() {
  if (instance_ != this) return;
  setUpDelegates();
  VLRAssets::setRoutineOwner(gameObject());
  xtraStuff.clear();
  if (engine::GameObject* background = gameObject()->child(0))
    xtraStuff["bg"] = ImageRef(background->getComponent<engine::Image>());
  // moveFace advances by the time passed and not by frames, so this rate changes how smooth a turn
  // looks but not how long it takes.
  engine::Time::setTargetFrameRate(24);
  engine::Random::seedFromTicks(engine::Time::ticks());
  // Both points need a value before the first motion: lookRoutine starts from `towards`, and a tap
  // handler without a finger on the screen also aims there.
  from = randomScreenPoint();
  towards = randomScreenPoint();
  if (engine::Prefs::getInt("intro", 0) == 1) {
    if (engine::GameObject* tutorial = gameObject()->child(2)) engine::destroy(tutorial);
    setUpListeners();
  } else {
    Intro();
  }
  loadAds();
  PortraitCommands::onStageStarted();
}

Vec2 FaceManager::randomScreenPoint() const {
  return {static_cast<float>(engine::Random::range(0, engine::Screen::width())),
          static_cast<float>(engine::Random::range(0, engine::Screen::height()))};
}

void FaceManager::Intro() {
  VLRLang::SetLanguage();
  // Stored before the tutorial runs, so the next start takes the other branch of start() even if
  // the tutorial was left halfway.
  engine::Prefs::setInt("intro", 1);
  engine::Prefs::setInt("themeR", 35);
  engine::Prefs::setInt("themeG", 35);
  engine::Prefs::setInt("themeB", 35);
  if (engine::Status s = engine::Prefs::save(); !s) engine::log::warn("stored settings not saved: {}", s.error());
  // The tutorial installs the real gestures as it goes; a stage without one gets them at once.
  engine::GameObject* tutorial = gameObject()->child(2);
  // The leading :: picks the Intro class, because inside FaceManager the plain name means this
  // method.
  if (::Intro* intro = tutorial ? tutorial->getComponent<::Intro>() : nullptr)
    intro->Init(this);
  else
    setUpListeners();
}

void FaceManager::loadAds() {
  engine::log::info("LOAD ADS {}", ResourcesManager::rewardedVidID);
  ADManager::InitializeAds(ResourcesManager::rewardedVidID);
  ADManager::LoadRewardedVideos(ResourcesManager::rewardedVidID);
}

void FaceManager::update() {
  if (updateDelegate) updateDelegate();
}

void FaceManager::setUpDelegates() {
  updateDelegate = [this] { readTouch(); };
}

// Only the first finger counts, and only in the frame where it goes down. With a threshold of 0.3,
// a touch at 10.0 s fires the single tap at once and sets tapTimer; another at 10.2 s is below
// 10.3 and fires the double tap instead. A double tap is therefore normally preceded by a look
// towards the first touch. tapTimer starts at -1000, so the first touch after the start is not
// mistaken for a second one.
void FaceManager::readTouch() {
  if (engine::Input::touchCount() == 0) return;
  const engine::Touch touch = engine::Input::getTouch(0);
  if (touch.phase == engine::TouchPhase::Began) {
    const float now = engine::Time::time();
    if (touch.tapCount == 2 || now < tapTimer + tapThreshold) {
      OnDoubleTap.invoke();
      tap = false;
      return;
    }
    tap = true;
    tapTimer = now;
  }
  if (tap) {
    tap = false;
    OnSingleTap.invoke();
  }
}

void FaceManager::setUpListeners() {
  // Cleared first, so that calling this again, as after the menu closes, does not leave earlier
  // double-tap handlers in the list.
  OnDoubleTap.clear();
  OnDoubleTap.add([this] { DressUp(); }, "menu");
  ChangeLook();
}

void FaceManager::setUpDressListener() {
  OnDoubleTap.add([this] { DressUp(); }, "menu");
}

void FaceManager::ChangeLook() {
  OnSingleTap.add([this] { lookAtTouch(); }, "look");
}

void FaceManager::removeListeners() {
  OnSingleTap.clear();
  OnDoubleTap.clear();
}

void FaceManager::removeAll() {
  removeListeners();
  updateDelegate = nullptr;
}

void FaceManager::lookAtTouch() {
  // The running motion has to stop first, or two routines would write `towards` and pose the face
  // in the same frames.
  engine::stopRoutine(AnimateRoutine);
  const Vec2 target = engine::Input::touchCount() > 0 ? engine::Input::getTouch(0).position : towards;
  AnimateRoutine = engine::startRoutine(this, lookRoutine(target));
}

engine::GameObject* FaceManager::mouthGroup() const {
  engine::Image* l = img(lips);
  return l ? l->gameObject()->parent() : nullptr;
}

// Moves `towards` from `from` to the target with a smoothstep over duration, posing the face
// every frame, and ends exactly at the target.
engine::Routine FaceManager::moveFace(Vec2 target, float duration) {
  engine::GameObject* teeth = mouthGroup();
  float elapsed = 0;
  while (elapsed < duration) {
    const float s = elapsed / duration;
    // The smoothstep starts and ends slowly: a quarter of the time (s = 0.25) gives e = 0.0625 *
    // 2.5 = 0.156 of the way, and half the time gives exactly half.
    const float e = s * s * (3 - 2 * s);
    towards = from + (target - from) * e;
    setFaceAtAngle(towards, teeth);
    co_await engine::nextFrame();
    elapsed += engine::Time::deltaTime();
  }
  // Arrive exactly: the last in-between frame stops short of the target.
  towards = target;
  setFaceAtAngle(towards, teeth);
}

engine::Routine FaceManager::lookRoutine(Vec2 target) {
  const float duration = engine::Random::range(0.4f, 1.0f);
  // A tap can interrupt a motion midway, so the new one starts at the point the face looks at now;
  // otherwise the face would jump. moveFace needs `from` to stay fixed while it runs.
  from = towards;
  co_await moveFace(target, duration);
  co_await engine::seconds(0.7f);
  from = target;
  if (updateDelegate && engine::Random::value() > 0.7f) startBlink();
  // This comes last because doMotion replaces or stops AnimateRoutine, which is the handle of this
  // very routine. A stored "motion" of 1 means no idle movement after the look.
  doMotion(engine::Prefs::getInt("motion", 0) != 1);
}

void FaceManager::doMotion(bool on) {
  if (on) {
    AnimateRoutine = engine::startRoutine(this, idleRoutine());
  } else {
    engine::stopRoutine(AnimateRoutine);
    AnimateRoutine = {};
  }
}

engine::Routine FaceManager::idleRoutine() {
  // The frame's wait gives doMotion time to store the new handle in AnimateRoutine before the loop
  // tests it.
  co_await engine::nextFrame();
  // doMotion(false) empties the handle, which also ends this loop.
  while (!AnimateRoutine.isNone()) {
    const float duration = engine::Random::range(1.4f, 4.0f);
    const Vec2 target = randomScreenPoint();
    co_await moveFace(target, duration);
    from = target;
    if (updateDelegate && engine::Random::value() > 0.5f && xtraStuff.count("el") == 0) startBlink();
  }
}

void FaceManager::startBlink() { engine::startRoutine(this, blinkRoutine()); }

engine::Routine FaceManager::blinkRoutine() {
  engine::Image* first = img(skin[2]);
  if (!first) co_return;
  const engine::SpritePtr remembered = first->sprite();
  // Eyes that already show the closed picture, or one of these two shapes, do not blink. The left
  // and right shapes are judged by skin[2] alone, and its picture is put back on both.
  if (remembered && (remembered == blink || remembered->name == "e_hpy" || remembered->name == "e_sq")) co_return;
  co_await engine::seconds(engine::Random::range(0.0f, 0.9f));
  // The menu may have opened during the random delay, so the delegate is tested again before the
  // eyes change.
  if (!updateDelegate) co_return;
  // Looks the eyes up again at each step, since a picture may be gone after a wait.
  auto show = [this](const engine::SpritePtr& picture) {
    for (int i : {2, 3})
      if (engine::Image* eye = img(skin[static_cast<std::size_t>(i)])) eye->setSprite(picture);
  };
  show(half);
  co_await engine::nextFrame();
  show(blink);
  co_await engine::seconds(0.15f);
  show(half);
  co_await engine::nextFrame();
  show(remembered);
}

void FaceManager::setFaceAtAngle(Vec2 target, engine::GameObject* teeth) {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  const float x = target.x, y = target.y;
  // overU works on x and the screen width, overV on y and the height; each takes the two limits of
  // one feature. The hair's x limits, 12 and -12, run opposite to the nose's -7.68 and 7.68.
  auto overU = [&](float a, float b) { return turnRatio(x, w, a, b); };
  auto overV = [&](float a, float b) { return turnRatio(y, h, a, b); };

  setPosition(hair, {overU(12, -12), overV(1060.59f, 1010.59f)});
  setRotation(bangs, {overV(9.94f, 0), 0, 0});
  setRotation(skin[1], {overV(10, 0), 0, overU(-0.95f, 0.95f)});

  const float eyeY = overV(VertEye - 85.5f, VertEye - 72.5f);
  // HorzEye moves the eyes apart evenly, as it is added here and subtracted for the left eye. At
  // 10 the right eye's limits become 179.54 and 185.54, the left eye's -190.1 and -184.1.
  setPosition(rightE[0], {overU(HorzEye + 169.54f, HorzEye + 175.54f), eyeY});
  const float eyeTurnX = overV(0, 15);
  setRotation(rightE[0], {eyeTurnX, overU(-15, 15), 0});
  const float irisY = overV(3.8f, 18.6f);
  setPosition(rightE[1], {overU(-24.1f, 10.8f), irisY});
  const float irisTurnY = overU(-18.6f, 18.6f);
  setRotation(rightE[1], {0, irisTurnY, 0});
  const float browY = overV(VertEB + 95.5f, VertEB + 110.6f);
  setPosition(rightE[2], {posX(rightE[2]), browY});

  setPosition(leftE[0], {overU(-180.1f - HorzEye, -174.1f - HorzEye), eyeY});
  // 195 to 165 is the right eye's swing of 15 degrees either way around a half turn, which shows
  // the picture mirrored. The iris's x limits below are likewise the right eye's, swapped.
  setRotation(leftE[0], {eyeTurnX, overU(195, 165), 0});
  setPosition(leftE[1], {overU(10.8f, -24.1f), irisY});
  setRotation(leftE[1], {0, irisTurnY, 0});
  setPosition(leftE[2], {posX(leftE[2]), browY});

  if (teeth) {
    teeth->transform().setAnchoredPosition({overU(-5, 5), overV(VertLip - 360.5f, VertLip - 340.5f)});
    setRotation(teeth, {overV(18, 0), overU(-15, 15), 0});
  }
  setPosition(skin[0], {overU(-7.68f, 7.68f), overV(VertNose - 196, VertNose - 182)});
  setRotation(skin[0], {overV(0, 16.9f), overU(5, -5), 0});
}

void FaceManager::DressUp() {
  engine::SceneManager::loadAdditive(1);
  // AnimateRoutine is not stopped here; idleRoutine tests the delegate before each blink, so it
  // starts none while the menu has the touches.
  updateDelegate = nullptr;
  OnSingleTap.clear();
  OnDoubleTap.clear();
}

void FaceManager::UnloadDressUp() { engine::startRoutine(this, restoreGesturesRoutine()); }

engine::Routine FaceManager::restoreGesturesRoutine() {
  // A touch that goes down within this tenth of a second is not read as a portrait gesture,
  // because the delegate is still empty.
  co_await engine::seconds(0.1f);
  setUpDelegates();
  setUpListeners();
}

void FaceManager::onApplicationPause(bool paused) {
  if (!paused) return;
  // On phones a paused app may be ended without a quit call, so settings are written here as well.
  if (engine::Status s = engine::Prefs::save(); !s) engine::log::warn("stored settings not saved: {}", s.error());
}

void FaceManager::onApplicationQuit() {
  if (engine::Status s = engine::Prefs::save(); !s) engine::log::warn("stored settings not saved: {}", s.error());
}

void FaceManager::onDestroy() {
  OnSingleTap.clear();
  OnDoubleTap.clear();
  // A duplicate destroyed by awake() must not clear the pointer to the real portrait.
  if (instance_ == this) instance_ = nullptr;
}

// The register xtraStuff is not remapped here; start() clears it and enters the background itself.
void FaceManager::remapReferences(const engine::ObjectRemap& remap) {
  for (auto& r : skin) remap.remap(r);
  for (auto& r : leftE) remap.remap(r);
  for (auto& r : rightE) remap.remap(r);
  remap.remap(clothes);
  remap.remap(hair);
  remap.remap(bangs);
  remap.remap(lips);
}

void FaceManager::dump(nlohmann::json& out) const {
  out["towards"] = {towards.x, towards.y};
  // Asking for the balance may trigger the first wallet read, so a dump can change that state even
  // though it is const.
  out["stars"] = stars();
  out["walletUnavailable"] = starsUnavailable();
  out["gestures"] = {{"touchReader", static_cast<bool>(updateDelegate)},
                     {"singleTap", OnSingleTap.size()},
                     {"doubleTap", OnDoubleTap.size()},
                     {"singleTapHandlers", OnSingleTap.names()},
                     {"doubleTapHandlers", OnDoubleTap.names()}};
  out["animating"] = AnimateRoutine.isRunning();
  nlohmann::json worn = nlohmann::json::object();
  for (const auto& [key, picture] : xtraStuff) {
    // Effect markers (GX, P0-P8, ...) are worn without a picture: they dump as null.
    const engine::Image* i = picture.get();
    if (i)
      worn[key] = i->gameObject()->name() + ":" + (i->sprite() ? i->sprite()->name : "");
    else
      worn[key] = nullptr;
  }
  out["xtraStuff"] = std::move(worn);
}
