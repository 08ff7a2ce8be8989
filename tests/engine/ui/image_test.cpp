#include "engine/ui/image.h"

#include "engine/gfx/draw_list.h"
#include "engine/scene/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_painter.h"
#include "scene_test_support.h"

namespace engine::test {
namespace {

class ImageTest : public SceneTest {};

SpritePtr sprite(int w, int h, float ppu) {
  ImageData img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255)};
  return Sprite::fromTexture(Texture::create(std::move(img), "s"), "s", {0.5f, 0.5f}, ppu);
}

TEST_F(ImageTest, NativeSizeUsesPixelsPerUnitAndCollapsesAnchors) {
  GameObject* o = GameObject::create("o", *stage);
  auto* image = o->addComponent<Image>();
  o->transform().setAnchors({0, 0}, {1, 1});
  image->setSprite(sprite(64, 32, 50));
  image->setNativeSize();
  EXPECT_EQ(o->transform().sizeDelta(), Vec2(128, 64));
  EXPECT_EQ(o->transform().anchorMax(), Vec2(0, 0));
}

TEST_F(ImageTest, CanvasScalesTheReferenceSizeToTheScreen) {
  GameObject* root = GameObject::create("Canvas", *stage);
  auto* canvas = root->addComponent<Canvas>();
  EXPECT_FLOAT_EQ(canvas->scaleFactorFor(540, 960), 0.5f);
  EXPECT_FLOAT_EQ(canvas->scaleFactorFor(1080, 1920), 1.0f);
  canvas->layout(540, 960);
  EXPECT_EQ(root->transform().size(), Vec2(1080, 1920));
  EXPECT_NEAR(root->transform().position().x, 270, 1e-4);
}

TEST_F(ImageTest, PainterDrawsInTreeOrderWithFadeAlphaAndSkipsHidden) {
  Screen::setSize(1080, 1920);
  GameObject* root = GameObject::create("Canvas", *stage);
  root->addComponent<Canvas>();
  GameObject* a = GameObject::create("a", root);
  a->addComponent<Image>()->setColor(Color(1, 0, 0, 1));
  GameObject* b = GameObject::create("b", root);
  b->addComponent<Image>()->setColor(Color(0, 0, 1, 1));
  b->addComponent<CanvasGroup>()->setAlpha(0.5f);
  GameObject* hidden = GameObject::create("hidden", root);
  hidden->addComponent<Image>();
  hidden->setActive(false);
  GameObject* transparent = GameObject::create("transparent", root);
  transparent->addComponent<Image>()->setColor(Color(1, 1, 1, 0));

  DrawList list;
  CanvasPainter::paint(list, 1080, 1920);
  ASSERT_EQ(list.vertices().size(), 8u);  // two quads: a, then b
  EXPECT_EQ(list.vertices()[0].color[0], 255);
  EXPECT_EQ(list.vertices()[4].color[2], 255);
  EXPECT_NEAR(list.vertices()[4].color[3], 128, 1);
  // Same white texture and default material: one command.
  EXPECT_EQ(list.commands().size(), 1u);
}

}  // namespace
}  // namespace engine::test
