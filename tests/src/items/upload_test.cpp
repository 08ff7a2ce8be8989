// The clothes options and the upload button: the pattern tab, a picture put in as the
// pattern, and files that cannot be used refused with a card while the clothes stay as they
// were. Headless: the chooser answers with the file `chooseNext` names.

#include "tests/src/items/options_fixture.h"

#include "engine/io/image_picker.h"
#include "engine/io/picked_picture.h"
#include "engine/platform/dropped_files.h"
#include "engine/io/prefs.h"
#include "src/effects/pattern.h"
#include "src/lang/notification_manager.h"
#include "src/lang/vlr_lang.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Feeds files to the upload buttons and reads back the clothes' Pattern, the background, the
// portrait print and the refusal card. uploadFile queues a file with ImagePicker, presses a button
// and runs frames that wait for background work, so the outcome can be checked as soon as it
// returns. takeCard reads the card and removes it, which keeps one refusal from being counted for
// the next. The last two tests go without the buttons and call the picker and readPickedPicture
// directly.
class UploadTest : public OptionsFixture {
 protected:
  void TearDown() override {
    // The picker's state is static, so a file still queued here could answer a chooser opened by a
    // later test.
    ImagePicker::reset();
    OptionsFixture::TearDown();
  }
  static std::string data(const char* name) { return std::string(VELLORY_TEST_DATA_DIR) + "/items/" + name; }
  // The clothes' pattern: its texture's size and the clothes' object name.
  Pattern* pattern() const { return fm->clothes->getComponent<Pattern>(); }
  // Null when the sliders group has no "upload" child, which the tests take as the sign that no
  // upload is offered.
  Button* upload() const {
    GameObject* o = sliders()->find("upload");
    return o ? o->getComponent<Button>() : nullptr;
  }
  void pressClothes() { press(named("clothes", "t_b"), itemType::t_clothes); }
  static SpritePtr named(const char* folder, const char* name) { return Resources::load(folder, name); }
  // Uploads `file` through the button (the pattern's unless named) and lets the worker answer.
  void uploadFile(const std::string& file, Button* button = nullptr) {
    // The file has to be queued before the click, because the click is what opens the chooser.
    ImagePicker::chooseNext(file);
    (button ? button : upload())->onClick.invoke();
    // The wait flag is raised around each frame only, so frames run elsewhere do not block on the
    // worker.
    for (int i = 0; i < 6; ++i) {
      WebRequest::setWaitForBackgroundWork(true);
      frame();
      WebRequest::setWaitForBackgroundWork(false);
    }
  }
  // The text of the refusal card on show ("" when there is none); the card is dismissed.
  std::string takeCard() {
    NotificationManager* nm = NotificationManager::Instance();
    GameObject* top = GameObject::findWithTag("Top2");
    // Without an object tagged "Top2", the search starts at the parent of the manager's
    // notification instead.
    if (!top && nm && nm->notification) top = nm->notification->parent();
    if (!top) return "";
    // rfind from position 0 is a prefix test: only a label beginning with the refusal text of the
    // stored language counts, so a card in another language reads as no card.
    for (Label* l : top->getComponentsInChildren<Label>())
      if (l->text().rfind(VLRLang::CantUse(Prefs::getInt("Lang")), 0) == 0) {
        // The text is copied first because the label goes away with its parent. The frame after
        // the destroy lets the removal take effect before anyone looks for a card again.
        const std::string text = l->text();
        destroy(l->gameObject()->parent());
        frame();
        return text;
      }
    return "";
  }
};

TEST_F(UploadTest, ClothesGetColorAndPatternTabsAndAnUploadedPattern) {
  // The tabs and the upload button depend on this component; the next test shows the panel without
  // it.
  if (!pattern()) fm->clothes->gameObject()->addComponent<Pattern>();
  pressClothes();
  ASSERT_NE(upload(), nullptr);
  Iris* b = bar();
  EXPECT_TRUE(b->exclusive);
  b->change(b->imgs[1].get());  // Pattern
  ASSERT_NE(opacitySlider(), nullptr);
  const std::string pressed = portrait();
  // Sending each slider its own value must change nothing, which proves that the sliders open in
  // step with the values they control.
  for (Slider* s : shownSliders()) s->onValueChanged.invoke(s->value());
  opacitySlider()->onValueChanged.invoke(opacitySlider()->value());
  EXPECT_EQ(portrait(), pressed);
  EXPECT_FLOAT_EQ(pattern()->Alpha, 1.0f);

  uploadFile(data("dots.png"));
  ASSERT_TRUE(pattern()->MainTex2);
  EXPECT_EQ(pattern()->MainTex2->width(), 16);
  // The texture is named "P!" plus the whole path, while the clothes object takes the path without
  // the prefix.
  EXPECT_EQ(pattern()->MainTex2->name(), "P!" + data("dots.png"));
  EXPECT_EQ(fm->clothes->gameObject()->name(), data("dots.png"));
  shownSliders()[0]->setValue(0.5f);
  EXPECT_FLOAT_EQ(pattern()->OffsetX, 0.5f);
  cancelPanel();
  EXPECT_EQ(pattern()->OffsetX, 0.0f);
  EXPECT_EQ(pattern()->MainTex2, Texture::white());
  EXPECT_EQ(upload(), nullptr);
}

