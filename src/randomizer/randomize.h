#pragma once
// randomize: the randomize tab's component on the menu's root object. One press turns the
// portrait into a random one: new pictures for the main features and a handful of small
// extras, random sizes and offsets, and colours from one of 30 fixed palettes. The result
// shows with the colour panel open: done keeps it (extras that were worn come off) and
// closes the menu visit; cancel takes everything back and returns to the menu. Pressing
// randomize again while the result is up (the colour panel's "again" button) makes a new
// result from the portrait as it was before the first press, so cancel still returns there.
// Feature groups the person locked (RandomLocks) keep as they are.
//
// Every draw comes from the engine's seedable generator, in a fixed order, so a run with a
// fixed seed repeats a result exactly; a locked group still makes its draws, so locking one
// group leaves the others' results unchanged.
//
// Sections: fields; the press; what is drawn; what is put on and coloured; dump.

#include "engine/base/math.h"
#include "engine/motion/routine.h"
#include "engine/motion/routine_handle.h"
#include "engine/scene/game_object.h"
#include "src/core/item_type.h"
#include "src/core/undo_info.h"
#include "src/randomizer/random_locks.h"

#include <array>
#include <functional>
#include <set>
#include <vector>

namespace engine {
class Button;
class Label;
class Toggle;
}  // namespace engine
class DressManager;
class ResourcesManager;

class randomize : public engine::ComponentT<randomize> {
 public:
  static constexpr const char* kTypeName = "randomize";
  // The number of palettes, and of values the palette draw answers to.
  static constexpr int kPaletteCount = 30;
  static constexpr int kPaletteDraws = 32;

  // ---- fields ----
  // The menu controller of the press on show; cleared when the visit closes after a cancel.
  engine::Weak<DressManager> dm;
  // The lock switches and their labels, in RandomLocks::kGroups order, and the press
  // button's label; set by the scene.
  std::array<engine::Weak<engine::Toggle>, RandomLocks::kCount> locks;
  std::array<engine::Weak<engine::Label>, RandomLocks::kCount> lockLabels;
  engine::Weak<engine::Label> pressLabel, locksHeading;

  // ---- the press ----
  // The randomize tab's press (and the colour panel's "again" while a result is up).
  void random();
  // True from a press until done or cancel.
  bool resultOnShow() const { return onShow_; }

  // ---- what is drawn ----
  // The kinds to put on: the seven base kinds and 0 to 15 draws among kinds 5 to 25,
  // thinned by RemoveBadMatches.
  static std::set<itemType> getRandomItems();
  // Of each pair of clashing kinds in the set, one goes (a coin decides which).
  static void RemoveBadMatches(std::set<itemType>& RandomItems);
  // One palette (6 or 7 opaque colours): palette of draw d in [0, 32); two palettes answer
  // to two values each. A new array on every call.
  static std::vector<engine::Color> getRandColor();
  // The palette that answers to a draw d in [0, 32).
  static std::vector<engine::Color> palette(int d);

  // ---- what is put on and coloured ----
  // Each adds its restoring to what the cancel button runs after the list's undo (and what
  // a second press runs before it starts again); randomizeSprites also binds the removal of
  // the hidden extras to `check`, the done button.
  std::vector<UndoInfo> randomizeSprites(engine::Button* check, ResourcesManager* rm);
  void randomizeParams(engine::Button* x);
  void RandomizeColors(const std::vector<UndoInfo>& uiArr);
  void RandomizeBackground(engine::Color one, engine::Color two);

  void dump(nlohmann::json& out) const override;
  void remapReferences(const engine::ObjectRemap& remap) override;

 protected:
  void start() override;
  void update() override;

 private:
  engine::Routine randomRoutine();
  // Takes back the result on show (as cancel does, without leaving the panel).
  void takeBack();
  // The result is kept (done: the menu closes) or taken back (cancel: the panel fades out).
  void endResult(bool raisePanel);
  engine::Routine raiseWhenHidden();
  void bindAgain(bool on);
  void relabel(int lang);
  bool keeps(RandomLocks::Group g) const { return kept_[static_cast<std::size_t>(g)]; }

  // What brings back the portrait from before the first press: the list's undo, then the
  // restoring actions, in order.
  std::vector<UndoInfo> undo_;
  std::vector<std::function<void()>> restore_;
  std::array<bool, RandomLocks::kCount> kept_{};
  // The height of the colour panel's top row, and where the panel stood before it was lowered.
  static constexpr float kTopRow = 200;
  bool lowered_ = false;
  float raisedY_ = 0;
  bool onShow_ = false;
  bool running_ = false;
  int presses_ = 0;
  int lang_ = -1;
  engine::RoutineHandle routine_, raise_;
};
