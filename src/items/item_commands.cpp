/*
 * Registers two script commands: one presses an item button through its own click event, the other
 * names the file for the next picture chooser. The press looks the menu up by tag each time, so it
 * works on whatever page is open. Failures come back as a message, success as an empty string.
 */
#include "src/items/item_commands.h"

#include "engine/app/app.h"
#include "engine/app/script.h"
#include "engine/io/image_picker.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "src/dressup/dress_manager.h"

#include <string>

namespace ItemCommands {
namespace {

struct Position {
  std::size_t index;
};

std::string pressItem(const Position& p) {
  engine::GameObject* menu = engine::GameObject::findWithTag("Respawn");
  DressManager* dm = menu ? menu->getComponent<DressManager>() : nullptr;
  if (!dm) return "the menu is not open";
  // A position past the end and an entry whose object is gone both end up null and give the same
  // message.
  engine::GameObject* o = p.index < dm->items.size() ? dm->items[p.index].get() : nullptr;
  if (!o || !o->activeInHierarchy()) return "no item button on show at position " + std::to_string(p.index);
  engine::Button* b = o->getComponent<engine::Button>();
  if (!b || !b->isInteractable()) return "the item button at position " + std::to_string(p.index) + " takes no presses";
  // The click handlers run first, then one frame, so the next script command sees the page after
  // the press.
  b->onClick.invoke();
  engine::App::step();
  return {};
}

}  // namespace

void registerAll() {
  // The parser limits N to 0 to 9999; pressItem() checks it against the real number of items.
  engine::Script::addCommand(
      {.name = "item", .usage = "N",
       .doc = "press the item button at position N (from 0) of the page on show, as a tap would",
       .frames = "1", .arity = 1},
      [](engine::ScriptArgs& a) { return Position{static_cast<std::size_t>(a.whole(0, 0, 9999))}; }, pressItem);
  engine::Script::addCommand(
      {.name = "choose", .usage = "FILE",
       .doc = "the file the next picture chooser answers with (a headless run has no chooser to show); give it "
              "before the press that asks",
       .frames = "0", .arity = 1},
      [](const std::vector<std::string>& a) -> std::string {
        engine::ImagePicker::chooseNext(a[0]);
        return {};
      });
}

}  // namespace ItemCommands
