// SaveManager::Load: a slot back onto the portrait, kind by kind, with the records of
// earlier versions.
//
// Malformed records never stop a load. A number that does not parse, is not finite or lies
// beyond ±1e6, and a colour whose channels are not whole numbers 0 to 255, leave that one
// setting as it is; a record longer than 64 KiB leaves its kind as it was. Each case writes
// a warning naming the slot's key; the other kinds and the face entries still load.

#include "src/saves/save_manager.h"

#include "engine/base/hsv.h"
#include "engine/base/log.h"
#include "engine/fx/bloom_effect.h"
#include "engine/fx/ramp_effect.h"
#include "engine/fx/soft_mask.h"
#include "engine/fx/threshold_effect.h"
#include "engine/io/prefs.h"
#include "engine/ui/camera.h"
#include "engine/ui/image.h"
#include "src/assets/loading.h"
#include "src/assets/resources_manager.h"
#include "src/assets/vlr_assets.h"
#include "src/core/kind_registry.h"
#include "src/core/vlr_utils.h"
#include "src/dressup/dress_manager.h"
#include "src/items/shop_item.h"
#include "src/effects/color_fx.h"
#include "src/effects/four_gradient.h"
#include "src/effects/glitch.h"
#include "src/effects/pattern.h"
#include "src/effects/waterfall_script.h"
#include "src/lang/notification_manager.h"
#include "src/lang/vlr_lang.h"
#include "src/portrait/face_manager.h"

#include <charconv>
#include <filesystem>
#include <cmath>
#include <optional>

namespace {

using engine::Color;
using engine::Image;
using engine::Prefs;
using Halves = std::vector<std::string>;

constexpr std::size_t kLongestRecord = 64 * 1024;
// The stage's nose (docs/stage-layout.md). The stored offset is the nose's height beyond 304;
// its width is not stored. The nose slider sizes it 45 wider than high (349 x 304 and up);
// a nose at the stage's own height is the stage's square nose. A slot without the entry
// gets the stage's nose.
constexpr engine::Vec2 kNoseBase{110, 110};
// The stage's camera colour (docs/stage-layout.md).
const engine::Color kStageCamera = engine::Color::fromBytes(246, 223, 228);
constexpr float kLargestNumber = 1e6f;

// The key of the record being applied, for the warnings.
std::string& currentKey() {
  static std::string key;
  return key;
}

engine::Vec2 noseSize(float offset) {
  const float height = offset + 304;
  return {height == kNoseBase.y ? kNoseBase.x : height + 45, height};
}

void malformed(const std::string& what) { engine::log::warn("load {}: {}; that setting is left as it is", currentKey(), what); }

std::optional<float> parseNumber(std::string_view text) {
  float v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
  if (ec != std::errc() || ptr != end || !std::isfinite(v) || std::fabs(v) > kLargestNumber) return std::nullopt;
  return v;
}

// The number at i, or `orig` (with a warning when the field is there but does not read).
float numberAt(const Halves& h, std::size_t i, float orig) {
  if (i >= h.size()) return orig;
  if (auto v = parseNumber(h[i])) return *v;
  malformed("field " + std::to_string(i) + " is not a number");
  return orig;
}

Color cameraColour() { return engine::Camera::main() ? engine::Camera::main()->backgroundColor() : Color::white(); }

template <class Effect>
Effect* cameraEffect() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return nullptr;
  auto* e = camera->gameObject()->getComponent<Effect>();
  return e ? e : camera->gameObject()->addComponent<Effect>();
}

// A pattern or uploaded picture named by a record is read only when it is a regular file:
// a path to a device or a pipe could block or never end.
bool readableFile(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    if (std::filesystem::exists(path, ec)) malformed("\"" + path + "\" is not a picture file");
    return false;
  }
  return true;
}

std::string fromLastSlash(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash);
}

void cantFind(const std::string& what) {
  NotificationManager::notifyOrLog(VLRLang::CantFind(Prefs::getInt("Lang")) + what);
}

DressManager* menu() {
  engine::GameObject* root = engine::GameObject::findWithTag("Respawn");
  return root ? root->getComponent<DressManager>() : nullptr;
}

