#pragma once
// Hyperlink: a tap on its object's rich-text label opens the link under the tap (the id of a
// <link="..."> tag) in the system's browser; a tap beside every link does nothing.

#include "engine/scene/game_object.h"
#include "engine/ui/pointer_events.h"

class Hyperlink : public engine::ComponentT<Hyperlink>, public engine::IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "Hyperlink";
  void onPointerClick(engine::PointerEventData& event) override;
};
