/*
 * Assembles the default widgets as trees of game objects. Each builder makes a root of the
 * requested size, adds its image and its component, creates the children, and then hands the
 * component references to the children it drives. The helpers in the unnamed namespace do the
 * repeated work of placing, stretching, tinting and labelling. Nothing is kept between calls; the
 * returned component is the caller's way to the new tree.
 */
#include "engine/ui/widget_builder.h"

#include "engine/ui/button.h"
#include "engine/ui/detail/widget_sprites.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_caret.h"
#include "engine/ui/label.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace engine {
namespace {

GameObject* object(const char* name, GameObject* parent, Vec2 size) {
  GameObject* o = GameObject::create(name, parent);
  o->transform().setSizeDelta(size);
  return o;
}

// Fills the parent less the insets: insetMin is left and bottom, insetMax right and top. The size
// shrinks by their sum and the centre moves by half their difference. Insets {28, 8} and {110, 8}
// give a size delta of {-138, -16} and a position of {-41, 0}, which leaves 28 free on the left
// and 110 on the right. Negative insets grow the rectangle past the parent.
void stretch(GameObject* o, Vec2 insetMin = {0, 0}, Vec2 insetMax = {0, 0}) {
  RectTransform& t = o->transform();
  t.setAnchors({0, 0}, {1, 1});
  t.setSizeDelta(-(insetMin + insetMax));
  t.setAnchoredPosition((insetMin - insetMax) * 0.5f);
}

Image* image(GameObject* o, const SpritePtr& sprite, Color color, bool sliced) {
  auto* img = o->addComponent<Image>();
  img->setSprite(sprite);
  img->setColor(color);
  if (sliced) img->setType(Image::Type::Sliced);
  return img;
}

Image* background(GameObject* o, Color color = Color::white()) {
  return image(o, detail::roundedSprite(), color, true);
}

// A transparent image: it is not drawn but catches presses over the whole rectangle.
void hitArea(GameObject* o) { o->addComponent<Image>()->setColor(Color::clear()); }

GameObject* maskedViewport(GameObject* parent) {
  GameObject* viewport = object("Viewport", parent, {0, 0});
  stretch(viewport);
  // The mask takes its shape from this image, so the image has to be there even though
  // showMaskGraphic hides it.
  background(viewport);
  viewport->addComponent<Mask>()->showMaskGraphic = false;
  return viewport;
}

Label* plainLabel(GameObject* o, const std::string& text, float fontSize, TextAlignment alignment) {
  auto* l = o->addComponent<Label>();
  l->setText(text);
  l->setFontSize(fontSize);
  l->setAlignment(alignment);
  l->setColor(WidgetBuilder::textColor());
  // Labels let presses through, so a press on a widget's text reaches the image behind it.
  l->setRaycastTarget(false);
  return l;
}

}  // namespace

Label* WidgetBuilder::label(GameObject* parent, const std::string& text, Vec2 size, float fontSize) {
  return plainLabel(object("Label", parent, size), text, fontSize, TextAlignment::Left);
}

Image* WidgetBuilder::panel(GameObject* parent, Vec2 size, Color color) {
  Image* img = background(object("Panel", parent, size), color);
  // A panel is decoration only and must not catch presses meant for something behind it.
  img->setRaycastTarget(false);
  return img;
}

Button* WidgetBuilder::button(GameObject* parent, const std::string& text, Vec2 size) {
  GameObject* o = object("Button", parent, size);
  Image* bg = background(o, controlColor());
  auto* b = o->addComponent<Button>();
  b->setTargetGraphic(bg);
  GameObject* t = object("Text", o, {0, 0});
  stretch(t, {16, 8}, {16, 8});
  plainLabel(t, text, kFontSize, TextAlignment::Center);
  return b;
}

