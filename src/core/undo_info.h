#pragma once
// UndoInfo: the record of one change to the portrait, played back by the colour panel's
// cancel button. A value: copied, never shared.
//
// The images are weak handles, so an image destroyed since the change reads as none.
// Special meanings of the colours, decided by the image in `set`:
//   background ("bg")        beforeC: its colour     beforeC2: the camera's background colour
//   head ("head")            beforeC: skin colour    beforeC2: lips colour
//   the portrait's hair      beforeC: its colour     beforeC2: its size (encodeHairSize)
//   waterfall effect ("wf")  beforeC: the waterfall's light colour; beforeC2 unused

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/image.h"

class UndoInfo {
 public:
  // The image the change touched, or none when the change placed no picture.
  engine::Weak<engine::Image> set;
  // A second image touched by the same change (the other eye, ear, lid, wing...), or none.
  engine::Weak<engine::Image> set2;
  // The picture `set` showed before; none when the change added a new image. When `set` is
  // none: the picture of the item the change added.
  engine::SpritePtr before;
  // The picture `set2` showed before; none means set2 gets `before` as well.
  engine::SpritePtr before2;
  engine::Color beforeC = engine::Color::white();
  engine::Color beforeC2 = engine::Color::white();

  // The picture to give `set2` back: before2, or before when before2 is none.
  const engine::SpritePtr& pictureForSet2() const { return before2 ? before2 : before; }

  // A hair size kept in beforeC2: r = width / 1500, g = height / 2500 (b 0, alpha 1), so it
  // fits the colour's 0..1 range for every hair size the sliders reach.
  static engine::Color encodeHairSize(engine::Vec2 size);
  // The size back: r * 1500 by g * 2500.
  static engine::Vec2 decodeHairSize(engine::Color c);

  static constexpr float hairWidthScale = 1500.0f;
  static constexpr float hairHeightScale = 2500.0f;
};
