// FaceManager: putting items on the portrait and taking them off. Each kind has its rule:
// fixed parts only change their picture; most extras are copies of a template picture made
// on first use at a fixed position and layer; a few are placed by the picture's name;
// effects only register a marker.

#include "engine/base/log.h"
#include "engine/gfx/material.h"
#include "engine/scene/game_object.h"
#include "src/core/vlr_utils.h"
#include "src/portrait/face_effects.h"
#include "src/portrait/face_manager.h"

#include <algorithm>

using engine::GameObject;
using engine::Image;
using engine::Vec2;

namespace {

GameObject* objectOf(const FaceManager::ImageRef& ref) { return ref ? ref->gameObject() : nullptr; }
GameObject* objectOf(Image* image) { return image ? image->gameObject() : nullptr; }
int siblingIndexOf(const FaceManager::ImageRef& ref) { return ref ? ref->gameObject()->siblingIndex() : 0; }
int childCountOf(GameObject* o) { return o ? static_cast<int>(o->childCount()) : 0; }
int childCountOf(const FaceManager::ImageRef& ref) { return childCountOf(objectOf(ref)); }

void moveTo(Image* image, Vec2 p) {
  if (image) image->transform().setAnchoredPosition(p);
}

const engine::MaterialPtr& additiveMaterial() {
  static const engine::MaterialPtr material = engine::Material::create(engine::Shader::uiAdditive());
  return material;
}

}  // namespace

Image* FaceManager::wornImage(const std::string& key) const {
  auto it = xtraStuff.find(key);
  return it == xtraStuff.end() ? nullptr : it->second.get();
}

int FaceManager::layerOf(const std::string& key) const {
  Image* image = wornImage(key);
  return image ? image->gameObject()->siblingIndex() : -1;
}

engine::Color FaceManager::handSkin() const {
  const engine::Color n = skin[0] ? skin[0]->color() : engine::Color::white();
  const float c = std::clamp((n.r - 0.1f) / 5.5f, 0.0f, 0.15f);
  const float k = std::clamp(1.5f - 1.5f * n.r, 1.0f, 3.0f);
  return {0.15f - c + k * n.r, 0.15f - c + k * n.g, 0.15f - c + k * n.b, 1.0f};
}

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
  xtraStuff[worn(key) ? key + "2" : key] = ImageRef(image);
  copy->setActive(true);
  if (image) image->setColor(engine::Color::white());
  return image;
}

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
  Image* second = newImgAt(key, placement2, dup, parent2, index);
  hm.set = first;
  hm.set2 = second;
  if (parent == parent2 && first) first->transform().setLocalEulerAngles({0, 180, 0});
}

void FaceManager::setUIParams(const engine::SpritePtr& newThang, itemType it, UndoInfo& UI, bool setSet2) {
  Image* set = UI.set.get();
  if (!set) return;
  if (it != itemType::wfFallScript && it != itemType::bg) UI.beforeC = set->color();
  if (!newThang) return;
  set->setSprite(newThang);
  if (VLRUtils::setNative(it, newThang)) set->setNativeSize();
  Image* set2 = UI.set2.get();
  if (!set2) return;
  if (setSet2) set2->setSprite(newThang);
  UI.beforeC2 = set2->color();
  if (VLRUtils::setNative(it, set2->sprite())) set2->setNativeSize();
}

void FaceManager::dropSecond(UndoInfo& UI, const std::string& key) {
  Image* second = wornImage(key);
  if (!second) return;
  UI.before2 = second->sprite();
  UI.beforeC2 = second->color();
  engine::destroy(second->gameObject());
  xtraStuff.erase(key);
}

