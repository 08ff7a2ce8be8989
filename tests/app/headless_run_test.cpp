// Whole-program runs: a scripted headless run draws through the GPU path (compared with a
// reviewed picture) and dumps what the script did.

#include "engine/app/app.h"
#include "engine/io/image_codec.h"
#include "engine/io/paths.h"
#include "engine/platform/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"

#include "tests/support/golden.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <variant>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Counts taps and tints itself on every click, so the picture shows that input arrived.
class TapTarget : public ComponentT<TapTarget>, public IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "TapTarget";
  int taps = 0;
  // Needs an Image on the same object. The tint's red of 250 is what the dump is checked for
  // later.
  void onPointerClick(PointerEventData&) override {
    ++taps;
    getComponent<Image>()->setColor(Color::fromBytes(250, 204, 21));
  }
  // Adds the count to the object's own JSON, where the test reads it as button["taps"].
  void dump(nlohmann::json& out) const override { out["taps"] = taps; }
};

// Asks the app to quit at its tenth frame, as a signal or a closed window would.
class QuitAtTen : public ComponentT<QuitAtTen> {
 public:
  static constexpr const char* kTypeName = "QuitAtTen";
  void update() override {
    // The script asks for 20 frames, so the request arrives in the middle of its first line.
    if (Time::frameCount() >= 10) App::quit();
  }
};

// Builds the sprite for the sliced panel in memory, so that the scene needs no picture file.
SpritePtr bordered() {
  // 12 x 12: a 4-pixel dark frame around a light centre, with a 4-pixel slice border.
  ImageData img{12, 12, std::vector<std::uint8_t>(12 * 12 * 4, 255)};
  // Only the three colour channels are darkened, so alpha stays 255. Pixel (1, 2) starts at byte
  // (2 * 12 + 1) * 4 = 100; the pixels with x and y from 4 to 7 stay white.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      if (x < 4 || y < 4 || x >= 8 || y >= 8)
        for (int k = 0; k < 3; ++k) img.rgba[(y * 12 + x) * 4 + k] = 40;
  auto texture = Texture::create(std::move(img), "frame");
  // Point filtering keeps the edge between frame and centre hard when the sprite is stretched.
  texture->filter = FilterMode::Point;
  return Sprite::fromTexture(texture, "frame", {0.5f, 0.5f}, 100, {4, 4, 4, 4});
}

// Puts one object of each tested kind on the canvas: a sliced panel, a button that takes the tap,
// a turned strip and a partly filled pie. Moving or recolouring one of them changes the reviewed
// picture, and the button's place is also built into the script's tap.
void buildTestScene(Scene& scene) {
  GameObject* cam = GameObject::create("Main Camera", scene);
  cam->setTag("MainCamera");
  cam->addComponent<Camera>()->setBackgroundColor(Color::fromBytes(30, 41, 59));
  GameObject* canvas = GameObject::create("Canvas", scene);
  canvas->addComponent<Canvas>();

  GameObject* panel = GameObject::create("panel", canvas);
  panel->transform().setSizeDelta({700, 500});
  panel->transform().setAnchoredPosition({0, 400});
  auto* frame = panel->addComponent<Image>();
  frame->setSprite(bordered());
  frame->setType(Image::Type::Sliced);
  // The 4-pixel border divided by 0.1 gives the 40 units.
  frame->setPixelsPerUnitMultiplier(0.1f);  // 40-unit frame edges

  GameObject* button = GameObject::create("button", canvas);
  button->transform().setSizeDelta({300, 300});
  button->transform().setAnchoredPosition({-200, -400});
  button->addComponent<Image>()->setColor(Color::fromBytes(59, 130, 246));
  button->addComponent<TapTarget>();

  // A half-turned, mirrored strip: 400 wide turned 60 degrees about y shows 200 wide.
  GameObject* strip = GameObject::create("strip", canvas);
  strip->transform().setSizeDelta({400, 120});
  strip->transform().setAnchoredPosition({250, -400});
  strip->transform().setLocalEulerAngles({0, 60, 0});
  strip->addComponent<Image>()->setColor(Color::fromBytes(244, 63, 94));

  GameObject* pie = GameObject::create("pie", canvas);
  // The pie lies at the panel's own position with an alpha of 220, so the picture also covers
  // drawing one image over another.
  pie->transform().setSizeDelta({240, 240});
  pie->transform().setAnchoredPosition({0, 400});
  auto* fill = pie->addComponent<Image>();
  fill->setType(Image::Type::Filled);
  fill->setFillAmount(0.75f);
  fill->setColor(Color::fromBytes(16, 185, 129, 220));
}

