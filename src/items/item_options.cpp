/*
 * Supplies setPatterned() as a call that leaves the panel and the picture unchanged.
 */
#include "src/items/item_options.h"

#include "src/dressup/color_picker.h"
#include "src/dressup/dress_manager.h"

namespace ItemOptions {

void setPatterned(ColorPicker*, engine::Button*, itemType, const UndoInfo&, Loading*) {}

}  // namespace ItemOptions