Slider* WidgetBuilder::slider(GameObject* parent, Vec2 size) {
  GameObject* o = object("Slider", parent, size);
  hitArea(o);
  auto* s = o->addComponent<Slider>();
  GameObject* track = object("Background", o, {0, 0});
  // The anchors run from 30 to 70 percent of the height, so a slider 64 high gets a track 25.6
  // high at full width.
  track->transform().setAnchors({0, 0.3f}, {1, 0.7f});
  track->transform().setSizeDelta({0, 0});
  background(track, Color::fromBytes(221, 214, 254));
  GameObject* fill = object("Fill", track, {0, 0});
  fill->transform().setSizeDelta({0, 0});
  background(fill, accentColor());
  // As wide as the slider is high, and stretched to its full height by the anchors below, which
  // makes the knob a 64 by 64 square at the default size.
  GameObject* handle = object("Handle", o, {size.y, 0});
  handle->transform().setAnchors({0, 0}, {0, 1});
  Image* knob = image(handle, detail::knobSprite(), Color::white(), false);
  // A soft ring: a slightly larger accent disc drawn under the white knob.
  GameObject* ring = object("Ring", handle, {0, 0});
  // Negative insets push the ring 4 units past the handle on each side, so a 64 wide handle gets a
  // 72 wide ring.
  stretch(ring, {-4, -4}, {-4, -4});
  ring->setSiblingIndex(0);
  image(ring, detail::knobSprite(), accentColor(), false)->setRaycastTarget(false);
  s->setFillRect(fill);
  s->setHandleRect(handle);
  s->setTargetGraphic(knob);
  return s;
}

Toggle* WidgetBuilder::toggle(GameObject* parent, const std::string& text, Vec2 size) {
  GameObject* o = object("Toggle", parent, size);
  hitArea(o);
  auto* t = o->addComponent<Toggle>();
  // The box is a square at the left edge: for a height of 80 it is 64 wide, and its centre at 32
  // puts its left side on the toggle's own.
  const float box = size.y * 0.8f;
  GameObject* bg = object("Background", o, {box, box});
  bg->transform().setAnchors({0, 0.5f}, {0, 0.5f});
  bg->transform().setAnchoredPosition({box * 0.5f, 0});
  Image* boxImage = background(bg, Color::fromBytes(237, 233, 254));
  GameObject* check = object("Checkmark", bg, {0, 0});
  stretch(check, {6, 6}, {6, 6});
  Image* mark = image(check, detail::checkSprite(), accentColor(), false);
  mark->setRaycastTarget(false);
  GameObject* l = object("Label", o, {0, 0});
  // Text starts 24 units after the box, at 88 for a toggle 80 high.
  stretch(l, {box + 24, 0}, {0, 0});
  plainLabel(l, text, kFontSize, TextAlignment::Left);
  t->setTargetGraphic(boxImage);
  t->setGraphic(mark);
  return t;
}

ScrollRect* WidgetBuilder::scrollView(GameObject* parent, Vec2 size) {
  GameObject* o = object("Scroll View", parent, size);
  background(o, Color::fromBytes(245, 243, 255));
  auto* s = o->addComponent<ScrollRect>();
  s->horizontal = false;
  s->scrollSensitivity = 40.0f;
  GameObject* viewport = maskedViewport(o);
  GameObject* content = object("Content", viewport, {0, size.y});
  content->transform().setAnchors({0, 1}, {1, 1});
  // With the pivot and the anchors at the top, extra height extends downwards and the first row
  // stays in place. The height starts equal to the view's, so the caller raises it for longer
  // content.
  content->transform().setPivot({0.5f, 1});
  content->transform().setSizeDelta({0, size.y});
  s->setViewport(viewport);
  s->setContent(content);
  return s;
}

InputField* WidgetBuilder::inputField(GameObject* parent, const std::string& placeholder, Vec2 size,
                                      InputField::LineType lineType) {
  GameObject* o = object("InputField", parent, size);
  Image* bg = background(o, fieldColor());
  auto* f = o->addComponent<InputField>();
  f->setTargetGraphic(bg);
  GameObject* area = object("Text Area", o, {0, 0});
  stretch(area, {24, 12}, {24, 12});
  background(area);
  area->addComponent<Mask>()->showMaskGraphic = false;
  // Every line type except SingleLine counts as multi-line: text then starts at the top left and
  // the placeholder wraps.
  const bool multi = lineType != InputField::LineType::SingleLine;
  const TextAlignment align = multi ? TextAlignment::TopLeft : TextAlignment::Left;
  GameObject* p = object("Placeholder", area, {0, 0});
  stretch(p);
  Label* hint = plainLabel(p, placeholder, kFontSize, align);
  hint->setColor(Color::fromBytes(50, 50, 60, 128));
  hint->setWordWrap(multi);
  GameObject* t = object("Text", area, {0, 0});
  stretch(t);
  Label* text = plainLabel(t, "", kFontSize, align);
  f->setLineType(lineType);
  f->setPlaceholder(hint);
  f->setTextComponent(text);  // adds the caret just before the text
  return f;
}