void gradient(const Halves& h) {
  FaceManager* fm = FaceManager::Instance();
  Image* bangs = fm ? fm->bangs.get() : nullptr;
  if (!bangs) return;
  auto* g = bangs->getComponent<FourGradient>();
  if (!g) {
    if (auto* mask = bangs->getComponent<engine::SoftMask>()) mask->setEnabled(false);
    if (engine::GameObject* first = bangs->gameObject()->child(0)) first->setActive(false);
    g = bangs->gameObject()->addComponent<FourGradient>();
    if (Image* hair = fm->hair.get()) hair->setMaterial(bangs->material());
  }
  g->Color1 = SaveManager::convertAt(h, 1, g->Color1);
  g->Color2 = SaveManager::convertAt(h, 4, g->Color2);
  g->Color3 = SaveManager::convertAt(h, 7, g->Color3);
  g->Color4 = SaveManager::convertAt(h, 10, g->Color4);
  g->opacity = numberAt(h, 13, g->opacity);
  g->updateParams();
}

void background(const Halves& h, Image* f) {
  engine::log::warn("heyy... bg");
  if (engine::Camera* camera = engine::Camera::main()) camera->setBackgroundColor(SaveManager::convertAt(h, 1, Color::white()));
  const std::string& name = h.empty() ? std::string() : h[0];
  if (name == " ") {
    engine::log::warn("heyy..YES. bg");
    f->setColor({0, 0, 0, 0});
  } else if (name.size() < 3 || name[2] != 'p') {
    // The colour panel fades such a background out as the camera colour brightens; one
    // whose camera colour was never changed from the stage's is shown as the stage shows it.
    const bool stageColour = SaveManager::ColorToString(cameraColour()) == SaveManager::ColorToString(kStageCamera);
    f->setColor({1, 1, 1, stageColour ? 1.0f : 1 - engine::rgbToHsv(cameraColour()).v});
    if (f->sprite() && f->sprite()->name == "bg" && f->sprite()->texture == engine::Texture::white()) cantFind(fromLastSlash(name));
    // The lookup names an uploaded background "bg"; it takes its upload name back, so that
    // saving the portrait again keeps the file's path.
    if (isUploadName(name) && f->sprite() && f->sprite()->name == "bg") f->sprite()->name = name;
  } else {
    f->setColor(SaveManager::convertAt(h, 4, f->color()));
  }
}

// The records of the kinds whose settings live on the camera, the bangs or a fixed part;
// they apply without a picture of their own. True when `it` is one of them.
bool applyWithoutPicture(const Halves& h, itemType it) {
  FaceManager* fm = FaceManager::Instance();
  if (!fm) return true;
  const std::string key(kinds::of(it).key());
  auto mark = [&] { fm->xtraStuff.try_emplace(key); };
  switch (it) {
    case itemType::GXlitch:
      if (auto* g = cameraEffect<Glitch>()) {
        g->setEnabled(true);
        g->colorDrift = numberAt(h, 1, g->colorDrift);
        g->verticalJump = numberAt(h, 2, g->verticalJump);
        g->scanLineJitter = g->colorDrift * 0.4f;
        mark();
      }
      return true;
    case itemType::BNry:
      if (auto* t = cameraEffect<engine::ThresholdEffect>()) {
        t->setEnabled(true);
        t->color0 = SaveManager::convertAt(h, 1, t->color0);
        t->color1 = SaveManager::convertAt(h, 4, t->color1);
        t->opacity = numberAt(h, 7, t->opacity);
        t->updateColor();
        mark();
      }
      return true;
    case itemType::BMlm:
      if (auto* b = cameraEffect<engine::BloomEffect>()) {
        b->setEnabled(true);
        b->intensity = numberAt(h, 1, b->intensity);
        b->radius = numberAt(h, 2, b->radius);
        b->updateParam();
        mark();
      }
      return true;
    case itemType::RPamp:
      if (auto* r = cameraEffect<engine::RampEffect>()) {
        r->setEnabled(true);
        r->firstColor = SaveManager::convertAt(h, 1, r->firstColor);
        r->secondColor = SaveManager::convertAt(h, 4, r->secondColor);
        r->opacity = numberAt(h, 7, r->opacity);
        r->updateColors();
        mark();
      }
      return true;
    case itemType::CXolor:
      if (auto* c = cameraEffect<ColorFX>()) {
        c->setEnabled(true);
        c->color = SaveManager::convertAt(h, 1, c->color);
        c->Amount = numberAt(h, 4, c->Amount);
        c->updateColor();
        mark();
      }
      return true;
    case itemType::FRGradient:
      gradient(h);
      mark();
      return true;
    case itemType::skin:
    case itemType::CHIN:
    case itemType::HD:
    case itemType::BY_ODY:
      if (Image* f = fm->getImage(key)) {
        const engine::Vec2 size = f->transform().rect().size();
        if (it == itemType::CHIN) f->transform().setSizeDelta({size.x, numberAt(h, 0, size.y)});
        else if (it != itemType::skin) f->transform().setSizeDelta({numberAt(h, 0, size.x), numberAt(h, 1, size.y)});
      }
      return true;
    case itemType::bg:
      // A background saved without a picture (" ") applies its colours to the background
      // picture on show; a picture that is not found leaves the background as it was.
      if (!h.empty() && h[0] == " ")
        if (Image* f = fm->getImage(key)) background(h, f);
      return true;
    case itemType::wdEluxeScript:
    case itemType::wfFallScript: return true;
    default: return false;
  }
}

