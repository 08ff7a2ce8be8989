// DressManager: the item buttons of the 13 category pages: placing them, the downloadable
// offers with their time limit and price labels, the worn tests and each page's layout.
//
// Offers are asked for at every page build; each answer carries the number of the build
// that asked (pageBuild_). A build ends when the next page starts, when the page is rebuilt,
// or when its 0.5 s limit hides the offers, so an answer that arrives later is dropped and
// never fills a button of another page (or a position the built-in layout has taken).
//
// The eye page's six offers go after its ten built-in positions (10 to 15), like the other
// pages' offers that follow their built-in items.

#include "src/dressup/dress_manager.h"

#include "engine/base/log.h"
#include "engine/motion/routines.h"
#include "engine/io/resources.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/fx/ramp_effect.h"
#include "engine/fx/threshold_effect.h"
#include "src/assets/loading.h"
#include "src/assets/resources_manager.h"
#include "src/assets/vlr_assets.h"
#include "src/effects/color_fx.h"
#include "src/effects/waterfall_script.h"
#include "src/items/purchase.h"
#include "src/items/shop_item.h"
#include "src/portrait/face_manager.h"

using namespace engine;

namespace {

constexpr float kOfferLimitSeconds = 0.5f;
constexpr float kPriceLabelFont = 46;
using Lookup = std::array<std::array<int, 2>, 48>;

std::size_t at(int position) { return static_cast<std::size_t>(position < 0 ? 0 : position); }

Purchase offer(const char* name, const std::string& url, itemType it, std::uint32_t price, int index) {
  return Purchase{name, url, it, index, price};
}

const Lookup& lookupTable() {
  static const Lookup none{};
  ResourcesManager* rm = ResourcesManager::Instance();
  return rm ? rm->ItemLookup : none;
}

int count(itemType it) { return lookupTable()[static_cast<std::size_t>(it)][1]; }

template <class E>
E* onMainCamera() {
  Camera* camera = Camera::main();
  return camera ? camera->gameObject()->getComponent<E>() : nullptr;
}

Color cameraBackground() {
  Camera* camera = Camera::main();
  return camera ? camera->backgroundColor() : Color::black();
}

}  // namespace

// ---- placing ----

GameObject* DressManager::getnext(std::size_t index, GameObject* next) {
  if (!next) return index < items.size() ? items[index].get() : nullptr;
  while (items.size() <= index) {
    GameObject* copy = instantiate(*next, next->parent());
    // Named by position ("item1", "item2", ...), so that scripts reach each one.
    copy->setName(next->name() + std::to_string(items.size()));
    copy->setActive(false);
    items.emplace_back(copy);
  }
  return items[index].get();
}

ShopItem* DressManager::itemAt(std::size_t index) {
  if (items.empty() || !items[0]) return nullptr;
  GameObject* o = getnext(index, items[0].get());
  if (!o) return nullptr;
  ShopItem* si = o->getComponent<ShopItem>();
  return si ? si : o->addComponent<ShopItem>();
}

void DressManager::button_helper_whole(const std::vector<SpritePtr>& arr, itemType it, int i) {
  for (std::size_t k = 0; k < arr.size(); ++k)
    if (ShopItem* si = itemAt(at(i) + k)) si->SetItem(arr[k], static_cast<int>(k), it, this, isEquipped(arr[k]));
}

int DressManager::button_helper(const std::vector<SpritePtr>& arr, itemType it, int i, const Lookup& lookup) {
  const auto& row = lookup[static_cast<std::size_t>(it)];
  for (int k = 0; k < row[1]; ++k) {
    const std::size_t index = at(row[0] + k);
    if (index >= arr.size()) continue;
    if (ShopItem* si = itemAt(at(i + k))) si->SetItem(arr[index], static_cast<int>(index), it, this, isEquipped(arr[index]));
  }
  return row[1];
}