TEST_F(UploadTest, ClothesWithoutAPatternOfferOnlyThePicker) {
  // The frame lets the destroy take effect, so the press that follows finds clothes without a
  // Pattern.
  if (Pattern* p = pattern()) {
    destroy(p);
    frame();
  }
  pressClothes();
  EXPECT_EQ(upload(), nullptr);
  EXPECT_TRUE(cpa->gameObject()->activeSelf());
  EXPECT_FALSE(sliders()->activeSelf());
  EXPECT_FALSE(bar()->gameObject()->activeSelf());
  cancelPanel();
}

TEST_F(UploadTest, FilesThatCannotBeUsedAreRefusedWithACardAndChangeNothing) {
  Prefs::setInt("Lang", 5);  // the card speaks Thai
  if (!pattern()) fm->clothes->gameObject()->addComponent<Pattern>();
  const fs::path gone = fs::path(dir) / "gone.png";
  // The file exists while the clothes are pressed and is deleted just before its upload, so the
  // path stops being valid in between.
  std::ofstream(gone) << "x";
  struct Bad {
    const char* what;
    std::string path;
  };
  const Bad bad[] = {{"not a picture", data("not_a_picture.png")},
                     {"a truncated PNG", data("truncated.png")},
                     {"a 20000 x 20000 header", data("huge_header.png")},
                     {"a directory", dir.string()},
                     {"a file that vanished", gone.string()}};
  for (const Bad& c : bad) {
    SCOPED_TRACE(c.what);
    pressClothes();
    // Taken after the press, which may itself change the portrait. Exact digits print floats in
    // hexadecimal, so even a last-bit difference shows; the Visible form would round it away.
    const std::string before = portrait(Digits::Exact);
    const std::string name = fm->clothes->gameObject()->name();
    // `what` is a plain pointer, so it is wrapped in a string to compare the characters and not
    // the addresses.
    if (std::string(c.what) == "a file that vanished") fs::remove(gone);
    uploadFile(c.path);
    EXPECT_EQ(pattern()->MainTex2, Texture::white());
    EXPECT_EQ(fm->clothes->gameObject()->name(), name);
    EXPECT_EQ(portrait(Digits::Exact), before);
    EXPECT_FALSE(readPickedPicture(c.path));
    EXPECT_NE(takeCard(), "") << "a card in the stored language";
    cancelPanel();
  }
}

TEST_F(UploadTest, ThePictureUploadedOnTheBackgroundsPageBecomesTheBackgroundUntilCancelled) {
  // A colour other than black makes both the switch to black and the return on cancel visible.
  Camera::main()->setBackgroundColor(Color(0.2f, 0.4f, 0.6f, 1));
  dm->bg_(false);
  frames(4);
  ASSERT_TRUE(dm->items.size() > 1 && dm->items[0]->activeSelf());
  Button* upload = dm->items[0]->getComponent<Button>();
  // The first item on the page must be the upload button, recognised by its sprite's name.
  ASSERT_EQ(dm->items[0]->getComponent<Image>()->sprite()->name, "upload");
  Image* background = fm->getImage("bg");
  const std::string before = portrait(Digits::Exact);
  const SpritePtr picture = background->sprite();

  // Refused: a card, the background as it was, no panel.
  Prefs::setInt("Lang", 5);
  // The bad file goes first, while the panel is still closed, so a panel opened by a refusal would
  // be noticed.
  uploadFile(data("truncated.png"), upload);
  EXPECT_NE(takeCard(), "");
  EXPECT_EQ(background->sprite(), picture);
  EXPECT_EQ(Camera::main()->backgroundColor(), Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_FALSE(panelOpen());

  uploadFile(data("dots.png"), upload);
  settle();
  ASSERT_TRUE(background->sprite());
  EXPECT_EQ(background->sprite()->name, "P!" + data("dots.png"));
  EXPECT_EQ(background->sprite()->texture->width(), 16);
  EXPECT_EQ(Camera::main()->backgroundColor(), Color::black()) << "a new picture is shown over black";
  EXPECT_TRUE(panelOpen());
  EXPECT_TRUE(cpa->gameObject()->activeSelf());
  cpa->UpdateColor(Hsv{0.6f, 0.5f, 0.5f, 1});
  EXPECT_EQ(Camera::main()->backgroundColor(), cpa->Color);
  cancelPanel();
  EXPECT_EQ(background->sprite(), picture);
  // The portrait print leaves out the camera's background colour, so it needs its own check.
  EXPECT_EQ(Camera::main()->backgroundColor(), Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(portrait(Digits::Exact), before);
}

TEST_F(UploadTest, AFileDroppedOnTheWindowAnswersTheChooser) {
  // "none" tells a callback that has not run from one that ran with an empty path.
  std::string answer = "none";
  // The queued file differs from the dropped one, so the answer shows which of them won.
  ImagePicker::chooseNext(data("truncated.png"));
  ImagePicker::pick("", [&answer](const std::string& path) { answer = path; });
  EXPECT_TRUE(ImagePicker::waiting());
  DroppedFiles::push(data("dots.png"));
  frame();
  EXPECT_EQ(answer, data("dots.png"));
  EXPECT_FALSE(ImagePicker::waiting());
}

TEST_F(UploadTest, APipeIsRefusedWithoutWaitingForAWriter) {
  const fs::path fifo = fs::path(dir) / "pipe.png";
  // Opening a pipe for plain reading blocks until a writer appears. None ever does here, so a
  // reader that waited would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(readPickedPicture(fifo.string()));
}

}  // namespace