void setUpParticle(const engine::SpritePtr& s, itemType it, const Halves& h) {
  FaceManager* fm = FaceManager::Instance();
  if (!fm) return;
  fm->faceSet(s, it);
  if (DressManager* dm = menu()) dm->setUpParticles(s, 0, SaveManager::convertAt(h, 1, Color::white()), true);
}

}  // namespace

std::vector<std::string> SaveManager::fields(std::string_view record) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= record.size(); ++i) {
    if (i < record.size() && record[i] != '|' && record[i] != ',') continue;
    if (i > start) out.emplace_back(record.substr(start, i - start));
    start = i + 1;
  }
  return out;
}

Color SaveManager::convertAt(const std::vector<std::string>& h, std::size_t i, Color orig) {
  if (i + 2 >= h.size()) return orig;
  float c[3];
  for (std::size_t k = 0; k < 3; ++k) {
    int v = -1;
    const std::string& t = h[i + k];
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || ptr != t.data() + t.size() || v < 0 || v > 255) {
      malformed("the colour at field " + std::to_string(i) + " is not three bytes 0 to 255");
      return orig;
    }
    c[k] = static_cast<float>(v) / 255.0f;
  }
  return {c[0], c[1], c[2], 1};
}

engine::SpritePtr SaveManager::getLegacySprite(ResourcesManager* rm, itemType it, const std::vector<std::string>& h) {
  if (!rm) return nullptr;
  if (it == itemType::ear) return rm->getSprite(it, h.size() >= 3 ? h[2] : std::string());
  if (h.empty()) return nullptr;
  // An uploaded picture whose file is gone or is not a plain file (a device, a pipe) is
  // never opened: it loads as the plain white picture the lookup gives a missing file.
  if (isUploadName(h[0]) && kinds::of(it).takesUploads && !readableFile(std::string(uploadPath(h[0])))) {
    auto s = engine::Sprite::fromTexture(engine::Texture::white(), std::string(kinds::of(it).key()), {0.5f, 0.5f});
    return s;
  }
  if (engine::SpritePtr s = rm->getSprite(it, h[0])) return s;
  // Water is saved under the picture its button puts on, the waterfall (an effect record)
  // under " ": both come back with that picture.
  engine::SpritePtr effect = ShopItem::EffectPicture(it);
  return effect && (effect->name == h[0] || h[0] == " ") ? effect : nullptr;
}

namespace {

// Kinds that share a key (bronzer and braces, "br") share its record. It belongs to the
// sharing kind with a lookup row when that row holds the record's picture, else to the
// kinds without one; applied to the other kind too, it would place the picture a second
// time by that kind's rule.
bool recordIsFor(itemType it, ResourcesManager* rm, const Halves& h) {
  const kinds::Kind& kind = kinds::of(it);
  // A row of one entry answers with its picture whatever the name, so the name is compared.
  auto rowHolds = [&](itemType k) {
    const engine::SpritePtr s = h.empty() ? nullptr : SaveManager::getLegacySprite(rm, k, h);
    return s && s->name == VLRUtils::FromLegacyString(h[0]);
  };
  bool shared = false, rowHoldsIt = false;
  for (const kinds::Kind& other : kinds::all()) {
    if (other.kind == it || other.key() != kind.key()) continue;
    shared = true;
    if (other.lookup.hasRow() && rowHolds(other.kind)) rowHoldsIt = true;
  }
  if (!shared) return true;
  if (kind.lookup.hasRow()) return rowHolds(it);
  return !rowHoldsIt;
}

}  // namespace

