/*
 * Lets scripts and the start-up option dress the portrait by item kind and picture name, and
 * reports what is worn. A name is looked up among the built-in pictures first and then requested
 * from its download folder; either way the picture ends in FaceManager::faceSet. The script
 * command steps frames until the download answers, while the start-up path returns and lets the
 * callback finish the job. The tint, the after-wear hook and the dump all read FaceManager's last
 * undo record to learn what was changed.
 */
#include "src/portrait/portrait_commands.h"

#include "engine/app/app.h"
#include "engine/app/scene_dump.h"
#include "engine/app/script.h"
#include "engine/base/log.h"
#include "engine/io/resources.h"
#include "src/assets/resources_manager.h"
#include "src/portrait/face_effects.h"
#include "src/portrait/face_manager.h"

#include <fmt/format.h>
#include <optional>
#include <nlohmann/json.hpp>

namespace PortraitCommands {
namespace {

// Every built-in collection, locked or not: trying a picture needs no unlock.
engine::SpritePtr builtIn(const std::string& name) {
  // Without a resource manager the result is null, and the stage pictures are not tried either.
  // Collections are searched in the order listed, so the first one wins if two hold the same name.
  ResourcesManager* rm = ResourcesManager::Instance();
  if (!rm) return nullptr;
  rm->LoadAll();
  for (const auto* collection : {&rm->eye, &rm->eyes, &rm->brows, &rm->lips, &rm->nose, &rm->bangs, &rm->hair,
                                 &rm->clothes, &rm->bg, &rm->body, &rm->xtra, &rm->hands})
    for (const auto& s : *collection)
      if (s && s->name == name) return s;
  // The stage's own pictures (the head, the body, the neck) to put a fixed part back on.
  return engine::Resources::load("stage", name);
}

std::string pathOf(const engine::GameObject* o) {
  std::string path;
  // Walks up to the root and puts each parent in front, giving "root/child/leaf"; a null object
  // gives an empty path.
  for (; o; o = o->parent()) path = path.empty() ? o->name() : o->name() + "/" + path;
  return path;
}

nlohmann::json describe(const engine::Weak<engine::Image>& image) {
  const engine::Image* i = image.get();
  return i ? nlohmann::json(pathOf(i->gameObject())) : nlohmann::json(nullptr);
}

nlohmann::json describe(const engine::SpritePtr& s) { return s ? nlohmann::json(s->name) : nlohmann::json(nullptr); }
nlohmann::json describe(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

nlohmann::json section() {
  FaceManager* fm = FaceManager::Instance();
  if (!fm) return nullptr;
  nlohmann::json worn = nlohmann::json::object();
  for (const auto& [key, image] : fm->xtraStuff) worn[key] = describe(image);
  const UndoInfo& u = fm->lastUndo();
  return {{"xtraStuff", worn},
          {"lastUndo",
           {{"set", describe(u.set)}, {"set2", describe(u.set2)}, {"before", describe(u.before)},
            {"before2", describe(u.before2)}, {"beforeC", describe(u.beforeC)}, {"beforeC2", describe(u.beforeC2)}}}};
}

struct Pending {
  std::string kind, picture;
};

std::optional<Pending>& pendingTry() {
  // A static inside the function is built on first use, so it does not depend on the
  // initialisation order of other files.
  static std::optional<Pending> pending;
  return pending;
}

AfterWear& afterWear() {
  static AfterWear hook;
  return hook;
}

std::string folderOf(const std::string& picture) {
  std::string folder = ResourcesManager::getUrlFromName(picture);
  // Keeps what follows the last slash, so "a/b" gives "b". With no slash, npos + 1 wraps to 0 and
  // the whole string is kept.
  return folder.substr(folder.find_last_of('/') + 1);
}

}  // namespace

void setAfterWear(AfterWear hook) { afterWear() = std::move(hook); }

void wearAtStart(const std::string& kind, const std::string& picture) { pendingTry() = Pending{kind, picture}; }

void onStageStarted() {
  auto pending = std::move(pendingTry());
  // Moving from an optional leaves it engaged, so it is reset by hand; otherwise the next stage
  // start would find a request again.
  pendingTry().reset();
  if (!pending) return;
  FaceManager* fm = FaceManager::Instance();
  const auto it = parseItemType(pending->kind);
  if (!fm || !it) {
    engine::log::warn("--try: \"{}\" is not an item kind", pending->kind);
    return;
  }
  if (engine::SpritePtr s = builtIn(pending->picture)) {
    fm->faceSet(s, *it);
    return;
  }
  const itemType kind = *it;
  const std::string picture = pending->picture;
  // The answer can come after this function has returned, so kind and name are captured by value
  // and the manager is looked up again.
  FaceEffects::requestSecondPicture(picture, folderOf(picture), [kind, picture](engine::SpritePtr s) {
    if (!s) {
      engine::log::warn("--try: no picture \"{}\" built in or in its download folder", picture);
      return;
    }
    if (FaceManager* manager = FaceManager::Instance()) manager->faceSet(s, kind);
  });
}

std::string wear(const std::string& kind, const std::string& picture) {
  // Only translates the kind; an unknown one comes back as an error text before the portrait is
  // touched.
  const auto it = parseItemType(kind);
  if (!it) return fmt::format("\"{}\" is not an item kind", kind);
  return wear(*it, picture);
}

std::string wear(itemType kind, const std::string& picture) {
  FaceManager* fm = FaceManager::Instance();
  if (!fm) return "there is no portrait";
  if (engine::SpritePtr s = builtIn(picture)) {
    fm->faceSet(s, kind);
    return {};
  }
  // Not built in: from its download folder.
  bool answered = false;
  // Kept apart from the flag above because a null picture is an answer too: it ends the waiting at
  // once and leads to the error text.
  engine::SpritePtr fetched;
  const std::string folder = folderOf(picture);
  FaceEffects::requestSecondPicture(picture, folder, [&](engine::SpritePtr s) {
    answered = true;
    fetched = std::move(s);
  });
  for (int frames = 0; !answered && frames < 24 * 30; ++frames) engine::App::step();
  if (!fetched) return fmt::format("no picture \"{}\" built in or in the \"{}\" folder", picture, folder);
  fm->faceSet(fetched, kind);
  return {};
}

namespace {

struct Wearing {
  itemType kind{};
  std::string picture;
  std::optional<engine::Color> tint;
};

Wearing readWearing(engine::ScriptArgs& a) {
  Wearing w{itemType{}, a.text(1), std::nullopt};
  if (const auto it = parseItemType(a.text(0))) w.kind = *it;
  else a.fail(fmt::format("KIND must be an item kind such as glasses, not \"{}\"", a.text(0)));
  // Without a third argument the tint stays empty and putOn() leaves the colour alone.
  if (a.size() == 3) w.tint = a.color(2);
  return w;
}

std::string putOn(const Wearing& w) {
  std::string error = wear(w.kind, w.picture);
  // faceSet() has just run, so the undo record names the one or two images to colour. This comes
  // before the hook, which therefore sees the tinted item.
  if (error.empty() && w.tint)
    if (FaceManager* fm = FaceManager::Instance())
      for (engine::Image* i : {fm->lastUndo().set.get(), fm->lastUndo().set2.get()})
        if (i) i->setColor(*w.tint);
  // The hook is empty until setAfterWear() is called, and calling an empty std::function throws.
  if (error.empty() && afterWear())
    if (FaceManager* fm = FaceManager::Instance()) afterWear()(fm->lastUndo(), w.kind);
  // Runs after a failed wear as well, so the command takes this frame either way.
  engine::App::step();
  return error;
}

std::string takeOff(const std::vector<std::string>& a) {
  FaceManager* fm = FaceManager::Instance();
  if (!fm) return "there is no portrait";
  // The arity of 1 given in registerAll() is what guarantees that a[0] exists.
  fm->Remove(a[0]);
  engine::App::step();
  return {};
}

}  // namespace

void registerAll() {
  // readWearing() turns the arguments into a Wearing and putOn() acts on it; remove has no such
  // reader and gets its strings as they are.
  engine::Script::addCommand(
      {.name = "wear", .usage = "KIND PICTURE [#rrggbb]",
       .doc = "put a picture on the portrait (KIND an item kind such as `glasses`, PICTURE a picture name, built in, "
              "one of the stage's own, or fetched from its download folder); the colour tints what it put on; while the menu "
              "is open the colour panel opens for it",
       .frames = "1 + download", .arity = {2, 3}},
      readWearing, putOn);
  engine::Script::addCommand({.name = "remove", .usage = "KEY", .doc = "take the item with this key off the portrait",
                              .frames = "1", .arity = 1},
                             takeOff);
}

// Hands over the function itself and not its result, so the section is not fixed at the state of
// this moment.
void addDumpSection() { engine::SceneDump::addSection("portrait", section); }

}  // namespace PortraitCommands
