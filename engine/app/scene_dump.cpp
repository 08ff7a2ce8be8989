/*
 * Builds a JSON tree of the running world by walking from scenes to roots to children.
 * everything() gathers the frame, screen, loaded scenes, settings and app sections, while object()
 * describes one object and calls itself for its children. The sections sit in one static map, and
 * their functions are called anew for each full dump.
 */
#include "engine/app/scene_dump.h"

#include "engine/io/prefs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/screen.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, std::function<nlohmann::json()>>& sections() {
  static std::map<std::string, std::function<nlohmann::json()>> s;
  return s;
}

// A braced list of numbers becomes a JSON array: x 0.5 and y 1.5 give [0.5, 1.5].
nlohmann::json vec(Vec2 v) { return {v.x, v.y}; }
nlohmann::json vec(Vec3 v) { return {v.x, v.y, v.z}; }

}  // namespace

nlohmann::json SceneDump::object(const GameObject& o) {
  nlohmann::json j;
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["active"] = o.activeSelf();
  const RectTransform& t = o.transform();
  j["rect"] = {{"anchorMin", vec(t.anchorMin())},
               {"anchorMax", vec(t.anchorMax())},
               {"pivot", vec(t.pivot())},
               {"sizeDelta", vec(t.sizeDelta())},
               {"anchoredPosition", vec(t.anchoredPosition())},
               {"size", vec(t.size())}};
  j["rotation"] = vec(t.localEulerAngles());
  j["scale"] = vec(t.localScale());
  nlohmann::json names = nlohmann::json::array();
  for (const auto& c : o.components()) {
    // A component waiting for its destroy still sits in the list, but the dump shows the object as
    // if it were gone.
    if (c->isDestroyPending()) continue;
    names.push_back(std::string(c->typeName()));
    nlohmann::json extra = nlohmann::json::object();
    c->dump(extra);
    if (!c->enabled()) extra["enabled"] = false;
    // The component's keys land beside the object's own, so on a clash the later component wins.
    // "components" and "children" are written after this loop and cannot be replaced by it.
    for (auto& [key, value] : extra.items()) j[key] = value;
  }
  j["components"] = std::move(names);
  nlohmann::json children = nlohmann::json::array();
  for (std::size_t i = 0; i < o.childCount(); ++i) children.push_back(object(*o.child(i)));
  j["children"] = std::move(children);
  return j;
}

nlohmann::json SceneDump::everything() {
  nlohmann::json j;
  j["frame"] = Time::frameCount();
  j["time"] = Time::time();
  j["screen"] = {{"width", Screen::width()}, {"height", Screen::height()}};
  nlohmann::json scenes = nlohmann::json::array();
  for (const auto& scene : World::scenes()) {
    if (!scene->isLoaded()) continue;
    nlohmann::json s;
    s["buildIndex"] = scene->buildIndex();
    s["name"] = scene->name();
    nlohmann::json roots = nlohmann::json::array();
    for (const auto& root : scene->roots()) roots.push_back(object(*root));
    s["roots"] = std::move(roots);
    scenes.push_back(std::move(s));
  }
  j["scenes"] = std::move(scenes);
  nlohmann::json prefs = nlohmann::json::object();
  // The visit stores the value with the type it holds, so a number stays a number in the JSON.
  for (const auto& entry : Prefs::all())
    std::visit([&](const auto& v) { prefs[entry.key] = v; }, entry.value);
  j["prefs"] = std::move(prefs);
  nlohmann::json app = nlohmann::json::object();
  // The functions run while the map is being walked, so a section must not remove itself from
  // inside its own function.
  for (const auto& [name, section] : sections()) app[name] = section();
  j["app"] = std::move(app);
  return j;
}

// The function is kept until removeSection() or a replacement, so whatever it refers to must live
// that long.
void SceneDump::addSection(const std::string& name, std::function<nlohmann::json()> section) {
  sections()[name] = std::move(section);
}

void SceneDump::removeSection(const std::string& name) { sections().erase(name); }

}  // namespace engine
