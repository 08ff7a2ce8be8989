// ShopItem: filling an item button, its unlock handler, the decorations by kind and the
// press action.

#include "src/items/shop_item.h"

#include "engine/base/log.h"
#include "engine/io/resources.h"
#include "engine/motion/routines.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "src/assets/loading.h"
#include "src/dressup/color_picker.h"
#include "src/dressup/dress_manager.h"
#include "src/effects/four_gradient.h"
#include "src/items/item_options.h"
#include "src/lang/vlr_lang.h"
#include "engine/io/prefs.h"
#include "src/portrait/face_effects.h"
#include "src/portrait/face_manager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// A range test on the enum's numbers: it holds only while the special kinds stand together, with
// wdEluxeScript first and CXolor last. A kind inserted between them is sent to
// ItemOptions::SpecialFX and needs a case there.
bool isSpecialFX(itemType i) {
  const int v = static_cast<int>(i);
  return v >= static_cast<int>(itemType::wdEluxeScript) && v <= static_cast<int>(itemType::CXolor);
}

// Kinds that press sends to handleSlidersOnly. The picker still opens for those of them that have
// no panel of their own.
bool isSlidersOnly(itemType i) {
  switch (i) {
    case itemType::GXlitch: case itemType::n_se: case itemType::eyelid: case itemType::CHIN:
    case itemType::BY_ODY: case itemType::HD: case itemType::ear: case itemType::mole:
      return true;
    default:
      return false;
  }
}

// Kinds whose two sides are coloured separately; press gives them left and right labels.
bool hasLeftRight(itemType i) {
  switch (i) {
    case itemType::w_hites: case itemType::eear: case itemType::hesidehorn: case itemType::WINGS:
    case itemType::elashes: case itemType::ELiner: case itemType::EShadow:
      return true;
    default:
      return false;
  }
}

// Looked at last in press, so a kind that an earlier branch there takes would never reach
// handleExclusive.
bool isExclusive(itemType i) {
  switch (i) {
    case itemType::bh_air: case itemType::b_ngs: case itemType::e_ye: case itemType::iris: case itemType::l_p:
    case itemType::ebrow:
      return true;
    default:
      return false;
  }
}

int language() { return Prefs::getInt("Lang"); }

}  // namespace

// ---- filling ----

Image* ShopItem::image() const { return getComponent<Image>(); }
Button* ShopItem::button() const { return getComponent<Button>(); }

void ShopItem::setEquipped(bool on) {
  if (GameObject* marker = gameObject()->child(0)) marker->setActive(on);
}

// A button without a marker child counts as not worn.
bool ShopItem::isEquipped() const {
  GameObject* marker = gameObject()->child(0);
  return marker && marker->activeSelf();
}

// Resets what the button stands for, but not price_ nor the handlers on the button.
void ShopItem::clearItem() {
  itemId_.clear();
  ID.clear();
  kind_ = {};
  picture_.reset();
  offer_ = false;
}

// The part both SetItem forms share. It must run before finishFill, which looks up the lock and
// the price by the itemId_ set here.
void ShopItem::fill(const SpritePtr& smth, int spriteID, itemType it, DressManager* dm) {
  kind_ = it;
  picture_ = smth;
  offer_ = false;
  itemId_ = itemId(it, spriteID);
  ID = itemId_;
  // Comes after both ids are set, so the menu is handed a button that already carries its new id.
  if (dm) dm->SetSIDic(this);
  // Buttons are filled again and again; without this, a press would also run the handlers of the
  // item shown before.
  if (Button* b = button()) b->onClick.removeAllListeners();
  gameObject()->setActive(true);
}

