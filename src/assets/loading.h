#pragma once
// Loading: the ring-shaped busy indicator shown while pictures, saves, videos or captures are
// in progress. The ring is an Image drawn as a radial fill from the top, clockwise; while
// busy it fills again and again (smootherstep over the turn time), or follows a progress
// value in the progress mode. Finishing with `check` set swaps the ring for a tick that
// fills in and fades out.
//
// The component sits on the indicator's object, which it shows and hides; `l` is the ring
// Image (on the same object when built with create()). The "ring" and "tick" pictures come
// from the built-in folder kPictureFolder; without them the indicator draws its own.
//
// Main thread only, except setProgress.

#include "engine/gfx/sprite.h"
#include "engine/motion/routine.h"
#include "engine/motion/routine_handle.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"

#include <atomic>
#include <functional>

class Loading : public engine::ComponentT<Loading> {
 public:
  static constexpr const char* kTypeName = "Loading";
  static constexpr const char* kPictureFolder = "ui";

  // A hidden indicator object under parent, diameter canvas pixels wide, centred.
  static Loading* create(engine::GameObject* parent, float diameter = 220.0f);

  Loading() = default;
  Loading(const Loading& other);

  // Init(check), then the spinning routine with a turn of totalTime seconds.
  void startLoading(bool check, float totalTime);
  // Busy with a random ring colour and an empty ring, shown, without the spinning routine.
  void Init(bool check);
  // Not busy; hidden at once, without the tick.
  void StopLoading();
  // Not busy; the running routine finishes (with the tick when `check` is set).
  void stop();
  // The progress mode: while busy the fill follows pr; once stop() ends the busy state the
  // indicator hides and cb runs. The caller calls Init first.
  void updateThis(std::function<void()> cb);
  // Stores the progress (0 to 1) for the progress routine; the first argument is ignored.
  // Safe from any thread (the GIF encoder's worker calls it).
  void setProgress(int ignored, float progress);

  // Reference pictures; assigned from the built-in folder (or drawn) when the component is
  // created, and replaceable by the scene.
  engine::SpritePtr ringSprite;
  engine::SpritePtr tickSprite;

  bool isLoading = false;
  bool check = false;
  engine::Weak<engine::Image> l;
  std::atomic<float> pr{0.0f};

  void dump(nlohmann::json& out) const override;
  void remapReferences(const engine::ObjectRemap& remap) override;

 private:
  engine::Routine spin(float totalTime);
  engine::Routine finishWithTick();
  engine::Routine followProgress(std::function<void()> cb);
  void begin(engine::Routine routine);
  void hide();
  void setFill(float amount);

  engine::RoutineHandle running_;
};
