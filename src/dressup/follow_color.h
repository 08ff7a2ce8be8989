#pragma once
// FollowColor: keeps a graphic in the colour of another one, so that an icon beside a label
// turns black or white with it (a highlighted category button changes its label's colour).

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

class FollowColor : public engine::ComponentT<FollowColor> {
 public:
  static constexpr const char* kTypeName = "FollowColor";

  engine::Weak<engine::Graphic> source;

  void remapReferences(const engine::ObjectRemap& remap) override { remap.remap(source); }

 protected:
  void lateUpdate() override {
    auto* own = getComponent<engine::Graphic>();
    const engine::Graphic* from = source.get();
    if (own && from && own->color() != from->color()) own->setColor(from->color());
  }
};
