// Loading a slot: records written by earlier versions (fixtures written by hand), a slot
// holding only a name, and malformed or hostile slots that must load what they can.

#include "tests/src/saves/save_fixture.h"

#include "engine/ui/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/fx/particle_system.h"
#include "tests/support/captured_log.h"
#include "src/effects/waterfall_script.h"
#include "src/items/shop_item.h"

#include <chrono>
#include <sys/stat.h>

using engine::Color;
using engine::Prefs;

namespace {

bool near(Color a, Color b) {
  return std::fabs(a.r - b.r) < 1e-3f && std::fabs(a.g - b.g) < 1e-3f && std::fabs(a.b - b.b) < 1e-3f &&
         std::fabs(a.a - b.a) < 1e-3f;
}
Color bytes(int r, int g, int b) { return Color::fromBytes(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)); }

class SaveLoadTest : public SaveFixture {
 protected:
  // The lookup finds unlocked pictures only, as for a person who wore them.
  void SetUp() override {
    SaveFixture::SetUp();
    for (itemType it : allItemTypes())
      for (int i = 0; i < 100; ++i) Prefs::setInt(itemId(it, i), 1);
  }
  // Writes a slot of the given entries (and the name) and loads it.
  void load(int n, std::initializer_list<std::pair<std::string, std::string>> entries) {
    Prefs::setString("SAVE" + std::to_string(n), "old");
    for (const auto& [key, value] : entries) Prefs::setString(std::to_string(n) + key, value);
    sm->Load(n);
    frames(2);
  }
  static engine::Vec2 size(engine::Image* i) { return i->transform().rect().size(); }
};

TEST_F(SaveLoadTest, RecordsOfEarlierVersions) {
  // A particle effect under its legacy key.
  load(10, {{"particle_snow", " |255,0,0|P0"}});
  ASSERT_TRUE(fm->xtraStuff.count("P0"));
  // The effect takes the record's start colour once the menu builds its particle objects.
  if (engine::GameObject* snow = engine::GameObject::findWithTag("Finish")->find("P0")) {
    EXPECT_TRUE(near(snow->getComponent<engine::ParticleSystem>()->main.startColor.colorMin, Color(1, 0, 0, 1)));
  }

  // The eyelid's three fields: alpha, position y, turn; both lids.
  // The lids keep the colour the stage gives them and take the alpha.
  fm->skin[5]->setColor({0.5f, 0.4f, 0.3f, 0.2f});
  load(11, {{"ey", "1|12.5|350"}});
  for (engine::Image* lid : {fm->skin[5].get(), fm->skin[7].get()}) {
    EXPECT_TRUE(near(lid->color(), Color(0.5f, 0.4f, 0.3f, 1)));
    EXPECT_FLOAT_EQ(lid->transform().anchoredPosition().y, 12.5f);
    EXPECT_NEAR(lid->transform().localEulerAngles().z, 350.0f, 1e-3f);
  }

  // An ear record of two fields: the lookup picks the picture, both ears take the size.
  load(12, {{"ea", "80|90"}});
  ASSERT_NE(fm->getImage("ea"), nullptr);
  EXPECT_EQ(size(fm->getImage("ea")), engine::Vec2(80, 90));
  if (engine::Image* second = fm->getImage("ea2")) {
    EXPECT_EQ(size(second), engine::Vec2(80, 90));
  }

  // A background record without a picture: transparent, the camera 40, 40, 60.
  load(13, {{"bg", " |40|40|60"}});
  EXPECT_TRUE(near(fm->getImage("bg")->color(), Color(0, 0, 0, 0)));
  EXPECT_TRUE(near(engine::Camera::main()->backgroundColor(), bytes(40, 40, 60)));

  // A background whose name has "p" third takes its picture colour from fields 4 to 6.
  load(14, {{"bg", "bgpnight|10,20,30|200,100,50"}});
  EXPECT_EQ(fm->getImage("bg")->sprite()->name, "bgpnight");
  EXPECT_TRUE(near(fm->getImage("bg")->color(), bytes(200, 100, 50)));
  EXPECT_TRUE(near(engine::Camera::main()->backgroundColor(), bytes(10, 20, 30)));

  // Iris records of 9 fields resize both irises; of 7 only recolour them.
  load(15, {{"ir", "ir1|255,0,0|0,255,0|70,71"}});
  EXPECT_TRUE(near(fm->leftE[1]->color(), Color(1, 0, 0, 1)));
  EXPECT_TRUE(near(fm->rightE[1]->color(), Color(0, 1, 0, 1)));
  EXPECT_EQ(size(fm->leftE[1].get()), engine::Vec2(70, 71));
  EXPECT_EQ(size(fm->rightE[1].get()), engine::Vec2(70, 71));
  load(16, {{"ir", "ir1|0,0,255|255,255,0"}});
  EXPECT_TRUE(near(fm->leftE[1]->color(), Color(0, 0, 1, 1)));
  EXPECT_TRUE(near(fm->rightE[1]->color(), Color(1, 1, 0, 1)));
  EXPECT_EQ(size(fm->leftE[1].get()), engine::Vec2(70, 71));

  // An eyebrow record of 5 fields: the general rule; the second brow keeps its colour.
  fm->faceSet(pic("ebrows", "eb2"), itemType::ebrow);
  fm->getImage("eb2")->setColor(bytes(1, 2, 3));
  load(17, {{"eb", "eb2|10,20,30|7"}});
  EXPECT_TRUE(near(fm->getImage("eb")->color(), bytes(10, 20, 30)));
  EXPECT_TRUE(near(fm->getImage("eb2")->color(), bytes(1, 2, 3)));
}

