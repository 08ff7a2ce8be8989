/*
 * Adds a script command whose handler returns an error text on failure and an empty string on
 * success.
 */
#include "src/lang/lang_commands.h"

#include "engine/app/app.h"
#include "engine/app/script.h"
#include "src/lang/notification_manager.h"

namespace LangCommands {

void registerAll() {
  engine::Script::addCommand(
      {.name = "notify", .usage = "TEXT",
       .doc = "show a notification card with TEXT over the menu, as a failure the person must see would; the menu "
              "must be open",
       .frames = "1", .arity = 1},
      [](const std::vector<std::string>& words) -> std::string {
        NotificationManager* nm = NotificationManager::Instance();
        if (!nm) return "no menu is open to show the card";
        // words[0] can be read because the command is declared with arity 1.
        if (!nm->Notify(words[0])) return "the menu has no card template";
        // One step, matching the declared frame count.
        engine::App::step();
        return {};
      });
}

}  // namespace LangCommands
