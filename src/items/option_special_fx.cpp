// The options of the special kinds: water and waterfall over the background, the four-colour
// gradient on the hair, the background, and the four screen effects of the main camera
// (threshold, bloom, colour ramp, colour tint). Each reads the effect's settings, wires the
// panel to change them at once, and puts them back on cancel, or takes a new effect off.

#include "src/items/item_options.h"

#include "engine/fx/bloom_effect.h"
#include "engine/fx/ramp_effect.h"
#include "engine/fx/soft_mask.h"
#include "engine/fx/threshold_effect.h"
#include "engine/io/prefs.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "src/dressup/color_picker.h"
#include "src/dressup/dress_manager.h"
#include "src/dressup/iris.h"
#include "src/effects/color_fx.h"
#include "src/effects/four_gradient.h"
#include "src/effects/waterfall_script.h"
#include "src/items/option_panel.h"
#include "src/items/shop_item.h"
#include "src/lang/vlr_lang.h"
#include "src/portrait/face_manager.h"

using namespace engine;
using namespace OptionPanel;

namespace ItemOptions {
namespace {

using Action = std::function<void()>;

// Without a portrait there is nothing to take the item off, so the call does nothing.
void takeOff(const std::string& key) {
  if (FaceManager* fm = FaceManager::Instance()) fm->Remove(key);
}

// Finds the effect on the main camera, or adds one there, so a later call gets the same component
// back. Null when there is no main camera. A result that is not null may be brand new or may be
// switched off, which is why the callers enable it themselves.
template <class T>
T* onCamera() {
  Camera* camera = Camera::main();
  if (!camera) return nullptr;
  T* effect = camera->getComponent<T>();
  return effect ? effect : camera->gameObject()->addComponent<T>();
}

// An index past the end gives an empty text, so a label list that is too short leaves a button
// blank instead of reading out of bounds.
std::string label(const std::vector<std::string>& labels, std::size_t i) { return i < labels.size() ? labels[i] : ""; }

// Hides the opacity slider and the toggle bar and switches their fade group off.
void tidyOnCancel(Button* x, ColorPicker* cpa, Slider* opacity) {
  // The cancel handler runs long after this call returns, so it holds weak handles and skips
  // whichever control is gone by then.
  const Weak<Slider> wopacity(opacity);
  const Weak<Iris> wbar(toggleBar(cpa));
  onCancel(x, [wopacity, wbar] {
    if (Slider* o = wopacity.get()) o->gameObject()->setActive(false);
    if (Iris* b = wbar.get()) {
      b->gameObject()->setActive(false);
      // The fade group sits on the bar's parent, not on the bar, so deactivating the bar would
      // leave the group as it was.
      ShopItem::TurnCanvas(b->gameObject(), false);
    }
  });
}

// The bar with two targets of which the first follows the picker: the picker starts on that
// target's colour, and the second is picked by pressing it.
Iris* twoTargets(ColorPicker* cpa, const std::vector<std::string>& labels, std::size_t first, Action a, Action b) {
  Iris* bar = cpa->getLeftRight();
  if (!bar) return nullptr;
  // Switches the parent's fade group back on, the counterpart of what tidyOnCancel does when the
  // change is cancelled.
  ShopItem::TurnCanvas(bar->gameObject(), true);
  bar->fillButtons(label(labels, first), label(labels, first + 1), std::move(a), std::move(b));
  if (bar->imgs.size() > 1)
    if (Image* second = bar->imgs[1].get()) second->setColor(Iris::kUnselected);
  return bar;
}

// Works in two ways. For a worn item it only starts the picker on the item's present colour and
// adds no cancel handler. For a new one it leaves the picker's colour alone and adds a handler
// that removes the item again.
void water(ColorPicker* cpa, Button* x, const UndoInfo& fs, bool worn, const char* key) {
  if (worn) {
    if (Image* set = fs.set.get()) {
      if (std::string(key) == "wf") {
        // The waterfall's colour is held by its script, so it is read from there and not from the
        // image.
        if (auto* fall = set->getComponent<WaterfallScript>()) cpa->Color = fall->LightColor;
      } else {
        cpa->Color = set->color();
      }
    }
    cpa->Reset();
    return;
  }
  const std::string k = key;
  onCancel(x, [k] {
    FaceManager* fm = FaceManager::Instance();
    if (!fm) return;
    // Both halves are needed: the entry under the key goes, and so does the child object of that
    // name. With the entry left behind, the portrait would still list an item it no longer has.
    fm->xtraStuff.erase(k);
    if (GameObject* o = fm->gameObject()->find(k)) destroy(o);
  });
}

// Edits the gradient on the bangs, adding one if there is none. All four corners share one picker:
// pressing a target on the bar runs its corner handler, which copies the picker's colour into that
// corner. Without bangs nothing is wired.
void gradient(ColorPicker* cpa, Button* x) {
  FaceManager* fm = FaceManager::Instance();
  Image* bangs = fm ? fm->bangs.get() : nullptr;
  if (!bangs) return;
  FourGradient* g = bangs->getComponent<FourGradient>();
  // Whether the bangs wear a gradient decides, not the button's marker.
  const bool existed = g != nullptr;
  if (existed) {
    cpa->Color = g->Color1;
    const Weak<FourGradient> wg(g);
    // Copies taken now, before any handler can write to the gradient; reading the fields at cancel
    // time would give back the edited values.
    const Color c1 = g->Color1, c2 = g->Color2, c3 = g->Color3, c4 = g->Color4;
    const float opacity = g->opacity;
    onCancel(x, [wg, c1, c2, c3, c4, opacity] {
      FourGradient* f = wg.get();
      if (!f) return;
      f->Color1 = c1;
      f->Color2 = c2;
      f->Color3 = c3;
      f->Color4 = c4;
      f->opacity = opacity;
      f->updateParams();
    });
  } else {
    // Done only when the gradient is new: the mask on the bangs and their first child are switched
    // off before the gradient is added.
    if (auto* mask = bangs->getComponent<SoftMask>()) mask->setEnabled(false);
    if (GameObject* shine = bangs->gameObject()->child(0)) shine->setActive(false);
    g = bangs->gameObject()->addComponent<FourGradient>();
    // The back hair draws with the same material, so both show one gradient.
    if (Image* hair = fm->hair.get()) hair->setMaterial(bangs->material());
    cpa->Color = g->Color1;
    onCancel(x, [] { takeOff("FR"); });
  }
  const Weak<FourGradient> wg(g);
  const Weak<ColorPicker> picker(cpa);
  // Makes the handler for corner n, from 1 to 4. Any n other than 1, 2 or 3 ends up at Color4. The
  // number is captured by value, so each of the four handlers keeps its own.
  auto corner = [wg, picker](int n) {
    return [wg, picker, n] {
      FourGradient* f = wg.get();
      if (!f || !picker) return;
      Color* c = n == 1 ? &f->Color1 : n == 2 ? &f->Color2 : n == 3 ? &f->Color3 : &f->Color4;
      *c = picker->Color;
      f->updateSingleParam(n);
    };
  };
  const std::vector<std::string> labels = VLRLang::BottomTopLeftRight(Prefs::getInt("Lang"));
  Iris* bar = twoTargets(cpa, labels, 0, corner(1), corner(2));
  if (bar) {
    // Stays null for a new gradient, so the bar gets a remove button only when there was a
    // gradient before this press.
    Button* remove = nullptr;
    if (existed)
      if (GameObject* group = removeGroup(cpa))
        if (GameObject* r = group->child(0)) remove = r->getComponent<Button>();
    bar->fill2MoreButtons(label(labels, 2), label(labels, 3), corner(3), corner(4), x, remove);
    // Starts at 2 because twoTargets has already dimmed the second target, and the first stays lit
    // as the one the picker follows.
    for (std::size_t i = 2; i < bar->imgs.size(); ++i)
      if (Image* b = bar->imgs[i].get()) b->setColor(Iris::kUnselected);
  }
  Slider* opacity = getOpacitySlider(cpa);
  // The slider's full travel covers opacities up to 0.9 only. An opacity of 0.45 puts the slider
  // at 0.5, and moving it to 1 stores 0.9. The start value and the handler must use the same
  // factor, or the gradient would jump at the first touch.
  bind(opacity, g->opacity / 0.9f, [wg](float v) {
    if (!wg) return;
    wg->opacity = 0.9f * v;
    wg->updateParams();
  });
  tidyOnCancel(x, cpa, opacity);
  cpa->Reset();
  if (bar) bar->setListeners(0);
}

// Two colours and a strength: color1 is the light target and color0 the dark one. Each handler
// writes its field and then calls updateColor.
void threshold(ColorPicker* cpa, Button* x, bool worn) {
  ThresholdEffect* t = onCamera<ThresholdEffect>();
  if (!t) return;
  const Weak<ThresholdEffect> wt(t);
  // A new effect taken off gets its settings back too, so that it starts as before next time.
  const Color dark = t->color0, light = t->color1;
  const float strength = t->opacity;
  // The values are captured before the picker, bar and slider are wired below, so cancel brings
  // back what the effect had when the panel opened.
  onCancel(x, [wt, dark, light, strength] {
    if (!wt) return;
    wt->color0 = dark;
    wt->color1 = light;
    wt->opacity = strength;
    wt->updateColor();
  });
  if (!worn) onCancel(x, [] { takeOff("BN"); });
  // The light colour is the bar's first target, so the picker has to start on color1.
  cpa->Color = t->color1;
  cpa->Reset();
  const Weak<ColorPicker> picker(cpa);
  Iris* bar = twoTargets(cpa, VLRLang::LightDark(Prefs::getInt("Lang")), 0,
                         [wt, picker] {
                           if (!wt || !picker) return;
                           wt->color1 = picker->Color;
                           wt->updateColor();
                         },
                         [wt, picker] {
                           if (!wt || !picker) return;
                           wt->color0 = picker->Color;
                           wt->updateColor();
                         });
  Slider* opacity = getOpacitySlider(cpa);
  bind(opacity, t->opacity, [wt](float v) {
    if (!wt) return;
    wt->opacity = v;
    wt->updateColor();
  });
  tidyOnCancel(x, cpa, opacity);
  // The component found on the camera may be disabled, so it is enabled whether or not the item
  // was worn.
  t->setEnabled(true);
  if (bar) bar->setListeners(0);
}

// Has no colour, so it uses the two plain sliders: the first sets the radius, the second the
// intensity. With no camera or fewer than two sliders it returns before adding any cancel handler.
void bloom(ColorPicker* cpa, Button* x, bool worn) {
  BloomEffect* b = onCamera<BloomEffect>();
  std::vector<Slider*> sliders = getSliders(cpa);
  if (!b || sliders.size() < 2) return;
  Slider* one = sliders[0];
  Slider* two = sliders[1];
  const Weak<BloomEffect> wb(b);
  const float intensity = b->intensity, radius = b->radius;
  onCancel(x, [wb, intensity, radius] {
    if (!wb) return;
    wb->intensity = intensity;
    wb->radius = radius;
    wb->updateParam();
  });
  if (!worn) onCancel(x, [] { takeOff("BM"); });
  // The start value is the inverse of the handler's formula, which comes to 3v + 4: v of -1, 0 and
  // 1 give a radius of 1, 4 and 7, and a radius of 4 puts the slider at 4 - 1 = 3, 3 / 3 - 1 = 0.
  // Change one formula and the other must follow.
  bind(one, (b->radius - 1.0f) / 3.0f - 1.0f, [wb](float v) {
    if (!wb) return;
    wb->radius = (0.5f * v + 0.5f) * 6.0f + 1.0f;
    wb->updateParam();
  });
  // Again a pair of inverses: v of -1, 0 and 1 give an intensity of 0, 0.15 and 0.3, and 0.15 puts
  // the slider back at 0.
  bind(two, b->intensity / 0.15f - 1.0f, [wb](float v) {
    if (!wb) return;
    wb->intensity = (0.5f * v + 0.5f) * 0.3f;
    wb->updateParam();
  });
  const Weak<GameObject> group(slidersGroup(cpa));
  onCancel(x, [group] {
    if (GameObject* g = group.get()) g->setActive(false);
  });
}

// Built like threshold, with firstColor as the bar's first target and secondColor as its second.
void ramp(ColorPicker* cpa, Button* x, bool worn) {
  RampEffect* r = onCamera<RampEffect>();
  if (!r) return;
  const Weak<RampEffect> wr(r);
  const Color first = r->firstColor, second = r->secondColor;
  const float strength = r->opacity;
  onCancel(x, [wr, first, second, strength] {
    if (!wr) return;
    wr->firstColor = first;
    wr->secondColor = second;
    wr->opacity = strength;
    wr->updateColors();
  });
  if (worn) {
    cpa->Color = r->firstColor;
  } else {
    onCancel(x, [] { takeOff("RP"); });
    // A new ramp opens the picker on opaque blue, whatever firstColor the component holds.
    cpa->Color = Color(0, 0, 1, 1);
  }
  const Weak<ColorPicker> picker(cpa);
  Iris* bar = twoTargets(cpa, VLRLang::BottomTop(Prefs::getInt("Lang")), 0,
                         [wr, picker] {
                           if (!wr || !picker) return;
                           wr->firstColor = picker->Color;
                           wr->updateColors();
                         },
                         [wr, picker] {
                           if (!wr || !picker) return;
                           wr->secondColor = picker->Color;
                           wr->updateColors();
                         });
  Slider* opacity = getOpacitySlider(cpa);
  bind(opacity, r->opacity, [wr](float v) {
    if (!wr) return;
    wr->opacity = v;
    wr->updateColors();
  });
  tidyOnCancel(x, cpa, opacity);
  cpa->Reset();
  if (bar) bar->setListeners(0);
  r->setEnabled(true);
}

// The one camera effect here with a single colour. It needs no target bar and listens to the
// picker directly.
void tint(ColorPicker* cpa, Button* x, bool worn) {
  ColorFX* fx = onCamera<ColorFX>();
  if (!fx) return;
  const Weak<ColorFX> wfx(fx);
  const Color before = fx->color;
  const float amount = fx->Amount;
  onCancel(x, [wfx, before, amount] {
    if (!wfx) return;
    wfx->color = before;
    wfx->Amount = amount;
    wfx->updateColor();
  });
  if (worn) {
    cpa->Color = fx->color;
  } else {
    onCancel(x, [] { takeOff("CX"); });
    cpa->Color = Color(0.4f, 0.4f, 0.4f, 1);
  }
  cpa->Reset();
  // Listeners added earlier are cleared first, so a change of the picker drives the tint and not
  // also whatever was edited before.
  cpa->clearUpdateColor();
  const Weak<ColorPicker> picker(cpa);
  cpa->addUpdateColor([wfx, picker] {
    if (!wfx || !picker) return;
    wfx->color = picker->Color;
    wfx->updateColor();
  });
  Slider* opacity = getOpacitySlider(cpa);
  bind(opacity, fx->Amount, [wfx](float v) {
    if (!wfx) return;
    wfx->Amount = v;
    wfx->updateColor();
  });
  // tidyOnCancel does not fit here, since it fades the bar's group; this handler switches off the
  // group on the slider's parent.
  const Weak<Slider> wopacity(opacity);
  onCancel(x, [wopacity] {
    if (Slider* o = wopacity.get()) {
      o->gameObject()->setActive(false);
      ShopItem::TurnCanvas(o->gameObject(), false);
    }
  });
  fx->setEnabled(true);
}

}  // namespace

// Called by ShopItem::press after faceSet has put the item on. It picks the options for the kind,
// shows the picker and ends in colorPick with the same undo data. Without a picker or a cancel
// button only colorPick runs.
void SpecialFX(itemType it, DressManager* dm, const UndoInfo& fs, GameObject* equipped) {
  if (!dm) return;
  ColorPicker* cpa = dm->cpa.get();
  Button* x = dm->x.get();
  if (!cpa || !x) {
    dm->colorPick(fs, it, equipped);
    return;
  }
  // Read before the marker is handed to colorPick. A marker that is gone counts as not worn, so
  // cancel then takes the item off.
  const bool worn = equipped && equipped->activeSelf();
  switch (it) {
    case itemType::wdEluxeScript: water(cpa, x, fs, worn, "wd"); break;
    case itemType::wfFallScript: water(cpa, x, fs, worn, "wf"); break;
    case itemType::FRGradient: gradient(cpa, x); break;
    case itemType::BNry: threshold(cpa, x, worn); break;
    case itemType::BMlm:
      bloom(cpa, x, worn);
      dm->colorPick(fs, it, equipped);
      // bloom does not enable the effect itself, unlike the other three camera effects, so it is
      // done here, after colorPick.
      if (BloomEffect* b = onCamera<BloomEffect>()) b->setEnabled(true);
      // The picker stays hidden: bloom has no colour.
      return;
    case itemType::RPamp: ramp(cpa, x, worn); break;
    case itemType::CXolor: tint(cpa, x, worn); break;
    default: break;
  }
  cpa->gameObject()->setActive(true);
  dm->colorPick(fs, it, equipped);
}

}  // namespace ItemOptions
