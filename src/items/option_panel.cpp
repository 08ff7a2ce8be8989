/*
 * Finds the colour panel's shared controls by fixed child positions, starting from the picker's
 * parent, and gives option builders helpers to read, set and wire them. A missing panel, group or
 * component becomes a null, an empty list or a default value, and the setters then do nothing. A
 * builder collects its sliders with getSliders, seeds and wires each one through bind, and
 * registers its undo steps through onCancel. Those steps run long after the lookup, so the
 * closures made here hold weak references. Copying and destroying a slider both end in
 * layoutSliders, which keeps the rows matched to the sliders present.
 */
#include "src/items/option_panel.h"

#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "src/dressup/color_picker.h"
#include "src/dressup/iris.h"
#include "src/items/shop_item.h"

using namespace engine;

namespace OptionPanel {
namespace {

// Child position is the only link to a group, so reordering the panel's children breaks
// slidersGroup and removeGroup.
GameObject* panelChild(ColorPicker* cpa, std::size_t i) {
  GameObject* panel = cpa ? cpa->gameObject()->parent() : nullptr;
  return panel ? panel->child(i) : nullptr;
}

Image* trackImage(Slider* s) {
  GameObject* track = s ? s->gameObject()->child(0) : nullptr;
  return track ? track->getComponent<Image>() : nullptr;
}

// Slider rows from the top of the panel: two rows sit apart, more rows close up.
constexpr float kFirstRow = -262.0f, kRowStep = 150.0f;
constexpr float kFirstCloseRow = -222.0f, kCloseRowStep = 106.0f;

}  // namespace

GameObject* slidersGroup(ColorPicker* cpa) { return panelChild(cpa, 3); }
GameObject* removeGroup(ColorPicker* cpa) { return panelChild(cpa, 4); }

Iris* toggleBar(ColorPicker* cpa) {
  GameObject* group = removeGroup(cpa);
  GameObject* bar = group ? group->child(2) : nullptr;
  return bar ? bar->getComponent<Iris>() : nullptr;
}

// Hidden sliders are returned too, so positions 0 and 1 mean the same sliders even when one is
// switched off. If the group is missing, the function returns before the picker is hidden.
std::vector<Slider*> getSliders(ColorPicker* cpa) {
  std::vector<Slider*> out;
  GameObject* group = slidersGroup(cpa);
  if (!group) return out;
  cpa->gameObject()->setActive(false);
  group->setActive(true);
  for (std::size_t i = 0; i < group->childCount(); ++i)
    if (Slider* s = group->child(i)->getComponent<Slider>()) out.push_back(s);
  return out;
}

Slider* getOpacitySlider(ColorPicker* cpa) {
  GameObject* group = removeGroup(cpa);
  GameObject* o = group ? group->child(1) : nullptr;
  Slider* s = o ? o->getComponent<Slider>() : nullptr;
  if (!s) return nullptr;
  // Only the slider's own object is activated; the active state of the remove group above it is
  // left alone.
  o->setActive(true);
  ShopItem::TurnCanvas(o, true);
  s->onValueChanged.removeAllListeners();
  return s;
}

// The value goes in while no handler is attached, so opening a panel cannot alter the portrait.
// Callers can therefore capture their undo values after bind as well as before it.
void bind(Slider* s, float initial, std::function<void(float)> onChange) {
  if (!s) return;
  s->onValueChanged.removeAllListeners();
  s->setValueWithoutNotify(initial);
  s->onValueChanged.addListener(std::move(onChange));
}

// Adds to the handlers already on the button instead of replacing them, so one builder can
// register several separate undo steps.
void onCancel(Button* x, std::function<void()> action) {
  if (x) x->onClick.addListener(std::move(action));
}

void tidyTabsOnCancel(Button* x, ColorPicker* cpa) {
  // Everything is looked up now but held weakly, because the press comes later and an object may
  // be gone by then.
  const Weak<Iris> bar(toggleBar(cpa));
  const Weak<CanvasGroup> pickerFade(cpa ? cpa->getComponent<CanvasGroup>() : nullptr);
  GameObject* sliders = slidersGroup(cpa);
  const Weak<CanvasGroup> slidersFade(sliders ? sliders->getComponent<CanvasGroup>() : nullptr);
  const Weak<GameObject> group(sliders);
  onCancel(x, [bar, pickerFade, slidersFade, group] {
    if (Iris* b = bar.get()) {
      b->gameObject()->setActive(false);
      ShopItem::TurnCanvas(b->gameObject(), false);
    }
    ShopItem::TurnThis(pickerFade.get(), true);
    ShopItem::TurnThis(slidersFade.get(), true);
    if (GameObject* g = group.get()) g->setActive(false);
  });
}

GameObject* handleIcon(Slider* s) { return s ? s->gameObject()->child(1) : nullptr; }

void turnHandle(Slider* s, float degrees) {
  if (GameObject* h = handleIcon(s)) h->transform().setLocalEulerAngles({0, 0, degrees});
}

float handleTurn(Slider* s) {
  GameObject* h = handleIcon(s);
  return h ? h->transform().localEulerAngles().z : 0.0f;
}

// Take the look before calling showHandlePicture or turnHandle, since they overwrite what it
// records.
HandleLook handleLook(Slider* s) {
  HandleLook look;
  GameObject* h = handleIcon(s);
  if (!h) return look;
  if (Image* img = h->getComponent<Image>()) look.picture = img->sprite();
  look.sizeDelta = h->transform().sizeDelta();
  look.angles = h->transform().localEulerAngles();
  return look;
}

void setHandleLook(Slider* s, const HandleLook& look) {
  GameObject* h = handleIcon(s);
  if (!h) return;
  if (Image* img = h->getComponent<Image>()) img->setSprite(look.picture);
  h->transform().setSizeDelta(look.sizeDelta);
  h->transform().setLocalEulerAngles(look.angles);
}

void showHandlePicture(Slider* s, const char* name) {
  GameObject* h = handleIcon(s);
  if (!h) return;
  if (Image* img = h->getComponent<Image>()) img->setSprite(Resources::load("ui", name));
  h->transform().setLocalEulerAngles({0, 0, 0});
}

Color tintOf(Slider* s) {
  Image* track = trackImage(s);
  return track ? track->color() : Color::white();
}

void tint(Slider* s, Color c) {
  if (Image* track = trackImage(s)) track->setColor(c);
}

// The copy goes last so that the original sliders stay at positions 0 and 1, which builders and
// layoutSliders rely on. Without its handlers removed, it could drive whatever the model drives.
Slider* copySlider(Slider* model) {
  if (!model) return nullptr;
  GameObject* group = model->gameObject()->parent();
  GameObject* o = instantiate(*model->gameObject(), group);
  o->setAsLastSibling();
  o->setActive(true);
  Slider* s = o->getComponent<Slider>();
  if (s) s->onValueChanged.removeAllListeners();
  layoutSliders(group);
  return s;
}

void destroySlider(Slider* s) {
  if (!s) return;
  GameObject* o = s->gameObject();
  GameObject* group = o->parent();
  // Destroying waits for the end of the frame; the copy leaves the layout now.
  o->setActive(false);
  destroy(o);
  layoutSliders(group);
}

void layoutSliders(GameObject* group) {
  if (!group) return;
  // Slider one and two keep their rows while hidden, so slider two stays put when one hides.
  std::vector<GameObject*> rows;
  // Counts sliders, not children, so a button placed in the group does not shift the rows. The
  // count also advances for hidden sliders; from the third one on, a hidden slider loses its row.
  std::size_t sliders = 0;
  for (std::size_t i = 0; i < group->childCount(); ++i)
    if (GameObject* c = group->child(i); c->getComponent<Slider>())
      if (sliders++ < 2 || c->activeSelf()) rows.push_back(c);
  const bool close = rows.size() > 2;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const float row = static_cast<float>(r);
    // Two rows land at y -262 and -412; three land at -222, -328 and -434.
    const float y = close ? kFirstCloseRow - kCloseRowStep * row : kFirstRow - kRowStep * row;
    rows[r]->transform().setAnchoredPosition({rows[r]->transform().anchoredPosition().x, y});
  }
}

