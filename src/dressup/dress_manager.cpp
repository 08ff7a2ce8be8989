// DressManager: start-up, the visit, fades and the state dump.

#include "src/dressup/dress_manager.h"

#include "engine/app/scene_dump.h"
#include "engine/base/log.h"
#include "engine/io/prefs.h"
#include "engine/motion/routines.h"
#include "engine/motion/tween.h"
#include "engine/platform/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "src/ads/ad_manager.h"
#include "src/assets/loading.h"
#include "src/assets/resources_manager.h"
#include "src/assets/vlr_assets.h"
#include "src/lang/language_support.h"
#include "src/lang/notification_manager.h"
#include "src/items/shop_item.h"
#include "src/portrait/face_manager.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

constexpr float kFadeInSeconds = 0.25f;
constexpr float kFadeOutSeconds = 0.3f;
constexpr float kFadeOutEndSeconds = 0.4f;
constexpr const char* kColorPanelScene = "master";

// Fades run on the main camera's object so that they outlive the menu scene.
GameObject* fadeOwner() {
  Camera* camera = Camera::main();
  return camera ? camera->gameObject() : nullptr;
}

nlohmann::json colorJson(Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

std::vector<std::string> DressManager::getUrls() {
  return {ResourcesManager::bangUrl(),    ResourcesManager::hairUrl(),    ResourcesManager::bodyUrl(),
          ResourcesManager::browUrl(),    ResourcesManager::clothesUrl(), ResourcesManager::effectsUrl(),
          ResourcesManager::eyeUrl(),     ResourcesManager::lipUrl(),     ResourcesManager::eyelashUrl(),
          ResourcesManager::miscUrl(),    ResourcesManager::handsUrl()};
}

GameObject* DressManager::panel() const { return gameObject()->child(0); }

CanvasGroup* DressManager::panelGroup() const {
  GameObject* p = panel();
  return p ? p->getComponent<CanvasGroup>() : nullptr;
}

GameObject* DressManager::categoryRow() const {
  GameObject* p = panel();
  return p && p->child(0) ? p->child(0)->child(0) : nullptr;
}

std::vector<Button*> DressManager::tabButtons() const {
  std::vector<Button*> tabs;
  GameObject* p = panel();
  if (!p || p->childCount() < 5) return tabs;
  for (std::size_t i = p->childCount() - 5; i < p->childCount(); ++i)
    if (Button* b = p->child(i)->getComponent<Button>()) tabs.push_back(b);
  return tabs;
}

CanvasGroup* DressManager::colorPanelGroup() const {
  GameObject* root = masterRoot_.get();
  return root ? root->getComponent<CanvasGroup>() : nullptr;
}

GameObject* DressManager::colorPanel() const {
  GameObject* root = masterRoot_.get();
  return root ? root->child(0) : nullptr;
}

void DressManager::start() {
  // 1. The registries of this visit.
  shopItemDic.clear();
  priceDic.clear();

  // 2. Preload the category bundles when online.
  Weak<DressManager> self(this);
  startRoutine(this, VLRAssets::checkInternetConnection(
                         [](bool connected) {
                           if (connected) VLRAssets::LoadAll(getUrls());
                         },
                         true));

  // 3. The theme tint.
  SwitchButtonColor(GetButtons(), themeColor());

  // 4. The item list and its template.
  items.clear();
  if (GameObject* p = panel())
    if (GameObject* scroll = p->child(1))
      if (GameObject* viewport = scroll->child(0))
        if (GameObject* list = viewport->child(0)) {
          actualContent = list;
          if (GameObject* itemTemplate = list->child(0)) items.emplace_back(itemTemplate);
        }

  // 5. The idle-motion toggle.
  if (GameObject* p = panel())
    if (GameObject* opt = p->find("optMotion"))
      if (GameObject* t = opt->child(0))
        if (auto* toggle = t->getComponent<Toggle>()) toggle->setIsOn(Prefs::getInt("motion") != 1);

  // 6. The colour-panel loader runs at the first page change.
  Switch.addListener([self] {
    if (self) self->loadColorPanel();
  });

  // 7.
  dressUp();
  // 8.
  lastTab = kNoPage;

  // 9. The stored language.
  if (const int lang = Prefs::getInt("Lang"); lang != 0)
    if (auto* ls = getComponent<LanguageSupport>()) {
      ls->ChangeLanguage(lang);
      ls->setLanguageDropdown(lang);
    }

  // 10, 11.
  setStars();
  ADManager::ShowAD(ADName::ClothesAD, {});

  // Notification cards switch the tap-outside rule off while they are up.
  if (auto* ls = getComponent<LanguageSupport>())
    ls->colorPicker = [self] { return self ? self->colorPickerObject() : nullptr; };
  if (auto* nm = getComponent<NotificationManager>())
    nm->setMenuCheck = [self](bool on) {
      if (self) self->check = on;
    };

  SceneDump::addSection("menu", [self] {
    nlohmann::json out;
    if (self) self->dump(out);
    return out;
  });
}

void DressManager::onDestroy() { SceneDump::removeSection("menu"); }

void DressManager::dressUp() {
  TurnOn(panelGroup(), true);
  bindWelcome();
}

std::vector<Button*> DressManager::welcomeButtons() const {
  std::vector<Button*> buttons;
  if (GameObject* row = categoryRow())
    for (Button* b : row->getComponentsInChildren<Button>(true)) buttons.push_back(b);
  for (Button* b : tabButtons()) buttons.push_back(b);
  if (GameObject* stars = gameObject()->child(1))
    if (GameObject* overlay = stars->find("overlay"))
      if (Button* b = overlay->getComponent<Button>()) buttons.push_back(b);
  return buttons;
}

void DressManager::bindWelcome() {
  Weak<DressManager> self(this);
  welcome = [self] {
    if (!self) return;
    for (auto& [button, id] : self->welcomeBindings_)
      if (button) button->onClick.removeListener(id);
    self->welcomeBindings_.clear();
    if (GameObject* p = self->panel())
      if (GameObject* scroll = p->child(1))
        if (GameObject* overlay = scroll->child(2)) destroy(overlay);
  };
  for (Button* b : welcomeButtons())
    welcomeBindings_.emplace_back(Weak<Button>(b), b->onClick.addListener([self] {
      if (self && self->welcome) self->welcome();
    }));
}

// ---- fades ----

void DressManager::TurnOn(CanvasGroup* turn, bool checkUpdate) {
  if (!turn) return;
  Weak<CanvasGroup> group(turn);
  Weak<DressManager> self(this);
  turn->setAlpha(0);
  replaceFade(turn, Tweens::to<float>([] { return 0.0f; },
                    [group](float a) {
                      if (group) group->setAlpha(a);
                    },
                    1.0f, kFadeInSeconds)
      .setEase(Ease::OutCubic)
      .setTarget(fadeOwner())
      .onComplete([group, self, checkUpdate] {
        if (group) {
          group->interactable = true;
          group->blocksRaycasts = true;
        }
        if (self) self->check = checkUpdate;
      }));
}

void DressManager::TurnOff(CanvasGroup* turn, bool checkUpdate) {
  check = checkUpdate;
  if (!turn) return;
  turn->interactable = false;
  turn->blocksRaycasts = false;
  Weak<CanvasGroup> group(turn);
  replaceFade(turn, Tweens::to<float>([] { return 1.0f; },
                                      [group](float a) {
                                        if (group) group->setAlpha(a);
                                      },
                                      0.0f, kFadeOutSeconds)
                        .setEase(Ease::OutCubic)
                        .setTarget(fadeOwner()));
}

void DressManager::TurnOffEnd(CanvasGroup* turn) {
  if (closing_) return;
  closing_ = true;
  check = false;
  if (turn) {
    turn->interactable = false;
    turn->blocksRaycasts = false;
  }
  Weak<CanvasGroup> group(turn);
  Weak<DressManager> self(this);
  const bool masterRequested = masterRequested_;
  replaceFade(turn, Tweens::to<float>([] { return 1.0f; },
                    [group](float a) {
                      if (group) group->setAlpha(a);
                    },
                    0.0f, kFadeOutEndSeconds)
      .setEase(Ease::OutCubic)
      .setTarget(fadeOwner())
      .onComplete([self, masterRequested] {
        if (self) {
          self->closeVisit();
          return;
        }
        // The menu went before its fade ended: close what is left of the visit.
        if (FaceManager* fm = FaceManager::Instance()) fm->UnloadDressUp();
        VLRAssets::unloadAll();
        if (masterRequested) unloadColorPanelScene();
        SceneManager::unloadScene(1);
      }));
}

// A group fades one way at a time: a new fade stops the one still running on it (without
// its end), so that a fade-in that ends late cannot make a faded-out group take taps again.
void DressManager::replaceFade(CanvasGroup* group, TweenHandle fade) {
  if (!group) return;
  std::erase_if(fades_, [](const auto& entry) { return !entry.first || !entry.second.isActive(); });
  for (auto& [g, running] : fades_)
    if (g.get() == group) {
      if (!(running == fade)) running.kill();
      running = fade;
      return;
    }
  fades_.emplace_back(Weak<CanvasGroup>(group), fade);
}

void DressManager::unloadColorPanelScene() {
  if (SceneManager::getSceneByName(kColorPanelScene)) SceneManager::unloadScene(kColorPanelScene);
}

void DressManager::closeVisit() {
  if (FaceManager* fm = FaceManager::Instance()) fm->UnloadDressUp();
  VLRAssets::unloadAll();
  // Scene "master" was asked for this visit (it loads one frame after the request, long
  // before a fade-out ends); it is left alone when it never was.
  if (masterRequested_) unloadColorPanelScene();
  SceneManager::unloadScene(1);
}

// Closing by a tap that begins outside the menu.
void DressManager::update() {
  handleEscape();
  if (!check || Input::touchCount() == 0) return;
  const Touch first = Input::getTouch(0);
  if (first.phase != TouchPhase::Began) return;
  if (EventSystem::isPointerOverGameObject(first.fingerId)) return;
  CanvasGroup* group = panelGroup();
  if (group && group->interactable) TurnOffEnd(group);
}

// ---- dump ----

void DressManager::dump(nlohmann::json& out) const {
  out["lastTab"] = lastTab;
  out["check"] = check;
  out["colorPanelFound"] = colorPanelFound();
  out["colorPickerFound"] = colorPickerObject() != nullptr;
  GameObject* counter = gameObject()->child(1);
  const Label* stars = counter ? counter->getComponent<Label>() : nullptr;
  out["stars"] = stars ? stars->text() : "";
  const std::vector<Button*> bs = GetButtons();
  out["theme"] = bs.empty() ? colorJson(themeColor()) : colorJson(bs[0]->colors().normalColor);
  nlohmann::json list = nlohmann::json::array();
  for (const auto& item : items) {
    GameObject* o = item.get();
    if (!o) {
      list.push_back(nullptr);
      continue;
    }
    nlohmann::json entry;
    const ShopItem* si = o->getComponent<ShopItem>();
    entry["id"] = si && !si->ItemID().empty() ? nlohmann::json(si->ItemID()) : nlohmann::json(nullptr);
    entry["kind"] = si && !si->ItemID().empty() ? nlohmann::json(std::string(itemTypeName(si->kind()))) : nlohmann::json(nullptr);
    entry["offer"] = si && si->isOffer();
    const GameObject* priceLabel = o->find("text");
    const Label* labelText = priceLabel ? priceLabel->getComponent<Label>() : nullptr;
    entry["priceLabel"] = labelText ? nlohmann::json(labelText->text()) : nlohmann::json(nullptr);
    const Image* image = o->getComponent<Image>();
    entry["picture"] = image && image->sprite() ? nlohmann::json(image->sprite()->name) : nlohmann::json(nullptr);
    entry["active"] = o->activeSelf();
    entry["equipped"] = o->child(0) && o->child(0)->activeSelf();
    entry["priceTag"] = o->child(1) && o->child(1)->activeSelf();
    list.push_back(entry);
  }
  out["items"] = list;
  for (const auto& [key, part] : dumpParts) part(out[key]);
}

void DressManager::remapReferences(const ObjectRemap& remap) {
  remap.remap(actualContent);
  remap.remap(load);
  remap.remap(tutorialPanel);
  remap.remap(x);
  remap.remap(masterRoot_);
  remap.remap(pickerObject_);
  for (auto& item : items) remap.remap(item);
}