// Gives each test an empty folder for its script, data and output. The process id in the name
// keeps test processes running side by side apart; within one process the name repeats, which is
// why SetUp clears it first.
class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vellory_app_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the whole app on the script and returns its exit status. Calls within one test share the
  // "data" folder, so a second run sees the settings the first one stored. The seed is fixed so
  // that runs can be repeated.
  int runScript(const std::string& script, int width = 270, int height = 480) {
    // The unnamed stream is destroyed at the end of this statement, which writes and closes the
    // file before the app reads it.
    std::ofstream(dir / "run.vs") << script;
    AppOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    o.seed = 7;
    o.scriptPath = (dir / "run.vs").string();
    o.dataDir = (dir / "data").string();
    AppConfig config;
    config.registerScenes = [] { SceneManager::registerScene(0, "test", buildTestScene); };
    return App::run(config, o);
  }

  fs::path dir;
};

// Searches depth first and returns the first object of that name, or a null JSON value when there
// is none. It relies on "name" and "children" being present in the dumped objects.
nlohmann::json findObject(const nlohmann::json& objects, const std::string& name) {
  for (const auto& o : objects) {
    if (o["name"] == name) return o;
    if (auto found = findObject(o["children"], name); !found.is_null()) return found;
  }
  return nullptr;
}

// One run feeds both checks. At 270 x 480 a pixel covers 4 canvas units, so the button's centre at
// (340, 560) is pixel (85, 140), the point the script taps before it takes the picture and the
// dump.
TEST_F(HeadlessRunTest, ScreenshotMatchesTheReviewedPictureAndDumpShowsTheScript) {
  // The button sits at canvas (-200, -400): screen (540 - 200, 960 - 400) / 4 at 270 x 480.
  const std::string script =
      "frames 1\n"
      "tap 85 140\n"
      "pref int motion 1\n"
      "pref string name \"Ada Lovelace\"\n"
      "screenshot " + (dir / "shot.png").string() + "\n"
      "dump " + (dir / "dump.json").string() + "\n";
  ASSERT_EQ(runScript(script), 0);

  auto shot = loadImageFile((dir / "shot.png").string());
  ASSERT_TRUE(shot) << shot.error();
  EXPECT_EQ(shot->width, 270);
  EXPECT_EQ(shot->height, 480);
  EXPECT_TRUE(vellory::test::matchesReviewedPicture(*shot, std::string(VELLORY_TEST_DATA_DIR) + "/app/headless_scene.png", 6, 500));

  std::ifstream in(dir / "dump.json");
  const auto dump = nlohmann::json::parse(in);
  EXPECT_EQ(dump["screen"]["width"], 270);
  EXPECT_EQ(dump["prefs"]["motion"], 1);
  EXPECT_EQ(dump["prefs"]["name"], "Ada Lovelace");
  const auto& roots = dump["scenes"][0]["roots"];
  const auto button = findObject(roots, "button");
  ASSERT_FALSE(button.is_null());
  EXPECT_EQ(button["taps"], 1);
  // Arrays compare in order, so this also fixes the order in which the components are listed: the
  // one they were added in.
  EXPECT_EQ(button["components"], nlohmann::json({"Image", "TapTarget"}));
  // The button starts with a red of 59 / 255, about 0.23; about 0.98 here shows that the click's
  // tint was applied.
  EXPECT_NEAR(button["color"][0].get<float>(), 250 / 255.0f, 1e-4);
  const auto strip = findObject(roots, "strip");
  EXPECT_EQ(strip["rotation"], nlohmann::json({0.0, 60.0, 0.0}));
  EXPECT_EQ(strip["rect"]["sizeDelta"], nlohmann::json({400.0, 120.0}));
  EXPECT_EQ(findObject(roots, "pie")["imageType"], "filled");
}

