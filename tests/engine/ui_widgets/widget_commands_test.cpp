// The widget script commands in headless runs of the gallery: each works its widget like a
// person would and the dump shows the result; bad uses stop the run with a readable line.

#include "gallery_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine::test {
namespace {

// The same path serves the script commands and at(), whose search skips the first name.
const std::string kSlider = "gallery/Canvas/Page/Controls/Body/Sliders/Plain/Slider";
const std::string kName = "gallery/Canvas/Page/TextEntry/Body/Row/Name";
const std::string kLanguage = "gallery/Canvas/Page/TextEntry/Body/Row/Language";
const std::string kSizes = "gallery/Canvas/Page/Controls/Body/Sizes";
const std::string kMotion = "gallery/Canvas/Page/Controls/Body/Sliders/Motion";

class WidgetCommandsTest : public ::testing::Test {
 protected:
  // Returns the run's exit code: 0 when the script completes, 2 when a bad command stops it.
  int run(const std::string& script) { return gallery.run(script, 270, 480); }
  // Reads what the last run wrote, so the script must have included dumpLine(); parsing throws if
  // the file is missing or malformed.
  nlohmann::json dump() {
    std::ifstream in(gallery.file("dump.json"));
    return nlohmann::json::parse(in);
  }
  std::string dumpLine() const { return "dump " + gallery.file("dump.json") + "\n"; }

  GalleryRun gallery{"vellory_widget_commands"};
};

// The dump entry of the object at a path of names below the scene's roots.
nlohmann::json at(const nlohmann::json& d, const std::string& path) {
  // "gallery/Canvas/Page" becomes three parts; the last has no slash after it and is added after
  // the loop.
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
    parts.push_back(path.substr(start, slash - start));
  parts.push_back(path.substr(start));
  nlohmann::json level = d["scenes"][0]["roots"];
  nlohmann::json found;
  // Starts at 1 because part 0 names the scene, while the search begins at its roots. Each round
  // looks among the children of the object found before.
  for (std::size_t i = 1; i < parts.size(); ++i) {
    found = nullptr;
    for (const auto& o : level)
      if (o["name"] == parts[i]) {
        // The first match wins, so later siblings of the same name cannot be reached.
        found = o;
        break;
      }
    // A missing object gives null rather than an error, so comparing one of its fields with a
    // value fails the check.
    if (found.is_null()) return found;
    level = found["children"];
  }
  return found;
}

TEST_F(WidgetCommandsTest, EachCommandWorksItsWidgetAndTheDumpShowsIt) {
  // Lines run in order, so the dump comes last to show the effect of every command. The typed text
  // is quoted because it contains a space.
  const std::string script = "frames 1\n"
                             "slider " + kSlider + " 0.8\n"
                             "type " + kName + " \"Ada Lovelace\"\n"
                             "select " + kLanguage + " 5\n"
                             "toggle " + kSizes + "/Large on\n"
                             "toggle " + kMotion + " off\n" + dumpLine();
  ASSERT_EQ(run(script), 0);
  const auto d = dump();
  EXPECT_FLOAT_EQ(at(d, kSlider)["value"].get<float>(), 0.8f);
  EXPECT_EQ(at(d, "gallery/Canvas/Page/Controls/Body/Sliders/Plain/Value")["text"], "0.80")
      << "the slider's listener ran";
  const auto name = at(d, kName);
  EXPECT_EQ(name["text"], "Ada Lovelace");
  EXPECT_FALSE(name.contains("focused")) << "type ends the edit";
  EXPECT_EQ(at(d, kLanguage)["value"], 5);
  EXPECT_EQ(at(d, kLanguage + "/Label")["text"], "ไทย");
  EXPECT_EQ(at(d, kSizes + "/Large")["isOn"], true);
  EXPECT_EQ(at(d, kSizes + "/Medium")["isOn"], false) << "the toggle group switched the other off";
  EXPECT_EQ(at(d, kMotion)["isOn"], false);
  EXPECT_EQ(at(d, kMotion)["tint"].size(), 4u);
}

TEST_F(WidgetCommandsTest, BadUsesStopTheRunWithTheLineAndTheReason) {
  struct Case {
    // Scripts and messages are complete strings, but a message needs to match only part of the
    // error output.
    std::string script;
    std::string message;
  };
  // Eight options have indices 0 to 7, so 8 is the first one out of range.
  const Case cases[] = {
      {"slider " + kSlider + " fast\n", "slider: VALUE must be a number, not \"fast\""},
      {"slider " + kName + " 1\n", "has no slider"},
      {"select " + kLanguage + " 8\n", "has 8 options: index 8 is out of range"},
      {"toggle " + kMotion + " maybe\n", "must be on or off"},
      {"type gallery/Canvas/Nowhere x\n", "no object at path"},
      {"toggle " + kSizes + "/Large\n", "toggle takes 2 arguments"},
  };
  for (const Case& c : cases) {
    // Only one stderr capture can be active at a time, so each case starts its own and collects it
    // before the next.
    testing::internal::CaptureStderr();
    EXPECT_EQ(run("frames 1\n" + c.script), 2) << c.script;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("line "), std::string::npos) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace engine::test
