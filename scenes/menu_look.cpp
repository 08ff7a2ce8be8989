/*
 * Builds the shared widgets of the dress-up menu: plain and stretched objects, sliced pictures,
 * buttons, icons, a switch and the item-button template. The small helpers create or dress one
 * object, and the larger builders combine them. A new object becomes the next child of its parent,
 * so the order of calls inside a builder fixes the child positions that other code addresses. The
 * builders keep no state of their own and return pointers to parts that live in the scene tree,
 * which the caller then places and wires up.
 */
#include "scenes/menu_look.h"

#include "src/items/item_card.h"
#include "src/items/shop_item.h"

#include "engine/io/resources.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/detail/widget_sprites.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "src/dressup/tab_manager.h"

using namespace engine;

namespace scenes::menu {

GameObject* object(const char* name, GameObject* parent, Vec2 size) {
  GameObject* o = GameObject::create(name, parent);
  o->transform().setSizeDelta(size);
  return o;
}

GameObject* stretched(const char* name, GameObject* parent, Vec2 insetMin, Vec2 insetMax) {
  GameObject* o = GameObject::create(name, parent);
  o->transform().setAnchors({0, 0}, {1, 1});
  // The insets become a size change and a shift. With insetMin {58, 0} and insetMax {10, 0} the
  // size delta is {-68, 0} and the shift {24, 0}: the object loses 34 units on either side, then
  // moves right by 24, which leaves 58 on the left and 10 on the right.
  o->transform().setSizeDelta(-(insetMin + insetMax));
  o->transform().setAnchoredPosition((insetMin - insetMax) * 0.5f);
  return o;
}

// Both anchors meet at one point, so the object keeps the size it was given, and a negative y
// moves it down into the parent.
void anchorTop(GameObject* o, Vec2 position) {
  o->transform().setAnchors({0.5f, 1}, {0.5f, 1});
  o->transform().setAnchoredPosition(position);
}

Image* sliced(GameObject* o, const char* picture, Color color) {
  auto* image = o->addComponent<Image>();
  image->setSprite(Resources::load("ui", picture));
  image->setType(Image::Type::Sliced);
  image->setColor(color);
  return image;
}

void anchorBottom(GameObject* o, Vec2 position) {
  o->transform().setAnchors({0.5f, 0}, {0.5f, 0});
  o->transform().setAnchoredPosition(position);
}

const SpritePtr& roundedSprite() { return detail::roundedSprite(); }

Button* themedButton(GameObject* parent, const char* name, Vec2 size) {
  GameObject* o = object(name, parent, size);
  Image* face = sliced(o, kCardSprite, Color::white());
  auto* b = o->addComponent<Button>();
  b->setTargetGraphic(face);
  ColorBlock colors;
  colors.highlightedColor = Color::fromBytes(90, 90, 96);
  colors.pressedColor = Color::fromBytes(120, 110, 120);
  colors.selectedColor = Color::white();
  colors.fadeDuration = 0.08f;
  b->setColors(colors);
  return b;
}

Label* buttonLabel(GameObject* button, const std::string& text, float fontSize) {
  GameObject* o = stretched("label", button, {14, 6}, {14, 6});
  auto* l = o->addComponent<Label>();
  l->setText(text);
  l->setAutoSize(true);
  // A long text shrinks to fit, down to 66% of the size asked for: 36 gives a range of 23.76 to
  // 36.
  l->setFontSizeMin(fontSize * 0.66f);
  l->setFontSizeMax(fontSize);
  l->setAlignment(TextAlignment::Center);
  l->setColor(Color::white());
  l->setRaycastTarget(false);
  return l;
}

Image* iconImage(GameObject* parent, const char* picture, Vec2 size) {
  GameObject* o = object(picture, parent, size);
  auto* image = o->addComponent<Image>();
  image->setSprite(Resources::load("ui", picture));
  image->setPreserveAspect(true);
  image->setRaycastTarget(false);
  return image;
}

Button* tabButton(GameObject* panel, const char* name, const char* icon, bool selected) {
  GameObject* o = object(name, panel, kTabSize);
  o->transform().setAnchors({0.5f, 0}, {0.5f, 0});
  Image* face = sliced(o, kCardSprite, Color::white());
  auto* b = o->addComponent<Button>();
  b->setTargetGraphic(face);
  ColorBlock colors;
  // A tab that is not on show has a normal colour below full opacity: the theme tint then
  // gives it the tab bar's dimmed colour.
  colors.normalColor = selected ? TabManager::selectedColor() : Color(1, 1, 1, 0.5f);
  colors.highlightedColor = colors.normalColor;
  colors.fadeDuration = 0.08f;
  b->setColors(colors);
  Image* image = iconImage(o, icon, kTabIcon);
  // iconImage names its object after the picture; the fixed name makes it the same in every tab.
  image->gameObject()->setName("icon");
  image->setColor(selected ? Color::black() : Color::white());
  return b;
}

Toggle* switchToggle(GameObject* parent) {
  constexpr Vec2 track{150, 76};
  constexpr float knob = 60;
  // The toggle's own object is larger than the track (190 by 100 against 150 by 76), and its clear
  // image gives that whole area something to hit.
  GameObject* o = object("toggle", parent, {track.x + 40, 100});
  Image* hit = o->addComponent<Image>();
  hit->setColor(Color::clear());
  auto* t = o->addComponent<Toggle>();
  GameObject* back = object("track", o, track);
  Image* trackImage = sliced(back, "pill", Color::fromBytes(208, 198, 204));
  auto knobAt = [&](const char* name, GameObject* under, float x) {
    GameObject* k = object(name, under, {knob, knob});
    k->transform().setAnchoredPosition({x, 0});
    Image* disc = k->addComponent<Image>();
    disc->setSprite(Resources::load("ui", "knob"));
    disc->setRaycastTarget(false);
  };
  // The knob's centre lies 41 units from the middle: (150 - 60) / 2 is 45, less 4. Its edge then
  // reaches 71 of the 75 units to the track's end, which leaves a gap of 4.
  knobAt("knobOff", back, -(track.x - knob) * 0.5f + 4);
  // Created after knobOff, so the pink pill draws over the grey track and its knob while the
  // switch is on.
  GameObject* on = stretched("on", back);
  Image* onImage = sliced(on, "pill", TabManager::selectedColor());
  onImage->setRaycastTarget(false);
  knobAt("knobOn", on, (track.x - knob) * 0.5f - 4);
  t->setTargetGraphic(trackImage);
  t->setGraphic(onImage);
  // The graphic is only the pink pill: its knob follows the switch too.
  t->onValueChanged.addPersistentListener<GameObject>(on->child(0),
                                                      [](GameObject& k, bool isOn) { k.setActive(isOn); });
  ColorBlock colors;
  colors.highlightedColor = Color::fromBytes(240, 236, 238);
  colors.pressedColor = Color::fromBytes(220, 214, 218);
  t->setColors(colors);
  return t;
}

GameObject* itemButtonTemplate(GameObject* list) {
  GameObject* item = object("item", list, kItemCell);
  // The card draws first; the item's picture is the button's own image, fitted inside it.
  auto* card = item->addComponent<ItemCard>();
  card->card = Resources::load("ui", kCardSprite);
  card->setColor(kItemCard);
  card->lightTone = kItemCard;
  card->darkTone = kItemCardDark;
  Image* face = item->addComponent<ItemPicture>();
  item->addComponent<ShopItem>();
  auto* b = item->addComponent<Button>();
  b->setTargetGraphic(face);
  // 0: the equipped marker, a dark badge with a pink tick in the corner, readable over any
  // picture and any tint of the card.
  GameObject* equipped = object("equipped", item, {46, 46});
  equipped->transform().setAnchors({1, 1}, {1, 1});
  // The badge is 46 wide and centred 26 in from the corner, so it keeps 3 units clear of the top
  // and right edges.
  equipped->transform().setAnchoredPosition({-26, -26});
  Image* badge = equipped->addComponent<Image>();
  badge->setSprite(Resources::load("ui", "round"));
  badge->setColor(kInk);
  badge->setRaycastTarget(false);
  Image* tick = iconImage(equipped, "tick", {30, 30});
  tick->setColor(TabManager::selectedColor());
  tick->setRaycastTarget(false);
  equipped->setActive(false);
  // 1: the price tag: a star and the price.
  GameObject* price = object("price", item, {0, 52});
  price->transform().setAnchors({0, 0}, {1, 0});
  price->transform().setPivot({0.5f, 0});
  Image* plate = sliced(price, kCardSprite, Color(kInk.r, kInk.g, kInk.b, 0.78f));
  plate->setRaycastTarget(false);
  Image* star = iconImage(price, "star", {40, 40});
  star->transform().setAnchors({0, 0.5f}, {0, 0.5f});
  // Centred at 34 and 40 wide, the star covers 14 to 54 from the plate's left edge; the label's
  // left inset of 58 starts just after it.
  star->transform().setAnchoredPosition({34, 0});
  GameObject* amount = stretched("label", price, {58, 0}, {10, 0});
  auto* text = amount->addComponent<Label>();
  text->setRichText(false);
  text->setText("10");
  text->setFontSize(34);
  text->setFontStyle(FontStyle::Bold);
  text->setAlignment(TextAlignment::Center);
  text->setColor(Color::white());
  text->setRaycastTarget(false);
  price->setActive(false);
  // Stays hidden in the list: it is the pattern for item buttons, not an item.
  item->setActive(false);
  return item;
}

}  // namespace scenes::menu
