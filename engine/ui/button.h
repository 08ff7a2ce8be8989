#pragma once
// Button: a selectable that runs onClick when it is tapped (down and up on it without a drag)
// while it is interactable. Code may run the press itself with onClick.invoke().

#include "engine/ui/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public ComponentT<Button, Selectable>, public IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "Button";

  Event<> onClick;

  // A tap: runs onClick when the button is active and interactable.
  void onPointerClick(PointerEventData& event) override;
  void remapReferences(const ObjectRemap& remap) override;
};

}  // namespace engine
