/*
 * Checks how images get their size, how a canvas fits the screen, and what the painter emits for
 * images, fade groups, layers and masks. The painter tests build a small tree of objects under a
 * canvas, paint it into a draw list and read the list's vertices and commands instead of pixels.
 * An image without a sprite gives one quad of four vertices and six indices, so the position of a
 * quad in the list shows the draw order. Colours tell the quads apart in the layer and order
 * tests, while the mask test relies on index counts and stencil references.
 */
#include "engine/ui/image.h"
#include "engine/ui/mask.h"

#include "engine/gfx/draw_list.h"
#include "engine/scene/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_painter.h"
#include "scene_test_support.h"

namespace engine::test {
namespace {

class ImageTest : public SceneTest {};

// Makes an opaque white sprite, four bytes of 255 for each pixel, with its pivot in the middle.
// The pixel data is moved into the texture and not copied.
SpritePtr sprite(int w, int h, float ppu) {
  ImageData img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255)};
  return Sprite::fromTexture(Texture::create(std::move(img), "s"), "s", {0.5f, 0.5f}, ppu);
}

TEST_F(ImageTest, NativeSizeUsesPixelsPerUnitAndCollapsesAnchors) {
  GameObject* o = GameObject::create("o", *stage);
  auto* image = o->addComponent<Image>();
  // Stretched anchors make sizeDelta an offset from the parent's size. Native size therefore has
  // to pull the upper anchor onto the lower one before sizeDelta can be the size itself.
  o->transform().setAnchors({0, 0}, {1, 1});
  image->setSprite(sprite(64, 32, 50));
  image->setNativeSize();
  // The size is pixels * 100 / pixels per unit: 64 * 100 / 50 = 128 and 32 * 100 / 50 = 64.
  EXPECT_EQ(o->transform().sizeDelta(), Vec2(128, 64));
  EXPECT_EQ(o->transform().anchorMax(), Vec2(0, 0));
}

TEST_F(ImageTest, CanvasScalesTheReferenceSizeToTheScreen) {
  GameObject* root = GameObject::create("Canvas", *stage);
  auto* canvas = root->addComponent<Canvas>();
  // Half the reference size of 1080 x 1920 in both directions gives a factor of 0.5.
  EXPECT_FLOAT_EQ(canvas->scaleFactorFor(540, 960), 0.5f);
  EXPECT_FLOAT_EQ(canvas->scaleFactorFor(1080, 1920), 1.0f);
  canvas->layout(540, 960);
  // The canvas keeps its reference size in its own units while its scale adapts. Its position is
  // the middle of the screen in pixels, 540 / 2 = 270.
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
  // The inactive object and the one with alpha 0 must add no vertices at all; either would raise
  // the count of 8 below.
  hidden->setActive(false);
  GameObject* transparent = GameObject::create("transparent", root);
  transparent->addComponent<Image>()->setColor(Color(1, 1, 1, 0));

  DrawList list;
  CanvasPainter::paint(list, 1080, 1920);
  ASSERT_EQ(list.vertices().size(), 8u);  // two quads: a, then b
  EXPECT_EQ(list.vertices()[0].color[0], 255);
  // Quad b starts at vertex 4, behind the four of a.
  EXPECT_EQ(list.vertices()[4].color[2], 255);
  // Half of 255 is 127.5, so the tolerance accepts rounding either way.
  EXPECT_NEAR(list.vertices()[4].color[3], 128, 1);
  // Same white texture and default material: one command.
  EXPECT_EQ(list.commands().size(), 1u);
}

