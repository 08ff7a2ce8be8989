// FaceManager: putting items on the portrait and taking them off. What differs
// from kind to kind (the rule, the pictures shown or copied, template, parents, positions,
// layers, material, the placements by picture name, how an item comes off) is read from the
// kind registry (src/core/kind_registry.h); this file gives the registry's rules and special
// steps their behaviour.

#include "engine/base/log.h"
#include "engine/gfx/material.h"
#include "engine/scene/game_object.h"
#include "src/core/kind_registry.h"
#include "src/core/vlr_utils.h"
#include "src/portrait/face_effects.h"
#include "src/portrait/face_manager.h"

#include <algorithm>

using engine::GameObject;
using engine::Image;
using engine::Vec2;
using kinds::Part;

namespace {

GameObject* objectOf(const Image* image) { return image ? image->gameObject() : nullptr; }
GameObject* parentOf(const Image* image) { return image ? image->gameObject()->parent() : nullptr; }
int childCountOf(const GameObject* o) { return o ? static_cast<int>(o->childCount()) : 0; }
Vec2 vec(kinds::Point p) { return {p.x, p.y}; }

void moveTo(Image* image, Vec2 p) {
  if (image) image->transform().setAnchoredPosition(p);
}

// Created on first use and shared by all pictures of additive kinds, so changing this material
// would show on every one of them.
const engine::MaterialPtr& additiveMaterial() {
  static const engine::MaterialPtr material = engine::Material::create(engine::Shader::uiAdditive());
  return material;
}

}  // namespace

// Null has three meanings here: the key is not worn, it is a marker without a picture, or its
// picture has been destroyed. Use worn() to ask about the key itself.
Image* FaceManager::wornImage(const std::string& key) const {
  auto it = xtraStuff.find(key);
  return it == xtraStuff.end() ? nullptr : it->second.get();
}

int FaceManager::layerOf(const std::string& key) const {
  Image* image = wornImage(key);
  return image ? image->gameObject()->siblingIndex() : -1;
}

// Derives the hand colour from the nose's colour, with red alone deciding the offset and the gain
// for all channels. For red 0.9, c is 0.145 and k is 1, giving about 0.905; for red 0.2, c is
// 0.018 and k is 1.2, giving about 0.372. Dark skin is thus lifted more, and k rises above 1 only
// below a red of one third. White, also used without a nose, stays white.
engine::Color FaceManager::handSkin() const {
  const engine::Color n = skin[0] ? skin[0]->color() : engine::Color::white();
  const float c = std::clamp((n.r - 0.1f) / 5.5f, 0.0f, 0.15f);
  const float k = std::clamp(1.5f - 1.5f * n.r, 1.0f, 3.0f);
  return {0.15f - c + k * n.r, 0.15f - c + k * n.g, 0.15f - c + k * n.b, 1.0f};
}

// Copies a template picture, places it and registers it as worn. A null parent means the
// template's own parent. An index above 0 is the sibling position, -1 moves the copy to the first
// position, and 0 leaves it where instantiate put it.
Image* FaceManager::newImgAt(const std::string& key, Vec2 pos, Image* dup, GameObject* parent, int index) {
  if (!dup) {
    engine::log::warn("newImgAt(\"{}\"): no template picture", key);
    return nullptr;
  }
  if (!parent) parent = dup->gameObject()->parent();
  GameObject* copy = engine::instantiate(*dup->gameObject(), parent);
  if (index > 0) copy->setSiblingIndex(index);
  else if (index == -1) copy->setSiblingIndex(0);
  copy->transform().setAnchoredPosition(pos);
  copy->transform().setLocalEulerAngles({0, 0, 0});
  Image* image = copy->getComponent<Image>();
  // A second call with the same key registers its copy under the key with "2" added. Pairs depend
  // on this, and so a key left behind in the register would send the next copy to the wrong name.
  xtraStuff[worn(key) ? key + "2" : key] = ImageRef(image);
  // The template may be hidden, rotated or tinted, and the copy takes that over, so rotation,
  // visibility and colour are all set afresh.
  copy->setActive(true);
  if (image) image->setColor(engine::Color::white());
  return image;
}