void ShopItem::SetItem(const SpritePtr& smth, int spriteID, itemType it, DressManager* dm, bool equipped) {
  Image* img = image();
  if (img) {
    img->setSprite(smth);
    // Clears the tint of the previous item; a worn item then gets its colour from the portrait
    // below.
    img->setColor(Color::white());
  }
  // finishFill reads the marker back through isEquipped, so it has to be set first.
  setEquipped(equipped);
  if (equipped && img)
    if (FaceManager* fm = FaceManager::Instance())
      if (Image* worn = fm->getImage(std::string(itemKey(it)))) img->setColor(worn->color());
  fill(smth, spriteID, it, dm);
  finishFill(smth, it, dm);
}

void ShopItem::SetItem(const SpritePtr& smth, int spriteID, itemType it, DressManager* dm, bool equipped,
                       Color change) {
  if (Image* img = image()) {
    img->setSprite(smth);
    img->setColor(change);
  }
  setEquipped(equipped);
  fill(smth, spriteID, it, dm);
  finishFill(smth, it, dm);
}

void ShopItem::finishFill(const SpritePtr& smth, itemType it, DressManager* dm) {
  // Mind the name: a true GetIsLock leads to the branch for items that are free to use, with no
  // price and the normal press. A worn item takes it too, whatever the menu answers.
  if ((dm && dm->GetIsLock(itemId_)) || isEquipped()) {
    HidePrice();
    Helper(smth, it, dm, button(), 0, true);
    return;
  }
  std::uint32_t price = kDefaultPrice;
  if (dm) {
    // Keeps a price the table already has and otherwise stores the default, so an unknown item
    // gets 10 and is listed at 10 from then on. Without a menu the default is shown, and a press
    // does nothing because unlock needs the menu.
    auto [entry, added] = dm->priceDic.try_emplace(itemId_, kDefaultPrice);
    price = entry->second;
  }
  price_ = price;
  setPriceText(price);
  ShowPriceText();
  Weak<ShopItem> self(this);
  Weak<DressManager> menu(dm);
  if (Button* b = button())
    b->onClick.addListener([self, smth, it, menu] {
      if (self) self->unlock(smth, it, menu);
    });
}

// Having exactly the price is enough: 10 stars buy an item at 10. With too few, or with the menu
// gone, nothing changes and the handler stays, so the press can be tried again later.
void ShopItem::unlock(const SpritePtr& smth, itemType it, Weak<DressManager> menu) {
  DressManager* dm = menu.get();
  if (!dm || dm->GetStar() < price_) return;
  dm->UnlockItem(itemId_);
  // price_ is unsigned, so it is widened before the minus sign. Negating 10 as a 32-bit unsigned
  // number would give 4294967286 and add stars instead of taking 10.
  dm->addStars(-static_cast<std::int64_t>(price_));
  HidePrice();
  log::info("解锁成功ID: {}", ID);
  Button* b = button();
  if (!b) return;
  // The unlocking press ends here; the next press puts the item on.
  b->onClick.removeAllListeners();
  Helper(smth, it, dm, b, 0, true);
}

// The label lies two levels down: the button's child 1 is the tag, and the tag's child 1 holds the
// text. If either is missing, no price is written.
void ShopItem::setPriceText(std::uint32_t price) {
  GameObject* tag = gameObject()->child(1);
  GameObject* labelObject = tag ? tag->child(1) : nullptr;
  if (Label* label = labelObject ? labelObject->getComponent<Label>() : nullptr) label->setText(std::to_string(price));
}

void ShopItem::ShowPriceText() {
  if (GameObject* tag = gameObject()->child(1)) tag->setActive(true);
}

void ShopItem::HidePrice() {
  if (GameObject* tag = gameObject()->child(1)) tag->setActive(false);
}

// ---- the press behaviour and decorations ----

SpritePtr ShopItem::EffectPicture(itemType i) {
  if (i == itemType::bg) return FaceEffects::plainBackground();
  if (i == itemType::wdEluxeScript) return Resources::load("textures", "Water");
  // The loaded texture is wrapped in a sprite with a fixed name. If it cannot be loaded, control
  // falls through to the null at the end, as for kinds that have no such picture.
  if (i == itemType::wfFallScript)
    if (SpritePtr fall = Resources::load("textures", "WaterfallTexture"))
      return Sprite::fromTexture(fall->texture, "WaterfallTexture");
  return nullptr;
}

