// ShopItem: the label and UI builders (rich-text labels, plain images, text buttons and the
// wide-button look of the stars page's video button).

#include "src/items/shop_item.h"

#include "engine/io/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

using namespace engine;

namespace {

// Position and sizeDelta describe the rectangle around its pivot. Taking off the pivot's share of
// the size gives the lower-left corner relative to its anchor; offsetMaxOf adds the remaining
// share for the opposite corner.
Vec2 offsetMinOf(const RectTransform& rt) { return rt.anchoredPosition() - rt.sizeDelta() * rt.pivot(); }
Vec2 offsetMaxOf(const RectTransform& rt) {
  return rt.anchoredPosition() + rt.sizeDelta() * (Vec2(1.0f) - rt.pivot());
}

// Moves one edge pair of the rectangle and keeps the other.
void setOffsets(RectTransform& rt, Vec2 offsetMin, Vec2 offsetMax) {
  const Vec2 size = offsetMax - offsetMin;
  rt.setSizeDelta(size);
  // The position is derived from the new size: offsets 30 and -30 with pivot 0.5 give size -60 and
  // position 30 - 30 = 0.
  rt.setAnchoredPosition(offsetMin + size * rt.pivot());
}

}  // namespace

Label* ShopItem::setText(GameObject* owner, FontStyle fontStyle, float fontSize) {
  if (!owner) return nullptr;
  auto* label = owner->addComponent<Label>();
  label->setRichText(true);
  label->setFontStyle(fontStyle);
  label->setFontSize(fontSize);
  // The label must not catch presses, or it would block the button picture it lies on.
  label->setRaycastTarget(false);
  return label;
}

void ShopItem::setRect(RectTransform& rt, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
  rt.setAnchors(anchorMin, anchorMax);
  // Anchors go first because offsets are relative to them. Each call then replaces one corner and
  // reads the other back, so after both the rectangle has exactly the two offsets passed in.
  setOffsets(rt, offsetMinOf(rt), offsetMax);
  setOffsets(rt, offsetMin, offsetMaxOf(rt));
}

Image* ShopItem::getImg(GameObject* parent, Color c) {
  if (!parent) return nullptr;
  GameObject* o = GameObject::create("img", parent);
  auto* img = o->addComponent<Image>();
  img->setColor(c);
  return img;
}

Image* ShopItem::getButton(const std::string& txt, GameObject* parent, Color c, const MaterialPtr& m, float fontSize) {
  Image* img = getImg(parent, c);
  if (!img) return nullptr;
  if (SpritePtr butt = Resources::load("ui", "butt")) img->setSprite(butt);
  img->setType(Image::Type::Sliced);
  GameObject* textObject = GameObject::create("text", img->gameObject());
  Label* label = setText(textObject, FontStyle::Bold, fontSize);
  setRect(textObject->transform(), {0, 0}, {1, 1}, {30, 30}, {-30, -30});
  label->setText(txt);
  label->setAlignment(TextAlignment::Center);
  if (m) label->setFontMaterial(m);
  return img;
}

std::pair<Label*, Image*> ShopItem::setImageTextPurchase(Color buttonColor) {
  GameObject* self = gameObject();
  Label* label = nullptr;
  if (GameObject* text = self->find("text")) label = text->getComponent<Label>();
  // Later calls reuse the label found above, so repeated calls restyle it instead of stacking
  // another text.
  if (!label) {
    GameObject* text = GameObject::create("text", self);
    label = setText(text, FontStyle::Bold, 60);
    setRect(text->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  }
  // Sized to fit between 22 and 60: the item grid's cells are 158 wide, too narrow for the
  // three lines of the video button at 50.
  label->setAutoSize(true);
  label->setFontSizeMin(22);
  label->setFontSizeMax(60);
  label->setColor(Color::fromBytes(52, 44, 56));
  label->setWordWrap(true);
  label->setAlignment(TextAlignment::Center);
  Image* own = image();
  // The "img" child doubles as the marker that the wide look is already built, so the strip and
  // the sliced sprite are set up once, while the colour below is applied on every call.
  if (!self->find("img")) {
    Image* strip = getImg(self, Color::fromBytes(255, 255, 255, 225));
    if (own) {
      if (SpritePtr butt = Resources::load("ui", "butt")) own->setSprite(butt);
      own->setType(Image::Type::Sliced);
    }
    // Covers about the lowest quarter of the button, with a margin of roughly 1.7 percent at the
    // sides and bottom.
    setRect(strip->transform(), {0.0166f, 0.0166f}, {0.9833f, 0.24f}, {0, 0}, {0, 0});
    strip->setRaycastTarget(false);
    strip->gameObject()->setSiblingIndex(1);
  }
  if (own) own->setColor(buttonColor);
  return {label, own};
}