int DressManager::button_single(const std::vector<SpritePtr>& arr, itemType it, int i, const Lookup& lookup) {
  const std::size_t index = at(lookup[static_cast<std::size_t>(it)][0]);
  if (index < arr.size())
    if (ShopItem* si = itemAt(at(i))) si->SetItem(arr[index], static_cast<int>(index), it, this, isEquipped(arr[index]));
  return 1;
}

int DressManager::button_helper_particles(const std::vector<SpritePtr>& arr, itemType it, int i, const Lookup& lookup) {
  const std::size_t index = at(lookup[static_cast<std::size_t>(it)][0]);
  if (index < arr.size())
    if (ShopItem* si = itemAt(at(i)))
      si->SetItem(arr[index], static_cast<int>(index), it, this, isEquippedParticle(arr[index]));
  return 1;
}

// ---- offers ----

void DressManager::button_purchases(const std::vector<Purchase>& purchases, bool isParticle, std::function<void()> cb) {
  stopRoutine(pageBuildRoutine);
  const int build = ++pageBuild_;
  auto layout = std::make_shared<std::function<void()>>(std::move(cb));
  auto answered = std::make_shared<int>(0);
  pageBuildRoutine = startRoutine(this, purchasesRoutine(purchases, isParticle, build, layout, answered));
}

Routine DressManager::purchasesRoutine(std::vector<Purchase> purchases, bool isParticle, int build,
                                       std::shared_ptr<std::function<void()>> layout, std::shared_ptr<int> answered) {
  Loading* ring = load.get();
  if (ring) ring->startLoading(false, kOfferLimitSeconds);
  Weak<DressManager> self(this);
  auto lastLabel = std::make_shared<Weak<Label>>();
  auto ask = [self, purchases, isParticle, build, layout, answered, lastLabel](bool connected) {
    if (!connected || !self) return;
    for (const Purchase& p : purchases) {
      self->getnext(at(p.index), self->items.empty() ? nullptr : self->items[0].get());
      VLRAssets::getSpriteFromAsset(p.spriteName, p.url, [self, p, isParticle, build, layout, answered, lastLabel,
                                                          total = purchases.size()](SpritePtr s, bool purchased) {
        if (!self) return;
        DressManager* dm = self.get();
        if (dm->pageBuild_ != build) {
          log::info("late answer for {} dropped: its page is no longer being built", p.spriteName);
          return;
        }
        if (!s) {
          log::info("tried to get sprite {} from {} but couldn't.", p.spriteName, p.url);
          if (GameObject* o = dm->getnext(at(p.index), nullptr)) o->setActive(false);
          return;
        }
        ShopItem* si = dm->itemAt(at(p.index));
        if (!si) return;
        const bool worn = purchased && (isParticle ? dm->isEquippedParticle(s) : dm->isEquipped(s));
        si->SetIAPItem(si->gameObject()->getComponent<Button>(), s, p.it, dm, worn, purchased, p.price, p.url);
        if (purchased) {
          Weak<GameObject> shown(si->gameObject());
          auto previous = *layout;
          *layout = [shown, previous] {
            if (shown) shown->setActive(true);
            if (previous) previous();
          };
        } else {
          *lastLabel = dm->AddText(si, lastLabel->get(), p.price);
        }
        if (++*answered == static_cast<int>(total)) {
          log::info("CALLBACK");
          if (*layout) (*layout)();
          if (Loading* spinner = dm->load.get()) spinner->StopLoading();
        }
      });
    }
  };
  connectivityRoutine_ = startRoutine(this, VLRAssets::checkInternetConnection(ask, true));
  float waited = 0;
  while (true) {
    co_await nextFrame();
    waited += Time::deltaTime();
    if (waited >= kOfferLimitSeconds) break;
    if (ring && !ring->isLoading) co_return;
    if (!ring && *answered == static_cast<int>(purchases.size())) co_return;
  }
  stopRoutine(connectivityRoutine_);
  // Later answers belong to a finished build.
  ++pageBuild_;
  for (const Purchase& p : purchases)
    if (GameObject* o = getnext(at(p.index), nullptr)) o->setActive(false);
  if (*layout) {
    log::info("链接超时,加载本地资源");
    (*layout)();
  }
  if (ring) ring->StopLoading();
}

