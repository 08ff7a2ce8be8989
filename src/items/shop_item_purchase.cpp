// ShopItem: downloadable items for sale. A press on an offer that is not bought previews the
// item one second later (under the curtains) and starts the offer: two curtains close over
// the menu in 1.2 s, then "buy" and "back" buttons appear over the bottom of the screen.
// Buying stores the picture on the device, takes the stars once, rebuilds the page and plays
// a star burst; back cancels the preview through the colour panel's cancel button.

#include "src/items/shop_item.h"

#include "engine/base/log.h"
#include "engine/fx/particle_system.h"
#include "engine/gfx/material.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/motion/routines.h"
#include "engine/motion/tween.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "src/assets/resources_manager.h"
#include "src/assets/vlr_assets.h"
#include "src/dressup/color_picker.h"
#include "src/dressup/dress_manager.h"
#include "src/lang/vlr_lang.h"
#include "src/portrait/face_manager.h"

using namespace engine;

namespace {

constexpr float kCloseSeconds = 1.2f;
constexpr float kOpenSeconds = 0.5f;

// The menu's own canvas: its raycasting is the menu's input.
void menuInput(DressManager* dm, bool on) {
  // Accepts null so that callers can pass a menu that went away in the meantime. Raycasting and
  // the check flag change together, so a call with false needs a later call with true.
  if (!dm) return;
  if (auto* canvas = dm->gameObject()->getComponent<Canvas>()) canvas->raycasting = on;
  dm->check = on;
}

// Closes the curtains, then hands them and the screen width W to `built`. The parameters are taken
// by value because they live on in the coroutine after the caller returns, and objects are weak
// because they can be destroyed between frames.
Routine curtains(Weak<GameObject> parent, std::function<void(Weak<GameObject>, Weak<GameObject>, float)> built) {
  if (!parent) co_return;
  GameObject* root = parent.get();
  // The root's rectangle is the screen in canvas units.
  const float scale = root->transform().localScale().x;
  const float W = root->transform().size().x;
  log::info("screenW:{}, localScale.x:{}", W, scale);
  GameObject* leftObject = GameObject::create("watermark", root);
  // The curtains go below the root's last two children. With five children the new one makes six,
  // index 3; the copy makes seven, also index 3, which pushes the first curtain to 4 and leaves
  // the last two on top.
  leftObject->setSiblingIndex(static_cast<int>(root->childCount()) - 3);
  auto* left = leftObject->addComponent<Image>();
  left->setSprite(Resources::load("ui", "curtain"));
  left->setColor(Color(0.92f, 0.92f, 0.92f, 0.58f));
  left->setType(Image::Type::Tiled);
  // A right offset of -W on full-width anchors leaves zero width, so the curtain starts unseen at
  // the left edge.
  ShopItem::setRect(leftObject->transform(), {0, 0}, {1, 1}, {0, 0}, {-W, 0});
  // Copied only after sprite, colour and tiling are set, so both curtains match.
  GameObject* rightObject = instantiate(*leftObject, root);
  rightObject->setSiblingIndex(static_cast<int>(root->childCount()) - 4);
  ShopItem::setRect(rightObject->transform(), {0, 0}, {1, 1}, {W, 0}, {0, 0});
  Weak<GameObject> l(leftObject), r(rightObject);
  float elapsed = 0;
  while (elapsed < kCloseSeconds) {
    co_await nextFrame();
    elapsed += Time::deltaTime();
    if (!l || !r) co_return;
    const float t = std::min(elapsed / kCloseSeconds, 1.0f);
    // Quadratic ease-in: t = 0.5 gives d = W/8, and at t = 1, d = W/2 and the curtains meet in the
    // middle. The min above keeps a long last frame from overshooting.
    const float d = W * 0.5f * t * t;
    ShopItem::setRect(l->transform(), {0, 0}, {1, 1}, {0, 0}, {d - W, 0});
    ShopItem::setRect(r->transform(), {0, 0}, {1, 1}, {W - d, 0}, {0, 0});
  }
  built(l, r, W);
  if (l) ShopItem::setRect(l->transform(), {0, 0}, {1, 1}, {0, 0}, {-W * 0.5f, 0});
  if (r) ShopItem::setRect(r->transform(), {0, 0}, {1, 1}, {W * 0.5f, 0}, {0, 0});
}

}  // namespace