// Reuses the picture worn under this key, or creates one. A reused picture is only moved: the
// template, parent and index are ignored, so it keeps its place among its siblings.
void FaceManager::setUndoInfo(Vec2 placement, Image* dup, GameObject* parent, int index, const std::string& key,
                              UndoInfo& hm, bool setBefore) {
  if (Image* existing = wornImage(key)) {
    hm.set = existing;
    if (setBefore) hm.before = existing->sprite();
    moveTo(existing, placement);
  } else {
    hm.set = newImgAt(key, placement, dup, parent, index);
  }
}

// Handles three cases: both pictures worn, only the first worn, or none. Whatever is missing is
// created, and both end at their own placement.
void FaceManager::setUndoInfoTwo(Vec2 placement, Vec2 placement2, Image* dup, GameObject* parent, GameObject* parent2,
                                 int index, const std::string& key, UndoInfo& hm, bool setBefore) {
  if (Image* first = wornImage(key)) {
    hm.set = first;
    moveTo(first, placement);
    if (Image* second = wornImage(key + "2")) {
      hm.set2 = second;
      if (setBefore) {
        hm.before2 = second->sprite();
        hm.before = first->sprite();
      }
    } else {
      hm.set2 = newImgAt(key, placement2, dup, parent2, index);
    }
    moveTo(hm.set2.get(), placement2);
    return;
  }
  Image* first = newImgAt(key, placement, dup, parent, index);
  // Must follow the first call, which has registered the key; that is how this copy comes to be
  // stored under the second name.
  Image* second = newImgAt(key, placement2, dup, parent2, index);
  hm.set = first;
  hm.set2 = second;
  // Under one shared parent the first picture is turned around to mirror the second. With
  // different parents both keep the zero rotation from newImgAt.
  if (parent == parent2 && first) first->transform().setLocalEulerAngles({0, 180, 0});
}

void FaceManager::setUIParams(const engine::SpritePtr& newThang, itemType it, UndoInfo& UI, bool setSet2) {
  Image* set = UI.set.get();
  if (!set) return;
  if (kinds::of(it).keepsColour) UI.beforeC = set->color();
  if (!newThang) return;
  set->setSprite(newThang);
  if (VLRUtils::setNative(it, newThang)) set->setNativeSize();
  Image* set2 = UI.set2.get();
  if (!set2) return;
  if (setSet2) set2->setSprite(newThang);
  UI.beforeC2 = set2->color();
  if (VLRUtils::setNative(it, set2->sprite())) set2->setNativeSize();
}

// Takes the second picture's own key, not the base key. Picture and colour are recorded before the
// object is destroyed. The key must go too, as worn() would still find it although the picture is
// gone.
void FaceManager::dropSecond(UndoInfo& UI, const std::string& key) {
  Image* second = wornImage(key);
  if (!second) return;
  UI.before2 = second->sprite();
  UI.beforeC2 = second->color();
  engine::destroy(second->gameObject());
  xtraStuff.erase(key);
}

// ---- the parts a rule names ----------------------------------------------------------------

Image* FaceManager::partImage(Part p) const {
  // Turns a range of Part values into an array index, so the order of the enum must match the
  // arrays: leftBrow is two after leftWhite and gives leftE[2], the eyebrow. Inserting or moving a
  // value inside a range would pick the wrong picture.
  const auto index = static_cast<int>(p);
  if (p >= Part::nose && p <= Part::rightEar)
    return skin[static_cast<std::size_t>(index - static_cast<int>(Part::nose))].get();
  if (p >= Part::leftWhite && p <= Part::leftBrow)
    return leftE[static_cast<std::size_t>(index - static_cast<int>(Part::leftWhite))].get();
  if (p >= Part::rightWhite && p <= Part::rightBrow)
    return rightE[static_cast<std::size_t>(index - static_cast<int>(Part::rightWhite))].get();
  switch (p) {
    case Part::clothes: return clothes.get();
    case Part::hair: return hair.get();
    case Part::bangs: return bangs.get();
    case Part::lips: return lips.get();
    case Part::background: return wornImage("bg");
    default: return nullptr;
  }
}

