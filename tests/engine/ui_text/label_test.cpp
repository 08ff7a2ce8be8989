// The Label component: link hit testing, the layout cache, auto-size, measuring, carets, the
// mesh it draws and the font material it shares.
#include "engine/ui/label.h"

#include "engine/gfx/draw_list.h"
#include "engine/scene/rect_transform.h"
#include "engine/text/text_shaper.h"
#include "engine/ui/canvas.h"
#include "scene_test_support.h"

#include <nlohmann/json.hpp>

namespace engine::test {
namespace {

class LabelTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    GameObject* root = GameObject::create("Canvas", *stage);
    canvas = root->addComponent<Canvas>();
    canvas->layout(1080, 1920);
  }

  Label* makeLabel(const std::string& text, Vec2 size, float fontSize = 50) {
    GameObject* o = GameObject::create("text", canvas->gameObject());
    o->transform().setSizeDelta(size);
    auto* label = o->addComponent<Label>();
    label->setFontSize(fontSize);
    label->setText(text);
    return label;
  }

  // The screen point of a local point of the label.
  static Vec2 toScreen(const Label& label, Vec2 local) {
    const Vec4 w = label.transform().worldMatrix() * Vec4(local, 0, 1);
    return {w.x, w.y};
  }

  // The screen point in the middle of the characters from byte `begin` to byte `end`.
  static Vec2 middleOf(const Label& label, std::size_t begin, std::size_t end) {
    const Rect a = label.caretRect(begin), b = label.caretRect(end);
    return toScreen(label, {(a.x + b.x) / 2, a.y + a.height / 2});
  }

  Canvas* canvas = nullptr;
};

TEST_F(LabelTest, LinkAtFindsTheLinkUnderAPoint) {
  const std::string text = "go <link=\"https://a.example/x\">here</link> or <link=\"b\">there</link>";
  Label* label = makeLabel(text, {900, 200});
  const std::size_t here = text.find("here"), there = text.find("there");
  EXPECT_EQ(label->linkAt(middleOf(*label, here, here + 4)), "https://a.example/x");
  EXPECT_EQ(label->linkAt(middleOf(*label, there, there + 5)), "b");
  EXPECT_EQ(label->linkAt(middleOf(*label, 0, 2)), std::nullopt);  // "go"
  EXPECT_EQ(label->linkAt({5, 5}), std::nullopt);                 // far from the label
  // A mirrored label still finds its links where they are drawn.
  const Vec2 point = middleOf(*label, here, here + 4);
  label->transform().setLocalEulerAngles({0, 180, 0});
  const Vec2 mirrored = middleOf(*label, here, here + 4);
  EXPECT_NE(point.x, mirrored.x);
  EXPECT_EQ(label->linkAt(mirrored), "https://a.example/x");
  // An inactive label has no links.
  label->gameObject()->setActive(false);
  EXPECT_EQ(label->linkAt(mirrored), std::nullopt);
}

TEST_F(LabelTest, LinksOnWrappedLinesAreFoundOnEveryLine) {
  const std::string text = "<link=\"long\">one two three four five six</link>";
  Label* label = makeLabel(text, {300, 600});
  ASSERT_GT(label->lineCount(), 1);
  const std::size_t six = text.find("six");
  EXPECT_EQ(label->linkAt(middleOf(*label, text.find("one"), text.find("one") + 3)), "long");
  EXPECT_EQ(label->linkAt(middleOf(*label, six, six + 3)), "long");
}

TEST_F(LabelTest, SecondLayoutOfTheSameTextDoesNoShaping) {
  Label* label = makeLabel("layout cache probe: сорок ярлыков 缓存", {900, 300});
  const int lines = label->lineCount();
  const std::uint64_t shaped = TextShaper::shapedRunCount();
  EXPECT_GT(shaped, 0u);
  // Asking again, recolouring and drawing reuse the layout.
  EXPECT_EQ(label->lineCount(), lines);
  label->setColor(Color(1, 0, 0, 1));
  MeshOut mesh;
  label->populateMesh(mesh, label->transform().worldMatrix(), Color::white());
  EXPECT_EQ(TextShaper::shapedRunCount(), shaped);
  // A narrower rectangle lays the text out again, without shaping it again.
  label->transform().setSizeDelta({200, 300});
  EXPECT_GT(label->lineCount(), lines);
  EXPECT_EQ(TextShaper::shapedRunCount(), shaped);
  // New text is shaped.
  label->setText("layout cache probe, changed");
  label->lineCount();
  EXPECT_GT(TextShaper::shapedRunCount(), shaped);
}