// Sets the button up for one of two states: a bought item in its worn colour or white, or an offer
// shown half transparent with SetPurchase's listener. Old listeners are removed first, so a
// repeated call does not stack them.
void ShopItem::SetIAPItem(Button* b, const SpritePtr& smth, itemType i, DressManager* dm, bool equipped, bool purchased,
                          std::uint32_t stars, const std::string& url) {
  kind_ = i;
  picture_ = smth;
  price_ = stars;
  itemId_ = smth ? smth->name : std::string(itemTypeName(i));
  ID = itemId_;
  Image* img = image();
  if (img) img->setSprite(smth);
  if (b) b->onClick.removeAllListeners();
  HidePrice();
  if (purchased) {
    offer_ = false;
    Color tint = Color::white();
    if (equipped)
      if (FaceManager* fm = FaceManager::Instance())
        if (Image* worn = fm->getImage(std::string(itemKey(i)))) tint = worn->color();
    if (img) img->setColor(tint);
    setEquipped(equipped);
    Helper(smth, i, dm, b, 0, false);
    return;
  }
  offer_ = true;
  setEquipped(false);
  if (img) img->setColor(Color(1, 1, 1, 0.5f));
  Helper(smth, i, dm, b, 1, true);
  SetPurchase(b, smth, i, dm, stars, url);
}

void ShopItem::SetPurchase(Button* b, const SpritePtr& smth, itemType, DressManager* dm, std::uint32_t stars,
                           const std::string& url) {
  if (!b) return;
  // The listener lives on the button and may outlast the item or the menu, so both are held weakly
  // and checked at press time.
  Weak<ShopItem> self(this);
  Weak<DressManager> menu(dm);
  b->onClick.addListener([self, smth, menu, stars, url] {
    if (self) self->offer(smth, menu, stars, url);
  });
}