// Water and waterfall are saved under the picture their button puts on; a load finds it and
// gives back their colour.
TEST_F(SaveLoadTest, WaterAndWaterfallComeBackWithTheirColour) {
  const struct {
    itemType kind;
    const char* key;
  } cases[] = {{itemType::wdEluxeScript, "wd"}, {itemType::wfFallScript, "wf"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    fm->faceSet(ShopItem::EffectPicture(c.kind), c.kind);
    frames(2);
    engine::Image* f = fm->getImage(c.key);
    ASSERT_NE(f, nullptr);
    const engine::Color colour = bytes(50, 132, 255);
    if (auto* fall = f->getComponent<WaterfallScript>()) fall->LightColor = colour;
    else f->setColor(colour);
    const int slot = SaveManager::getNext();
    save("wet", slot);
    fm->Remove(c.key);
    frames(2);
    ASSERT_EQ(fm->getImage(c.key), nullptr);
    sm->Load(slot);
    frames(2);
    engine::Image* back = fm->getImage(c.key);
    ASSERT_NE(back, nullptr);
    const auto* fall = back->getComponent<WaterfallScript>();
    EXPECT_TRUE(near(fall ? fall->LightColor : back->color(), colour));
    fm->Remove(c.key);
    frames(2);
  }
}

// A plain-colour background is saved as " " with the camera colour and comes back as a clear
// picture over that colour, so saving it again keeps it plain.
TEST_F(SaveLoadTest, APlainColourBackgroundStaysPlainThroughTwoSaves) {
  fm->faceSet(ShopItem::EffectPicture(itemType::bg), itemType::bg);
  const Color blue = bytes(40, 60, 200);
  engine::Camera::main()->setBackgroundColor(blue);
  frames(2);
  int slot = SaveManager::getNext();
  save("plain", slot);
  EXPECT_EQ(Prefs::getString(std::to_string(slot) + "bg", ""), " |" + SaveManager::ColorToString(blue));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    fm->faceSet(pic("bg", "bgasoft"), itemType::bg);
    engine::Camera::main()->setBackgroundColor(Color::white());
    frames(2);
    sm->Load(slot);
    frames(2);
    engine::Image* f = fm->getImage("bg");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->sprite());
    EXPECT_EQ(f->sprite()->name, " ");
    EXPECT_EQ(f->color().a, 0.0f);
    EXPECT_TRUE(near(engine::Camera::main()->backgroundColor(), blue));
    slot = SaveManager::getNext();
    save("again", slot);
    EXPECT_EQ(Prefs::getString(std::to_string(slot) + "bg", ""), " |" + SaveManager::ColorToString(blue));
  }
}

TEST_F(SaveLoadTest, AMoleGrowsByItsOffsetOverItsPicturesSize) {
  engine::ImageData pixels{40, 30, std::vector<std::uint8_t>(40 * 30 * 4, 255)};
  auto mole = engine::Sprite::fromTexture(engine::Texture::create(std::move(pixels), "mole"), "mole");
  SaveManager::loadItem(SaveManager::fields("mole|10|3|-4"), itemType::mole, mole, "0mo");
  engine::Image* f = fm->getImage("mo");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(size(f), engine::Vec2(50, 40));
  EXPECT_EQ(f->transform().anchoredPosition(), engine::Vec2(3, -4));
}