// The colour is read when the action runs, not when it is built, so it applies the picker's choice
// at that moment.
std::function<void()> paintFromPicker(Image* target, ColorPicker* cpa) {
  // A missing picture (a second target the item does not have) does nothing.
  return [t = Weak<Image>(target), picker = Weak<ColorPicker>(cpa)] {
    if (Image* i = t.get(); i && picker) i->setColor(picker->Color);
  };
}

bool motionOff() { return Prefs::getInt("motion", 0) != 0; }

Vec2 screenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// These accessors accept null, so a handler can pass a weak reference's get() straight in; reading
// a vanished picture gives zeros.
Vec2 sizeOf(Image* i) { return i ? i->transform().sizeDelta() : Vec2(0.0f); }
void setSize(Image* i, Vec2 size) {
  if (i) i->transform().setSizeDelta(size);
}
Vec2 positionOf(Image* i) { return i ? i->transform().anchoredPosition() : Vec2(0.0f); }
void setPosition(Image* i, Vec2 p) {
  if (i) i->transform().setAnchoredPosition(p);
}
Vec3 anglesOf(Image* i) { return i ? i->transform().localEulerAngles() : Vec3(0.0f); }
void setAngles(Image* i, Vec3 a) {
  if (i) i->transform().setLocalEulerAngles(a);
}

// This is the sprite's own size, whereas sizeOf gives the size set on the picture's transform; the
// ear and mole builders treat the difference as growth.
Vec2 pictureSize(Image* i) {
  if (!i || !i->sprite()) return Vec2(0.0f);
  return i->sprite()->rect.size();
}

Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

}  // namespace OptionPanel