// Checks what it needs before switching the menu's input off, so an early return leaves the menu
// usable.
void ShopItem::offer(const SpritePtr& smth, Weak<DressManager> menu, std::uint32_t stars, std::string url) {
  DressManager* dm = menu.get();
  FaceManager* fm = FaceManager::Instance();
  if (!dm || !fm) return;
  ColorPicker* cpa = dm->cpa.get();
  // The curtains and buttons hang on the topmost object, because the menu's canvas takes no
  // presses during the offer.
  GameObject* root = cpa ? cpa->gameObject() : nullptr;
  while (root && root->parent()) root = root->parent();
  if (!root) return;
  menuInput(dm, false);
  Weak<ShopItem> self(this);
  Weak<GameObject> parent(root);
  startRoutine(fm, curtains(parent, [self, smth, menu, stars, url, parent](Weak<GameObject> l, Weak<GameObject> r,
                                                                          float W) {
    DressManager* owner = menu.get();
    if (!owner || !parent) return;
    const int lang = Prefs::getInt("Lang");
    MaterialPtr material;
    if (GameObject* counter = owner->gameObject()->child(1))
      if (Label* label = counter->getComponent<Label>()) material = label->fontMaterial();
    const std::uint32_t balance = owner->GetStar();
    // Decided once, when the buttons are built: it picks the button's colour here and, further
    // down, whether a press buys or leads to the star overlay.
    const bool covers = balance >= stars;
    Image* buyImage = getButton(VLRLang::BUY(lang, stars, balance), parent.get(),
                                covers ? Color(0, 0, 0, 0.8f) : Color(0.5f, 0.5f, 0.51f, 0.8f), material, 70);
    Image* backImage = getButton("←", parent.get(), Color(0.37f, 0.37f, 0.39f, 0.8f), material, 90);
    // getButton returns null only for a null parent, which was ruled out above.
    buyImage->gameObject()->setName("buy");
    backImage->gameObject()->setName("back");
    setRect(buyImage->transform(), {0.5f, 0}, {1, 0.15f}, {0, 0}, {0, 0});
    setRect(backImage->transform(), {0, 0}, {0.5f, 0.15f}, {0, 0}, {0, 0});
    if (SpritePtr camera = Resources::load("ui", "camera")) {
      buyImage->setSprite(camera);
      backImage->setSprite(camera);
    }
    auto* buy = buyImage->gameObject()->addComponent<Button>();
    auto* back = backImage->gameObject()->addComponent<Button>();
    buy->setTargetGraphic(buyImage);
    back->setTargetGraphic(backImage);
    Weak<GameObject> buyObject(buyImage->gameObject()), backObject(backImage->gameObject());
    // cleanUp is copied into several listeners; the shared flag makes the copies act as one, so
    // only the first run has an effect.
    auto done = std::make_shared<bool>(false);
    // Takes the offer down: input back, buttons gone, the curtains slide out and go.
    std::function<void()> cleanUp = [menu, buyObject, backObject, l, r, W, done] {
      if (*done) return;
      *done = true;
      DressManager* m = menu.get();
      menuInput(m, true);
      if (buyObject) destroy(buyObject.get());
      if (backObject) destroy(backObject.get());
      for (const Weak<GameObject>& c : {l, r})
        if (c && m) c->setParent(m->gameObject(), false);
      // v runs from W/2 to W. With W = 1000 the left curtain's right offset goes from -500 to
      // -1000, which shrinks it from half the width to nothing; the right one mirrors it.
      Tweens::to<float>([W] { return W * 0.5f; },
                        [l, r](float v) {
                          if (l) setRect(l->transform(), {0, 0}, {1, 1}, {0, 0}, {-v, 0});
                          if (r) setRect(r->transform(), {0, 0}, {1, 1}, {v, 0}, {0, 0});
                        },
                        W, kOpenSeconds)
          .setEase(Ease::InExpo)
          .setTarget(m ? m->gameObject() : nullptr)
          .onComplete([l, r] {
            if (l) destroy(l.get());
            if (r) destroy(r.get());
          });
    };
    back->onClick.addListener([menu, cleanUp] {
      DressManager* m = menu.get();
      Button* x = m ? m->x.get() : nullptr;
      if (!x) {
        cleanUp();
        return;
      }
      // Added before the invoke, so one press of the cancel button both undoes the preview and
      // closes the offer. If the listener is still there at a later press, `done` makes it do
      // nothing.
      x->onClick.addListener(cleanUp);
      x->onClick.invoke();
    });
    if (!covers) {
      Weak<Button> weakBack(back);
      buy->onClick.addListener([menu, weakBack] {
        // The offer is closed first through back, which cancels the preview and gives the input
        // back; only then is the counter's overlay pressed.
        if (weakBack) weakBack->onClick.invoke();
        DressManager* m = menu.get();
        GameObject* counter = m ? m->gameObject()->child(1) : nullptr;
        GameObject* overlay = counter ? counter->find("overlay") : nullptr;
        if (Button* earn = overlay ? overlay->getComponent<Button>() : nullptr) earn->onClick.invoke();
      });
      return;
    }
    buy->onClick.addListener([self, smth, menu, stars, url, cleanUp] {
      if (!self) return;
      Weak<ShopItem> item = self;
      auto purchase = [item, smth, menu, stars, url, cleanUp] {
        if (item) item->buy(smth, menu, stars, url, cleanUp);
      };
      // True means the second picture is being handled and `purchase` runs later if that succeeds;
      // false means there is none, so buying starts at once.
      if (!HasSecondSprite(smth ? smth->name : "", purchase)) purchase();
    });
  }));
}

void ShopItem::buy(const SpritePtr& smth, Weak<DressManager> menu, std::uint32_t stars, const std::string& url,
                   std::function<void()> cleanUp) {
  Weak<ShopItem> self(this);
  VLRAssets::PurchaseSpriteToLocal(smth, [self, menu, stars, url, cleanUp](bool ok) {
    // A failed store keeps the stars and leaves the offer open (back still works).
    if (!ok) return;
    FaceManager* fm = FaceManager::Instance();
    // Stars are unsigned: without the comparison, 50 - 80 would wrap to a huge balance instead of
    // ending at 0.
    if (fm) fm->setStars(fm->stars() >= stars ? fm->stars() - stars : 0);
    DressManager* dm = menu.get();
    if (dm) {
      dm->setStars();
      dm->RefreshClothes();
    }
    if (auto it = VLRAssets::dictAssetBundleRefs.find(url); it != VLRAssets::dictAssetBundleRefs.end() && it->second)
      it->second->unloadAll = false;
    if (self && dm) startRoutine(self.get(), self->itemSuccess(stars, menu));
    cleanUp();
  });
}

