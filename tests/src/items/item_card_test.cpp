// The item card takes the tone that its picture, as tinted, stands out from.
#include "src/items/item_card.h"

#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace engine;

// A w x h picture of one colour; the left half transparent when `halfClear`.
std::shared_ptr<Texture> plain(std::uint8_t value, bool halfClear = false) {
  const int w = 8, h = 8;
  // Four bytes a pixel, 8 x 8 x 4 = 256 in total; the fill also writes alpha, which the loop then
  // sets to 0 or 255.
  ImageData image{w, h, std::vector<std::uint8_t>(w * h * 4, value)};
  for (int i = 0; i < w * h; ++i) {
    std::uint8_t* p = &image.rgba[static_cast<std::size_t>(i) * 4];
    const bool clear = halfClear && i % w < w / 2;
    // Clear pixels are made white so that they would mislead: with value 40, counting them would
    // average (255 + 40) / 2 = 147.5 instead of 40.
    if (clear) p[0] = p[1] = p[2] = 255;
    p[3] = clear ? 0 : 255;
  }
  return Texture::create(std::move(image), "plain");
}

class ItemCardTest : public test::SceneTest {};

TEST_F(ItemCardTest, TakesTheDarkToneBehindLightPicturesAndTheLightOneBehindDarkOnes) {
  const Color light = Color::fromBytes(214, 208, 216), dark = Color::fromBytes(146, 138, 150);
  struct Case {
    const char* name;
    std::shared_ptr<Texture> texture;
    Color tint;
    Color card;
  };
  // The tone follows the texture times the tint: a white texture tinted (90, 60, 40) shows as that
  // brown and gets the light card, though the same texture untinted gets the dark one.
  const Case cases[] = {
      {"white picture", plain(255), Color::white(), dark},
      {"dark picture", plain(40), Color::white(), light},
      {"white picture tinted dark brown", plain(255), Color::fromBytes(90, 60, 40), light},
      {"dark picture whose clear half is white", plain(40, true), Color::white(), light},
      {"no picture: a white fill", nullptr, Color::white(), dark},
      {"no picture: a dark fill", nullptr, Color::fromBytes(30, 30, 30), light},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* item = GameObject::create("item", *stage);
    auto* card = item->addComponent<ItemCard>();
    card->lightTone = light;
    card->darkTone = dark;
    // Black is neither tone, so a card that was never updated fails in each case.
    card->setColor(Color::black());
    auto* picture = item->addComponent<ItemPicture>();
    if (c.texture) picture->setSprite(Sprite::fromTexture(c.texture, "p", {0.5f, 0.5f}, 100));
    picture->setColor(c.tint);
    frame();
    EXPECT_EQ(card->color(), c.card);
  }
}

TEST_F(ItemCardTest, KeepsItsToneUntilAPictureNotYetDecodedIsSeen) {
  // The 64 bytes are 4 x 4 opaque white pixels, so the dark tone is due once they are decoded.
  auto texture = Texture::createDeferred(4, 4, [](RowOrder) -> Result<ImageData> {
    return ImageData{4, 4, std::vector<std::uint8_t>(64, 255)};
  });
  GameObject* item = GameObject::create("item", *stage);
  auto* card = item->addComponent<ItemCard>();
  card->darkTone = Color::black();
  card->setColor(Color::white());
  item->addComponent<ItemPicture>()->setSprite(Sprite::fromTexture(texture, "p", {0.5f, 0.5f}, 100));
  // Nothing has asked for the pixels yet, so the card has nothing to judge and stays white.
  frame();
  EXPECT_EQ(card->color(), Color::white());
  (void)texture->image();  // the pixels are seen (as a draw would)
  frame();
  EXPECT_EQ(card->color(), Color::black());
}

}  // namespace
