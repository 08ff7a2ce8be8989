/*
 * Turns a click position into a link id through the label and hands it to the platform.
 */
#include "src/lang/hyperlink.h"

#include "engine/platform/open_url.h"
#include "engine/ui/label.h"

void Hyperlink::onPointerClick(engine::PointerEventData& event) {
  auto* label = getComponent<engine::Label>();
  if (!label) return;
  if (std::optional<std::string> link = label->linkAt(event.position)) engine::openURL(*link);
}
