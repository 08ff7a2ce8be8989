// A headless picture of labels in the eight interface languages with their tags (strike,
// size, line height, colour, bold, the inline star, a link), word wrap and auto-size,
// compared with the reviewed picture data/labels_eight_languages.png (see data/README.md).
#include "engine/app/app.h"
#include "engine/io/image_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "src/lang/vlr_lang.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr int kShotWidth = 720;
constexpr int kShotHeight = 1280;

// Language tags by interface language index, for the regional form of ideographs.
const char* const kLanguageTags[] = {"en", "zh", "ja", "ru", "es", "th", "fr", "ko"};

Label* addLabel(GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, const std::string& text) {
  GameObject* o = GameObject::create(name, parent);
  o->transform().setAnchors(anchorMin, anchorMax);
  o->transform().setSizeDelta({-20, -20});  // a 10-unit inset on every side
  auto* label = o->addComponent<Label>();
  label->setText(text);
  label->setRaycastTarget(false);
  return label;
}

GameObject* addPanel(GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Color color) {
  GameObject* o = GameObject::create(name, parent);
  o->transform().setAnchors(anchorMin, anchorMax);
  o->transform().setSizeDelta({-12, -12});
  o->addComponent<Image>()->setColor(color);
  return o;
}

void buildLabelScene(Scene& scene) {
  GameObject* cam = GameObject::create("Main Camera", scene);
  cam->setTag("MainCamera");
  cam->addComponent<Camera>()->setBackgroundColor(Color::fromBytes(24, 28, 40));
  GameObject* canvas = GameObject::create("Canvas", scene);
  canvas->addComponent<Canvas>();

  // The heading: nested and misordered tags, colours, bold, a larger size, an underlined link.
  GameObject* head = addPanel(canvas, "head", {0, 0.83f}, {1, 1}, Color::fromBytes(44, 50, 70));
  Label* hello = addLabel(head, "hello", {0, 0}, {1, 1},
                          "<size=160%><b><color=#ffd4d1>hello~! ^_^</b></size></color>\n"
                          "<color=#ff9e9e><b>Tap</b></color> to look, <color=#ff9e9e><b>double tap</b></color> "
                          "to open menu\n<size=90%>made by <b>Vellory</b>: "
                          "<u><link=\"https://example.org/vellory\">example.org/vellory</link></u></size>");
  hello->setFontSize(44);
  hello->setAlignment(TextAlignment::Center);

  // A star counter whose font material draws an outline and a soft shadow; the price label
  // below shares the material.
  FontEffects effects;
  effects.outlineWidth = 0.08f;
  effects.outlineColor = Color::fromBytes(120, 60, 10);
  effects.underlayColor = Color(0, 0, 0, 0.6f);
  effects.underlayOffset = {0.4f, -0.4f};
  effects.underlaySoftness = 0.4f;
  Label* counter = addLabel(head, "counter", {0.7f, 0.6f}, {1, 1}, "<sprite=0>120");
  counter->setFontStyle(FontStyle::Bold);
  counter->setFontSize(52);
  counter->setAlignment(TextAlignment::TopRight);
  counter->setFontMaterial(Label::createFontMaterial(effects));
  Label* price = addLabel(head, "price", {0, 0.6f}, {0.3f, 1}, "<sprite=0>40");
  price->setFontStyle(FontStyle::Bold);
  price->setFontSize(40);
  price->setFontMaterial(counter->fontMaterial());

  // One row per language: the price button with a short balance (strike, size, star), the
  // watch-video label (line height, line breaks) and a long notice that wraps and shrinks.
  const float rowHeight = 0.83f / VLRLang::languageCount;
  for (int lang = 0; lang < VLRLang::languageCount; ++lang) {
    const float top = 0.83f - rowHeight * static_cast<float>(lang);
    const float bottom = top - rowHeight;
    const std::string n = std::to_string(lang);

    GameObject* buy = addPanel(canvas, "buy" + n, {0, bottom}, {0.36f, top}, Color::fromBytes(60, 60, 66));
    Label* buyLabel = addLabel(buy, "text", {0, 0}, {1, 1}, VLRLang::BUY(lang, 10, 3));
    buyLabel->setFontStyle(FontStyle::Bold);
    buyLabel->setAutoSize(true);
    buyLabel->setFontSizeMin(24);
    buyLabel->setFontSizeMax(50);
    buyLabel->setAlignment(TextAlignment::Center);
    buyLabel->setLanguage(kLanguageTags[lang]);

    GameObject* video = addPanel(canvas, "video" + n, {0.36f, bottom}, {0.62f, top}, Color::fromBytes(179, 244, 255));
    Label* videoLabel = addLabel(video, "text", {0, 0}, {1, 1},
                                 "<sprite=0>10 " + VLRLang::Photo(lang) + "\n" + VLRLang::WatchVideo(lang));
    videoLabel->setFontSize(30);
    videoLabel->setColor(Color::fromBytes(30, 40, 60));
    videoLabel->setAlignment(TextAlignment::Center);
    videoLabel->setLanguage(kLanguageTags[lang]);

    GameObject* note = addPanel(canvas, "note" + n, {0.62f, bottom}, {1, top}, Color::fromBytes(250, 246, 240));
    Label* noteLabel = addLabel(note, "text", {0, 0}, {1, 1},
                                VLRLang::NotEnoughMemory(lang, "hair_12") + " <s>" + VLRLang::OK(lang) + "</s>");
    noteLabel->setAutoSize(true);
    noteLabel->setFontSizeMin(18);
    noteLabel->setFontSizeMax(40);
    noteLabel->setColor(Color::fromBytes(40, 40, 48));
    noteLabel->setAlignment(TextAlignment::TopLeft);
    noteLabel->setLanguage(kLanguageTags[lang]);
  }
}

class LabelScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vellory_label_shot_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(LabelScreenshotTest, EightLanguagesMatchTheReviewedPicture) {
  const fs::path shotPath = dir / "labels.png";
  std::ofstream(dir / "run.vs") << "frames 1\nscreenshot " << shotPath.string() << "\n";
  AppOptions o;
  o.headless = true;
  o.width = kShotWidth;
  o.height = kShotHeight;
  o.seed = 7;
  o.scriptPath = (dir / "run.vs").string();
  o.dataDir = (dir / "data").string();
  AppConfig config;
  config.registerScenes = [] { SceneManager::registerScene(0, "labels", buildLabelScene); };
  ASSERT_EQ(App::run(config, o), 0);

  auto shot = loadImageFile(shotPath.string());
  ASSERT_TRUE(shot) << shot.error();
  const std::string goldenPath = std::string(VELLORY_LABEL_GOLDEN_DIR) + "/labels_eight_languages.png";
  if (std::getenv("VELLORY_UPDATE_GOLDEN")) {
    ASSERT_TRUE(writePngFile(goldenPath, *shot));
  }
  auto golden = loadImageFile(goldenPath);
  ASSERT_TRUE(golden) << golden.error();
  ASSERT_EQ(golden->width, shot->width);
  ASSERT_EQ(golden->height, shot->height);
  // Anti-aliased edges may differ a little between rasterisers; glyphs in the wrong place or
  // missing differ in many pixels.
  std::size_t off = 0;
  for (std::size_t i = 0; i < shot->rgba.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(shot->rgba[i + c]) - int(golden->rgba[i + c])));
    off += worst > 24;
  }
  const std::size_t pixels = shot->rgba.size() / 4;
  EXPECT_LT(off, pixels / 400) << off << " of " << pixels << " pixels differ from the reviewed picture "
                               << goldenPath << " (run with VELLORY_UPDATE_GOLDEN=1 to rewrite it, then review it)";
  if (off >= pixels / 400) {
    const fs::path kept = fs::temp_directory_path() / "labels_eight_languages_actual.png";
    fs::copy_file(shotPath, kept, fs::copy_options::overwrite_existing);
    ADD_FAILURE() << "the picture drawn is kept at " << kept.string();
  }
}

}  // namespace
