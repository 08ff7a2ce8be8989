/*
 * Plays a queue of tutorial steps, one per call of Change(), which Init() makes once and the
 * stage's tap events make afterwards. Most steps close or open the speech bubble through pop() and
 * leave the rest to the callback at its end, such as swapping the mascot for the pointer or adding
 * tap handlers. The handlers that are on at a given moment therefore decide which gesture, if any,
 * moves the tutorial along. Bubble, pointer and face animations are tagged with their own target
 * objects, so one can be stopped without the others. Once the queue is empty, Change() shrinks the
 * bubble and the object destroys itself.
 */
#include "src/portrait/intro.h"

#include "engine/io/prefs.h"
#include "engine/motion/routines.h"
#include "engine/motion/tween.h"
#include "src/lang/vlr_lang.h"
#include "src/portrait/face_manager.h"

#include <nlohmann/json.hpp>

using engine::Ease;
using engine::GameObject;
using engine::Tweens;
using engine::Vec2;
using engine::Vec3;

namespace {

// Anchored y of the mascot at rest and at the top of its hop; wait() also uses the resting value
// to work out where its feet are.
constexpr float kFaceLow = 24.5f, kFaceHigh = 70.0f;
constexpr float kTiltLeft = -4.67f, kTiltRight = 8.48f;
constexpr float kPointerWidth = 267.6f, kPointerNarrowing = 27.6f, kPointerTilt = -17.79f;

}  // namespace

void Intro::Init(FaceManager* manager) {
  fm_ = manager;
  addSingle();
  gameObject()->setActive(true);
  happy();
  nextActions = {[this] { hello(); },    [this] { tapOnce(); }, [this] { tap(); },
                 [this] { tapTwice(); }, [this] { tapT(); },    [this] { thatsIt(); }};
  introArr = VLRLang::IntroPhrases(engine::Prefs::getInt("Lang", 0));
  // Runs hello() at once, so the queue and the phrases must be filled by now; five steps are then
  // left for taps.
  Change();
}

void Intro::Change() {
  // A tap during a bubble animation: the previous step's opening finishes at once, so its
  // closing actions (handlers, what is shown) happen before the next step and not over it.
  if (popTween_.isActive()) popTween_.kill(true);
  if (!nextActions.empty()) {
    // Moved out before the entry is popped, so the closure stays alive while it runs.
    auto next = std::move(nextActions.front());
    nextActions.pop_front();
    next();
    return;
  }
  removeSingle();
  if (GameObject::findWithTag("Respawn") && fm_) fm_->updateDelegate = nullptr;
  step_ = "end";
  pop(1, 0.3f, 0.3f, Ease::InQuart, false, [this] { finish(); });
}

void Intro::finish() {
  // The tilt and hop tweens hold the face as a raw pointer and the tilt loops without end, so they
  // have to stop before the object goes.
  if (GameObject* f = faceObject()) Tweens::killTarget(f);
  engine::stopRoutine(bounceRoutine_);
  engine::destroy(gameObject());
}

// ---- the steps ----

void Intro::hello() {
  step_ = "hello";
  setText(0);
  pop(0.3f, 1, 0.6f, Ease::OutQuart, true, [this] { bounce(); });
}

void Intro::tapOnce() {
  step_ = "tapOnce";
  // Taps do nothing until the new bubble is open. Two pops are chained here, and finishing the
  // first early would only start the second, which would then run on into the next step.
  removeSingle();
  pop(1, 0.3f, 0.3f, Ease::InQuart, false, [this] {
    setText(1);
    pop(0.3f, 1, 0.6f, Ease::OutQuart, false, [this] {
      addSingle();
      bounce();
    });
  });
}

void Intro::tap() {
  step_ = "tap";
  pop(1, 0, 0.4f, Ease::OutQuart, true, [this] {
    if (fm_) fm_->ChangeLook();
    setGroupAlpha(0);
    if (GameObject* p = pointerObject()) p->setActive(true);
    showFace(false);
    // The fading pop ended at alpha 0, so without this the pointer would stay invisible.
    setGroupAlpha(1);
    animatePointer(0, 1, 0.7f, Ease::InOutQuart).setDelay(0.3f).setLoops(-1, engine::LoopType::Yoyo);
  });
}

void Intro::tapTwice() {
  step_ = "tapTwice";
  removeSingle();
  setGroupAlpha(0);
  stopPointer();
  showFace(true);
  setText(2);
  pop(0.3f, 1, 0.4f, Ease::OutQuart, true, [this] {
    // With both handlers on, a single or a double tap leads on to tapT().
    addSingle();
    addDouble();
    bounce();
  });
}