// Three items have a second picture, which must be on the device before the item is paid for. The
// return value only says whether the callback has taken over; a failed fetch or store ends without
// calling `purchased`, so no stars are taken.
bool ShopItem::HasSecondSprite(const std::string& name, std::function<void()> purchased) {
  std::string url;
  if (name == "HAmilk" || name == "HApaw")
    url = ResourcesManager::handsUrl();
  else if (name == "cyborg")
    url = ResourcesManager::bodyUrl();
  else
    return false;
  VLRAssets::getSpriteFromAsset(secondName(name), url, [purchased](SpritePtr second, bool stored) {
    if (stored) {
      purchased();
      return;
    }
    if (!second) {
      log::warn("the second picture of this item could not be fetched; nothing was bought");
      return;
    }
    VLRAssets::PurchaseSpriteToLocal(second, [purchased](bool ok) {
      if (ok) purchased();
    });
  });
  return true;
}

void ShopItem::BuyStar_CallBack() {
  DressManager* dm = currentDM.get();
  if (!dm) return;
  switch (starWaitForAdded) {
    case 200: dm->BuyStar200_CallBack(); break;
    case 500: dm->BuyStar500_CallBack(); break;
    case 1000: dm->BuyStar1000_CallBack(); break;
    case 2000: dm->BuyStar2000_CallBack(); break;
    default: break;
  }
}

// Switches the menu's input off before the burst and on after it. The first wait equals the
// particles' lifetime of 1.2 s, then the system is polled every 0.1 s. Menu and burst are weak
// because either can vanish during a wait.
Routine ShopItem::itemSuccess(std::uint32_t stars, Weak<DressManager> menu) {
  if (!menu) co_return;
  menuInput(menu.get(), false);
  SpritePtr star = Resources::load("xtra", "P1");
  Weak<ParticleSystem> burst(sprinkleFun(stars, star, menu->gameObject()));
  co_await seconds(1.2f);
  while (burst && burst->isAlive()) co_await seconds(0.1f);
  if (burst) destroy(burst->gameObject());
  menuInput(menu.get(), true);
}

// Builds the particle system on an inactive object and activates it last, so it starts with all
// settings in place. The caller has to destroy it, as itemSuccess does.
ParticleSystem* ShopItem::sprinkleFun(std::uint32_t amount, const SpritePtr& texture, GameObject* rooot) {
  if (!rooot) return nullptr;
  GameObject* o = GameObject::create("sprinkle", rooot);
  o->setActive(false);
  o->transform().setAnchoredPosition({0, 0});
  auto* ps = o->addComponent<ParticleSystem>();
  ps->main.looping = false;
  ps->main.duration = 1.4f;
  ps->main.startLifetime = 1.2f;
  ps->main.startSpeed = MinMaxCurve(1, 5);
  ps->main.startSize = MinMaxCurve(0.2f, 0.7f);
  ps->main.startRotation = MinMaxCurve(0, 180);
  ps->main.gravityModifier = 0.5f;
  // Fixed mode has no blending between the keys, and the random colour mode picks a point per
  // particle, so a star gets one of these plain colours.
  MinMaxGradient start(Gradient({{Color::white(), 0},
                                 {Color::fromBytes(252, 246, 228), 0.186f},
                                 {Color::fromBytes(247, 217, 234), 0.455f},
                                 {Color::fromBytes(125, 193, 224), 0.77f},
                                 {Color::fromBytes(68, 142, 158), 1}},
                                {{1, 0}, {1, 1}}, Gradient::Mode::Fixed));
  start.mode = MinMaxGradient::Mode::RandomColor;
  ps->main.startColor = start;
  ps->emission.rateOverTime = 0;
  ParticleSystem::Burst b;
  b.time = 0;
  b.count = static_cast<float>(burstCount(amount));
  ps->emission.bursts = {b};
  ps->shape.angle = 90;
  ps->colorOverLifetime.enabled = true;
  // Only the alpha changes: with a lifetime of 1.2 s a particle fades in until 0.339 * 1.2 = 0.41
  // s, then fades out until it dies.
  ps->colorOverLifetime.color = MinMaxGradient(Gradient({{Color::white(), 0}, {Color::white(), 1}},
                                                        {{0, 0}, {1, 0.339f}, {0, 1}}));
  MaterialPtr m = Material::create(Shader::uiAdditive());
  if (texture) m->setTexture("_MainTex", texture->texture);
  ps->setMaterial(m);
  // Over the menu: the last child draws on top.
  o->setAsLastSibling();
  o->setActive(true);
  return ps;
}
