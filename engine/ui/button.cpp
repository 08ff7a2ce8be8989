/*
 * Guards the tap before firing onClick; reference remapping covers the base class first, then
 * onClick.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::onPointerClick(PointerEventData& /*event*/) {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  onClick.invoke();
}

void Button::remapReferences(const ObjectRemap& remap) {
  Selectable::remapReferences(remap);
  onClick.remapReferences(remap);
}

}  // namespace engine