void SaveManager::loadItem(const std::vector<std::string>& h, itemType it, const engine::SpritePtr& s, const std::string& entry) {
  FaceManager* fm = FaceManager::Instance();
  if (!fm) return;
  currentKey() = entry;
  if (!s) {
    applyWithoutPicture(h, it);
    return;
  }
  const UndoInfo ui = fm->faceSet(s, it);
  Image* f = ui.set.get();
  Image* g = ui.set2.get();
  if (!f) {
    applyWithoutPicture(h, it);
    return;
  }
  auto size = [&](Image* i, std::size_t at) {
    const engine::Vec2 now = i->transform().rect().size();
    i->transform().setSizeDelta({numberAt(h, at, now.x), numberAt(h, at + 1, now.y)});
  };
  auto turn = [&](Image* i, float z) {
    const engine::Vec3 e = i->transform().localEulerAngles();
    i->transform().setLocalEulerAngles({0, e.y, z});
  };
  switch (it) {
    case itemType::eyelid:
      if (h.size() >= 3) {
        std::size_t y = 1;
        if (h.size() == 3) {
          // The stage paints its eyelids in the skin tone and the record keeps only their
          // alpha, so the lids keep their colour and take the alpha.
          Color lid = f->color();
          lid.a = numberAt(h, 0, lid.a);
          f->setColor(lid);
          if (g) g->setColor(f->color());
        } else {
          y = 4;
        }
        const engine::Vec2 at = f->transform().anchoredPosition();
        f->transform().setAnchoredPosition({at.x, numberAt(h, y, at.y)});
        turn(f, numberAt(h, y + 1, f->transform().localEulerAngles().z));
        if (g) {
          g->transform().setAnchoredPosition(f->transform().anchoredPosition());
          turn(g, f->transform().localEulerAngles().z);
        }
        return;
      }
      break;
    case itemType::ear:
      size(f, 0);
      if (g) size(g, 0);
      return;
    case itemType::mole: {
      const engine::Vec2 px = s->rect.size();
      const float d = numberAt(h, 1, f->transform().rect().width - px.x);
      f->transform().setSizeDelta({d + px.x, d + px.y});
      const engine::Vec2 at = f->transform().anchoredPosition();
      f->transform().setAnchoredPosition({numberAt(h, 2, at.x), numberAt(h, 3, at.y)});
      return;
    }
    case itemType::wfFallScript:
      if (auto* fall = f->getComponent<WaterfallScript>()) {
        fall->LightColor = convertAt(h, 1, f->color());
        fall->updateParams();
      }
      return;
    case itemType::bg: background(h, f); return;
    case itemType::GXlitch:
    case itemType::FRGradient:
    case itemType::BNry:
    case itemType::BMlm:
    case itemType::RPamp:
    case itemType::CXolor:
    case itemType::CHIN:
    case itemType::HD:
    case itemType::BY_ODY: applyWithoutPicture(h, it); return;
    default: break;
  }
  // The general rule.
  f->setColor(convertAt(h, 1, f->color()));
  f->gameObject()->setActive(true);
  switch (it) {
    case itemType::t_clothes:
      if (h.size() >= 5) {
        const std::string& path = h.back();
        engine::TexturePtr tex = readableFile(path) ? VLRUtils::getTextureFromPath(path) : engine::Texture::white();
        if (tex == engine::Texture::white()) cantFind(fromLastSlash(path));
        auto* pattern = f->getComponent<Pattern>();
        if (!pattern) pattern = f->gameObject()->addComponent<Pattern>();
        pattern->setTexture(tex);
        f->gameObject()->setName(path);
      } else if (auto* pattern = f->getComponent<Pattern>()) {
        pattern->resetTexture();
      }
      break;
    case itemType::bh_air:
    case itemType::b_ngs:
      if (h.size() >= 5) size(f, 4);
      break;
    case itemType::ebrow:
      if (h.size() == 6) {
        // Each brow keeps its own turn about the vertical axis (the right one is mirrored).
        const float z = numberAt(h, 4, f->transform().localEulerAngles().z);
        turn(f, z);
        if (g) {
          turn(g, z);
          g->setColor(f->color());
        }
        fm->VertEB = numberAt(h, 5, fm->VertEB);
        return;
      }
      break;
    case itemType::e_ye:
      if (h.size() >= 5) {
        size(f, 4);
        const float z = numberAt(h, 6, f->transform().localEulerAngles().z);
        turn(f, z);
        if (g) {
          g->transform().setSizeDelta(f->transform().sizeDelta());
          turn(g, z);
          g->setColor(f->color());
        }
        return;
      }
      break;
    case itemType::l_p:
      if (h.size() >= 5) {
        size(f, 4);
        fm->VertLip = numberAt(h, 6, fm->VertLip);
        if (g) {
          g->setColor(f->color());
          g->gameObject()->setActive(true);
        }
        return;
      }
      break;
    default: break;
  }
  if (!g) return;
  if (h.size() >= 5) {
    g->setColor(convertAt(h, 4, g->color()));
    if (it == itemType::iris && h.size() == 9) {
      size(f, 7);
      g->transform().setSizeDelta(f->transform().sizeDelta());
    }
  } else {
    g->setColor(f->color());
  }
  g->gameObject()->setActive(true);
}