// The second run only dumps, so the value can come from nowhere but the store the first run left
// in the shared data folder.
TEST_F(HeadlessRunTest, StoredSettingsWrittenByAScriptSurviveTheRun) {
  ASSERT_EQ(runScript("pref float volume 0.25\nframes 2\n"), 0);
  ASSERT_EQ(runScript("dump " + (dir / "dump.json").string() + "\n"), 0);
  std::ifstream in(dir / "dump.json");
  EXPECT_FLOAT_EQ(nlohmann::json::parse(in)["prefs"]["volume"].get<float>(), 0.25f);
}

// Sets up its own options because it needs a scene with QuitAtTen. The quit has to show in three
// ways: exit status 1, a message naming the line that was not run, and no dump file.
TEST_F(HeadlessRunTest, AQuitStopsTheScriptBeforeItsNextLine) {
  std::ofstream(dir / "run.vs") << "frames 20\ndump " << (dir / "dump.json").string() << "\n";
  AppOptions o;
  o.headless = true;
  o.width = 64;
  o.height = 64;
  o.scriptPath = (dir / "run.vs").string();
  o.dataDir = (dir / "data").string();
  AppConfig config;
  config.registerScenes = [] {
    SceneManager::registerScene(0, "quits", [](Scene& scene) { GameObject::create("quit", scene)->addComponent<QuitAtTen>(); });
  };
  testing::internal::CaptureStderr();
  EXPECT_EQ(App::run(config, o), 1) << "a run cut short is not a success";
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("line 2: dump: not run: the program was asked to quit"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "dump.json"));
}

TEST_F(HeadlessRunTest, TemporaryFilesLeftByACrashGoAtStart) {
  // Process ids are below 2^22 on Linux, so this writer cannot be running.
  const fs::path left = dir / "data" / "AssetData" / "SD.dat.tmp.99999999.0";
  // The app has not started yet, so the test makes the data folder itself. The number in the file
  // name, 99999999, is far above 2^22 = 4194304.
  fs::create_directories(left.parent_path());
  std::ofstream(left) << "half a wallet";
  ASSERT_EQ(runScript("frames 1\n"), 0);
  EXPECT_FALSE(fs::exists(left));
}

TEST_F(HeadlessRunTest, BadScriptsStopWithStatusTwoBeforeAnyFrame) {
  const char* cases[] = {
      "frames 1\ntapp 1 2\n",          // unknown command
      "tap 1\n",                        // missing argument
      "wait soon\n",                    // not a number
      "pref bool x 1\n",                // unknown type
      "press 0/9/9\n",                  // a path that names nothing (fails while running)
  };
  // Every case has to end with status 2 and a message that names a line, whether the mistake is
  // found while parsing or while running.
  for (const char* script : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(runScript(script), 2) << script;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("line "), std::string::npos) << err;
  }
}

// parseCommandLine returns either an exit status or the parsed options. The table marks the second
// outcome with -1, and frames is compared only then. Zero is accepted as a count; a negative
// number or a word is not.
TEST(CommandLineTest, NegativeFrameCountsAreRefusedWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    int status;  // -1: parsed
    long long frames;
  };
  for (const Case& c : {Case{{"--frames", "-5"}, 2, 0}, Case{{"--frames", "x"}, 2, 0}, Case{{"--frames", "3"}, -1, 3},
                        Case{{"--frames", "0"}, -1, 0}}) {
    std::vector<std::string> words{"vellory"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so words must not change between here and the
    // parse.
    for (std::string& w : words) argv.push_back(w.data());
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const auto parsed = App::parseCommandLine(AppConfig{}, static_cast<int>(argv.size()), argv.data());
    // Both captured texts are thrown away; capturing only keeps the messages of the refused cases
    // out of the test output.
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    if (c.status >= 0) {
      ASSERT_TRUE(std::holds_alternative<int>(parsed)) << c.args[1];
      EXPECT_EQ(std::get<int>(parsed), c.status) << c.args[1];
    } else {
      ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed)) << c.args[1];
      EXPECT_EQ(std::get<AppOptions>(parsed).maxFrames, c.frames);
    }
  }
}