void Intro::tapT() {
  step_ = "tapT";
  removeDouble();
  pop(1, 0, 0.5f, Ease::OutQuart, true, [this] {
    setGroupAlpha(0);
    if (GameObject* p = pointerObject()) p->setActive(true);
    showFace(false);
    // stopPointer() may have cut the loop of tap() in mid swing, leaving the sparks partly filled;
    // they are emptied before the group becomes visible.
    if (engine::Image* s = sparks.get()) s->setFillAmount(0);
    setGroupAlpha(1);
    engine::stopRoutine(pointerRoutine_);
    pointerRoutine_ = engine::startRoutine(this, taptwice());
    if (fm_) fm_->setUpDressListener();
    // From here only a double tap advances. Until the bubble has closed the single handler is
    // still on, and a tap then makes Change() run this callback first, so thatsIt() still finds
    // everything set up.
    addDouble();
    removeSingle();
  });
}

void Intro::thatsIt() {
  step_ = "thatsIt";
  setGroupAlpha(0);
  stopPointer();
  showFace(true);
  setText(3);
  removeDouble();
  engine::startRoutine(this, wait());
}

// Opens the last bubble with no tap handler on until it is fully open. If no menu carries the tag,
// the parent and position stay as they are and the rest runs all the same.
engine::Routine Intro::wait() {
  co_await engine::seconds(0.2f);
  if (GameObject* menu = GameObject::findWithTag("Respawn")) {
    gameObject()->setParent(menu, false);
    // Its layout stays; it only rises until the mascot stands on the dress-up panel (the
    // menu's child 0, anchored at the bottom), so the last bubble does not cover the panel.
    GameObject* panel = menu->child(0);
    GameObject* f = faceObject();
    if (panel && f) {
      auto& t = gameObject()->transform();
      // Uses the resting height and not the current one, as the face may be in mid hop. With a
      // root 400 high, a face 200 high and a panel 300 high, the feet are at 200 + 24.5 - 100 =
      // 124.5 and the rise is 300 - 124.5 + 12 = 187.5.
      const float faceBottom = t.sizeDelta().y * 0.5f + kFaceLow - f->transform().sizeDelta().y * 0.5f;
      const float rise = panel->transform().sizeDelta().y - faceBottom + 12;
      if (rise > 0) t.setAnchoredPosition({t.anchoredPosition().x, t.anchoredPosition().y + rise});
    }
  }
  if (fm_) fm_->setUpDelegates();
  pop(0.3f, 1, 0.6f, Ease::OutQuart, true, [this] {
    addSingle();
    bounce();
  });
}

// ---- the bubble ----

void Intro::pop(float a, float b, float t, Ease ease, bool fade, std::function<void()> then) {
  // Unlike the kill(true) in Change(), this drops a running pop without finishing it, so two pops
  // never drive the bubble together.
  if (popTween_.isActive()) popTween_.kill();
  popValue_ = a;
  setPop(a, fade);
  GameObject* bubble = speechBbl.get() ? speechBbl.get()->gameObject() : gameObject();
  popTween_ = Tweens::to<float>([this] { return popValue_; },
                                [this, fade](float v) {
                                  popValue_ = v;
                                  setPop(v, fade);
                                },
                                b, t)
                  .setEase(ease)
                  .setTarget(bubble);
  if (then) popTween_.onComplete(std::move(then));
}

void Intro::setPop(float v, bool fade) {
  if (engine::Image* b = speechBbl.get()) {
    b->gameObject()->transform().setLocalScale({v, v, v});
    // The bubble swings upright as it grows: -90 degrees at v = 0, -63 at 0.3 and 0 at 1.
    b->gameObject()->transform().setLocalEulerAngles({0, 0, -90 + 90 * v});
  }
  if (fade) setGroupAlpha(v);
}

void Intro::setGroupAlpha(float a) {
  if (engine::CanvasGroup* g = group.get()) g->setAlpha(a);
}

void Intro::setText(int phrase) {
  engine::Label* l = speech.get();
  // An index outside the loaded phrases leaves the previous text standing.
  if (!l || phrase < 0 || static_cast<std::size_t>(phrase) >= introArr.size()) return;
  l->setText(introArr[static_cast<std::size_t>(phrase)]);
}

void Intro::showFace(bool on) {
  if (GameObject* f = faceObject()) f->setActive(on);
  if (engine::Image* b = speechBbl.get()) b->gameObject()->setActive(on);
}

// ---- the pointer ----

void Intro::posePointer(float v, float sparkScale) {
  if (GameObject* p = pointerObject()) {
    p->transform().setLocalEulerAngles({kPointerTilt * v, 0, 0});
    // Width is 267.6 at v = 0 and 240 at v = 1; the height is kept.
    p->transform().setSizeDelta({kPointerWidth - kPointerNarrowing * v, p->transform().sizeDelta().y});
  }
  if (engine::Image* s = sparks.get()) s->setFillAmount(sparkScale * v);
}

engine::TweenHandle Intro::animatePointer(float a, float b, float t, Ease ease, float sparkScale) {
  // The value is shared by both closures because the tween goes on after this function has
  // returned. The start pose is set right away, so it also shows during a delay such as the one in
  // tap().
  auto value = std::make_shared<float>(a);
  posePointer(a, sparkScale);
  return Tweens::to<float>([value] { return *value; },
                           [this, value, sparkScale](float v) {
                             *value = v;
                             posePointer(v, sparkScale);
                           },
                           b, t)
      .setEase(ease)
      .setTarget(pointerObject());
}

