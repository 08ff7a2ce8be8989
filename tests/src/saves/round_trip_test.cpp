// Round trip: each of the eight reviewed portraits, saved and then loaded into a fresh run
// of the program, shows the same picture and the same portrait in the state dump.

#include "engine/app/app.h"
#include "engine/app/script.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "src/assets/vlr_assets.h"
#include "src/core/kind_registry.h"
#include "src/portrait/face_manager.h"
#include "engine/io/image_codec.h"
#include "engine/io/prefs.h"
#include "scenes/script_commands.h"
#include "scenes/stage_scene.h"
#include "src/core/item_type.h"
#include "src/effects/wing.h"
#include "tests/support/engine_reset.h"
#include "tests/support/golden.h"
#include "tests/support/reviewed_portraits.h"
#include "tests/support/vellory_app.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 180, kHeight = 320;

// `keepbought`: every picture the portrait wears is kept as bought, as it is for a person
// who bought the downloadable ones (`wear` takes them from their bundles unbought).
void registerTestCommands() {
  engine::Script::addCommand(
      {.name = "keepbought", .usage = "", .doc = "keep every worn picture as bought", .frames = "1", .arity = 0},
      [](const std::vector<std::string>&) -> std::string {
        FaceManager* fm = FaceManager::Instance();
        if (!fm) return "there is no portrait";
        for (itemType it : allItemTypes())
          for (const std::string& key : {std::string(kinds::of(it).key()), std::string(kinds::of(it).key()) + "2"})
            if (engine::Image* image = fm->getImage(key))
              if (image->sprite() && !image->sprite()->name.empty()) VLRAssets::PurchaseSpriteToLocal(image->sprite(), {});
        engine::App::step();
        return {};
      });
  // The wings swing from the moment they are put on, which differs between wearing and
  // loading; `restwings` starts every swing afresh so that both pictures show one pose.
  engine::Script::addCommand(
      {.name = "restwings", .usage = "", .doc = "start the swing of every wing afresh", .frames = "0", .arity = 0},
      [](const std::vector<std::string>&) -> std::string {
        engine::World::forEachObject([](engine::GameObject& o) {
          if (Wing* wing = o.getComponent<Wing>()) {
            wing->currTime = 0;
            wing->down = false;
            wing->swing(0);
          }
        });
        return {};
      });
}

void run(const fs::path& dir, const fs::path& data, const std::string& script) {
  std::ofstream(dir / "run.vs") << script;
  engine::AppOptions o = vellory::test::headlessRun(dir / "run.vs", data, kWidth, kHeight, 11);
  ASSERT_EQ(engine::App::run(vellory::test::velloryConfig([] {
              scenes::registerScriptCommands();
              registerTestCommands();
              scenes::registerStageScene();
            }), o), 0) << script;
}

// Children in a fixed order: loading puts the items on kind by kind, not in the order they
// were worn, so items that a layer rule places side by side may change places (the picture
// comparison shows whether that is seen).
void sortChildren(nlohmann::json& node) {
  if (!node.is_object() || !node.contains("children")) return;
  auto& children = node["children"];
  for (auto& c : children) sortChildren(c);
  std::stable_sort(children.begin(), children.end(),
                   [](const nlohmann::json& a, const nlohmann::json& b) { return a.dump() < b.dump(); });
}

// The portrait in a dump: the stage's objects (without the first-run tutorial's panel and
// the advertising object, which the menu's visit adds).
nlohmann::json portrait(const fs::path& file) {
  nlohmann::json dump = nlohmann::json::parse(std::ifstream(file));
  nlohmann::json out = nlohmann::json::array();
  for (const auto& scene : dump["scenes"])
    if (scene["name"] == "stage")
      for (nlohmann::json root : scene["roots"]) {
        if (root["name"] == "ADManager") continue;
        if (root.contains("children")) {
          auto& children = root["children"];
          children.erase(std::remove_if(children.begin(), children.end(),
                                        [](const nlohmann::json& c) { return c["name"] == "tutorial"; }),
                         children.end());
        }
        sortChildren(root);
        out.push_back(root);
      }

  return out;
}

