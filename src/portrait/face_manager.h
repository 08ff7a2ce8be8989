#pragma once
// FaceManager: the animated portrait of the stage. It holds the fixed parts of the face and
// body, the register of pictures worn for items, and the animation state that makes the
// portrait alive: the face turns towards a point, the point wanders while idle and jumps to
// the finger on a tap, and the eyes blink now and then. A double tap opens the dress-up
// menu (scene 1).
//
// Contents: fields (parts, register, look state, feature offsets, stars), gestures, the
// look/idle/blink routines, posing, menu open/close, start-up.

#include "engine/base/math.h"
#include "engine/gfx/sprite.h"
#include "engine/motion/routine.h"
#include "engine/motion/routine_handle.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "src/core/item_type.h"
#include "src/core/kind_registry.h"
#include "src/core/undo_info.h"
#include "src/portrait/tap_handlers.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class FaceManager : public engine::ComponentT<FaceManager> {
 public:
  static constexpr const char* kTypeName = "FaceManager";
  using ImageRef = engine::Weak<engine::Image>;

  static FaceManager* Instance() { return instance_; }

  // ---- fields ----
  TapHandlers OnSingleTap, OnDoubleTap;
  engine::Vec2 towards{0.0f}, from{0.0f};
  // skin: 0 nose, 1 head, 2 and 3 eye shapes, 4 body, 5 and 7 eyelids, 6 blush, 8 chin,
  // 9 and 10 ears.
  std::array<ImageRef, 11> skin;
  ImageRef clothes, hair, bangs, lips;
  // Per eye: 0 eye white, 1 iris, 2 eyebrow.
  std::array<ImageRef, 3> leftE, rightE;
  engine::SpritePtr half, blink;
  // Worn items by key (ordinal comparison); a key may map to no picture (a marker).
  std::map<std::string, ImageRef> xtraStuff;
  float tapThreshold = 0.3f;
  std::function<void()> updateDelegate;
  float tapTimer = -1000.0f;
  bool tap = false;
  engine::RoutineHandle AnimateRoutine;
  float HorzEye = 0, VertEye = 0, VertNose = 0, VertLip = 0, VertEB = 0;

  // The star balance; every change is written through to the wallet. It is read from the
  // wallet when first asked for (the stage alone never shows it, so the start does not wait
  // for the decipher).
  std::uint32_t stars() const {
    readWallet();
    return starCount_;
  }
  // True while the wallet file exists but cannot be read: the balance is unknown (stars()
  // reads 0), changes are not kept, and the stars page says so.
  bool starsUnavailable() const {
    readWallet();
    return walletUnavailable_;
  }
  void setStars(std::uint32_t value);

  // ---- gestures ----
  void setUpDelegates();
  void setUpListeners();
  void setUpDressListener();
  void ChangeLook();
  void removeListeners();
  void removeAll();
  void doMotion(bool on);
  void DressUp();
  void UnloadDressUp();

  // Poses every moving part for a target point; `teeth` is the mouth group (lips' parent).
  void setFaceAtAngle(engine::Vec2 target, engine::GameObject* teeth);

  void Intro();
  void loadAds();

  // ---- putting items on and taking them off ----
  // Puts picture `newThang` of kind `it` on the portrait and returns the undo record.
  UndoInfo faceSet(const engine::SpritePtr& newThang, itemType it);
  // Takes off the item with this key.
  void Remove(const std::string& key);
  // The portrait picture that shows a key: the fixed parts first, then the register.
  engine::Image* getImage(const std::string& key);
  // Places the items whose position depends on the picture's name (the kind registry's
  // placements by name of the key's kind).
  void SetPositionSensitiveItem(UndoInfo& UI, const std::string& key, const std::string& spriteName, bool setBefore);
  void setUndoInfo(engine::Vec2 placement, engine::Image* dup, engine::GameObject* parent, int index,
                   const std::string& key, UndoInfo& hm, bool setBefore);
  void setUndoInfoTwo(engine::Vec2 placement, engine::Vec2 placement2, engine::Image* dup, engine::GameObject* parent,
                      engine::GameObject* parent2, int index, const std::string& key, UndoInfo& hm, bool setBefore);
  engine::Image* newImgAt(const std::string& key, engine::Vec2 pos, engine::Image* dup, engine::GameObject* parent,
                          int index);
  void setUIParams(const engine::SpritePtr& newThang, itemType it, UndoInfo& UI, bool setSet2);
  engine::Color handSkin() const;
  // The record of the last faceSet (shown in the state dump).
  const UndoInfo& lastUndo() const { return lastUndo_; }

  // Starts a blink (used by the look and idle routines, and by tests).
  void startBlink();

  void dump(nlohmann::json& out) const override;
  void remapReferences(const engine::ObjectRemap& remap) override;

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void onApplicationPause(bool paused) override;
  void onApplicationQuit() override;
  void onDestroy() override;

 private:
  void readTouch();
  void lookAtTouch();
  engine::Routine moveFace(engine::Vec2 target, float duration);
  engine::Routine lookRoutine(engine::Vec2 target);
  engine::Routine idleRoutine();
  engine::Routine blinkRoutine();
  engine::Routine restoreGesturesRoutine();
  engine::Vec2 randomScreenPoint() const;
  engine::GameObject* mouthGroup() const;

  bool worn(const std::string& key) const { return xtraStuff.count(key) != 0; }
  engine::Image* wornImage(const std::string& key) const;
  int layerOf(const std::string& key) const;  // sibling index of a worn picture, or -1
  void dropSecond(UndoInfo& UI, const std::string& key);
  // The rule of the kind, read from the kind registry, and its special steps.
  void applyKind(const engine::SpritePtr& newThang, itemType it, const std::string& key, UndoInfo& UI, bool& done);
  void specialStep(const engine::SpritePtr& newThang, const kinds::Kind& kind, const std::string& key, UndoInfo& UI,
                   bool keyWasWorn, bool kindWasWorn, bool& done);
  void wearHands(const engine::SpritePtr& newThang, const kinds::Kind& kind, const std::string& key, UndoInfo& UI,
                 bool handWorn, bool& done);
  // The picture of a part the registry names (none for objects that are not pictures), and
  // the object of any part (the record's first picture for Part::firstPicture).
  engine::Image* partImage(kinds::Part p) const;
  engine::GameObject* partObject(kinds::Part p, const UndoInfo& UI) const;
  int layerValue(const kinds::Layer& layer, const UndoInfo& UI) const;
  int layerFor(const kinds::LayerRule& rule, const UndoInfo& UI) const;
  // Finds or creates the pictures of one placement and records them in UI.
  void place(const kinds::Placement& p, const std::string& key, UndoInfo& UI, bool setBefore);

  static inline FaceManager* instance_ = nullptr;
  UndoInfo lastUndo_;
  void readWallet() const;
  mutable bool walletRead_ = false;
  mutable std::uint32_t starCount_ = 0;
  mutable bool walletUnavailable_ = false;
};