Label* DressManager::AddText(ShopItem* SI, Label* text, std::uint32_t price) {
  if (!SI) return nullptr;
  Label* label = nullptr;
  GameObject* owner = SI->gameObject();
  if (!text) {
    GameObject* o = GameObject::create("text", owner);
    label = ShopItem::setText(o, FontStyle::Bold, kPriceLabelFont);
    // A little in from the card's corner, on one line whatever the price, so that every
    // card of the grid carries its price the same way.
    ShopItem::setRect(o->transform(), {0, 0}, {1, 1}, {8, 4}, {-8, -4});
    label->setAlignment(TextAlignment::BottomRight);
    label->setWordWrap(false);
    label->setAutoSize(true);
    label->setFontSizeMin(28);
    label->setFontSizeMax(kPriceLabelFont);
    if (GameObject* counter = gameObject()->child(1))
      if (Label* stars = counter->getComponent<Label>()) label->setFontMaterial(stars->fontMaterial());
  } else {
    GameObject* copy = instantiate(*text->gameObject(), owner);
    copy->setName("text");
    label = copy->getComponent<Label>();
  }
  if (!label) return nullptr;
  label->setText("<sprite=0>" + std::to_string(price));
  Weak<GameObject> made(label->gameObject());
  Switch.addListener([made] {
    if (made) destroy(made.get());
  });
  return label;
}

// ---- worn tests ----

bool DressManager::isEquipped(const SpritePtr& r) const { return r && isEquipped(r->name); }

bool DressManager::isEquipped(const std::string& name) const {
  FaceManager* fm = FaceManager::Instance();
  if (!fm || name.size() < 2) return false;
  Image* img = fm->getImage(name.substr(0, 2));
  return img && img->sprite() && img->sprite()->name == name;
}

bool DressManager::isEquippedEffects(const std::string& key) const {
  FaceManager* fm = FaceManager::Instance();
  return fm && fm->xtraStuff.count(key) != 0;
}

bool DressManager::isEquippedParticle(const SpritePtr& r) const {
  FaceManager* fm = FaceManager::Instance();
  if (!fm || !r || !fm->xtraStuff.count(r->name)) return false;
  GameObject* holder = GameObject::findWithTag("Finish");
  return holder && holder->find(r->name) != nullptr;
}

// ---- page layouts ----

