// Language switching, notification cards and links in the open menu.

#include "tests/src/dressup/menu_visit_fixture.h"

#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/platform/open_url.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "src/assets/vlr_assets.h"
#include "src/lang/hyperlink.h"
#include "src/lang/language_support.h"
#include "src/lang/menu_texts.h"
#include "src/lang/notification_manager.h"
#include "src/lang/vlr_lang.h"

#include <fstream>

using namespace engine;

namespace {

using MenuLanguageTest = MenuVisitFixture;

Label* removeLabel() {
  Scene* master = SceneManager::getSceneByName("master");
  return master->root(0)->child(0)->child(4)->child(0)->child(0)->getComponent<Label>();
}

TEST_F(MenuLanguageTest, ChoosingALanguageRelabelsTheLayoutStoresItAndRelabelsRemove) {
  open();
  press("panel/categories/row/eye_");  // loads the colour panel
  frames(2);
  ASSERT_NE(dm->colorPickerObject(), nullptr);
  press("panel/about");
  press("panel/options");
  auto* dropdown = menuObject("panel/language")->getComponent<Dropdown>();

  struct Case {
    int position, lang;
    const char* eye;
    const char* remove;
  };
  for (const Case& c : {Case{5, 7, "눈", "remove"}, Case{4, 2, "眼", "削除"}, Case{7, 5, "ตา", "ลบ"},
                        Case{0, 0, "eye", "remove"}}) {
    dropdown->setValue(c.position);
    EXPECT_EQ(Prefs::getInt("Lang", -1), c.lang) << c.position;
    EXPECT_EQ(label("panel/categories/row/eye_/label")->text(), c.eye) << c.position;
    EXPECT_EQ(removeLabel()->text(), c.remove) << c.position;
  }
  // Every collected label gets its text: 1 welcome line (gone after the first press), 13
  // categories, 4 page labels, the about text and the 5 legend names.
  auto* ls = menuScene()->root(0)->getComponent<LanguageSupport>();
  const std::vector<Label*> labels = ls->GetLanguageInputs();
  ASSERT_EQ(labels.size(), MenuTexts::kLayoutTextCount);
  EXPECT_EQ(labels[0], nullptr);
  const std::vector<std::string> french = MenuTexts::LayoutTexts(6);
  ls->ChangeLanguage(6);
  for (std::size_t k = 1; k < labels.size(); ++k) EXPECT_EQ(labels[k]->text(), french[k]) << k;
  // An index outside the languages changes nothing.
  ls->ChangeLanguage(8);
  EXPECT_EQ(Prefs::getInt("Lang"), 6);
}

TEST_F(MenuLanguageTest, TheStoredLanguageAppliesAtStartAndEnglishLeavesTheLayoutAlone) {
  open();
  const std::vector<std::string> english = MenuTexts::LayoutTexts(0);
  EXPECT_EQ(label("panel/categories/row/hands_/label")->text(), english[10]);
  EXPECT_EQ(label("panel/scroll/welcome")->text(), english[0]);
  EXPECT_EQ(menuObject("panel/language")->getComponent<Dropdown>()->value(), 0);
  dm->TurnOffEnd(dm->panelGroup());
  seconds(0.7f);

  Prefs::setInt("Lang", 2);
  open();
  EXPECT_EQ(label("panel/categories/row/hands_/label")->text(), "手");
  EXPECT_EQ(label("panel/scroll/welcome")->text(), MenuTexts::LayoutTexts(2)[0]);
  EXPECT_EQ(menuObject("panel/language")->getComponent<Dropdown>()->value(), 4);
  press("panel/categories/row/eye_");
  frames(2);
  EXPECT_EQ(removeLabel()->text(), "削除");
}

TEST_F(MenuLanguageTest, ANotificationCardBlocksTheMenuUntilItsOkIsPressed) {
  Prefs::setInt("Lang", 3);
  open();
  auto* canvas = menuScene()->root(0)->getComponent<Canvas>();
  GameObject* card = NotificationManager::Instance()->Notify("Не удалось");
  ASSERT_NE(card, nullptr);
  const Weak<GameObject> cardRef(card);  // taken while the card lives: it is destroyed below
  EXPECT_EQ(card->parent(), GameObject::findWithTag("Top2"));
  EXPECT_EQ(card->child(0)->getComponent<Label>()->text(), "Не удалось");
  EXPECT_EQ(card->child(1)->child(0)->getComponent<Label>()->text(), "ОК");
  EXPECT_FALSE(canvas->raycasting);
  EXPECT_FALSE(dm->check);
  // A tap on the portrait while the card is up does not close the menu.
  seconds(0.3f);
  EXPECT_TRUE(card->getComponent<CanvasGroup>()->interactable);
  tap({540, 1700});
  seconds(0.5f);
  ASSERT_NE(menuScene(), nullptr);

  // Two cards: the first OK gives the menu its taps back.
  GameObject* second = NotificationManager::Instance()->Notify("2");
  card->child(1)->getComponent<Button>()->onClick.invoke();
  frame();
  EXPECT_TRUE(canvas->raycasting);
  EXPECT_TRUE(dm->check);
  EXPECT_FALSE(static_cast<bool>(cardRef));
  EXPECT_NE(second, nullptr);
}

TEST_F(MenuLanguageTest, APictureThatCannotBeKeptShowsACardOverTheMenu) {
  Prefs::setInt("Lang", 2);
  open();
  // The folder of kept pictures is a file: the write fails and the person is told so.
  std::ofstream(dir / "AssetData") << "not a folder";
  ImageData pixels{2, 2, std::vector<std::uint8_t>(16, 200)};
  SpritePtr picture = Sprite::fromTexture(Texture::create(std::move(pixels), "bhcard"), "bhcard");
  int kept = -1;
  VLRAssets::PurchaseSpriteToLocal(picture, [&](bool ok) { kept = ok; });
  EXPECT_EQ(kept, 0);
  GameObject* top = GameObject::findWithTag("Top2");
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(top->childCount(), 1u);
  GameObject* card = top->child(0);
  EXPECT_NE(card->child(0)->getComponent<Label>()->text().find(VLRLang::DownloadFailed(2, "bhcard")), std::string::npos);
  EXPECT_EQ(card->child(1)->child(0)->getComponent<Label>()->text(), VLRLang::OK(2));
  EXPECT_FALSE(dm->check);
}

TEST_F(MenuLanguageTest, ALinkOpensOnlyWhenTheTapHitsIt) {
  open();
  GameObject* o = GameObject::create("link", menuScene()->root(0));
  o->transform().setSizeDelta({800, 200});
  auto* l = o->addComponent<Label>();
  l->setFontSize(80);
  l->setAlignment(TextAlignment::Left);
  l->setText("<link=\"https://vellory.app/a\">AAAAAA</link>           ");
  o->addComponent<Hyperlink>();
  frame();
  const Vec2 centre(o->transform().position());
  tap(centre + Vec2(380, 0));  // right of the link
  EXPECT_NE(lastOpenedURL(), "https://vellory.app/a");
  tap(centre + Vec2(-300, 0));
  EXPECT_EQ(lastOpenedURL(), "https://vellory.app/a");
  // Only web and mail addresses leave the program.
  EXPECT_FALSE(openURL("file:///etc/passwd"));
  EXPECT_EQ(lastOpenedURL(), "https://vellory.app/a");
}

}  // namespace
