// SaveManager's format: colour and number texts, the record of each kind, the slot
// bookkeeping, and committing a slot's entries together.

#include "src/saves/save_manager.h"

#include "engine/base/log.h"
#include "engine/fx/bloom_effect.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/ramp_effect.h"
#include "engine/fx/threshold_effect.h"
#include "engine/io/prefs.h"
#include "engine/ui/camera.h"
#include "engine/ui/image.h"
#include "src/core/kind_registry.h"
#include "src/effects/color_fx.h"
#include "src/effects/four_gradient.h"
#include "src/effects/glitch.h"
#include "src/effects/waterfall_script.h"
#include "src/portrait/face_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

using engine::Prefs;

// The number comes first here, as in "3NOTES" for slot 3, while the name's key has it last,
// "SAVE3".
std::string slotKey(int n, std::string_view what) { return std::to_string(n) + std::string(what); }

template <class Effect>
Effect* onCamera() {
  // Unlike the loader's counterpart, this never adds a missing effect: without a camera or the
  // effect it gives null, and the kind gets no record.
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->gameObject()->getComponent<Effect>() : nullptr;
}

// The record's fields joined by "|".
std::string join(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) {
    // The bar is added only once something stands before it, so an empty first part would vanish
    // with its separator and shift the later fields. Callers with no picture name pass " "
    // instead.
    if (!out.empty()) out += '|';
    out += p;
  }
  return out;
}

// A missing name becomes a space because fields() drops empty fields on loading; the space keeps
// the colour at field 1.
std::string nameOf(const engine::Image& i) { return i.sprite() && !i.sprite()->name.empty() ? i.sprite()->name : " "; }

// Width and height count as two fields, since the loader splits on commas as well as bars.
std::string sizeOf(const engine::Image& i) {
  const engine::Rect r = i.transform().rect();
  return SaveManager::NumberToString(r.width) + "," + SaveManager::NumberToString(r.height);
}

// The turn about the screen's axis in 0 to below 360 degrees.
std::string turnOf(const engine::Image& i) {
  // fmod keeps the sign, so -30 stays -30 and becomes 330 below. A tiny negative turn can round to
  // exactly 360 when 360 is added, which the last test turns into 0.
  float z = std::fmod(i.transform().localEulerAngles().z, 360.0f);
  if (z < 0) z += 360.0f;
  if (z >= 360.0f) z = 0;
  return SaveManager::NumberToString(z);
}

std::string colourOf(const engine::Image& i) { return SaveManager::ColorToString(i.color()); }

bool isScreenEffect(const kinds::Kind& k) {
  return k.cameraEffect != kinds::CameraEffect::none || k.removal == kinds::Removal::gradient;
}
bool isParticle(const kinds::Kind& k) { return k.removal == kinds::Removal::particles; }

engine::GameObject* particleObject(std::string_view name) {
  engine::GameObject* holder = engine::GameObject::findWithTag("Finish");
  return holder ? holder->find(name) : nullptr;
}