void FaceManager::SetPositionSensitiveItem(UndoInfo& UI, const std::string& key, const std::string& name,
                                           bool setBefore) {
  Image* blushT = skin[6].get();
  Image* clothesT = clothes.get();
  GameObject* clothesParent = clothesT ? clothesT->gameObject()->parent() : nullptr;
  GameObject* blushParent = blushT ? blushT->gameObject()->parent() : nullptr;
  const auto ifWorn = [&](const char* k, int otherwise) {
    const int l = layerOf(k);
    return l >= 0 ? l : otherwise;
  };

  if (key == "WI") {
    const float y = name == "WIangel" ? -522.0f : -400.0f;
    GameObject* portrait = objectOf(hair) ? objectOf(hair)->parent() : nullptr;
    setUndoInfoTwo({-110, y}, {124.5f, y}, blushT, portrait, portrait, 1, key, UI, setBefore);
  } else if (key == "ct") {
    const int layer = layerOf("un") >= 0 ? layerOf("un") : ifWorn("ve", childCountOf(blushParent));
    if (name == "ctcr") setUndoInfoTwo({-101, 614.2f}, {101, 614.2f}, blushT, nullptr, nullptr, layer, key, UI, setBefore);
    else if (name == "ctband") setUndoInfoTwo({-201, 600.2f}, {201, 600.2f}, blushT, nullptr, nullptr, layer, key, UI, setBefore);
  } else if (key == "St") {
    const int layer = siblingIndexOf(skin[0]) + 1;
    if (name == "StDVA") {
      setUndoInfoTwo({-215.1f, -156}, {215.1f, -156}, blushT, nullptr, nullptr, layer, key, UI, setBefore);
    } else {
      setUndoInfo({215.1f, -156}, blushT, nullptr, layer, key, UI, setBefore);
      dropSecond(UI, "St2");
    }
  } else if (key == "ch") {
    const int atBow = ifWorn("BO", 0);
    if (name == "choker") setUndoInfo({10.37823f, 531}, clothesT, nullptr, -1, key, UI, setBefore);
    else if (name == "chokerbow") setUndoInfo({10.37823f, 12.9f}, clothesT, nullptr, atBow, key, UI, setBefore);
    else if (name == "chsf") setUndoInfo({-26.94f, 3.26f}, clothesT, nullptr, childCountOf(clothesParent), key, UI, setBefore);
    else if (name == "chokerbell") setUndoInfo({6, 384}, clothesT, nullptr, atBow, key, UI, setBefore);
    else if (name == "chokerheart") setUndoInfo({2.7f, 507}, clothesT, nullptr, atBow, key, UI, setBefore);
    else if (name == "chokerthrone") setUndoInfo({8.8f, 438.51f}, clothesT, nullptr, atBow, key, UI, setBefore);
  } else if (key == "BO") {
    Image* choker = wornImage("ch");
    const bool scarf = choker && choker->sprite() && choker->sprite()->name == "chsf";
    const int layer = scarf ? layerOf("ch") : childCountOf(clothesParent);
    setUndoInfo(name == "BOW" ? Vec2{10.378f, 453} : Vec2{0, 0}, clothesT, nullptr, layer, key, UI, setBefore);
  } else if (key == "HA") {
    struct One {
      const char* name;
      Vec2 at;
    };
    static const One kOne[] = {{"HAheart", {0, -882}}, {"HAmiddle", {-53.6f, -678.4f}},
                               {"HApeace", {-304.2f, -289.1f}}, {"HAswipe", {389.8f, -163.1f}}};
    for (const One& one : kOne)
      if (name == one.name) {
        moveTo(UI.set.get(), one.at);
        dropSecond(UI, "HA2");
        return;
      }
    GameObject* headObject = objectOf(skin[1]);
    if (name == "HAmilk")
      setUndoInfoTwo({-178.7f, -483.1f}, {-156.2f, 187.2f}, blushT, headObject, objectOf(UI.set.get()), 4, key, UI, setBefore);
    else if (name == "HApaw")
      setUndoInfoTwo({10.2f, -490.3f}, {-29.5f, 456.2f}, blushT, headObject, objectOf(UI.set.get()), 4, key, UI, setBefore);
  }
}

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
  using T = itemType;
  Image* blushT = skin[6].get();
  GameObject* blushParent = objectOf(blushT) ? objectOf(blushT)->parent() : nullptr;
  Image* browT = rightE[2].get();
  const auto keep = [&](Image* image) {
    UI.set = image;
    if (image) UI.before = image->sprite();
  };
  const auto pair = [&](const ImageRef& a, const ImageRef& b, bool before) {
    UI.set = a;
    UI.set2 = b;
    if (before && a) UI.before = a->sprite();
  };
  const auto ifWorn = [&](const char* k, int otherwise) {
    const int l = layerOf(k);
    return l >= 0 ? l : otherwise;
  };
  const auto one = [&](Vec2 p, Image* templ, GameObject* parent, int layer) {
    setUndoInfo(p, templ, parent, layer, key, UI, true);
  };
  const auto two = [&](Vec2 p, Vec2 p2, Image* templ, GameObject* parent, GameObject* parent2, int layer) {
    setUndoInfoTwo(p, p2, templ, parent, parent2, layer, key, UI, true);
  };
  const std::string& name = newThang->name;

  switch (it) {
    // Fixed parts: only the pictures are chosen here.
    case T::w_hites: pair(leftE[0], rightE[0], true); break;
    case T::eyelid: pair(skin[5], skin[7], false); break;
    case T::iris: pair(leftE[1], rightE[1], true); break;
    case T::ebrow: pair(leftE[2], rightE[2], true); break;
    case T::e_ye: pair(skin[2], skin[3], true); break;
    case T::ear:
      pair(skin[9], skin[10], true);
      if (skin[9]) UI.beforeC = skin[9]->color();
      break;
    case T::t_clothes:
      keep(clothes.get());
      if (clothes) {
        clothes->gameObject()->setActive(true);
        xtraStuff[key] = clothes;
      }
      break;
    case T::blush:
      keep(skin[6].get());
      if (skin[6]) {
        skin[6]->gameObject()->setActive(true);
        xtraStuff[key] = skin[6];
      }
      break;
    case T::bh_air:
      keep(hair.get());
      if (hair) UI.beforeC2 = UndoInfo::encodeHairSize(hair->transform().size());
      if (hair) UI.beforeC2.a = 0;
      break;
    case T::b_ngs:
      keep(bangs.get());
      if (bangs) {
        const Vec2 p = bangs->transform().anchoredPosition();
        bangs->transform().setAnchoredPosition({p.x, name == "b_92" ? 588.1f : 465.0f});
      }
      break;
    case T::l_p: keep(lips.get()); break;
    case T::n_se: keep(skin[0].get()); break;
    case T::skin:
      keep(skin[1].get());
      if (lips) UI.beforeC2 = lips->color();
      break;
    case T::CHIN: UI.set = skin[8]; break;
    case T::HD: UI.set = skin[1]; break;
    case T::BY_ODY: UI.set = skin[4]; break;

    // Created pictures.
    case T::se: two({-3, 7.783465f}, {-3, 7.783465f}, leftE[2].get(), objectOf(leftE[0]), objectOf(rightE[0]), 1); break;
    case T::Se: two({20, 0.5f}, {-28.2f, 0.5f}, leftE[2].get(), objectOf(leftE[0]), objectOf(rightE[0]), 1); break;
    case T::xe:
      two({-4.5f, -5.4f}, {-4.5f, -5.4f}, leftE[2].get(), objectOf(leftE[1]), objectOf(rightE[1]), -1);
      for (Image* i : {UI.set.get(), UI.set2.get()})
        if (i) i->setMaterial(additiveMaterial());
      break;
    case T::glasses: one({-7.5f, 72.5f}, blushT, nullptr, 0); break;
    case T::overalls: one({0, 0}, clothes.get(), nullptr, siblingIndexOf(clothes) + 1); break;
    case T::b0odnos: one({24.1f, -30.4f}, blushT, objectOf(skin[0]), childCountOf(blushParent)); break;
    case T::bDaid: two({-67.8f, 24.8f}, {67.8f, 24.8f}, blushT, objectOf(skin[0]), objectOf(skin[0]), 0); break;
    case T::bood: one({34, -156.3f}, blushT, nullptr, 0); break;
    case T::bubble: one({-6.151662f, -283.03f}, blushT, nullptr, 0); break;
    case T::eear: {
      const int layer = layerOf("ha") >= 0 ? layerOf("ha") : layerOf("fl") >= 0 ? layerOf("fl") : ifWorn("he", 0);
      two({-328.1f, 505.5f}, {329.3f, 505.5f}, blushT, nullptr, nullptr, layer);
      break;
    }
    case T::EPatch: one({-225.1f, 52.7f}, browT, nullptr, 0); break;
    case T::flower: {
      const int layer = layerOf("ha") >= 0 ? layerOf("ha") : layerOf("ct") >= 0 ? layerOf("ct") + 1 : 0;
      one({0, 422.9f}, blushT, nullptr, layer);
      break;
    }
    case T::harts: one({6, 524.4f}, blushT, nullptr, 0); break;
    case T::hdphones: two({-238.808f, 468.9f}, {231, 468.9f}, blushT, nullptr, nullptr, siblingIndexOf(bangs)); break;
    case T::hesidehorn: {
      const int layer = layerOf("ha") >= 0 ? layerOf("ha") : ifWorn("fl", 0);
      two({-328.1f, 566.2f}, {329.3012f, 566.2f}, blushT, nullptr, nullptr, layer);
      break;
    }
    case T::hrclip: one({354.7f, 197.8f}, blushT, nullptr, siblingIndexOf(bangs) + 1); break;
    case T::hwrstrand: one({15, 543}, blushT, nullptr, 1); break;
    case T::JBandage: one({-199.7f, -287}, blushT, nullptr, siblingIndexOf(bangs)); break;
    case T::msk:
      two({-173.0009f, -192.2f}, {162.4f, -192.2f}, blushT, nullptr, nullptr, ifWorn("hd", siblingIndexOf(bangs)));
      break;
    case T::sl1:
      one({0.55f, 11.1f}, blushT, objectOf(lips), 0);
      if (UI.set) UI.set->setMaterial(additiveMaterial());
      break;
    case T::starfreckles: one({0, -102}, blushT, nullptr, siblingIndexOf(skin[6])); break;
    case T::sx_tears: one({29.7f, -39.86f}, browT, nullptr, childCountOf(rightE[0])); break;
    case T::unicorn: one({44.5f, 607.314f}, blushT, nullptr, ifWorn("ve", 0)); break;
    case T::bronzer:
      two({0, 0}, {0, 0}, blushT, nullptr, nullptr, siblingIndexOf(skin[6]) + 1);
      if (Image* b = UI.set2.get()) {
        b->transform().setAnchors({1, 0.5f}, {1, 0.5f});
        b->transform().setAnchoredPosition({-127, 117});
      }
      if (Image* a = UI.set.get()) {
        a->transform().setAnchors({0, 0.5f}, {0, 0.5f});
        a->transform().setAnchoredPosition({127, 117});
      }
      break;
    case T::BRpierce: one({0, -81.5f}, blushT, nullptr, siblingIndexOf(skin[0]) + 1); break;
    case T::escar: one({34.4f, 133.8f}, browT, nullptr, 0); break;
    case T::FGliter:
      two({-122, -62.6f}, {122, -62.6f}, blushT, nullptr, nullptr, 2);
      for (Image* i : {UI.set.get(), UI.set2.get()})
        if (i) i->setMaterial(additiveMaterial());
      break;
    case T::freckles: one({0, -92.4f}, blushT, nullptr, siblingIndexOf(skin[0]) + 1); break;
    case T::lippiercing: one({0, 32.9f}, blushT, objectOf(lips), 4); break;
    case T::mole: {
      const bool wasWorn = worn(key);
      one({173.8f, -165.7f}, blushT, nullptr, siblingIndexOf(skin[6]));
      if (!wasWorn)
        if (Image* m = UI.set.get()) {
          m->setSprite(newThang);
          m->transform().setPivot({0.5f, 0.5f});
          m->setNativeSize();
        }
      break;
    }
    case T::nosepiercing: one({-50.9f, -51}, blushT, objectOf(skin[0]), childCountOf(blushParent)); break;
    case T::nysepierce: one({-1.8f, -100.6f}, blushT, objectOf(skin[0]), childCountOf(blushParent)); break;
    case T::scar: one({-7.828147f, 16.29871f}, browT, nullptr, 0); break;
    case T::UEye: two({-190, 19.2f}, {190, 19.2f}, blushT, nullptr, nullptr, siblingIndexOf(skin[6]) + 1); break;
    case T::braces: one({0, 33.4f}, blushT, objectOf(lips) ? objectOf(lips)->parent() : nullptr, -1); break;
    case T::maid: {
      const int layer = layerOf("ct") >= 0 ? layerOf("ct") : ifWorn("un", childCountOf(blushParent));
      one({-8.3f, 556.6f}, blushT, objectOf(skin[1]), layer);
      break;
    }
    case T::veil: one({2, 1410}, blushT, objectOf(skin[4]), childCountOf(skin[4])); break;
    case T::Zt:
      one({0, 0}, clothes.get(), objectOf(skin[4]), worn("cy") ? 1 : -1);
      FaceEffects::removePattern(UI.set.get());
      break;
    case T::Halo: one({-8, 648.9f}, blushT, objectOf(skin[1]), siblingIndexOf(bangs) + 1); break;
    case T::Moon: one({-11.3f, 129.9f}, blushT, nullptr, siblingIndexOf(skin[0]) + 1); break;
    case T::elashes:
      two({27.36f, 39.7f}, {27.36f, 39.7f}, leftE[2].get(), objectOf(leftE[0]), objectOf(rightE[0]), childCountOf(rightE[0]));
      break;
    case T::ELiner:
      two({30, -0.4f}, {30, -0.4f}, leftE[2].get(), objectOf(leftE[0]), objectOf(rightE[0]),
          childCountOf(rightE[0]) - (worn("el") ? 1 : 0));
      break;
    case T::EShadow: {
      const int count = childCountOf(rightE[0]);
      const int layer = worn("el") ? count - 2 + (worn("EL") ? 0 : 1) : count;
      two({17.72f, 10.78f}, {17.72f, 10.78f}, leftE[2].get(), objectOf(leftE[0]), objectOf(rightE[0]), layer);
      break;
    }

    // Water, waterfall and background.
    case T::wdEluxeScript:
    case T::wfFallScript: {
      const bool water = it == T::wdEluxeScript;
      const std::string k = water ? "wd" : "wf";
      Image* background = wornImage("bg");
      GameObject* parent = objectOf(background) ? objectOf(background)->parent() : nullptr;
      const int layer = water ? ifWorn("wf", 0) : 0;
      setUndoInfo({0, 0}, background, parent, layer, k, UI, true);
      if (Image* i = UI.set.get()) {
        if (water) FaceEffects::ensureWater(*i);
        else if (auto light = FaceEffects::ensureWaterfall(*i)) UI.beforeC = *light;
        i->setSprite(nullptr);
        i->gameObject()->setName(k);
      }
      break;
    }
    case T::bg: {
      Image* background = wornImage("bg");
      UI.set = background;
      if (background) {
        UI.before = background->sprite();
        UI.beforeC = background->color();
        UI.beforeC2 = FaceEffects::cameraBackground();
        if (!UI.before || UI.before->name != name) background->setColor(engine::Color::white());
      }
      break;
    }

    // Effect markers.
    case T::P0: case T::P1: case T::P2: case T::P3: case T::P4: case T::P5: case T::P6: case T::P7: case T::P8:
      UI.before = newThang;
      xtraStuff[key] = ImageRef();
      break;
    case T::FRGradient: case T::BNry: case T::BMlm: case T::RPamp: case T::CXolor:
      xtraStuff[key] = ImageRef();
      break;
    case T::GXlitch:
      if (!worn("GX")) {
        FaceEffects::enableGlitch(0.25f);
        xtraStuff["GX"] = ImageRef();
      }
      UI.before = newThang;
      break;

    // Named placement.
    case T::BOW: case T::chneckwear: case T::ctetopband: case T::Sticker:
      SetPositionSensitiveItem(UI, key, name, true);
      break;
    case T::WINGS:
      SetPositionSensitiveItem(UI, key, name, true);
      FaceEffects::ensureWings(UI.set.get(), UI.set2.get(), name == "WIangel" ? 1.0f : 7.0f);
      break;
    case T::HANDS: {
      const bool handWorn = worn("HA");
      one({0, 0}, blushT, objectOf(skin[1]), childCountOf(skin[1]));
      if (name == "HAheart" || name == "HAmiddle" || name == "HApeace" || name == "HAswipe") {
        if (!handWorn && UI.set) UI.set->setColor(handSkin());
        SetPositionSensitiveItem(UI, key, name, true);
      } else if (name == "HAmilk" || name == "HApaw") {
        done = true;
        const UndoInfo base = UI;
        engine::Weak<FaceManager> self(this);
        FaceEffects::requestSecondPicture(name + "2", "hands", [self, base, newThang, name, handWorn](engine::SpritePtr second) {
          FaceManager* fm = self.get();
          if (!fm) return;
          UndoInfo later = base;
          // Without its second picture (no bundle) the hand stays a single picture.
          if (second) {
            fm->SetPositionSensitiveItem(later, "HA", name, true);
            if (Image* s2 = later.set2.get()) {
              if (!handWorn) s2->setColor(fm->handSkin());
              s2->setSprite(second);
            }
          }
          fm->setUIParams(newThang, itemType::HANDS, later, false);
          fm->lastUndo_ = later;
        });
      }
      break;
    }
    case T::cyborg: {
      const bool wasWorn = worn("cy");
      two({0, -190}, {0, 438.97f}, blushT, nullptr, objectOf(skin[4]), -1);
      if (Image* s = UI.set.get()) s->gameObject()->setSiblingIndex(1);
      if (!wasWorn) {
        // The second picture shows once it has come from the body bundle; until then (and for
        // good when it cannot be had) the item is its first picture alone.
        engine::Weak<Image> set2 = UI.set2;
        if (Image* s2 = set2.get()) s2->gameObject()->setActive(false);
        FaceEffects::requestSecondPicture("cyborg2", "body", [set2](engine::SpritePtr second) {
          Image* s2 = set2.get();
          if (!s2 || !second) return;
          s2->setSprite(second);
          s2->gameObject()->setActive(true);
        });
      }
      setUIParams(newThang, it, UI, false);
      done = true;
      break;
    }
    default:
      break;
  }
}

