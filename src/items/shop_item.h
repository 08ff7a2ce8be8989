#pragma once
// ShopItem: one item button of a menu page. SetItem fills it with a picture, an index and a
// kind; from then on the button owns what a press does: it puts the item on the portrait
// (FaceManager::faceSet), chooses the colour panel's options for that kind and hands the
// change to the menu's colour panel (DressManager::colorPick). A locked item shows its star
// price and unlocks on a press instead; downloadable items for sale are previewed under two
// curtains and bought with stars (shop_item_purchase.cpp). The label builders
// (shop_item_labels.cpp) make the price labels, text buttons and the wide-button look.
//
// The button object has a fixed child order: 0 the equipped marker (active while the item
// is worn), 1 the price tag (its child 1 a plain label with the price); "text" and "img" are
// made on demand by the label builders.
//
// Main thread only.

#include "engine/base/math.h"
#include "engine/gfx/sprite.h"
#include "engine/motion/routine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/label.h"
#include "src/core/item_type.h"
#include "src/core/undo_info.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace engine {
class Button;
class Image;
class Material;
class ParticleSystem;
class RectTransform;
class CanvasGroup;
}  // namespace engine
class DressManager;

class ShopItem : public engine::ComponentT<ShopItem> {
 public:
  static constexpr const char* kTypeName = "ShopItem";
  // The price of every locked menu item the price table does not know.
  static constexpr std::uint32_t kDefaultPrice = 10;

  // ---- fields ----
  const std::string& ItemID() const { return itemId_; }
  std::string ID;
  std::uint32_t Price() const { return price_; }
  // The star pack BuyStar_CallBack grants (200, 500, 1000 or 2000; anything else grants none).
  std::int32_t starWaitForAdded = 0;
  engine::Weak<DressManager> currentDM;
  // The kind and picture of the last SetItem or SetIAPItem (shown in the state dump).
  itemType kind() const { return kind_; }
  const engine::SpritePtr& picture() const { return picture_; }
  // Whether the button is a downloadable offer that is not bought yet.
  bool isOffer() const { return offer_; }

  // ---- filling ----
  // Fills the button; a worn item's button takes the colour the item has on the portrait.
  void SetItem(const engine::SpritePtr& smth, int spriteID, itemType it, DressManager* dm, bool equipped);
  // The same, tinted with `change`.
  void SetItem(const engine::SpritePtr& smth, int spriteID, itemType it, DressManager* dm, bool equipped,
               engine::Color change);
  // Wires the press behaviour onto b and decorates the button for its kind (undone at the
  // next page change); delay in seconds (0: at once); activate shows the button.
  void Helper(const engine::SpritePtr& smth, itemType i, DressManager* dm, engine::Button* b, float delay,
              bool activate);
  // Adds the press handler to b (never removes earlier ones); with a delay the press runs
  // on the portrait stage after `delay` seconds, so it outlives the menu page.
  void SetUpButton(engine::Button* b, const engine::SpritePtr& newSprite, itemType i, DressManager* dm, float delay);
  // What pressing an unlocked or worn item does; `equipped` the button's marker (may be gone).
  static void press(const engine::SpritePtr& newSprite, itemType i, DressManager* dm, engine::GameObject* equipped);
  // The picture that water, waterfall and the plain-colour background put on (they come
  // without one of their own); none for other kinds. A press and a load of a saved portrait
  // both use it.
  static engine::SpritePtr EffectPicture(itemType i);
  bool isEquipped() const;
  // Forgets the item (a button that shows no item, such as the upload button).
  void clearItem();
  static engine::Routine wait(float waitTime, std::function<void()> callback);
  void ShowPriceText();
  void HidePrice();
  static void TurnThis(engine::CanvasGroup* cg, bool on);
  static void TurnCanvas(engine::GameObject* child, bool on);

  // ---- label builders (shop_item_labels.cpp) ----
  // A rich-text label on owner that does not catch touches.
  static engine::Label* setText(engine::GameObject* owner, engine::FontStyle fontStyle, float fontSize);
  // Anchors (min, then max), then the upper-right offset, then the lower-left offset.
  static void setRect(engine::RectTransform& rt, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                      engine::Vec2 offsetMin, engine::Vec2 offsetMax);
  // A new object "img" under parent with an image of colour c.
  static engine::Image* getImg(engine::GameObject* parent, engine::Color c);
  // A sliced text button: its image (the caller adds the button behaviour).
  static engine::Image* getButton(const std::string& txt, engine::GameObject* parent, engine::Color c,
                                  const engine::MaterialPtr& m, float fontSize);
  // The wide-button look (a tinted "butt" with a label and a light strip along the bottom).
  std::pair<engine::Label*, engine::Image*> setImageTextPurchase(engine::Color buttonColor);

  // ---- downloadable items (shop_item_purchase.cpp) ----
  void SetIAPItem(engine::Button* b, const engine::SpritePtr& smth, itemType i, DressManager* dm, bool equipped,
                  bool purchased, std::uint32_t stars, const std::string& url);
  void SetPurchase(engine::Button* b, const engine::SpritePtr& smth, itemType i, DressManager* dm,
                   std::uint32_t stars, const std::string& url);
  // For "HAmilk", "HApaw" and "cyborg": stores the second picture first, then runs purchased;
  // false for every other name.
  static bool HasSecondSprite(const std::string& name, std::function<void()> purchased);
  void BuyStar_CallBack();
  engine::Routine itemSuccess(std::uint32_t stars, engine::Weak<DressManager> dm);
  // The star burst: (amount * 300) / 5000 + 3 particles.
  static engine::ParticleSystem* sprinkleFun(std::uint32_t amount, const engine::SpritePtr& texture,
                                             engine::GameObject* rooot);
  static std::uint32_t burstCount(std::uint32_t amount) { return amount * 300u / 5000u + 3u; }

  void dump(nlohmann::json& out) const override;

 private:
  void fill(const engine::SpritePtr& smth, int spriteID, itemType it, DressManager* dm);
  void finishFill(const engine::SpritePtr& smth, itemType it, DressManager* dm);
  void unlock(const engine::SpritePtr& smth, itemType it, engine::Weak<DressManager> dm);
  engine::Image* image() const;
  engine::Button* button() const;
  void setEquipped(bool on);
  void setPriceText(std::uint32_t price);
  void offer(const engine::SpritePtr& smth, engine::Weak<DressManager> dm, std::uint32_t stars, std::string url);
  void buy(const engine::SpritePtr& smth, engine::Weak<DressManager> dm, std::uint32_t stars, const std::string& url,
           std::function<void()> cleanUp);

  std::string itemId_;
  std::uint32_t price_ = kDefaultPrice;
  itemType kind_{};
  engine::SpritePtr picture_;
  bool offer_ = false;
};
