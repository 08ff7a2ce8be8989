/*
 * Lets a script save, update, load and delete portrait slots by registering four commands that
 * call SaveManager. Save, update and load need the manager of an open menu and return a message
 * when there is none; delete calls a static function and works without it. Saving only starts a
 * routine, so save and update then step frames until the manager has no save pending.
 */
#include "src/saves/save_commands.h"

#include "engine/app/app.h"
#include "engine/app/script.h"
#include "src/saves/save_manager.h"

#include <string>

namespace SaveCommands {
namespace {

constexpr const char* kNoMenu = "no menu is open (saving and loading run in the menu)";
constexpr long long kLastSlot = 1'000'000;

// Steps frames until the manager's saves are committed (a save takes six frames).
void finishSaving(SaveManager* sm) {
  // The limit of 240 frames ends the wait even if the routine never finishes; without it the
  // script would hang here.
  for (int frames = 0; sm && sm->saving() && frames < 240; ++frames) engine::App::step();
}

int slotOf(engine::ScriptArgs& a) { return static_cast<int>(a.whole(0, 0, kLastSlot)); }

}  // namespace

void registerAll() {
  engine::Script::addCommand(
      {.name = "save", .usage = "NAME", .doc = "save the portrait on screen as a new slot named NAME (the menu must be open)",
       .frames = "6", .arity = 1},
      [](const std::vector<std::string>& words) -> std::string {
        SaveManager* sm = SaveManager::Instance();
        if (!sm) return kNoMenu;
        // The -1 asks for a new save, so the 0 is ignored and getNext() picks the slot.
        sm->Save(words[0], 0, -1);
        finishSaving(sm);
        return {};
      });
  engine::Script::addCommand(
      {.name = "update", .usage = "SLOT", .doc = "rewrite slot SLOT with the portrait on screen, keeping its name and notes",
       .frames = "6", .arity = 1},
      slotOf, [](int slot) -> std::string {
        SaveManager* sm = SaveManager::Instance();
        if (!sm) return kNoMenu;
        // A rewrite never writes a name, so in an empty slot it would leave records that
        // occupied() still reports as free.
        if (!SaveManager::occupied(slot)) return "slot " + std::to_string(slot) + " holds no portrait";
        sm->rewrite(slot);
        finishSaving(sm);
        return {};
      });
  engine::Script::addCommand(
      {.name = "load", .usage = "SLOT", .doc = "put the portrait of slot SLOT on the stage (the line fails when the slot is empty)", .frames = "1", .arity = 1},
      slotOf, [](int slot) -> std::string {
        if (!SaveManager::occupied(slot)) return "slot " + std::to_string(slot) + " holds no portrait";
        SaveManager* sm = SaveManager::Instance();
        if (!sm) return kNoMenu;
        sm->Load(slot);
        engine::App::step();
        return {};
      });
  engine::Script::addCommand(
      {.name = "delete", .usage = "SLOT", .doc = "delete slot SLOT: its name, notes and records", .frames = "0", .arity = 1},
      slotOf, [](int slot) -> std::string {
        SaveManager::Delete(slot);
        return {};
      });
}

}  // namespace SaveCommands