void FaceManager::Remove(const std::string& key) {
  auto found = xtraStuff.find(key);
  if (key == "bg") return;
  if (found != xtraStuff.end() && found->second) {
    Image* picture = found->second.get();
    engine::log::info("removoing {} at {}", key, picture->gameObject()->name());
    if (VLRUtils::getDefaultItems().count(key)) return;
    if (key == "bl") {
      picture->gameObject()->setActive(false);
      xtraStuff.erase(key);
      return;
    }
    engine::destroy(picture->gameObject());
    if (Image* second = wornImage(key + "2")) {
      engine::destroy(second->gameObject());
      xtraStuff.erase(key);
      xtraStuff.erase(key + "2");
      return;
    }
    if (key == "ha") FaceEffects::destroyEffect("hartic");
    xtraStuff.erase(key);
    return;
  }
  if (key == "GX" || key == "BM" || key == "CX" || key == "BN" || key == "RP") {
    FaceEffects::disableCameraEffect(key);
  } else if (key == "FR") {
    FaceEffects::removeGradient(bangs.get(), hair.get());
  } else if (!key.empty() && key[0] == 'P') {
    FaceEffects::destroyEffect(key);
  }
  xtraStuff.erase(key);
}

Image* FaceManager::getImage(const std::string& key) {
  static const std::pair<const char*, int> kFixed[] = {
      {"n_", 0}, {"HD", 1}, {"e_", 2}, {"e_2", 3}, {"BY", 4}, {"ey", 5}, {"bl", 6}, {"ey2", 7}, {"CH", 8}, {"ea", 9}, {"ea2", 10},
  };
  if (key == "b_") return bangs.get();
  if (key == "bh") return hair.get();
  if (key == "l_") return lips.get();
  if (key == "t_") return clothes.get();
  if (key == "ir") return leftE[1].get();
  if (key == "ir2") return rightE[1].get();
  if (key == "w_") return leftE[0].get();
  if (key == "w_2") return rightE[0].get();
  if (key == "eb") return leftE[2].get();
  if (key == "eb2") return rightE[2].get();
  for (const auto& [k, index] : kFixed)
    if (key == k) return skin[static_cast<std::size_t>(index)].get();
  return wornImage(key);
}
