#include "src/items/item_options.h"

#include "src/dressup/color_picker.h"
#include "src/dressup/dress_manager.h"

namespace ItemOptions {

void SpecialFX(itemType it, DressManager* dm, const UndoInfo& fs, engine::GameObject* equipped) {
  if (!dm) return;
  if (ColorPicker* cpa = dm->cpa.get()) {
    if (engine::Image* set = fs.set.get()) cpa->Color = set->color();
    cpa->Reset();
    cpa->gameObject()->setActive(true);
  }
  dm->colorPick(fs, it, equipped);
}

void handleSlidersOnly(ColorPicker*, engine::Button*, const UndoInfo&, itemType) {}
void handleSeparateColors(ColorPicker*, engine::Button*, const UndoInfo&, const std::vector<std::string>&) {}
void setPatterned(ColorPicker*, engine::Button*, itemType, const UndoInfo&, Loading*) {}
void handleExclusive(ColorPicker*, engine::Button*, itemType, const UndoInfo&) {}
void handleParticle(ColorPicker*, const std::string&, DressManager*) {}
bool hasOwnPanel(itemType) { return false; }

}  // namespace ItemOptions
