// DressManager: the star balance and counter, the stars page with its watch-video button,
// the daily reset of the reward counters, the unlock flags and the item-button registry.

#include "src/dressup/dress_manager.h"

#include "engine/base/log.h"
#include "engine/io/prefs.h"
#include "engine/motion/routines.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "src/ads/ad_manager.h"
#include "src/assets/game_data.h"
#include "src/assets/loading.h"
#include "src/assets/wallet.h"
#include "src/items/shop_item.h"
#include "src/lang/vlr_lang.h"
#include "src/portrait/face_manager.h"

#include <charconv>
#include <optional>
#include <tuple>

using namespace engine;

namespace {

constexpr std::uint32_t kVideoReward = 10;

// "MM/dd/yyyy" exactly, as (year, month, day); none for any other text.
std::optional<std::tuple<int, int, int>> parseDay(const std::string& text) {
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
  auto number = [&text](std::size_t from, std::size_t length, int& out) {
    for (std::size_t i = from; i < from + length; ++i)
      if (text[i] < '0' || text[i] > '9') return false;
    return std::from_chars(text.data() + from, text.data() + from + length, out).ec == std::errc();
  };
  int month = 0, day = 0, year = 0;
  if (!number(0, 2, month) || !number(3, 2, day) || !number(6, 4, year)) return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  return std::tuple{year, month, day};
}

}  // namespace

// ---- the balance ----

void DressManager::setStars() {
  GameObject* counter = gameObject()->child(1);
  Label* label = counter ? counter->getComponent<Label>() : nullptr;
  if (!label) return;
  const FaceManager* fm = FaceManager::Instance();
  // While the wallet cannot be read the balance is unknown, not zero.
  label->setText("<sprite=0>" + (fm && fm->starsUnavailable() ? std::string("?") : std::to_string(GetStar())));
}

std::uint32_t DressManager::GetStar() const {
  const FaceManager* fm = FaceManager::Instance();
  return fm ? fm->stars() : 0;
}

void DressManager::addStars(std::int32_t amount) {
  if (FaceManager* fm = FaceManager::Instance()) {
    // A spend larger than the balance stops at 0 instead of wrapping round to billions.
    const std::int64_t next = static_cast<std::int64_t>(fm->stars()) + amount;
    fm->setStars(static_cast<std::uint32_t>(std::clamp<std::int64_t>(next, 0, UINT32_MAX)));
  }
  setStars();
}

void DressManager::WatchVideo() {
  Weak<DressManager> self(this);
  ADManager::ShowAD(ADName::BuyStarVideo, [self] {
    if (self) self->WatchVideo_CallBack();
  });
}

void DressManager::WatchVideo_CallBack() { addStars(static_cast<std::int32_t>(kVideoReward)); }
void DressManager::BuyStar200_CallBack() { addStars(200); }
void DressManager::BuyStar500_CallBack() { addStars(500); }
void DressManager::BuyStar1000_CallBack() { addStars(1000); }
void DressManager::BuyStar2000_CallBack() { addStars(2000); }
void DressManager::ShowAD() { ADManager::ShowAD(ADName::ClothesAD, {}); }

// ---- the stars page ----

void DressManager::addStars() {
  switchToClothes();
  if (lastTab == kStarsPage) return;
  Time::setTimeScale(1);
  log::info("AD");
  switching(true);
  lastTab = kStarsPage;
  // A page build still under way ends here; its answers are dropped.
  stopRoutine(pageBuildRoutine);
  ++pageBuild_;
  pageBuildRoutine = startRoutine(this, addStarsWait());
}

Routine DressManager::addStarsWait() {
  co_await until([this] { return !load || !load->isLoading; });
  GameData GD = VLRUtils::GetData();
  checkResetRewards(GD);
  ShopItem* si = itemAt(0);
  if (!si) co_return;
  si->HidePrice();
  DeactivateExtra(1);
  const int lang = Prefs::getInt("Lang");
  log::info("set watchvide + dailyQ");
  auto [label, image] = si->setImageTextPurchase(Color::fromBytes(179, 244, 255, 255));
  if (GameObject* marker = si->gameObject()->child(0)) marker->setActive(false);
  std::uint32_t left = 0;
  if (GD.rewardsLeft)
    if (auto it = GD.rewardsLeft->find("ad"); it != GD.rewardsLeft->end())
      if (auto plain = VLRUtils::Decrypt(it->second, VLRUtils::rewardsPassword()))
        std::from_chars(plain->data(), plain->data() + plain->size(), left);
  Button* b = si->gameObject()->getComponent<Button>();
  if (b) {
    b->onClick.removeAllListeners();
    const FaceManager* fm = FaceManager::Instance();
    if (fm && fm->starsUnavailable()) {
      // No reward can be added to a balance that cannot be read: say so instead.
      b->setInteractable(false);
      label->setText(VLRLang::StarsUnavailable(lang));
    } else if (left != 0) {
      b->setInteractable(true);
      label->setText("<size=80%><sprite=0>10\n</size>" + VLRLang::WatchVideo(lang));
      Weak<DressManager> self(this);
      b->onClick.addListener([self] {
        if (self) self->WatchVideo();
      });
    } else {
      b->setInteractable(false);
    }
  }
  Weak<GameObject> labelObject(label ? label->gameObject() : nullptr);
  Weak<GameObject> owner(si->gameObject());
  Weak<Image> ownImage(image);
  Weak<Button> weakButton(b);
  Switch.addListener([labelObject, owner, ownImage, weakButton] {
    if (labelObject) destroy(labelObject.get());
    if (owner)
      if (GameObject* strip = owner->find("img")) destroy(strip);
    if (ownImage) ownImage->setType(Image::Type::Simple);
    if (weakButton) weakButton->setInteractable(true);
  });
  si->gameObject()->setActive(true);
}

// ---- the daily reset ----

void DressManager::checkResetRewards(GameData& GD) {
  const std::string todayText = VLRUtils::today();
  std::optional<std::tuple<int, int, int>> day;
  if (GD.lastDateTime.empty()) {
    GD.lastDateTime = VLRUtils::Encrypt(todayText, VLRUtils::datePassword());
    day = parseDay(todayText);
  } else if (auto plain = VLRUtils::Decrypt(GD.lastDateTime, VLRUtils::datePassword())) {
    day = parseDay(*plain);
  }
  // A day that cannot be read counts as an earlier day: the counters are renewed.
  const auto now = parseDay(todayText);
  if (GD.rewardsLeft && day && now && !(*day < *now)) return;
  GD.rewardsLeft = GameData::Rewards{{"ad", VLRUtils::Encrypt("20", VLRUtils::rewardsPassword())},
                                     {"quest", VLRUtils::Encrypt("1", VLRUtils::rewardsPassword())}};
}

// ---- unlock flags and the registry ----

void DressManager::UnlockItem(const std::string& id) { Prefs::setInt(id, 1); }

bool DressManager::GetIsLock(const std::string& id) { return Prefs::getInt(id, 0) != 0; }

bool DressManager::SetSIDic(ShopItem* item) {
  if (!item || item->ItemID().empty()) {
    log::error("value of shopItem.ID can't be null");
    return false;
  }
  shopItemDic[item->ItemID()] = item->gameObject();
  return true;
}