// The records of the kinds that keep their settings on an effect rather than a picture.
std::string effectRecord(itemType it, engine::Image* picture) {
  // The space fills field 0, where other records hold a picture name, so settings start at field
  // 1. A threshold record " |0,0,0|255,255,255|1" has its colours at fields 1 and 4 and its
  // opacity at 7, the positions applyWithoutPicture() reads. An effect that is not found gives an
  // empty record.
  const std::string s = " ";
  using C = SaveManager;
  switch (it) {
    case itemType::GXlitch:
      if (auto* g = onCamera<Glitch>()) return join({s, C::NumberToString(g->colorDrift), C::NumberToString(g->verticalJump)});
      return {};
    case itemType::BNry:
      if (auto* t = onCamera<engine::ThresholdEffect>())
        return join({s, C::ColorToString(t->color0), C::ColorToString(t->color1), C::NumberToString(t->opacity)});
      return {};
    case itemType::BMlm:
      if (auto* b = onCamera<engine::BloomEffect>()) return join({s, C::NumberToString(b->intensity), C::NumberToString(b->radius)});
      return {};
    case itemType::RPamp:
      if (auto* r = onCamera<engine::RampEffect>())
        return join({s, C::ColorToString(r->firstColor), C::ColorToString(r->secondColor), C::NumberToString(r->opacity)});
      return {};
    case itemType::CXolor:
      if (auto* c = onCamera<ColorFX>()) return join({s, C::ColorToString(c->color), C::NumberToString(c->Amount)});
      return {};
    case itemType::FRGradient: {
      FaceManager* fm = FaceManager::Instance();
      engine::Image* bangs = fm ? fm->bangs.get() : nullptr;
      auto* g = bangs ? bangs->getComponent<FourGradient>() : nullptr;
      if (!g) return {};
      return join({s, C::ColorToString(g->Color1), C::ColorToString(g->Color2), C::ColorToString(g->Color3),
                   C::ColorToString(g->Color4), C::NumberToString(g->opacity)});
    }
    case itemType::wfFallScript: {
      auto* fall = picture ? picture->getComponent<WaterfallScript>() : nullptr;
      // Falls back from the script's light colour to the picture's colour and then to white, so
      // this kind gets a record even without the script.
      return join({s, C::ColorToString(fall ? fall->LightColor : picture ? picture->color() : engine::Color::white())});
    }
    default: return {};
  }
}

}  // namespace