TEST_F(SaveLoadTest, ASlotHoldingOnlyANameTakesTheExtrasOffAndResetsTheFace) {
  fm->faceSet(pic("clothes", "glasses_circle"), itemType::glasses);
  fm->HorzEye = 5;
  fm->VertNose = 3;
  fm->skin[0]->transform().setSizeDelta({400, 355});
  fm->leftE[1]->setColor(bytes(9, 8, 7));
  const std::string iris = fm->getImage("ir")->sprite()->name;
  Prefs::setString("SAVE3", "only a name");
  sm->Load(3);
  frames(2);
  EXPECT_FALSE(fm->xtraStuff.count("gl"));
  EXPECT_EQ(fm->getImage("ir")->sprite()->name, iris);  // a default kind stays as it is
  EXPECT_EQ(fm->HorzEye, 0);
  EXPECT_EQ(fm->VertNose, 0);
  EXPECT_EQ(size(fm->skin[0].get()), engine::Vec2(110, 110));  // the stage's nose
  EXPECT_TRUE(near(fm->leftE[1]->color(), bytes(9, 8, 7)));
}

TEST_F(SaveLoadTest, NoseSizesComeBackFromTheirHeight) {
  for (engine::Vec2 nose : {engine::Vec2(110, 110), engine::Vec2(384, 339)}) {
    fm->skin[0]->transform().setSizeDelta(nose);
    save("nose");
    fm->skin[0]->transform().setSizeDelta({200, 10});
    sm->Load(SaveManager::getNext() - 1);
    EXPECT_EQ(size(fm->skin[0].get()), nose);
  }
}

// What a malformed record does: the setting that does not read keeps its value, the rest of
// the record and the slot load, and a warning names the slot's key.
TEST_F(SaveLoadTest, MalformedAndHostileSlotsLoadWhatTheyCan) {
  vellory::test::CapturedLog log;
  const Color white = fm->leftE[0]->color();
  const std::string missing = (dir / "gone" / "pattern.png").string();
  ::mkfifo((dir / "fifo").c_str(), 0600);
  const auto started = std::chrono::steady_clock::now();
  load(20, {{"ir", "ir1|999,x,-1|0,255,0|1e30,abc"},
            {"ey", "x|12|nan"},
            {"gl", std::string(1 << 20, 'g')},
            {"t_", "t_b|255,255,255|" + missing},
            {"eb", "eb2|300,0,0"},
            {"ea", "1e39|-1e39|ear"},
            {"HE", "not a float"},
            {"S", "1,2"},
            {"W", "12,13,14"}});
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  // The iris: the left colour does not read and stays; the right one and the rest load.
  EXPECT_TRUE(near(fm->rightE[1]->color(), Color(0, 1, 0, 1)));
  EXPECT_TRUE(log.contains("load 20ir: the colour at field 1")) << log.text();
  EXPECT_TRUE(log.contains("load 20ir: field 7 is not a number"));
  EXPECT_TRUE(log.contains("load 20ey: field 0 is not a number"));
  EXPECT_TRUE(log.contains("load 20gl: the record holds 1048576 bytes"));
  EXPECT_TRUE(log.contains("load 20eb: the colour at field 1"));
  EXPECT_TRUE(log.contains("load 20ea: field 0 is not a number"));
  EXPECT_FALSE(fm->xtraStuff.count("gl"));
  EXPECT_TRUE(near(fm->leftE[0]->color(), bytes(12, 13, 14)));
  EXPECT_NE(fm->leftE[0]->color(), white);
  EXPECT_TRUE(std::isfinite(size(fm->getImage("ea")).x));
  // A pattern file that is gone: the "can't find" card with its name, the white texture.
  const auto shown = cards();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("/pattern.png"), std::string::npos) << shown[0];

  // Pattern and uploaded pictures that are not plain files are never opened.
  for (const std::string& path : {std::string("/dev/zero"), (dir / "fifo").string()}) {
    log.clear();
    load(21, {{"t_", "t_b|255,255,255|" + path}, {"bg", "P!" + path + "|1,2,3"}});
    EXPECT_TRUE(log.contains("is not a picture file")) << path;
    EXPECT_EQ(fm->getImage("bg")->sprite()->texture, engine::Texture::white());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

}  // namespace