void ShopItem::Helper(const SpritePtr& smth, itemType i, DressManager* dm, Button* b, float delay, bool activate) {
  // Water, waterfall and the plain-colour background come without a picture of their own:
  // the press puts on one made for them (without one, faceSet changes nothing); the water
  // buttons show theirs.
  const SpritePtr shown = smth ? smth : EffectPicture(i);
  // The handler gets the substitute picture, not smth, so the press puts on exactly what was
  // chosen here.
  SetUpButton(b, shown, i, dm, delay);
  Image* img = image();
  Weak<Image> weakImage(img);
  // The same image shows other items after a page change, so the sliced or tiled look must be
  // undone when Switch fires. The handle is weak because the button may be gone by then.
  auto simpleAgain = [weakImage] {
    if (weakImage) weakImage->setType(Image::Type::Simple);
  };
  switch (i) {
    case itemType::GXlitch:
    case itemType::BMlm:
      if (img) img->setType(Image::Type::Sliced);
      if (dm) dm->Switch.addListener(simpleAgain);
      break;
    case itemType::BNry:
      if (img) img->setType(Image::Type::Tiled);
      if (dm) dm->Switch.addListener(simpleAgain);
      break;
    case itemType::wdEluxeScript:
    case itemType::wfFallScript:
      if (img) img->setSprite(shown);
      break;
    case itemType::FRGradient: {
      if (!img) break;
      // This gradient sits on the button as a preview and is separate from the one on the bangs.
      // If a gradient is worn, its four colours are copied, but the opacity stays at 1.
      auto* gradient = gameObject()->addComponent<FourGradient>();
      gradient->opacity = 1;
      if (FaceManager* fm = FaceManager::Instance(); fm && fm->xtraStuff.count("FR"))
        if (Image* bangs = fm->bangs.get())
          if (auto* worn = bangs->gameObject()->getComponent<FourGradient>()) {
            gradient->Color1 = worn->Color1;
            gradient->Color2 = worn->Color2;
            gradient->Color3 = worn->Color3;
            gradient->Color4 = worn->Color4;
          }
      gradient->updateParams();
      Weak<FourGradient> added(gradient);
      if (dm)
        dm->Switch.addListener([added] {
          // Taken off at the page change; otherwise it would stay on the button for the next item,
          // and a later fill could add a second one.
          if (!added) return;
          log::info("destroy prev!");
          destroy(added.get());
        });
      break;
    }
    default:
      break;
  }
  if (activate) gameObject()->setActive(true);
}

// press is static and the handler captures only the picture, the kind and weak handles, so it does
// not depend on this ShopItem still existing.
void ShopItem::SetUpButton(Button* b, const SpritePtr& newSprite, itemType i, DressManager* dm, float delay) {
  if (!b) return;
  Weak<DressManager> menu(dm);
  Weak<GameObject> marker(gameObject()->child(0));
  // A delayed press runs even when the page (and this button's content) changed meanwhile.
  auto action = [newSprite, i, menu, marker] { press(newSprite, i, menu.get(), marker.get()); };
  // A negative delay counts as none.
  if (delay <= 0) {
    b->onClick.addListener(action);
    return;
  }
  b->onClick.addListener([action, delay] {
    // The routine is started on the portrait, not on the button. If there is no portrait at the
    // time of the press, the press is dropped.
    if (FaceManager* fm = FaceManager::Instance()) startRoutine(fm, wait(delay, action));
  });
}

// Both parameters are taken by value on purpose: the routine is suspended while the caller's
// variables go away, and a reference would dangle when it resumes.
Routine ShopItem::wait(float waitTime, std::function<void()> callback) {
  co_await seconds(waitTime);
  if (callback) callback();
}