void Intro::stopPointer() {
  engine::stopRoutine(pointerRoutine_);
  if (GameObject* p = pointerObject()) {
    Tweens::killTarget(p);
    p->setActive(false);
  }
}

// One cycle takes 1.75 s: press, short release to half way, press again, slow release. Each wait
// equals the length of the tween before it, so the next one starts from where that ended. The
// middle two scale the sparks by 0.7, so their fill goes 0.7, 0.35, 0.7.
engine::Routine Intro::taptwice() {
  for (;;) {
    GameObject* p = pointerObject();
    if (!p || !p->activeSelf()) co_return;
    animatePointer(0, 1, 0.6f, Ease::InOutQuart);
    co_await engine::seconds(0.6f);
    animatePointer(1, 0.5f, 0.05f, Ease::InQuart, 0.7f);
    co_await engine::seconds(0.05f);
    animatePointer(0.5f, 1, 0.1f, Ease::OutQuart, 0.7f);
    co_await engine::seconds(0.1f);
    animatePointer(1, 0, 1, Ease::InOutQuart);
    co_await engine::seconds(1);
  }
}

// ---- the mascot ----

void Intro::happy() {
  GameObject* f = faceObject();
  if (!f) return;
  Tweens::to<float>([f] { return f->transform().localEulerAngles().z; },
                    [f](float z) { f->transform().setLocalEulerAngles({0, 0, z}); }, kTiltLeft, 0.9f)
      .setEase(Ease::OutSine)
      .setTarget(f)
      .onComplete([f] {
        f->transform().setLocalEulerAngles({0, 0, kTiltLeft});
        Tweens::to<float>([f] { return f->transform().localEulerAngles().z; },
                          [f](float z) { f->transform().setLocalEulerAngles({0, 0, z}); }, kTiltRight, 0.9f)
            .setEase(Ease::OutSine)
            .setLoops(-1, engine::LoopType::Yoyo)
            .setTarget(f);
      });
}

void Intro::bounce() {
  engine::stopRoutine(bounceRoutine_);
  // Also ends the tilt of happy(), which bounceRoutine() starts again after the hop.
  if (GameObject* f = faceObject()) Tweens::killTarget(f);
  if (gameObject()->activeInHierarchy()) bounceRoutine_ = engine::startRoutine(this, bounceRoutine());
}

engine::Routine Intro::bounceRoutine() {
  co_await engine::nextFrame();
  GameObject* f = faceObject();
  if (!f) co_return;
  auto setY = [f](float y) { f->transform().setAnchoredPosition({f->transform().anchoredPosition().x, y}); };
  setY(kFaceLow);
  Tweens::to<float>([f] { return f->transform().anchoredPosition().y; }, setY, kFaceHigh, 0.5f)
      .setEase(Ease::OutBack)
      .setTarget(f);
  co_await engine::seconds(0.5f);
  Tweens::to<float>([f] { return f->transform().anchoredPosition().y; }, setY, kFaceLow, 0.8f)
      .setEase(Ease::OutBounce)
      .setTarget(f);
  co_await engine::seconds(0.8f);
  happy();
}

// ---- handlers ----

void Intro::addSingle() {
  // Id 0 means not registered. That makes a repeated add harmless: one tap cannot call Change()
  // twice through the same list.
  if (fm_ && singleId_ == 0) singleId_ = fm_->OnSingleTap.add([this] { Change(); }, "Change");
}
void Intro::removeSingle() {
  if (fm_ && singleId_ != 0) fm_->OnSingleTap.remove(singleId_);
  singleId_ = 0;
}
void Intro::addDouble() {
  if (fm_ && doubleId_ == 0) doubleId_ = fm_->OnDoubleTap.add([this] { Change(); }, "Change");
}
void Intro::removeDouble() {
  if (fm_ && doubleId_ != 0) fm_->OnDoubleTap.remove(doubleId_);
  doubleId_ = 0;
}

GameObject* Intro::faceObject() const { return face.get() ? face.get()->gameObject() : nullptr; }
GameObject* Intro::pointerObject() const { return pointer.get() ? pointer.get()->gameObject() : nullptr; }

void Intro::onDestroy() {
  // Closing the menu or leaving the stage before the last tap: take this component's
  // handlers off the stage, whose lists outlive it.
  if (fm_ && fm_ == FaceManager::Instance()) {
    removeSingle();
    removeDouble();
  }
  fm_ = nullptr;
}

void Intro::remapReferences(const engine::ObjectRemap& remap) {
  remap.remap(face);
  remap.remap(speechBbl);
  remap.remap(pointer);
  remap.remap(sparks);
  remap.remap(speech);
  remap.remap(group);
}

void Intro::dump(nlohmann::json& out) const {
  out["step"] = step_;
  // Steps still queued, without the one showing: 5 during hello, 0 during both thatsIt and end.
  out["stepsLeft"] = nextActions.size();
  out["changeOnSingleTap"] = singleId_ != 0;
  out["changeOnDoubleTap"] = doubleId_ != 0;
}