TEST(CommandLineTest, TheProgramsOwnOptionsAndNamesComeFromItsConfig) {
  AppConfig config;
  config.identity = {"Test App", "testapp", "TESTAPP"};
  config.description = "Test App: a program on the engine";
  std::vector<std::string> pair;
  // The option writes into the local pair, so pair has to outlive each parse made with this
  // config. With expected(2) a single word is an error, which the second case checks.
  config.addOptions = [&pair](CLI::App& cli) { cli.add_option("--pair", pair, "Two words")->expected(2); };
  struct Case {
    const AppConfig* config;
    std::vector<std::string> args;
    int status;  // -1: parsed
  };
  const AppConfig plain;
  // The same "--pair a b" parses with config and is refused with plain, which shows that the
  // option comes from the config and not from the engine.
  for (const Case& c : {Case{&config, {"--pair", "a", "b", "--headless"}, -1}, Case{&config, {"--pair", "a"}, 2},
                        Case{&plain, {"--pair", "a", "b"}, 2}, Case{&plain, {"--gallery"}, 2}}) {
    // The cases share one vector, so a pair left by an earlier case could otherwise hide a parse
    // that stored nothing.
    pair.clear();
    std::vector<std::string> words{"testapp"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    testing::internal::CaptureStderr();
    const auto parsed = App::parseCommandLine(*c.config, static_cast<int>(argv.size()), argv.data());
    testing::internal::GetCapturedStderr();
    if (c.status >= 0) {
      ASSERT_TRUE(std::holds_alternative<int>(parsed)) << c.args[0];
      EXPECT_EQ(std::get<int>(parsed), c.status);
    } else {
      ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed));
      EXPECT_TRUE(std::get<AppOptions>(parsed).headless);
      EXPECT_EQ(pair, (std::vector<std::string>{"a", "b"}));
    }
  }
  // --help names the program and its own variables.
  std::vector<std::string> words{"testapp", "--help"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  testing::internal::CaptureStdout();
  const auto parsed = App::parseCommandLine(config, 2, argv.data());
  const std::string help = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(std::holds_alternative<int>(parsed));
  // Asking for help ends the program with success, so the result is a status of 0 and not a set of
  // options.
  EXPECT_EQ(std::get<int>(parsed), 0);
  EXPECT_NE(help.find("Test App: a program on the engine"), std::string::npos) << help;
  EXPECT_NE(help.find("$TESTAPP_DATA_DIR"), std::string::npos) << help;
  EXPECT_NE(help.find("--pair"), std::string::npos) << help;
  // The variables take their prefix from the config's identity, so the default program's name must
  // not appear anywhere in the text.
  EXPECT_EQ(help.find("VELLORY"), std::string::npos) << help;
  // The identity is shared by the whole process; resetting it keeps the "testapp" names out of the
  // tests that follow.
  AppIdentity::set({});
}

// Tries an assignment without "=" and one whose key ends in a dot. Both must be refused with a log
// line that names the option but leaves out the value.
TEST_F(HeadlessRunTest, AMalformedSetNeverReachesTheLog) {
  std::ostringstream logged;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(logged);
  // The extra sink copies what the default logger writes into the local stream, so the text can be
  // searched afterwards.
  spdlog::default_logger()->sinks().push_back(sink);
  for (const char* assignment : {"wallet.star_password s3cr3t", "wallet.star_password.=s3cr3t"}) {
    AppOptions o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.configOverrides = {assignment};
    // This is an EXPECT because a failing ASSERT would return at once and leave the sink in the
    // shared logger.
    EXPECT_EQ(App::run(AppConfig{}, o), 2) << assignment;
  }
  auto& sinks = spdlog::default_logger()->sinks();
  // The sink holds a reference to logged, so it has to go before that stream is destroyed, or
  // later log lines would write to a dead object.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
  EXPECT_NE(logged.str().find("--set"), std::string::npos) << logged.str();
  EXPECT_EQ(logged.str().find("s3cr3t"), std::string::npos) << logged.str();
}

}  // namespace
