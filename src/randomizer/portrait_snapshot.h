#pragma once
// PortraitSnapshot: the portrait as it stands, kept so that it can be put back exactly. It
// holds, for every object of the background and the portrait, its place, size, turn, scale, whether it shows and
// the picture and colour it shows; the register of worn items; the feature offsets; and the
// camera's background colour. Objects made after the snapshot are left alone by restore()
// (the undo records take those off); objects destroyed since are skipped.

#include "engine/base/math.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"

#include <map>
#include <string>
#include <vector>

class FaceManager;

class PortraitSnapshot {
 public:
  // The portrait of the stage's FaceManager now (empty without one).
  static PortraitSnapshot take();
  // Puts every kept value back.
  void restore() const;

 private:
  struct Entry {
    engine::Weak<engine::GameObject> object;
    bool active = true;
    engine::Vec2 position{0}, size{0};
    engine::Vec3 rotation{0}, scale{1};
    bool hasImage = false;
    engine::SpritePtr sprite;
    engine::Color color;
  };
  void add(engine::GameObject* o);

  std::vector<Entry> entries_;
  std::map<std::string, engine::Weak<engine::Image>> worn_;
  float offsets_[5] = {};
  engine::Color camera_;
  bool valid_ = false;
};
