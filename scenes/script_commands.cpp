#include "scenes/script_commands.h"

#include "src/dressup/panel_commands.h"
#include "src/portrait/portrait_commands.h"

namespace scenes {

void registerScriptCommands() {
  PortraitCommands::registerAll();
  PanelCommands::registerAll();
}

}  // namespace scenes
