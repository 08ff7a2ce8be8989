#pragma once
// Intro: the first-run tutorial on child 2 of the stage. A small mascot with a speech bubble
// teaches tap (the portrait looks) and double tap (the dress-up menu opens) in six steps; each
// tap on the stage advances it, and it installs the stage's real gesture handlers as it goes,
// so that when it ends the stage behaves as after a normal start. It destroys itself at the
// end.
//
// Contents: the pictures and label it drives, Init/Change, the six steps, the bubble pop and
// the face/pointer animations.

#include "engine/motion/ease.h"
#include "engine/motion/routine.h"
#include "engine/motion/routine_handle.h"
#include "engine/motion/tween_handle.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class FaceManager;

class Intro : public engine::ComponentT<Intro> {
 public:
  static constexpr const char* kTypeName = "Intro";

  engine::Weak<engine::Image> face, speechBbl, pointer, sparks;
  engine::Weak<engine::Label> speech;
  engine::Weak<engine::CanvasGroup> group;
  std::deque<std::function<void()>> nextActions;
  std::vector<std::string> introArr;

  // Starts the tutorial for this stage's FaceManager.
  void Init(FaceManager* manager);
  // Advances to the next step; the tutorial's own tap handler.
  void Change();

  // The steps, in order.
  void hello();
  void tapOnce();
  void tap();
  void tapTwice();
  void tapT();
  void thatsIt();

  // Step names for the state dump: the one showing now.
  const std::string& step() const { return step_; }

  void dump(nlohmann::json& out) const override;
  void remapReferences(const engine::ObjectRemap& remap) override;

 protected:
  void onDestroy() override;

 private:
  // Pops the bubble from a to b over t seconds; `fade` also drives the group alpha; `then`
  // runs when it is over.
  void pop(float a, float b, float t, engine::Ease ease, bool fade, std::function<void()> then = {});
  void setPop(float v, bool fade);
  void setGroupAlpha(float a);
  void setText(int phrase);
  // Pointer pose for v: rotation about x, width, sparks fill (scaled by sparkScale).
  void posePointer(float v, float sparkScale = 1.0f);
  engine::TweenHandle animatePointer(float a, float b, float t, engine::Ease ease, float sparkScale = 1.0f);
  void stopPointer();
  void showFace(bool on);

  void addSingle();
  void removeSingle();
  void addDouble();
  void removeDouble();

  void happy();
  void bounce();
  engine::Routine bounceRoutine();
  engine::Routine taptwice();
  engine::Routine wait();
  void finish();

  engine::GameObject* faceObject() const;
  engine::GameObject* pointerObject() const;

  FaceManager* fm_ = nullptr;
  int singleId_ = 0, doubleId_ = 0;
  float popValue_ = 0;
  engine::TweenHandle popTween_;
  engine::RoutineHandle bounceRoutine_, pointerRoutine_;
  std::string step_;
};