GameObject* FaceManager::partObject(Part p, const UndoInfo& UI) const {
  switch (p) {
    case Part::none: return nullptr;
    case Part::mouth: return parentOf(lips.get());
    case Part::portrait: return parentOf(hair.get());
    case Part::blushParent: return parentOf(skin[6].get());
    case Part::clothesParent: return parentOf(clothes.get());
    case Part::backgroundParent: return parentOf(wornImage("bg"));
    case Part::firstPicture: return objectOf(UI.set.get());
    default: return objectOf(partImage(p));
  }
}

// ---- layers and placements ------------------------------------------------------------------

int FaceManager::layerValue(const kinds::Layer& layer, const UndoInfo& UI) const {
  using Of = kinds::Layer::Of;
  switch (layer.of) {
    case Of::value: return layer.add;
    case Of::positionOf: {
      const GameObject* o = partObject(layer.part, UI);
      // A missing object counts as position 0, so the result is then just the rule's offset.
      return (o ? o->siblingIndex() : 0) + layer.add;
    }
    case Of::countOf: return childCountOf(partObject(layer.part, UI)) + layer.add;
    // A key without a picture gives -1 plus the offset; layerFor skips such steps before they get
    // here.
    case Of::wornPosition: return layerOf(std::string(layer.key)) + layer.add;
  }
  return layer.add;
}

// The first step whose conditions all hold decides the layer, so the order of the steps matters. A
// step with an empty ifWorn ends the list. A step that also asks for a shown picture name fails
// for markers, as they have no picture. If no step fits, `otherwise` applies.
int FaceManager::layerFor(const kinds::LayerRule& rule, const UndoInfo& UI) const {
  for (const kinds::LayerStep& step : rule.steps) {
    if (step.ifWorn.empty()) break;
    const std::string key(step.ifWorn);
    if (!worn(key) || (!step.andWorn.empty() && !worn(std::string(step.andWorn)))) continue;
    if (!step.showing.empty()) {
      const Image* shown = wornImage(key);
      if (!shown || !shown->sprite() || shown->sprite()->name != step.showing) continue;
    }
    // "the position of K if worn" needs K's picture.
    if (step.layer.of == kinds::Layer::Of::wornPosition && layerOf(std::string(step.layer.key)) < 0) continue;
    return layerValue(step.layer, UI);
  }
  return layerValue(rule.otherwise, UI);
}

// Carries out one placement from the registry. The two move cases need UI.set from an earlier
// step, while `one` and `pair` fill the record themselves.
void FaceManager::place(const kinds::Placement& p, const std::string& key, UndoInfo& UI, bool setBefore) {
  switch (p.pictures) {
    case kinds::Pictures::moveSet:
      moveTo(UI.set.get(), vec(p.at));
      break;
    case kinds::Pictures::moveSetY:
      if (Image* set = UI.set.get()) moveTo(set, {set->transform().anchoredPosition().x, p.at.y});
      break;
    case kinds::Pictures::one:
      setUndoInfo(vec(p.at), partImage(p.templ), partObject(p.parent, UI), layerFor(p.layer, UI), key, UI, setBefore);
      break;
    case kinds::Pictures::pair:
      setUndoInfoTwo(vec(p.at), vec(p.at2), partImage(p.templ), partObject(p.parent, UI), partObject(p.parent2, UI),
                     layerFor(p.layer, UI), key, UI, setBefore);
      break;
  }
  // A single-picture item may replace one that had two, so the leftover second picture is recorded
  // and removed.
  if (p.dropsSecond) dropSecond(UI, secondName(key));
  if (p.reanchor) {
    const auto anchorAt = [](Image* image, kinds::Point anchor, kinds::Point at) {
      if (!image) return;
      // The anchors go first, because an anchored position is measured from them; in the other
      // order the picture would end up somewhere else.
      image->transform().setAnchors(vec(anchor), vec(anchor));
      image->transform().setAnchoredPosition(vec(at));
    };
    anchorAt(UI.set2.get(), p.anchor2, p.anchoredAt2);
    anchorAt(UI.set.get(), p.anchor, p.anchoredAt);
  }
}