Dropdown* WidgetBuilder::dropdown(GameObject* parent, const std::vector<std::string>& options, Vec2 size) {
  GameObject* o = object("Dropdown", parent, size);
  Image* bg = background(o, controlColor());
  auto* d = o->addComponent<Dropdown>();
  d->setTargetGraphic(bg);
  GameObject* caption = object("Label", o, {0, 0});
  // The right inset equals the height, which keeps the caption clear of the arrow. At 480 by 110
  // the caption is 342 wide and the arrow is a 44 square centred 55 from the right edge.
  stretch(caption, {28, 8}, {size.y, 8});
  Label* captionLabel = plainLabel(caption, "", kFontSize, TextAlignment::Left);
  GameObject* arrow = object("Arrow", o, {size.y * 0.4f, size.y * 0.4f});
  arrow->transform().setAnchors({1, 0.5f}, {1, 0.5f});
  arrow->transform().setAnchoredPosition({-size.y * 0.5f, 0});
  image(arrow, detail::arrowSprite(), textColor(), false)->setRaycastTarget(false);

  const float itemHeight = size.y * 0.9f;
  // Room for five rows plus 16 units, 8 of which go to the viewport's border. A drop-down 110 high
  // has rows of 99 and a list 511 high.
  GameObject* tpl = object("Template", o, {0, itemHeight * 5.0f + 16.0f});
  tpl->transform().setAnchors({0, 0}, {1, 0});
  // Pivot at the top and anchors on the drop-down's bottom edge make the list hang below it, with
  // a gap of 6.
  tpl->transform().setPivot({0.5f, 1});
  tpl->transform().setAnchoredPosition({0, -6});
  background(tpl, controlColor());
  auto* scroll = tpl->addComponent<ScrollRect>();
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->scrollSensitivity = 40.0f;
  // The viewport shows as the list's white face inside a border of the template's colour.
  GameObject* viewport = maskedViewport(tpl);
  stretch(viewport, {4, 4}, {4, 4});
  viewport->getComponent<Mask>()->showMaskGraphic = true;
  GameObject* content = object("Content", viewport, {0, itemHeight});
  content->transform().setAnchors({0, 1}, {1, 1});
  content->transform().setPivot({0.5f, 1});
  scroll->setViewport(viewport);
  scroll->setContent(content);

  GameObject* item = object("Item", content, {0, itemHeight});
  item->transform().setAnchors({0, 1}, {1, 1});
  // Half a row down from the top edge, so the centred item lines up with the top of the content.
  item->transform().setAnchoredPosition({0, -itemHeight * 0.5f});
  auto* toggle = item->addComponent<Toggle>();
  GameObject* itemBg = object("Item Background", item, {0, 0});
  stretch(itemBg);
  // Alpha 0 leaves the row see-through at rest, but the image still takes presses for the item's
  // toggle.
  Image* itemBgImage = background(itemBg, Color(1, 1, 1, 0.0f));
  GameObject* check = object("Item Checkmark", item, {itemHeight * 0.5f, itemHeight * 0.5f});
  check->transform().setAnchors({0, 0.5f}, {0, 0.5f});
  check->transform().setAnchoredPosition({itemHeight * 0.45f, 0});
  Image* checkImage = image(check, detail::checkSprite(), accentColor(), false);
  checkImage->setRaycastTarget(false);
  GameObject* itemLabel = object("Item Label", item, {0, 0});
  // The label starts at 0.9 of the row height, past the check mark, which ends at 0.7 (centre 0.45
  // plus half of 0.5).
  stretch(itemLabel, {itemHeight * 0.9f, 4}, {12, 4});
  Label* itemText = plainLabel(itemLabel, "Option", kFontSize, TextAlignment::Left);
  toggle->setTargetGraphic(itemBgImage);
  toggle->setGraphic(checkImage);
  // Switched off only after the whole list is built, so it stays hidden as a pattern for the
  // drop-down.
  tpl->setActive(false);

  d->setTemplate(tpl);
  d->setItemText(itemText);
  d->setCaptionText(captionLabel);
  // Options go in last, when the drop-down already knows its template and both labels.
  d->addOptions(options);
  return d;
}

}  // namespace engine