// The first place where two dumps differ, numbers within 0.01 (a colour is stored as bytes).
std::string firstDifference(const nlohmann::json& a, const nlohmann::json& b, const std::string& at = "") {
  if (a.is_number() && b.is_number())
    return std::fabs(a.get<double>() - b.get<double>()) <= 0.01 ? "" : at + ": " + a.dump() + " != " + b.dump();
  if (a.type() != b.type() || a.size() != b.size() || (a.is_primitive() && a != b))
    return at + ": " + a.dump().substr(0, 200) + " != " + b.dump().substr(0, 200);
  if (a.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (!b.contains(it.key())) return at + "/" + it.key() + " is missing";
      if (std::string d = firstDifference(*it, b[it.key()], at + "/" + it.key()); !d.empty()) return d;
    }
  } else if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      const std::string name = a[i].is_object() && a[i].contains("name") ? a[i]["name"].get<std::string>() : std::to_string(i);
      if (std::string d = firstDifference(a[i], b[i], at + "/" + name); !d.empty()) return d;
    }
  }
  return "";
}

// A background tinted by `wear` keeps no tint in its record (the colour panel colours the
// camera instead), so the portraits wear their backgrounds untinted here.
std::string untintedBackground(std::string lines) {
  const std::size_t at = lines.find("wear bg ");
  const std::size_t end = lines.find('\n', at);
  const std::size_t hash = lines.find(" #", at);
  if (at != std::string::npos && hash < end) lines.erase(hash, end - hash);
  return lines;
}

// Two runs of the program: the first dresses the stage as each of the eight portraits in
// turn (from the stage's own look, kept in slot 0), takes a picture and a dump of it and
// saves it; the second, a fresh run, loads the eight slots one after another and takes the
// same picture and dump of each.
TEST(SaveRoundTripTest, TheEightReviewedPortraitsComeBackAsTheyWere) {
  const fs::path dir = fs::temp_directory_path() / ("vellory_round_trip_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path data = dir / "data";
  constexpr int kPortraits = std::size(vellory::test::kReviewedPortraits);
  auto shot = [&](const char* run, int i) { return (dir / (run + std::to_string(i))).string(); };
  // Idle motion off, so the pose does not depend on when the shot is taken.
  const std::string start = "pref int intro 1\npref int motion 1\nframes 1\n";
  const std::string openMenu = "doubletap 90 280\nwait 0.5\n";
  const std::string closeMenu = "tap 90 293\nwait 0.5\n";
  // The portrait last looked at the same point in both runs, and its wings are at rest.
  auto capture = [&](const char* run, int i) {
    return "tap 90 293\nwait 1\nrestwings\nscreenshot " + shot(run, i) + ".png\ndump " + shot(run, i) + ".json\n";
  };

  std::string saving = start + openMenu + "save stage\n";
  for (int i = 0; i < kPortraits; ++i)
    saving += "load 0\n" + closeMenu + untintedBackground(vellory::test::kReviewedPortraits[i]) + capture("a", i) +
              "keepbought\n" + openMenu + "save p" + std::to_string(i + 1) + "\n";
  run(dir, data, saving);

  // Loading finds the pictures a person has unlocked; `wear` needs no unlock.
  vellory::test::resetEngine();
  ASSERT_TRUE(engine::Prefs::open((data / "settings.sqlite").string()));
  for (itemType it : allItemTypes())
    for (int k = 0; k < 100; ++k) engine::Prefs::setInt(itemId(it, k), 1);
  ASSERT_TRUE(engine::Prefs::save());
  engine::Prefs::close();
  vellory::test::resetEngine();

  std::string loading = start + openMenu;
  for (int i = 0; i < kPortraits; ++i)
    loading += "load " + std::to_string(i + 1) + "\n" + closeMenu + capture("b", i) + openMenu;
  run(dir, data, loading);

  for (int i = 0; i < kPortraits; ++i) {
    SCOPED_TRACE("portrait " + std::to_string(i + 1));
    auto after = engine::loadImageFile(shot("b", i) + ".png");
    ASSERT_TRUE(after) << after.error();
    EXPECT_TRUE(vellory::test::matchesReviewedPicture(*after, shot("a", i) + ".png", 3, 1000));
    EXPECT_EQ(firstDifference(portrait(shot("a", i) + ".json"), portrait(shot("b", i) + ".json")), "");
  }
  fs::remove_all(dir);
}

}  // namespace
