/*
 * Calls the registerAll of seven command families in a fixed order, portrait first and capture
 * last; it keeps no state and adds no command of its own here.
 */
#include "scenes/script_commands.h"

#include "src/capture/capture_commands.h"
#include "src/dressup/panel_commands.h"
#include "src/items/item_commands.h"
#include "src/lang/lang_commands.h"
#include "src/portrait/portrait_commands.h"
#include "src/saves/save_commands.h"
#include "src/randomizer/randomizer_commands.h"

namespace scenes {

void registerScriptCommands() {
  PortraitCommands::registerAll();
  PanelCommands::registerAll();
  ItemCommands::registerAll();
  LangCommands::registerAll();
  SaveCommands::registerAll();
  RandomizerCommands::registerAll();
  CaptureCommands::registerAll();
}

}  // namespace scenes