void FaceManager::SetPositionSensitiveItem(UndoInfo& UI, const std::string& key, const std::string& name,
                                           bool setBefore) {
  const kinds::Kind* kind = kinds::ofKey(key);
  if (!kind || !kind->positionSensitive) return;
  // A name without a placement leaves the record empty, and setUIParams then has no picture to
  // change.
  if (const kinds::Placement* p = kind->placementFor(name)) place(*p, key, UI, setBefore);
}

// ---- faceSet --------------------------------------------------------------------------------

UndoInfo FaceManager::faceSet(const engine::SpritePtr& newThang, itemType it) {
  UndoInfo record;
  const std::string key = wornItemKey(it, newThang.get());
  if (!newThang || key.empty()) return record;
  bool done = false;
  applyKind(newThang, it, key, record, done);
  if (!done) setUIParams(newThang, it, record, true);
  lastUndo_ = record;
  return record;
}

void FaceManager::applyKind(const engine::SpritePtr& newThang, itemType it, const std::string& key, UndoInfo& UI,
                            bool& done) {
  using kinds::Rule;
  const kinds::Kind& kind = kinds::of(it);
  const std::string& name = newThang->name;
  const std::string kindKey(kind.key());
  // Both are read before the rule runs, because the rule may register the key; afterwards a first
  // wearing could not be told from a repeated one.
  const bool keyWasWorn = worn(key);
  const bool kindWasWorn = worn(kindKey);

  switch (kind.rule) {
    case Rule::fixed: {
      Image* set = partImage(kind.set);
      UI.set = set;
      if (kind.set2 != Part::none) UI.set2 = partImage(kind.set2);
      // The old picture has to be taken here, as setUIParams later puts the new one in its place.
      if (kind.keepBefore && set) UI.before = set->sprite();
      if (kind.registers && set) {
        set->gameObject()->setActive(true);
        xtraStuff[key] = ImageRef(set);
      }
      if (const kinds::Placement* p = kind.placementFor(name)) place(*p, key, UI, true);
      break;
    }
    case Rule::created: place(kind.place, key, UI, true); break;
    case Rule::named: SetPositionSensitiveItem(UI, key, name, true); break;
    // Registered under the kind's key, so another water picture reuses the same worn entry instead
    // of adding one.
    case Rule::water: place(kind.place, kindKey, UI, true); break;
    case Rule::background:
      if (Image* background = partImage(Part::background)) {
        UI.set = background;
        UI.before = background->sprite();
        UI.beforeC = background->color();
        // A background has no second picture, so the second colour field carries the camera's
        // colour for undo.
        UI.beforeC2 = FaceEffects::cameraBackground();
        // The tint is reset only when the picture changes; choosing the same background again
        // keeps its colour.
        if (!UI.before || UI.before->name != name) background->setColor(engine::Color::white());
      }
      break;
    case Rule::marker:
      // For a marker, `before` holds the new picture itself, not an earlier one.
      if (kind.keepsPicture) UI.before = newThang;
      // The glitch registers the kind's key itself, once.
      if (kind.special != kinds::Special::glitch) xtraStuff[key] = ImageRef();
      break;
  }
  // Runs after the rule, which is what fills set and set2.
  if (kind.material == kinds::Material::additive)
    for (Image* i : {UI.set.get(), UI.set2.get()})
      if (i) i->setMaterial(additiveMaterial());
  specialStep(newThang, kind, key, UI, keyWasWorn, kindWasWorn, done);
}

