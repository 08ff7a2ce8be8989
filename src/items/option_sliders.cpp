// The option builders of the plain item kinds: two colour targets, the particle colour, and
// the shape sliders of the face and body parts and of the glitch effect.

#include "src/items/item_options.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/fx/particle_system.h"
#include "src/core/vlr_utils.h"
#include "src/dressup/color_picker.h"
#include "src/dressup/dress_manager.h"
#include "src/dressup/iris.h"
#include "src/effects/glitch.h"
#include "src/items/option_panel.h"
#include "src/items/shop_item.h"
#include "src/portrait/face_manager.h"

using namespace engine;
using namespace OptionPanel;

namespace ItemOptions {
namespace {

using ImageRef = Weak<Image>;

// The portrait's default geometry (the stage's own pictures): slider value 0 gives it, and
// each step of 1 moves it by the step beside it.
constexpr float kEyelidY = 70, kEyelidStep = 14;
// A nose height of 145 is one step above the default, so it reads as slider value 1.
constexpr Vec2 kNose{110, 110};
constexpr float kNoseStep = 35;
constexpr float kChinHeight = 460, kChinStep = 25;
constexpr Vec2 kHead{780, 1060}, kHeadStep{30, 35};
constexpr Vec2 kBody{1080, 900}, kBodyStep{30, 35};

float zTurn(Image* i) { return VLRUtils::normalizeRotation(anglesOf(i).z); }

// The nose at its pose height for the current look target (idle motion off only).
void reposeNose(FaceManager& fm) {
  if (!motionOff()) return;
  Image* nose = fm.skin[0].get();
  setPosition(nose, {positionOf(nose).x, VLRUtils::turnRatio(fm.towards.y, screenSize().y, fm.VertNose - 196.0f,
                                                             fm.VertNose - 182.0f)});
}

// Width and height sliders of a picture: size := base + step * v on each axis.
void sizeSliders(Slider* one, Slider* two, Button* x, ImageRef part, Vec2 base, Vec2 step) {
  Image* p = part.get();
  if (!p) return;
  const Vec2 before = sizeOf(p);
  bind(one, (before.x - base.x) / step.x, [part, base, step](float v) {
    if (Image* i = part.get()) setSize(i, {step.x * v + base.x, sizeOf(i).y});
  });
  bind(two, (before.y - base.y) / step.y, [part, base, step](float v) {
    if (Image* i = part.get()) setSize(i, {sizeOf(i).x, step.y * v + base.y});
  });
  onCancel(x, [part, before] { setSize(part.get(), before); });
}

// Drives one or two eyelid pictures from the same controls, with start values taken from the
// first. Slider one turns them, slider two moves them vertically, and the opacity slider sets
// their alpha. Undo values are kept for each picture separately, because the handlers give both
// the same angle, height and colour.
void eyelid(Slider* one, Slider* two, ColorPicker* cpa, Button* x, const UndoInfo& fs) {
  Image* first = fs.set.get();
  if (!first) return;
  const ImageRef set = fs.set, set2 = fs.set2;
  const Weak<Slider> opacity(getOpacitySlider(cpa));
  bind(opacity.get(), first->color().a, [set, set2](float v) {
    Image* a = set.get();
    if (!a) return;
    a->setColor(withAlpha(a->color(), v));
    // The whole colour is copied, not just the alpha, so the second picture also takes the first
    // one's tint. That is why cancelling restores a full colour for each.
    if (Image* b = set2.get()) b->setColor(a->color());
  });
  const Vec3 turn0 = anglesOf(first), turn1 = anglesOf(fs.set2.get());
  const float y0 = positionOf(first).y, y1 = positionOf(fs.set2.get()).y;
  // The opacity is put back too: an eyelid cancelled at opacity 0 would stay invisible.
  const Color c0 = first->color(), c1 = fs.set2 ? fs.set2->color() : Color::white();
  // The look has to be captured before the next call swaps the picture and sets the handle
  // upright; cancelling gives slider one its usual handle back for other item kinds.
  const HandleLook oneLook = handleLook(one);
  showHandlePicture(one, "h_angle");
  // One slider unit is 10 degrees, so a lid turned by 5 degrees opens at 0.5.
  bind(one, zTurn(first) / 10.0f, [set, set2](float v) {
    for (const ImageRef& r : {set, set2}) setAngles(r.get(), {0, 0, 10.0f * v});
  });
  // A lid at y 84 opens at (84 - 70) / 14 = 1. Each picture keeps its own x.
  bind(two, (y0 - kEyelidY) / kEyelidStep, [set, set2](float v) {
    for (const ImageRef& r : {set, set2})
      if (Image* i = r.get()) setPosition(i, {positionOf(i).x, kEyelidStep * v + kEyelidY});
  });
  const Weak<Slider> wone(one);
  onCancel(x, [opacity, wone, oneLook, set, set2, turn0, turn1, y0, y1, c0, c1] {
    if (Slider* o = opacity.get()) {
      o->gameObject()->setActive(false);
      ShopItem::TurnCanvas(o->gameObject(), false);
    }
    setHandleLook(wone.get(), oneLook);
    setAngles(set.get(), turn0);
    setAngles(set2.get(), turn1);
    if (Image* a = set.get()) {
      setPosition(a, {positionOf(a).x, y0});
      a->setColor(c0);
    }
    if (Image* b = set2.get()) {
      setPosition(b, {positionOf(b).x, y1});
      b->setColor(c1);
    }
  });
}

void glitch(Slider* one, Slider* two, Button* x, GameObject* equipped) {
  Camera* camera = Camera::main();
  Glitch* g = camera ? camera->getComponent<Glitch>() : nullptr;
  if (!g) return;
  const Weak<Glitch> wg(g);
  // Slider one drives two fields: a value of 0.5 sets colorDrift to 0.5 and scanLineJitter to 0.2.
  bind(one, g->colorDrift, [wg](float v) {
    if (!wg) return;
    wg->colorDrift = v;
    wg->scanLineJitter = 0.4f * v;
  });
  // The slider covers the jump at five times its size: a verticalJump of 0.1 opens at 0.5.
  bind(two, g->verticalJump / 0.2f, [wg](float v) {
    if (wg) wg->verticalJump = 0.2f * v;
  });
  // A new glitch taken off gets its settings back too, so that it starts as before next time.
  const float drift = g->colorDrift, jump = g->verticalJump;
  onCancel(x, [wg, drift, jump] {
    if (!wg) return;
    wg->colorDrift = drift;
    wg->verticalJump = jump;
  });
  // Whether the effect was already worn is decided now, while the panel is being built, not when
  // cancel is pressed. Only an effect that was absent or inactive at this point is removed on
  // cancel.
  if (!(equipped && equipped->activeSelf()))
    onCancel(x, [] {
      if (FaceManager* fm = FaceManager::Instance()) fm->Remove("GX");
    });
}

// Sizes the first ear and copies the result to the second after every change, so the pair stays
// equal. The sprite's own size is the zero point for both sliders.
void ear(Slider* one, Slider* two, Button* x, FaceManager& fm) {
  Image* first = fm.skin[9].get();
  if (!first) return;
  const ImageRef e0 = fm.skin[9], e1 = fm.skin[10];
  const Vec2 pic = pictureSize(first);
  // The sprite's size is used as a divisor below, so a missing or empty sprite ends the setup
  // here.
  if (pic.x <= 0 || pic.y <= 0) return;
  const Vec2 before = sizeOf(first);
  auto follow = [e0, e1] { setSize(e1.get(), sizeOf(e0.get())); };
  // One unit is a quarter of the sprite's width: with a 200-wide sprite, an ear 250 wide opens at
  // (250 - 200) / 50 = 1. Height works the same way with a fifth.
  bind(one, (before.x - pic.x) / (0.25f * pic.x), [e0, pic, follow](float v) {
    if (Image* i = e0.get()) setSize(i, {pic.x + 0.25f * pic.x * v, sizeOf(i).y});
    follow();
  });
  bind(two, (before.y - pic.y) / (0.2f * pic.y), [e0, pic, follow](float v) {
    if (Image* i = e0.get()) setSize(i, {sizeOf(i).x, pic.y + 0.2f * pic.y * v});
    follow();
  });
  onCancel(x, [e0, e1, before] {
    setSize(e0.get(), before);
    setSize(e1.get(), before);
  });
}

void mole(Slider* one, Slider* two, ColorPicker* cpa, Button* x, const UndoInfo& fs) {
  Image* m = fs.set.get();
  if (!m) return;
  const ImageRef set = fs.set;
  const Weak<Slider> opacity(getOpacitySlider(cpa));
  // The opacity handler whitens the mole: any tint is dropped.
  bind(opacity.get(), m->color().a, [set](float v) {
    if (Image* i = set.get()) i->setColor(Color(1, 1, 1, v + 0.1f));
  });
  const Vec2 at = positionOf(m);
  // An x of 140 opens at 0.5. Below, a y of 25 also opens at (25 + 150) / 350 = 0.5.
  bind(one, at.x / 280.0f, [set](float v) {
    if (Image* i = set.get()) setPosition(i, {280.0f * v, positionOf(i).y});
  });
  bind(two, (at.y + 150.0f) / 350.0f, [set](float v) {
    if (Image* i = set.get()) setPosition(i, {positionOf(i).x, 350.0f * v - 150.0f});
  });
  const Vec2 pic = pictureSize(m);
  // Growth is measured on the width alone and then added to both axes, here and on cancel.
  const float grown = sizeOf(m).x - pic.x;
  // A third slider is needed for the size, since the first two hold the position. Only the copy's
  // handle is turned and only its track tinted, so the shared sliders need no undo for that.
  Slider* three = copySlider(two);
  turnHandle(three, 45);
  tint(three, Color(0.74f, 0.61f, 0.815f, 1));
  // Slider value -0.5 is the sprite's own size and each unit adds 15: a growth of 7.5 opens at 0,
  // and moving to 0.5 makes it 15.
  bind(three, grown / 15.0f - 0.5f, [set, pic](float v) {
    const float s = 15.0f * (v + 0.5f);
    setSize(set.get(), {pic.x + s, pic.y + s});
  });
  const Weak<Slider> wthree(three);
  onCancel(x, [opacity, set, at, pic, grown, wthree] {
    if (Slider* o = opacity.get()) {
      o->gameObject()->setActive(false);
      ShopItem::TurnCanvas(o->gameObject(), false);
    }
    setPosition(set.get(), at);
    setSize(set.get(), {pic.x + grown, pic.y + grown});
    // Removing the copy also returns the group to its wider two-row spacing.
    destroySlider(wthree.get());
  });
}

void nose(Slider* one, Slider* two, Button* x, const UndoInfo& fs, FaceManager& fm) {
  Image* n = fs.set.get();
  if (!n) return;
  const ImageRef set = fs.set;
  const Vec2 before = sizeOf(n);
  const float vert = fm.VertNose;
  turnHandle(one, 45);
  // One slider scales both axes to the same length, starting from the current height: value 1
  // gives 145 by 145.
  bind(one, (before.y - kNose.y) / kNoseStep, [set](float v) {
    setSize(set.get(), {kNoseStep * v + kNose.x, kNoseStep * v + kNose.y});
  });
  const Weak<FaceManager> wfm(&fm);
  // A VertNose of 10 opens at 0.5. The field is stored first because reposeNose works out the
  // height from it.
  bind(two, vert / 20.0f, [wfm](float v) {
    if (!wfm) return;
    wfm->VertNose = 20.0f * v;
    reposeNose(*wfm);
  });
  const Weak<Slider> wone(one);
  onCancel(x, [wone, set, before, vert, wfm] {
    turnHandle(wone.get(), 0);
    setSize(set.get(), before);
    // The handle and size are restored before this test because they do not depend on the face
    // manager; only the vertical offset does.
    if (!wfm) return;
    wfm->VertNose = vert;
    reposeNose(*wfm);
  });
}

void chin(Slider* one, Slider* two, Button* x, FaceManager& fm) {
  Image* c = fm.skin[8].get();
  if (!c) return;
  const ImageRef part = fm.skin[8];
  const Vec2 before = sizeOf(c);
  // Only the height can be changed, so slider one is hidden. It has to be shown again on cancel,
  // because getSliders activates the group but not the individual sliders.
  if (one) one->gameObject()->setActive(false);
  // A chin 485 high opens at (485 - 460) / 25 = 1; the width is left as it is.
  bind(two, (before.y - kChinHeight) / kChinStep, [part](float v) {
    if (Image* i = part.get()) setSize(i, {sizeOf(i).x, kChinStep * v + kChinHeight});
  });
  const Weak<Slider> wone(one);
  onCancel(x, [wone, part, before] {
    if (Slider* s = wone.get()) s->gameObject()->setActive(true);
    setSize(part.get(), before);
  });
}

}  // namespace

// Prepares the two shared sliders, then passes them to the builder for the item kind. A builder
// that finds its picture or effect missing returns without binding anything.
void handleSlidersOnly(ColorPicker* cpa, Button* x, const UndoInfo& fs, itemType it, GameObject* equipped) {
  FaceManager* fm = FaceManager::Instance();
  std::vector<Slider*> sliders = getSliders(cpa);
  if (sliders.size() < 2 || !fm) return;
  Slider* one = sliders[0];
  Slider* two = sliders[1];
  // Old handlers are removed before the switch, so a kind without a builder, or a builder that
  // returns early, does not leave the sliders driving the previous item.
  one->onValueChanged.removeAllListeners();
  two->onValueChanged.removeAllListeners();
  const Weak<GameObject> group(slidersGroup(cpa));
  onCancel(x, [group] {
    if (GameObject* g = group.get()) g->setActive(false);
  });
  switch (it) {
    case itemType::eyelid: eyelid(one, two, cpa, x, fs); break;
    case itemType::GXlitch: glitch(one, two, x, equipped); break;
    case itemType::ear: ear(one, two, x, *fm); break;
    case itemType::mole: mole(one, two, cpa, x, fs); break;
    case itemType::n_se: nose(one, two, x, fs, *fm); break;
    case itemType::CHIN: chin(one, two, x, *fm); break;
    case itemType::HD: sizeSliders(one, two, x, fm->skin[1], kHead, kHeadStep); break;
    case itemType::BY_ODY: sizeSliders(one, two, x, fm->skin[4], kBody, kBodyStep); break;
    default: break;
  }
}

void handleSeparateColors(ColorPicker* cpa, Button* x, const UndoInfo& fs, const std::vector<std::string>& labels) {
  if (!cpa) return;
  Iris* bar = cpa->getLeftRight();
  if (bar) {
    ShopItem::TurnCanvas(bar->gameObject(), true);
    // Missing labels become empty strings, and both paint actions are still passed; one whose
    // target is missing does nothing.
    bar->fillButtons(labels.size() > 0 ? labels[0] : "", labels.size() > 1 ? labels[1] : "",
                     paintFromPicker(fs.set.get(), cpa), paintFromPicker(fs.set2.get(), cpa));
    const Weak<Iris> wbar(bar);
    onCancel(x, [wbar] {
      if (Iris* b = wbar.get()) {
        b->gameObject()->setActive(false);
        ShopItem::TurnCanvas(b->gameObject(), false);
      }
    });
  }
  // The picker opens on the first target's colour. Without a first target, its Color is not
  // changed here. The value is set ahead of Reset, as handleParticle also does.
  if (Image* s = fs.set.get()) cpa->Color = s->color();
  cpa->gameObject()->setActive(true);
  cpa->Reset();
}

// If the effect is registered and found in the scene, the picker is loaded with its colour and
// nothing is added to cancel. Otherwise cancelling removes the effect.
void handleParticle(ColorPicker* cpa, const std::string& kindName, DressManager* dm) {
  if (!cpa) return;
  FaceManager* fm = FaceManager::Instance();
  GameObject* holder = GameObject::findWithTag("Finish");
  GameObject* effect = holder ? holder->find(kindName) : nullptr;
  ParticleSystem* ps = effect ? effect->getComponent<ParticleSystem>() : nullptr;
  if (fm && fm->xtraStuff.count(kindName) && ps) {
    cpa->Color = ps->main.startColor.colorMin;
    cpa->Reset();
    return;
  }
  Button* x = dm ? dm->x.get() : nullptr;
  // The registry lookup above uses the full kind name, but removal uses its first two characters:
  // "GXlitch" would give "GX". A shorter name is used whole.
  const std::string key = kindName.substr(0, 2);
  onCancel(x, [key] {
    if (FaceManager* f = FaceManager::Instance()) f->Remove(key);
  });
}

// These are the same eight kinds that handleSlidersOnly has builders for. Keep both lists in step:
// a kind added only here would reach its default case and get sliders that do nothing.
bool hasOwnPanel(itemType it) {
  switch (it) {
    case itemType::GXlitch: case itemType::n_se: case itemType::eyelid: case itemType::CHIN:
    case itemType::BY_ODY: case itemType::HD: case itemType::ear: case itemType::mole:
      return true;
    default:
      return false;
  }
}

}  // namespace ItemOptions