std::string SaveManager::ColorToString(engine::Color c) {
  // Clamping comes before the cast, so 1.2 gives 255 and -0.1 gives 0; 0.5 gives 127.5, cut to
  // 127.
  auto byte = [](float v) { return std::to_string(static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return byte(c.r) + "," + byte(c.g) + "," + byte(c.b);
}

std::string SaveManager::NumberToString(float value) {
  // Infinity and NaN are stored as 0, because the loader refuses numbers that are not finite.
  if (!std::isfinite(value)) value = 0;
  if (value == 0) value = 0;  // no "-0"
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
  std::string out(buffer, result.ptr);
  std::replace(out.begin(), out.end(), 'e', 'E');
  return out;
}

// Finds the kind's picture, then builds the record in the field order loadItem() expects; changing
// an order here means changing it there and breaks stored slots. Kinds without a picture count as
// worn only when their key is in xtraStuff, and then only particles and screen effects yield a
// record.
std::string SaveManager::getSaveValue(itemType it, const std::string& keyItem) {
  FaceManager* fm = FaceManager::Instance();
  if (!fm) return {};
  const kinds::Kind& kind = kinds::of(it);
  engine::Image* f = fm->getImage(keyItem);
  // A portrait part that is hidden (the blush before it is put on) is not worn.
  if (f && !f->gameObject()->activeSelf() && !fm->xtraStuff.count(keyItem)) f = nullptr;
  if (!f) {
    if (!fm->xtraStuff.count(keyItem)) return {};
    if (isParticle(kind)) {
      engine::GameObject* p = particleObject(kind.name);
      if (!p) return {};
      auto* ps = p->getComponent<engine::ParticleSystem>();
      const engine::Color c = ps ? ps->main.startColor.colorMin : engine::Color::white();
      return join({" ", ColorToString(c), p->name()});
    }
    if (!isScreenEffect(kind)) return {};
    return effectRecord(it, nullptr);
  }
  switch (it) {
    case itemType::eyelid:
      // Exactly three fields and no name: the loader takes a record of three as alpha, height and
      // turn, and looks for the last two from field 4 in longer ones.
      return join({NumberToString(f->color().a), NumberToString(f->transform().anchoredPosition().y), turnOf(*f)});
    case itemType::ear: {
      const engine::Rect r = f->transform().rect();
      // The name comes third, since getLegacySprite() looks for an ear's picture in field 2.
      return join({NumberToString(r.width), NumberToString(r.height), nameOf(*f)});
    }
    case itemType::mole: {
      const float pixels = f->sprite() ? f->sprite()->rect.width : 0.0f;
      const engine::Vec2 at = f->transform().anchoredPosition();
      // The width is stored as the excess over the picture's own: a 64 pixel picture shown 80 wide
      // stores 16, which the loader adds to both the picture's width and height.
      return join({nameOf(*f), NumberToString(f->transform().rect().width - pixels), NumberToString(at.x),
                   NumberToString(at.y)});
    }
    case itemType::GXlitch:
    case itemType::wfFallScript:
    case itemType::FRGradient:
    case itemType::BNry:
    case itemType::BMlm:
    case itemType::RPamp:
    case itemType::CXolor: return effectRecord(it, f);
    case itemType::bg: {
      const std::string name = nameOf(*f);
      const std::string cb = ColorToString(engine::Camera::main() ? engine::Camera::main()->backgroundColor()
                                                                   : engine::Color::black());
      // Only names with 'p' as third letter carry the picture's colour, at field 4 after the name
      // and camera colour. For others the loader works out the picture's opacity from the camera
      // colour.
      if (name.size() >= 3 && name[2] == 'p') return join({name, cb, colourOf(*f)});
      return join({name, cb});
    }
    // Only the height is stored; the loader keeps the width the chin has.
    case itemType::CHIN: return NumberToString(f->transform().rect().height);
    case itemType::HD:
    case itemType::BY_ODY: {
      const engine::Rect r = f->transform().rect();
      return join({NumberToString(r.width), NumberToString(r.height)});
    }
    default: break;
  }
  if (isParticle(kind)) {
    engine::GameObject* p = particleObject(kind.name);
    auto* ps = p ? p->getComponent<engine::ParticleSystem>() : nullptr;
    const engine::Color c = ps ? ps->main.startColor.colorMin : f->color();
    // The particle's name goes last because the loader takes the last field when it has to fetch
    // the picture.
    return join({" ", ColorToString(c), std::string(kind.name)});
  }
  // From here name and colour fill fields 0 to 3, so what each kind adds starts at field 4.
  const std::string name = nameOf(*f), c = colourOf(*f);
  switch (it) {
    case itemType::t_clothes: {
      // The clothes picture carries the path of an uploaded pattern as its name; its own name
      // is the stage's "clothes" ("cloth" in earlier versions).
      const std::string object = f->gameObject()->name();
      // A path makes a fifth field, which tells the loader to apply a pattern; with four fields it
      // resets the pattern instead.
      return object != "clothes" && object != "cloth" ? join({name, c, object}) : join({name, c});
    }
    // This makes six fields, the exact count the loader requires before it reads the turn and the
    // brow height.
    case itemType::ebrow: return join({name, c, turnOf(*f), NumberToString(fm->VertEB)});
    case itemType::bh_air:
    case itemType::b_ngs: return join({name, c, sizeOf(*f)});
    case itemType::e_ye: return join({name, c, sizeOf(*f), turnOf(*f)});
    case itemType::l_p: return join({name, c, sizeOf(*f), NumberToString(fm->VertLip)});
    default: break;
  }
  // A second picture, found under the key with "2" appended, adds its colour at field 4. An iris
  // then also adds its size, making nine fields, the count the loader checks before resizing.
  // Without a second picture the record ends after the first colour.
  engine::Image* g = fm->getImage(keyItem + "2");
  if (it == itemType::iris) return g ? join({name, c, colourOf(*g), sizeOf(*f)}) : join({name, c});
  return g ? join({name, c, colourOf(*g)}) : join({name, c});
}

// One set serves every manager and the static getNext(). A slot stays in it from Save() until the
// routine ends or the manager is destroyed.
std::set<int>& SaveManager::reserved() {
  static std::set<int> slots;
  return slots;
}

// The name alone decides: a slot with an empty name counts as free even if it still holds records.
bool SaveManager::occupied(int p) { return !Prefs::getString("SAVE" + std::to_string(p)).empty(); }

int SaveManager::getNext() {
  // With "SAVEn" 3 and slot 1 unnamed this gives 1; if a running save holds 1 it gives 3, and if 3
  // is held too, 4. Nothing is reserved here; Save() does that.
  const int count = Prefs::getInt("SAVEn");
  for (int i = 0; i < count; ++i)
    if (!occupied(i) && !reserved().count(i)) return i;
  int next = count;
  while (reserved().count(next)) ++next;
  return next;
}

void SaveManager::setNext(int n) {
  if (n == Prefs::getInt("SAVEn")) Prefs::setInt("SAVEn", n + 1);
}

// Removes keys without committing; Delete() calls Prefs::save() afterwards.
void SaveManager::DeleteSubstance(int p) {
  for (itemType it : allItemTypes()) Prefs::deleteKey(slotKey(p, kinds::of(it).key()));
  for (const char* face : kFaceEntries) Prefs::deleteKey(slotKey(p, face));
}

// "SAVEn" is not lowered, so the slot becomes a gap that getNext() can hand out again.
void SaveManager::Delete(int p) {
  engine::log::info("deleting at ..SAVE{}", p);
  Prefs::deleteKey("SAVE" + std::to_string(p));
  Prefs::deleteKey(slotKey(p, "NOTES"));
  DeleteSubstance(p);
  (void)Prefs::save();
}

void SaveManager::addRecords(SlotWrite& w) {
  for (itemType it : allItemTypes()) {
    const std::string key(kinds::of(it).key());
    const std::string record = getSaveValue(it, key);
    // A kind that is not worn adds nothing; in a rewrite its old record still goes, because
    // savingRoutine() has already listed the key for removal.
    if (record.empty()) continue;
    engine::log::warn("save{}{} as: {}", w.slot, key, record);
    w.values.emplace_back(slotKey(w.slot, key), record);
  }
}

void SaveManager::addFaceEntries(SlotWrite& w) {
  FaceManager* fm = FaceManager::Instance();
  if (!fm) return;
  auto colour = [](const FaceManager::ImageRef& i) {
    return ColorToString(i ? i->color() : engine::Color::white());
  };
  // Stored relative to 304, which the loader adds back: a nose 110 high stores -194. Without the
  // picture the offset is 0.
  const float noseHeight = fm->skin[0] ? fm->skin[0]->transform().rect().height : 304.0f;
  w.values.emplace_back(slotKey(w.slot, "HE"), fm->HorzEye);
  w.values.emplace_back(slotKey(w.slot, "VE"), fm->VertEye);
  w.values.emplace_back(slotKey(w.slot, "VN"), fm->VertNose);
  w.values.emplace_back(slotKey(w.slot, "SN"), noseHeight - 304.0f);
  w.values.emplace_back(slotKey(w.slot, "S"), colour(fm->skin[1]));
  w.values.emplace_back(slotKey(w.slot, "lI"), colour(fm->leftE[1]));
  w.values.emplace_back(slotKey(w.slot, "rI"), colour(fm->rightE[1]));
  w.values.emplace_back(slotKey(w.slot, "W"), colour(fm->leftE[0]));
  w.values.emplace_back(slotKey(w.slot, "Wr"), colour(fm->rightE[0]));
}

bool SaveManager::commit(const SlotWrite& w) {
  // Removals must come first: a rewrite lists the same keys in both lists, and the other order
  // would delete the values just set.
  for (const std::string& key : w.removals) Prefs::deleteKey(key);
  for (const auto& [key, value] : w.values) {
    // The stored type follows the variant, so the face offsets must be added as floats for Load()
    // to read them with getFloat().
    if (const int* i = std::get_if<int>(&value)) Prefs::setInt(key, *i);
    else if (const float* f = std::get_if<float>(&value)) Prefs::setFloat(key, *f);
    else Prefs::setString(key, std::get<std::string>(value));
  }
  return static_cast<bool>(Prefs::save());
}