void FaceManager::specialStep(const engine::SpritePtr& newThang, const kinds::Kind& kind, const std::string& key,
                              UndoInfo& UI, bool keyWasWorn, bool kindWasWorn, bool& done) {
  using kinds::Special;
  const std::string& name = newThang->name;
  const std::string kindKey(kind.key());
  switch (kind.special) {
    case Special::none: break;
    case Special::hairSize:
      // The size is packed into a colour field and must be read now, before setUIParams may give
      // the hair its native size.
      if (Image* h = UI.set.get()) {
        UI.beforeC2 = UndoInfo::encodeHairSize(h->transform().size());
        UI.beforeC2.a = 0;
      }
      break;
    case Special::lipsColour:
      if (Image* l = lips.get()) UI.beforeC2 = l->color();
      break;
    case Special::moleAtOnce:
      // Only a mole worn for the first time gets its centred pivot here. `done` stays false, so
      // setUIParams still follows.
      if (!keyWasWorn)
        if (Image* m = UI.set.get()) {
          m->setSprite(newThang);
          m->transform().setPivot({0.5f, 0.5f});
          m->setNativeSize();
        }
      break;
    case Special::removePattern: FaceEffects::removePattern(UI.set.get()); break;
    case Special::water:
    case Special::waterfall:
      if (Image* i = UI.set.get()) {
        if (kind.special == Special::water) FaceEffects::ensureWater(*i);
        else if (auto light = FaceEffects::ensureWaterfall(*i)) UI.beforeC = *light;
        i->setSprite(nullptr);
        // The copy takes the kind's name in place of its template's; dump() and the log line in
        // Remove() show it.
        i->gameObject()->setName(kindKey);
        // The picture is shown here rather than at its pixel size: the copy keeps the
        // background's stretch, so the animated water covers the whole background.
        if (kind.special == Special::water) UI.beforeC = i->color();
        i->setSprite(newThang);
        // Keeps setUIParams from running, which could resize the picture and overwrite the colour
        // just recorded.
        done = true;
      }
      break;
    case Special::glitch:
      // While the glitch is worn, choosing it again leaves the running effect as it is.
      if (!kindWasWorn) {
        FaceEffects::enableGlitch(0.25f);
        xtraStuff[kindKey] = ImageRef();
      }
      break;
    case Special::wings:
      // The swing height belongs to the picture's name, so wings without a placement get no wing
      // component here.
      if (const kinds::Placement* p = kind.placementFor(name))
        FaceEffects::ensureWings(UI.set.get(), UI.set2.get(), p->wingLimit);
      break;
    case Special::hands: wearHands(newThang, kind, key, UI, kindWasWorn, done); break;
    case Special::cyborg: {
      // Puts the picture second among its siblings, whatever layer the placement gave it.
      if (Image* s = UI.set.get()) s->gameObject()->setSiblingIndex(1);
      if (!kindWasWorn) {
        // The second picture shows once it has come from the body bundle; until then (and for
        // good when it cannot be had) the item is its first picture alone.
        engine::Weak<Image> set2 = UI.set2;
        // Hidden because it is still a copy of its template's picture. The callback holds only a
        // weak reference, since the item may be taken off before the bundle answers.
        if (Image* s2 = set2.get()) s2->gameObject()->setActive(false);
        FaceEffects::requestSecondPicture(secondName(kind.name), std::string(kind.folder),
                                          [set2](engine::SpritePtr second) {
                                            Image* s2 = set2.get();
                                            if (!s2 || !second) return;
                                            s2->setSprite(second);
                                            s2->gameObject()->setActive(true);
                                          });
      }
      // Called with false so that the first picture is not copied onto the second, which comes
      // from the request.
      setUIParams(newThang, kind.kind, UI, false);
      done = true;
      break;
    }
  }
}