TEST_F(LabelTest, AutoSizeFollowsTheRectangle) {
  Label* label = makeLabel("tap twice to change things up!", {1000, 200});
  label->setAutoSize(true);
  label->setFontSizeMin(20);
  label->setFontSizeMax(60);
  label->setFontSize(5);  // ignored while auto-sizing
  EXPECT_FLOAT_EQ(label->fittedFontSize(), 60.0f);
  label->transform().setSizeDelta({300, 120});
  const float shrunk = label->fittedFontSize();
  EXPECT_LT(shrunk, 60.0f);
  EXPECT_GT(shrunk, 20.0f);
  EXPECT_LE(label->textBounds().height, 120.0f + 0.01f);
  label->transform().setSizeDelta({50, 10});
  EXPECT_FLOAT_EQ(label->fittedFontSize(), 20.0f);

  nlohmann::json dump;
  label->dump(dump);
  EXPECT_EQ(dump["text"], "tap twice to change things up!");
  EXPECT_FLOAT_EQ(dump["fittedFontSize"].get<float>(), 20.0f);
}

TEST_F(LabelTest, PreferredSizeIsTheUnwrappedWidthAndTheWrappedHeight) {
  Label* label = makeLabel("one two three four", {2000, 100});
  const Vec2 wide = label->preferredSize();
  EXPECT_GT(wide.x, 100.0f);
  label->transform().setSizeDelta({wide.x / 2, 100});
  const Vec2 narrow = label->preferredSize();
  EXPECT_FLOAT_EQ(narrow.x, wide.x);
  EXPECT_GT(narrow.y, 1.5f * wide.y);
  label->setText("");
  EXPECT_EQ(label->preferredSize(), Vec2(0, 0));
}

TEST_F(LabelTest, CaretsAndSelectionsCountBytesOfTheText) {
  Label* label = makeLabel("ab\nсd", {900, 400});  // "с" is Cyrillic: two bytes
  label->setRichText(false);
  const Rect a = label->caretRect(0), b = label->caretRect(1), secondLine = label->caretRect(3);
  EXPECT_GT(b.x, a.x);
  EXPECT_LT(secondLine.y, a.y);
  EXPECT_GT(a.height, 40.0f);
  // The character index nearest to a point, in bytes.
  EXPECT_EQ(label->characterIndexAt({b.x + 0.1f, b.y + b.height / 2}), 1u);
  EXPECT_EQ(label->characterIndexAt({1000, secondLine.y + 1}), label->text().size());
  EXPECT_EQ(label->characterIndexAt({label->caretRect(5).x + 0.1f, secondLine.y + 1}), 5u);
  EXPECT_EQ(label->selectionRects(1, 5).size(), 2u);
  EXPECT_TRUE(label->selectionRects(2, 2).empty());
}

TEST_F(LabelTest, RichTextOffShowsTagsAsTyped) {
  Label* label = makeLabel("<b>x</b>", {900, 200});
  const float rich = label->preferredWidth();
  label->setRichText(false);
  EXPECT_GT(label->preferredWidth(), 3 * rich);
}

// Whether a mesh vertex's uv lies on the atlas pixels of a drawn glyph (alpha above 0 near it).
bool samplesInk(const Texture& t, Vec2 uvMin, Vec2 uvMax) {
  const ImageData& img = t.image();
  int ink = 0;
  const int x0 = static_cast<int>(uvMin.x * img.width), x1 = static_cast<int>(uvMax.x * img.width);
  const int y0 = static_cast<int>((1 - uvMax.y) * img.height), y1 = static_cast<int>((1 - uvMin.y) * img.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) ink += img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4 + 3] > 128;
  return ink > 0;
}

TEST_F(LabelTest, MeshDrawsGlyphsFromTheAtlasInTheirColours) {
  Label* label = makeLabel("<color=#ff0000>A</color>B", {900, 200});
  label->setColor(Color(0, 0, 1, 0.5f));
  MeshOut mesh;
  label->populateMesh(mesh, label->transform().worldMatrix(), Color(1, 1, 1, 0.5f));
  ASSERT_EQ(mesh.vertices.size(), 8u);  // two glyph quads
  ASSERT_EQ(mesh.indices.size(), 12u);
  const Vertex& red = mesh.vertices[0];
  const Vertex& blue = mesh.vertices[4];
  EXPECT_EQ(red.color[0], 255);
  EXPECT_EQ(red.color[2], 0);
  EXPECT_EQ(blue.color[2], 255);
  EXPECT_EQ(red.color[3], 64);  // tag colour keeps the label's alpha, times the fade
  EXPECT_EQ(blue.color[3], 64);
  const Texture* atlas = label->mainTexture();
  ASSERT_NE(atlas, nullptr);
  EXPECT_TRUE(samplesInk(*atlas, mesh.vertices[0].uv, mesh.vertices[2].uv));
  EXPECT_TRUE(samplesInk(*atlas, mesh.vertices[4].uv, mesh.vertices[6].uv));
}

