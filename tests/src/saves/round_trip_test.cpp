// Round trip: each of the eight reviewed portraits, saved and then loaded into a fresh run
// of the program, shows the same picture and the same portrait in the state dump.

#include "engine/app/app.h"
#include "engine/app/script.h"
#include "engine/ui/image.h"
#include "src/assets/vlr_assets.h"
#include "src/core/kind_registry.h"
#include "src/portrait/face_manager.h"
#include "engine/io/image_codec.h"
#include "engine/io/prefs.h"
#include "scenes/script_commands.h"
#include "scenes/stage_scene.h"
#include "src/core/item_type.h"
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

constexpr int kWidth = 270, kHeight = 480;

// `keepbought`: every picture the portrait wears is kept as bought, as it is for a person
// who bought the downloadable ones (`wear` takes them from their bundles unbought).
void registerKeepBought() {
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
}

void run(const fs::path& dir, const fs::path& data, const std::string& script) {
  std::ofstream(dir / "run.vs") << script;
  engine::AppOptions o;
  o.headless = true;
  o.width = kWidth;
  o.height = kHeight;
  o.seed = 11;
  o.scriptPath = (dir / "run.vs").string();
  o.dataDir = data.string();
  o.resourceDir = VELLORY_RESOURCE_DIR;
  ASSERT_EQ(engine::App::run(vellory::test::velloryConfig([] {
              scenes::registerScriptCommands();
              registerKeepBought();
              scenes::registerStageScene();
            }), o), 0) << script;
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

// Disabled: it does not pass yet. Portraits 1, 4, 5 and 6 come back pixel for pixel and
// differ only in the clothes object's name ("clothes" before, "cloth" after loading);
// portraits 2, 3, 7 and 8 also differ in the pictures (wings and hand items turned
// differently, 2475 to 14020 of 518400 channel values). It takes about 20 s.
TEST(SaveRoundTripTest, DISABLED_TheEightReviewedPortraitsComeBackAsTheyWere) {
  const fs::path dir = fs::temp_directory_path() / ("vellory_round_trip_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Idle motion off, so the pose does not depend on when the shot is taken.
  const std::string start = "pref int intro 1\npref int motion 1\nframes 1\n";
  const std::string openMenu = "doubletap 135 420\nwait 0.5\n";
  // The portrait last looked at the same point in both runs.
  const std::string look = "tap 135 440\nwait 2\nframes 3\n";
  for (int i = 0; i < 8; ++i) {
    const fs::path data = dir / ("data" + std::to_string(i));
    const std::string a = (dir / "a.png").string(), b = (dir / "b.png").string();
    run(dir, data, start + untintedBackground(vellory::test::kReviewedPortraits[i]) + look + "screenshot " + a + "\ndump " +
                       (dir / "a.json").string() + "\nkeepbought\n" + openMenu + "save p" + std::to_string(i) + "\n");
    // Loading finds the pictures a person has unlocked; `wear` needs no unlock.
    vellory::test::resetEngine();
    ASSERT_TRUE(engine::Prefs::open((data / "settings.sqlite").string()));
    for (itemType it : allItemTypes())
      for (int k = 0; k < 100; ++k) engine::Prefs::setInt(itemId(it, k), 1);
    ASSERT_TRUE(engine::Prefs::save());
    engine::Prefs::close();
    vellory::test::resetEngine();
    // A fresh run: open the menu, load, close the menu with a tap above it.
    run(dir, data, start + openMenu + "load 0\ntap 135 440\nwait 0.5\n" + look + "screenshot " + b + "\ndump " +
                       (dir / "b.json").string() + "\n");
    auto before = engine::loadImageFile(a);
    ASSERT_TRUE(before) << before.error();
    auto after = engine::loadImageFile(b);
    ASSERT_TRUE(after) << after.error();
    const std::string reviewed = (dir / ("p" + std::to_string(i) + ".png")).string();
    ASSERT_TRUE(engine::writePngFile(reviewed, *before));
    EXPECT_TRUE(vellory::test::matchesReviewedPicture(*after, reviewed, 3, 1000)) << "portrait " << i + 1;
    EXPECT_EQ(firstDifference(portrait(dir / "a.json"), portrait(dir / "b.json")), "") << "portrait " << i + 1;
  }
  fs::remove_all(dir);
}

}  // namespace