// Puts the item on first, then sets up the panel from what faceSet returned: fs.set is the image
// that was changed, and the same fs goes on to colorPick at the end. Without a portrait or a menu
// nothing is put on.
void ShopItem::press(const SpritePtr& newSprite, itemType i, DressManager* dm, GameObject* equipped) {
  FaceManager* fm = FaceManager::Instance();
  if (!fm || !dm) return;
  const UndoInfo fs = fm->faceSet(newSprite, i);
  ColorPicker* cpa = dm->cpa.get();
  Button* x = dm->x.get();
  // Special kinds leave here, since SpecialFX shows the picker and calls colorPick itself; going
  // on would do both twice.
  if (isSpecialFX(i)) {
    ItemOptions::SpecialFX(i, dm, fs, equipped);
    return;
  }
  bool showPicker = true;
  if (isSlidersOnly(i)) {
    ItemOptions::handleSlidersOnly(cpa, x, fs, i, equipped);
    showPicker = !ItemOptions::hasOwnPanel(i);
    if (showPicker && cpa) {
      if (Image* set = fs.set.get()) cpa->Color = set->color();
      cpa->Reset();
    }
  } else if (Image* set = fs.set.get()) {
    const int lang = language();
    // The hands are told apart by the picture's name. A missing picture gives an empty name, which
    // matches neither of the two.
    const std::string name = newSprite ? newSprite->name : "";
    if (hasLeftRight(i)) {
      ItemOptions::handleSeparateColors(cpa, x, fs, VLRLang::LeftRight(lang));
    } else if (i == itemType::cyborg) {
      std::vector<std::string> labels = VLRLang::BottomTop(lang);
      // The cyborg's two parts come in the opposite order to the labels, so the list is turned
      // round.
      std::reverse(labels.begin(), labels.end());
      ItemOptions::handleSeparateColors(cpa, x, fs, labels);
    } else if (i == itemType::HANDS && (name == "HAmilk" || name == "HApaw")) {
      ItemOptions::handleSeparateColors(cpa, x, fs, VLRLang::MiscHand(lang));
    } else if (i == itemType::t_clothes) {
      ItemOptions::setPatterned(cpa, x, i, fs, dm->load.get());
    } else {
      if (isExclusive(i)) ItemOptions::handleExclusive(cpa, x, i, fs);
    }
    // The picker starts on the colour of what was put on (the clothes too, whose pattern
    // builder leaves the colour alone).
    if (cpa && !ItemOptions::hasOwnPanel(i)) {
      cpa->Color = set->color();
      cpa->Reset();
    }
  } else if (std::string_view(itemTypeName(i)).starts_with("P")) {
    // Reached only when faceSet returned no image and the kind's name begins with P.
    ItemOptions::handleParticle(cpa, std::string(itemTypeName(i)), dm);
  }
  if (showPicker && cpa) cpa->gameObject()->setActive(true);
  dm->colorPick(fs, i, equipped);
}

// All three change together: with the alpha alone at 0, an invisible group could still catch
// touches.
void ShopItem::TurnThis(CanvasGroup* cg, bool on) {
  if (!cg) return;
  cg->blocksRaycasts = on;
  cg->interactable = on;
  cg->setAlpha(on ? 1.0f : 0.0f);
}

// The group is looked up on the child's parent, so everything else under that parent is switched
// as well. An object without a parent is left alone.
void ShopItem::TurnCanvas(GameObject* child, bool on) {
  if (!child || !child->parent()) return;
  TurnThis(child->parent()->getComponent<CanvasGroup>(), on);
}

void ShopItem::dump(nlohmann::json& out) const {
  out["ItemID"] = itemId_;
  out["kind"] = std::string(itemTypeName(kind_));
  out["Price"] = price_;
  out["offer"] = offer_;
}