// Separates two sorts of hands by their placement. Those that only move a picture are finished at
// once and leave the rest to setUIParams. Hands of two pictures set `done`, so nothing changes on
// the portrait until the request is answered.
void FaceManager::wearHands(const engine::SpritePtr& newThang, const kinds::Kind& kind, const std::string& key,
                            UndoInfo& UI, bool handWorn, bool& done) {
  const std::string& name = newThang->name;
  const kinds::Placement* p = kind.placementFor(name);
  if (!p) return;
  if (p->pictures == kinds::Pictures::moveSet) {
    // The skin tint is given only to a newly worn hand, so changing between hands keeps the
    // present colour.
    if (!handWorn && UI.set) UI.set->setColor(handSkin());
    SetPositionSensitiveItem(UI, key, name, true);
    return;
  }
  // A two-picture hand waits for its second picture.
  done = true;
  // The callback may run after faceSet has returned and its record is gone, so it works on a copy
  // and not on the reference.
  const UndoInfo base = UI;
  const itemType it = kind.kind;
  const std::string kindKey(kind.key());
  engine::Weak<FaceManager> self(this);
  FaceEffects::requestSecondPicture(secondName(name), std::string(kind.folder),
                                    [self, base, newThang, name, handWorn, it, kindKey](engine::SpritePtr second) {
    FaceManager* fm = self.get();
    // The portrait itself may have been destroyed while the request was under way.
    if (!fm) return;
    UndoInfo later = base;
    // Without its second picture (no bundle) the hand stays a single picture.
    if (second) {
      // Finds or creates the second picture, so it must come before set2 is read.
      fm->SetPositionSensitiveItem(later, kindKey, name, true);
      if (Image* s2 = later.set2.get()) {
        if (!handWorn) s2->setColor(fm->handSkin());
        s2->setSprite(second);
      }
    }
    // With false the second picture stays as set above, and only the first one gets newThang.
    fm->setUIParams(newThang, it, later, false);
    fm->lastUndo_ = later;
  });
}

// ---- Remove and getImage --------------------------------------------------------------------

void FaceManager::Remove(const std::string& key) {
  using kinds::Removal;
  const kinds::Kind* kind = kinds::ofKey(key);
  const Removal removal = kinds::removalOf(key);
  if (removal == Removal::never) return;
  auto found = xtraStuff.find(key);
  // Entries with a living picture are handled in this block. Markers, unknown keys and pictures
  // already destroyed go on to the switch below.
  if (found != xtraStuff.end() && found->second) {
    Image* picture = found->second.get();
    engine::log::info("removoing {} at {}", key, picture->gameObject()->name());
    if (kind && kind->alwaysWorn) return;
    if (removal == Removal::hide) {
      // A hidden picture stays in existence, so the fixed rule in applyKind can switch it on again
      // and register it anew.
      picture->gameObject()->setActive(false);
      xtraStuff.erase(key);
      return;
    }
    engine::destroy(picture->gameObject());
    // The second picture goes with the first, and both keys are erased; otherwise the second name
    // would still count as worn.
    if (Image* second = wornImage(secondName(key))) {
      engine::destroy(second->gameObject());
      xtraStuff.erase(key);
      xtraStuff.erase(secondName(key));
      return;
    }
    if (kind && !kind->effectObject.empty()) FaceEffects::destroyEffect(std::string(kind->effectObject));
    xtraStuff.erase(key);
    return;
  }
  switch (removal) {
    case Removal::cameraEffect: FaceEffects::disableCameraEffect(kind->cameraEffect); break;
    case Removal::gradient: FaceEffects::removeGradient(bangs.get(), hair.get()); break;
    // The object under the effects holder carries the worn key as its name.
    case Removal::particles: FaceEffects::destroyEffect(key); break;
    default: break;
  }
  xtraStuff.erase(key);
}

Image* FaceManager::getImage(const std::string& key) {
  // The fixed parts win over the register. If the key names a part whose picture is missing, the
  // result is null and the register is not asked.
  if (const Part part = kinds::partOfKey(key); part != Part::none) return partImage(part);
  return wornImage(key);
}