TEST_F(LabelTest, StarStrikeAndUnderlineComeFromTheSameTexture) {
  Label* label = makeLabel("<s>buy</s> <u>get</u> <sprite=0>5", {900, 200});
  MeshOut mesh;
  label->populateMesh(mesh, label->transform().worldMatrix(), Color::white());
  // b, u, y, g, e, t, star, 5, then the strike and the underline.
  ASSERT_EQ(mesh.vertices.size(), 10u * 4u);
  const Texture* atlas = label->mainTexture();
  // The star quad samples the coloured icon: its middle pixel is gold.
  const Vec2 uvMid = (mesh.vertices[6 * 4].uv + mesh.vertices[6 * 4 + 2].uv) * 0.5f;
  const ImageData& img = atlas->image();
  const int px = static_cast<int>(uvMid.x * img.width), py = static_cast<int>((1 - uvMid.y) * img.height);
  const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(py) * img.width + px) * 4];
  EXPECT_GT(p[0], 200);
  EXPECT_GT(p[1], 120);
  EXPECT_LT(p[2], 140);
  EXPECT_EQ(p[3], 255);
  // The strike-through crosses "buy" above the baseline and the underline runs below "get".
  const Vertex* strike = &mesh.vertices[8 * 4];
  const Vertex* underline = &mesh.vertices[9 * 4];
  EXPECT_GT(strike[1].position.y, underline[1].position.y + 10);
}

TEST_F(LabelTest, AnUnderlineStaysAtLeastOneScreenPixelThick) {
  for (const float scale : {1.0f, 0.5f, 0.25f}) {
    Label* label = makeLabel("<u>get</u>", {900, 200}, 20);
    MeshOut mesh;
    label->populateMesh(mesh, glm::scale(label->transform().worldMatrix(), Vec3(scale, scale, 1)), Color::white());
    ASSERT_EQ(mesh.vertices.size(), 4u * 4u) << scale;  // g, e, t, the underline
    float low = 1e9f, high = -1e9f;
    for (std::size_t i = 12; i < 16; ++i) {
      low = std::min(low, mesh.vertices[i].position.y);
      high = std::max(high, mesh.vertices[i].position.y);
    }
    EXPECT_GE(high - low, 0.999f) << scale;
    EXPECT_LT(high - low, 2.0f) << scale;
  }
}

TEST_F(LabelTest, FontMaterialCarriesOutlineAndShadowToOtherLabels) {
  FontEffects fx;
  fx.outlineWidth = 0.1f;
  fx.outlineColor = Color(0, 0, 0, 1);
  fx.underlayColor = Color(0, 0, 0, 0.5f);
  fx.underlayOffset = {0.5f, -0.5f};
  fx.underlaySoftness = 0.3f;
  Label* counter = makeLabel("10", {400, 200});
  counter->setFontMaterial(Label::createFontMaterial(fx));
  EXPECT_EQ(FontEffects::fromMaterial(counter->fontMaterial().get()), fx);

  Label* price = makeLabel("10", {400, 200});
  MeshOut plain;
  price->populateMesh(plain, price->transform().worldMatrix(), Color::white());
  price->setFontMaterial(counter->fontMaterial());
  MeshOut styled;
  price->populateMesh(styled, price->transform().worldMatrix(), Color::white());
  // Shadow, outline and face for each glyph; shadow and outline are larger than the face.
  ASSERT_EQ(styled.vertices.size(), 3 * plain.vertices.size());
  const float faceWidth = plain.vertices[2].position.x - plain.vertices[0].position.x;
  const float outlineWidth = styled.vertices[8 + 2].position.x - styled.vertices[8].position.x;
  EXPECT_GT(outlineWidth, faceWidth + 5);
  EXPECT_EQ(styled.vertices[8].color[0], 0);  // outline colour
}

TEST_F(LabelTest, CopiesKeepTheSettings) {
  Label* label = makeLabel("<b>copy</b> me", {500, 200});
  label->setAlignment(TextAlignment::BottomRight);
  label->setFontStyle(FontStyle::Bold);
  label->setAutoSize(true);
  label->setRaycastTarget(false);
  label->lineCount();
  const auto copy = label->clone();
  const auto* c = dynamic_cast<const Label*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->text(), label->text());
  EXPECT_EQ(c->alignment(), TextAlignment::BottomRight);
  EXPECT_EQ(c->fontStyle(), FontStyle::Bold);
  EXPECT_TRUE(c->autoSize());
  EXPECT_FALSE(c->raycastTarget());
}

}  // namespace
}  // namespace engine::test