std::vector<Purchase> DressManager::pageOffers(int page, int n) {
  switch (page) {
    case 0: {
      const std::string url = ResourcesManager::eyeUrl();
      return {offer("irblind", url, itemType::iris, 30, 10), offer("ircat", url, itemType::iris, 30, 11),
              offer("irgoat", url, itemType::iris, 30, 12),  offer("irring", url, itemType::iris, 30, 13),
              offer("se7", url, itemType::se, 20, 14),       offer("se8", url, itemType::se, 20, 15)};
    }
    case 1: {
      const std::string url = ResourcesManager::eyelashUrl();
      return {offer("e_natural", url, itemType::e_ye, 40, n),      offer("e_lidded", url, itemType::e_ye, 80, n + 1),
              offer("e_nyan", url, itemType::e_ye, 80, n + 2),     offer("e_milkgore", url, itemType::e_ye, 80, n + 3),
              offer("e_toopoor", url, itemType::e_ye, 80, n + 4),  offer("elashes", url, itemType::elashes, 40, n + 5),
              offer("ELiner", url, itemType::ELiner, 40, n + 6),   offer("EShadow", url, itemType::EShadow, 40, n + 7)};
    }
    case 2: {
      const std::string url = ResourcesManager::browUrl();
      return {offer("ebnatural", url, itemType::ebrow, 40, n), offer("ebfirm", url, itemType::ebrow, 40, n + 1),
              offer("ebsad", url, itemType::ebrow, 40, n + 2), offer("ebTP", url, itemType::ebrow, 40, n + 3)};
    }
    case 3: {
      const std::string url = ResourcesManager::lipUrl();
      return {offer("l_pcat", url, itemType::l_p, 50, n + 1), offer("l_pvampire", url, itemType::l_p, 50, n + 2),
              offer("l_pvoid", url, itemType::l_p, 50, n + 3)};
    }
    case 5: {
      const std::string url = ResourcesManager::bodyUrl();
      return {offer("earelf", url, itemType::ear, 50, 5), offer("earfin", url, itemType::ear, 50, 6),
              offer("braces", url, itemType::braces, 10, 12), offer("cyborg", url, itemType::cyborg, 160, 20)};
    }
    case 6: {
      const std::string url = ResourcesManager::bangUrl();
      std::vector<Purchase> out;
      int k = 0;
      for (const char* name : {"b_curl", "b_elf", "b_floof", "b_hallucineon", "b_infront", "b_pulledback", "b_toopoor"})
        out.push_back(offer(name, url, itemType::b_ngs, 70, n + k++));
      return out;
    }
    case 7: {
      const std::string url = ResourcesManager::hairUrl();
      std::vector<Purchase> out;
      int k = 0;
      for (const char* name : {"bhside", "bhpig", "bhgab", "bhtoopoor", "bhselena"})
        out.push_back(offer(name, url, itemType::bh_air, 70, n + k++));
      return out;
    }
    case 8: {
      const std::string url = ResourcesManager::clothesUrl();
      const int T = count(itemType::t_clothes), W = count(itemType::BOW), N = count(itemType::chneckwear);
      const int G = count(itemType::glasses), H = count(itemType::hrclip), C = count(itemType::ctetopband);
      const int b = T + W + N + 5;
      return {offer("t_tank", url, itemType::t_clothes, 60, T),
              offer("t_cat", url, itemType::t_clothes, 60, T + 1),
              offer("chokerbell", url, itemType::chneckwear, 50, T + W + N + 2),
              offer("chokerheart", url, itemType::chneckwear, 50, T + W + N + 3),
              offer("chokerthrone", url, itemType::chneckwear, 50, T + W + N + 4),
              offer("hrheart", url, itemType::hrclip, 10, b + G + H),
              offer("maid", url, itemType::maid, 80, b + G + H + C + 3),
              offer("Zt_net", url, itemType::Zt, 80, b + G + H + C + 5),
              offer("veil", url, itemType::veil, 90, b + G + H + C + 6)};
    }
    case 9: {
      const std::string url = ResourcesManager::handsUrl();
      return {offer("HAheart", url, itemType::HANDS, 120, 1), offer("HAmiddle", url, itemType::HANDS, 120, 2),
              offer("HApeace", url, itemType::HANDS, 120, 3), offer("HAswipe", url, itemType::HANDS, 120, 4),
              offer("HAmilk", url, itemType::HANDS, 150, 5),  offer("HApaw", url, itemType::HANDS, 150, 6)};
    }
    case 11: {
      const std::string url = ResourcesManager::miscUrl();
      return {offer("Stbutterfly", url, itemType::Sticker, 10, 3), offer("StDVA", url, itemType::Sticker, 10, 4),
              offer("Moon", url, itemType::Moon, 10, 5),           offer("Halo", url, itemType::Halo, 75, 25),
              offer("WIangel", url, itemType::WINGS, 150, 26),     offer("WIdevil", url, itemType::WINGS, 150, 27)};
    }
    case 12: {
      const std::string url = ResourcesManager::effectsUrl();
      return {offer("P3", url, itemType::P3, 20, 3), offer("P4", url, itemType::P4, 20, 4),
              offer("P5", url, itemType::P5, 20, 5), offer("P6", url, itemType::P6, 25, 6),
              offer("P7", url, itemType::P7, 30, 7), offer("P8", url, itemType::P8, 35, 8)};
    }
    default:
      return {};
  }
}