TEST_F(ImageTest, PainterTakesTheCanvasesUnderOrOverTheEffectsApart) {
  Screen::setSize(1080, 1920);
  GameObject* picture = GameObject::create("picture", *stage);
  picture->addComponent<Canvas>();
  GameObject::create("p", picture)->addComponent<Image>()->setColor(Color(1, 0, 0, 1));
  GameObject* menu = GameObject::create("menu", *stage);
  auto* menuCanvas = menu->addComponent<Canvas>();
  // The higher order puts the menu behind the picture in the draw list when both layers are
  // painted.
  menuCanvas->sortingOrder = 10;
  menuCanvas->overEffects = true;
  GameObject::create("m", menu)->addComponent<Image>()->setColor(Color(0, 0, 1, 1));
  struct Case {
    CanvasPainter::Layer layer;
    std::vector<int> blues;  // the blue of each quad, in draw order
  };
  for (const Case& c : {Case{CanvasPainter::Layer::All, {0, 255}}, Case{CanvasPainter::Layer::UnderEffects, {0}},
                        Case{CanvasPainter::Layer::OverEffects, {255}}}) {
    DrawList list;
    CanvasPainter::paint(list, 1080, 1920, c.layer);
    // Fatal, as the loop reads the first vertex of each expected quad at 4 * q. The red picture
    // has blue 0, the menu 255.
    ASSERT_EQ(list.vertices().size(), 4 * c.blues.size());
    for (std::size_t q = 0; q < c.blues.size(); ++q) EXPECT_EQ(list.vertices()[4 * q].color[2], c.blues[q]);
  }
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

class MaskTest : public SceneTest {};

// The source is the third object in the tree, after the white and the iris. What is drawn before
// it is cut to its shape, while the source itself and the lashes behind it are drawn whole.
TEST_F(MaskTest, ChildrenBeforeTheSourceAreClippedAndTheRestAreNot) {
  Screen::setSize(1080, 1920);
  GameObject* root = GameObject::create("Canvas", *stage);
  root->addComponent<Canvas>();
  GameObject* white = GameObject::create("w_hites", root);
  white->addComponent<Image>()->setColor(Color(1, 1, 1, 1));
  GameObject* iris = GameObject::create("iris", white);
  iris->addComponent<Image>()->setColor(Color(0, 0, 1, 1));
  GameObject* shape = GameObject::create("eye", white);
  auto* shapeImage = shape->addComponent<Image>();
  GameObject* lashes = GameObject::create("lashes", white);
  lashes->addComponent<Image>()->setColor(Color(0, 0, 0, 1));
  // The source is a child of the masked object, so its shape has to be written to the stencil
  // before the white that precedes it in the tree.
  white->addComponent<Mask>()->source = shapeImage;

  DrawList list;
  CanvasPainter::paint(list, 1080, 1920);
  // The mask write, then white and iris clipped, then shape and lashes unclipped.
  ASSERT_EQ(list.commands().size(), 3u);
  EXPECT_TRUE(list.commands()[0].writesStencil);
  const std::uint8_t ref = list.commands()[0].stencilRef;
  // 0 stands for unclipped drawing, so a mask needs another value.
  EXPECT_NE(ref, 0);
  EXPECT_FALSE(list.commands()[1].writesStencil);
  // Sharing the mask's reference is what ties the clipped quads to its shape.
  EXPECT_EQ(list.commands()[1].stencilRef, ref);
  // Six indices per quad, so 12 are two quads joined in one command.
  EXPECT_EQ(list.commands()[1].indexCount, 12u);  // white + iris
  EXPECT_EQ(list.commands()[2].stencilRef, 0);
  EXPECT_EQ(list.commands()[2].indexCount, 12u);  // shape + lashes

  // Without a source the own graphic masks every child and is drawn itself.
  white->getComponent<Mask>()->source = nullptr;
  // The counts below are for the second picture alone, so the first one's commands have to go.
  list.clear();
  CanvasPainter::paint(list, 1080, 1920);
  ASSERT_EQ(list.commands().size(), 3u);
  EXPECT_EQ(list.commands()[1].stencilRef, 0);   // the white itself
  // Three quads of six indices: without a source the eye and the lashes are clipped too, whereas
  // before they were drawn whole.
  EXPECT_EQ(list.commands()[2].indexCount, 18u);  // all three children clipped
  EXPECT_NE(list.commands()[2].stencilRef, 0);
}

}  // namespace
}  // namespace engine::test