void SaveManager::Load(int profile) {
  DressManager* dm = menu();
  Loading* load = dm ? dm->load.get() : nullptr;
  if (load) load->startLoading(false, 1.5f);
  ResourcesManager* rm = ResourcesManager::Instance();
  if (rm) rm->LoadAll();
  FaceManager* fm = FaceManager::Instance();
  if (!fm) return;
  const std::string p = std::to_string(profile);
  for (itemType it : allItemTypes()) {
    const std::string key(kinds::of(it).key());
    std::string entry = p + key;
    if (!Prefs::hasKey(entry)) {
      const std::string legacy = VLRUtils::ToLegacyString(key);
      if (legacy.empty() || !Prefs::hasKey(p + legacy)) {
        fm->Remove(key);
        continue;
      }
      entry = p + legacy;
    }
    const std::string record = Prefs::getString(entry);
    currentKey() = entry;
    if (record.size() > kLongestRecord) {
      engine::log::warn("load {}: the record holds {} bytes; the kind is left as it was", entry, record.size());
      continue;
    }
    engine::log::warn("load {}{}:{}", p, key, record);
    const Halves h = fields(record);
    if (!recordIsFor(it, rm, h)) continue;
    if (engine::SpritePtr s = getLegacySprite(rm, it, h)) {
      if (key[0] == 'P') setUpParticle(s, it, h);
      else loadItem(h, it, s, entry);
      continue;
    }
    const int number = static_cast<int>(it);
    if ((number >= static_cast<int>(itemType::wdEluxeScript) && number <= static_cast<int>(itemType::BY_ODY)) ||
        it == itemType::GXlitch) {
      loadItem(h, it, nullptr, entry);
      continue;
    }
    if (h.empty()) continue;
    const std::string name = it == itemType::ear || key[0] == 'P' ? h.back() : h[0];
    VLRAssets::getSpriteFromAsset(name, ResourcesManager::getUrlFromName(name),
                                  [h, it, entry](engine::SpritePtr s, bool purchased) {
                                    if (!purchased || !s) return;
                                    if (!s->name.empty() && s->name[0] == 'P') setUpParticle(s, it, h);
                                    else loadItem(h, it, s, entry);
                                  });
  }
  currentKey() = p;
  auto offset = [&](const char* what) {
    const float v = Prefs::getFloat(p + what);
    if (std::isfinite(v) && std::fabs(v) <= kLargestNumber) return v;
    currentKey() = p + what;
    malformed("the value is not a number");
    return 0.0f;
  };
  fm->HorzEye = offset("HE");
  fm->VertEye = offset("VE");
  fm->VertNose = offset("VN");
  float sn = Prefs::hasKey(p + "SN") ? Prefs::getFloat(p + "SN") : kNoseBase.y - 304;
  if (!std::isfinite(sn) || std::fabs(sn) > kLargestNumber) {
    malformed("the nose size is not a number");
    sn = kNoseBase.y - 304;
  }
  if (Image* nose = fm->skin[0].get()) nose->transform().setSizeDelta(noseSize(sn));
  auto colour = [&](const FaceManager::ImageRef& i, const char* what) {
    if (Image* image = i.get()) {
      currentKey() = p + what;
      image->setColor(convertAt(fields(Prefs::getString(p + what)), 0, image->color()));
    }
  };
  colour(fm->leftE[1], "lI");
  colour(fm->rightE[1], "rI");
  colour(fm->leftE[0], "W");
  colour(fm->rightE[0], "Wr");
  if (Image* head = fm->skin[1].get()) {
    currentKey() = p + "S";
    const Color skin = convertAt(fields(Prefs::getString(p + "S")), 0, head->color());
    if (dm) dm->changeSkin(skin, Color::white(), false);
    else head->setColor(skin);
  }
  if (load) load->StopLoading();
}