void DressManager::layoutPage(int page) {
  ResourcesManager* rm = ResourcesManager::Instance();
  if (!rm) {
    DeactivateExtra(0);
    return;
  }
  Weak<DressManager> self(this);
  // Runs a layout through the offers when the page has them.
  auto withOffers = [this, page, self](int n, bool isParticle, std::function<void(DressManager&)> place) {
    std::vector<Purchase> offers = pageOffers(page, n);
    button_purchases(offers, isParticle, [self, place] {
      if (self) place(*self);
    });
  };
  switch (page) {
    case 0:
      withOffers(0, false, [](DressManager& dm) {
        ResourcesManager* r = ResourcesManager::Instance();
        if (!r) return;
        dm.button_single(r->eye, itemType::iris, 0, r->ItemLookup);
        dm.button_single(r->eye, itemType::w_hites, 1, r->ItemLookup);
        dm.button_single(r->eye, itemType::eyelid, 2, r->ItemLookup);
        dm.button_single(r->eye, itemType::Se, 3, r->ItemLookup);
        dm.button_helper(r->eye, itemType::se, 4, r->ItemLookup);
        dm.button_helper(r->eye, itemType::xe, 8, r->ItemLookup);
        dm.DeactivateExtra(16);
      });
      break;
    case 1:
    case 2:
    case 6:
    case 7: {
      struct Simple { ResourcesManager::Collection* arr; const char* folder; itemType it; int hideAfter; };
      const Simple p = page == 1   ? Simple{&rm->eyes, "ey", itemType::e_ye, 8}
                       : page == 2 ? Simple{&rm->brows, "ebrows", itemType::ebrow, 4}
                       : page == 6 ? Simple{&rm->bangs, "b_", itemType::b_ngs, 7}
                                   : Simple{&rm->hair, "bh", itemType::bh_air, 5};
      ResourcesManager::fill(*p.arr, p.folder);
      const int n = static_cast<int>(p.arr->size());
      withOffers(n, false, [p, n](DressManager& dm) {
        dm.button_helper_whole(*p.arr, p.it, 0);
        dm.DeactivateExtra(at(n + p.hideAfter));
      });
      break;
    }
    case 3: {
      ResourcesManager::fill(rm->lips, "l_ps");
      ResourcesManager::fill(rm->xtra, "xtra");
      const int n = static_cast<int>(rm->lips.size());
      withOffers(n, false, [n](DressManager& dm) {
        ResourcesManager* r = ResourcesManager::Instance();
        if (!r) return;
        dm.button_helper_whole(r->lips, itemType::l_p, 0);
        dm.button_single(r->xtra, itemType::sl1, n, r->ItemLookup);
        dm.DeactivateExtra(at(n + 4));
      });
      break;
    }
    case 4: {
      ResourcesManager::fill(rm->nose, "n_se");
      stopRoutine(pageBuildRoutine);
      ++pageBuild_;
      button_helper_whole(rm->nose, itemType::n_se, 0);
      DeactivateExtra(rm->nose.size());
      break;
    }
    case 5: {
      ResourcesManager::fill(rm->body, "body");
      withOffers(0, false, [](DressManager& dm) {
        ResourcesManager* r = ResourcesManager::Instance();
        FaceManager* f = FaceManager::Instance();
        if (!r || !f) return;
        auto skinColor = [f](std::size_t k) {
          Image* img = f->skin[k].get();
          return img ? img->color() : Color::white();
        };
        auto skinPicture = [f](std::size_t k) {
          Image* img = f->skin[k].get();
          return img ? img->sprite() : SpritePtr();
        };
        if (ShopItem* si = dm.itemAt(0)) si->SetItem(nullptr, 0, itemType::skin, &dm, true, skinColor(1));
        if (ShopItem* si = dm.itemAt(1)) si->SetItem(skinPicture(4), 4, itemType::BY_ODY, &dm, true, skinColor(4));
        if (ShopItem* si = dm.itemAt(2)) si->SetItem(skinPicture(1), 1, itemType::HD, &dm, true, skinColor(1));
        if (ShopItem* si = dm.itemAt(3)) si->SetItem(skinPicture(8), 8, itemType::CHIN, &dm, true, skinColor(8));
        if (ShopItem* si = dm.itemAt(4)) si->SetItem(Resources::load("body", "ear"), 0, itemType::ear, &dm, dm.isEquipped("ear"));
        int pos = 7;
        for (itemType it : {itemType::blush, itemType::UEye, itemType::bronzer, itemType::freckles, itemType::mole})
          pos += dm.button_single(r->body, it, pos, r->ItemLookup);
        pos = 13;
        for (itemType it : {itemType::scar, itemType::escar, itemType::FGliter, itemType::lippiercing,
                            itemType::nosepiercing, itemType::nysepierce, itemType::BRpierce})
          pos += dm.button_single(r->body, it, pos, r->ItemLookup);
        dm.DeactivateExtra(21);
      });
      break;
    }
    case 8: {
      ResourcesManager::fill(rm->clothes, "clothes");
      ResourcesManager::fill(rm->xtra, "xtra");
      withOffers(0, false, [](DressManager& dm) {
        ResourcesManager* r = ResourcesManager::Instance();
        if (!r) return;
        const Lookup& l = r->ItemLookup;
        int p = dm.button_helper(r->clothes, itemType::t_clothes, 0, l) + 2;
        p += dm.button_helper(r->clothes, itemType::BOW, p, l);
        p += dm.button_helper(r->clothes, itemType::chneckwear, p, l) + 3;
        p += dm.button_helper(r->clothes, itemType::glasses, p, l);
        p += dm.button_helper(r->xtra, itemType::hrclip, p, l) + 1;
        p += dm.button_single(r->xtra, itemType::EPatch, p, l);
        p += dm.button_single(r->xtra, itemType::msk, p, l);
        p += dm.button_helper(r->xtra, itemType::ctetopband, p, l) + 1;
        p += dm.button_single(r->clothes, itemType::overalls, p, l) + 2;
        dm.DeactivateExtra(at(p));
      });
      break;
    }
    case 9: {
      button_purchases(pageOffers(9, 0), false, [self] {
        if (self && !self->items.empty())
          if (GameObject* first = self->items[0].get()) first->setActive(false);
      });
      DeactivateExtra(7);
      break;
    }
    case 10: {
      ResourcesManager::fill(rm->bg, "bg");
      stopRoutine(pageBuildRoutine);
      ++pageBuild_;
      setBGUpload();
      if (ShopItem* si = itemAt(1)) si->SetItem(nullptr, 0, itemType::bg, this, false, cameraBackground());
      for (std::size_t k = 0; k < rm->bg.size(); ++k)
        if (ShopItem* si = itemAt(k + 2)) si->SetItem(rm->bg[k], static_cast<int>(k), itemType::bg, this, isEquipped(rm->bg[k]));
      DeactivateExtra(rm->bg.size() + 2);
      break;
    }
    case 11: {
      ResourcesManager::fill(rm->xtra, "xtra");
      withOffers(0, false, [](DressManager& dm) {
        ResourcesManager* r = ResourcesManager::Instance();
        if (!r) return;
        const Lookup& l = r->ItemLookup;
        int p = dm.button_helper(r->xtra, itemType::Sticker, 0, l) + 3;
        for (itemType it : {itemType::starfreckles, itemType::hwrstrand, itemType::bubble, itemType::hdphones})
          p += dm.button_single(r->xtra, it, p, l);
        p += dm.button_helper(r->xtra, itemType::eear, p, l);
        p += dm.button_helper(r->xtra, itemType::hesidehorn, p, l);
        for (itemType it : {itemType::unicorn, itemType::harts, itemType::flower, itemType::b0odnos, itemType::bood,
                            itemType::JBandage, itemType::bDaid, itemType::sx_tears})
          p += dm.button_single(r->xtra, it, p, l);
        log::info("index:{}", p);
        dm.DeactivateExtra(at(p + 3));
      });
      break;
    }
    case 12: {
      ResourcesManager::fill(rm->xtra, "xtra");
      withOffers(0, true, [](DressManager& dm) {
        ResourcesManager* r = ResourcesManager::Instance();
        FaceManager* f = FaceManager::Instance();
        if (!r || !f) return;
        const Lookup& l = r->ItemLookup;
        dm.button_helper_particles(r->xtra, itemType::P0, 0, l);
        dm.button_helper_particles(r->xtra, itemType::P1, 1, l);
        dm.button_helper_particles(r->xtra, itemType::P2, 2, l);
        const Color white = Color::white();
        auto place = [&dm](std::size_t pos, const SpritePtr& s, itemType it, bool worn, Color tint) {
          if (ShopItem* si = dm.itemAt(pos)) si->SetItem(s, 0, it, &dm, worn, tint);
        };
        place(9, Resources::load("ui", "wig"), itemType::FRGradient, dm.isEquippedEffects("FR"), white);
        const bool cx = dm.isEquippedEffects("CX");
        const ColorFX* tintFx = onMainCamera<ColorFX>();
        // The tint button is a plain swatch; its picture only names the effect, so that the
        // press registers "CX" as worn.
        place(10, Sprite::fromTexture(Texture::white(), "CX"), itemType::CXolor, cx,
              cx && tintFx ? tintFx->color : Color(0.4f, 0.4f, 0.4f, 1));
        SpritePtr bn;
        if (SpritePtr t = Resources::load("textures", "BN")) bn = Sprite::fromTexture(t->texture, "BN");
        const bool bnWorn = dm.isEquippedEffects("BN");
        const ThresholdEffect* threshold = onMainCamera<ThresholdEffect>();
        place(11, bn, itemType::BNry, bnWorn, bnWorn && threshold ? threshold->color1 : white);
        const bool rp = dm.isEquippedEffects("RP");
        const RampEffect* ramp = onMainCamera<RampEffect>();
        SpritePtr rampPicture = rp && ramp ? CreateRamp(ramp->secondColor, ramp->firstColor)
                                           : CreateRamp(Color(1, 0, 0, 1), Color(0, 0, 1, 1));
        if (rampPicture) rampPicture->name = "RP";
        place(12, rampPicture, itemType::RPamp, rp, white);
        const bool wd = dm.isEquippedEffects("wd");
        Image* water = wd ? f->getImage("wd") : nullptr;
        place(13, nullptr, itemType::wdEluxeScript, wd, water ? water->color() : white);
        const bool wf = dm.isEquippedEffects("wf");
        Image* fall = wf ? f->getImage("wf") : nullptr;
        const WaterfallScript* fallScript = fall ? fall->gameObject()->getComponent<WaterfallScript>() : nullptr;
        place(14, nullptr, itemType::wfFallScript, wf, fallScript ? fallScript->LightColor : white);
        place(15, r->getSprite(itemType::GXlitch, ""), itemType::GXlitch, dm.isEquippedEffects("GX"), white);
        place(16, r->getSprite(itemType::P0, ""), itemType::BMlm, dm.isEquippedEffects("BM"), white);
        dm.DeactivateExtra(17);
      });
      break;
    }
    default:
      DeactivateExtra(0);
      break;
  }
}
