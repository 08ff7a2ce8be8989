#pragma once
// DressManager: the controller of the dress-up menu (scene 1). It brings the menu up over the
// portrait, loads the colour panel (scene "master") at the first page change of a visit,
// fades panels in and out, switches pages and highlights the page's category button, shows
// each page's tutorial tip once, tints the menu's buttons with the theme colour and closes
// the menu when a tap begins outside it.
//
// The menu scene is addressed by position (docs/menu-layout.md):
//   the controller's object   DressManager, Settings, LanguageSupport, NotificationManager
//   child 0                   the dress-up panel: fade group and TabManager
//     child 0 / child 0       the 13 category buttons in page order
//     child 1                 the item scroll view: child 0 / child 0 the item list (its child
//                             0 the item-button template), child 2 the welcome overlay
//     children 3, 4, 7        buttons that take the theme tint
//     child 10 / 0 / 0        a further row of buttons that take the theme tint
//     the last five children  the tab buttons
//   child 1                   the star counter; its child "overlay" carries a button
//
// Sections: fields; start-up and the visit; fades; pages; tint and highlight; tutorial tips;
// item list; stars; colour panel operations; undo playback.

#include "engine/base/hsv.h"
#include "engine/base/math.h"
#include "engine/fx/particle_system.h"
#include "engine/gfx/sprite.h"
#include "engine/motion/routine.h"
#include "engine/motion/routine_handle.h"
#include "engine/motion/tween_handle.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event.h"
#include "src/core/item_type.h"
#include "src/core/undo_info.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class Label;
}  // namespace engine
class ColorPicker;
class Loading;
class ShopItem;
struct GameData;
struct Purchase;

class DressManager : public engine::ComponentT<DressManager> {
 public:
  static constexpr const char* kTypeName = "DressManager";

  // Page numbers beside 0..12.
  static constexpr int kStarsPage = -1;
  static constexpr int kNoPage = -2;
  static constexpr int kPageCount = 13;
  // The tutorial flags in page order, and in the order clearTutorialRecord stores them.
  static const std::array<const char*, kPageCount> kTutorialFlags;
  static const std::array<const char*, kPageCount> kClearOrder;

  // ---- fields ----
  // The page-switch clean-up: actions that run once at the next page change.
  engine::Event<> Switch;
  // Every item button of the item list; element 0 is the item-button template.
  std::vector<engine::Weak<engine::GameObject>> items;
  // The colour panel's picker and cancel button; absent until scene "master" is loaded.
  engine::Weak<ColorPicker> cpa;
  engine::Weak<engine::Button> x;
  // The item list (the scrolling content that holds the item buttons).
  engine::Weak<engine::GameObject> actualContent;
  // Tapping outside the menu closes it while true.
  bool check = false;
  // Removes the welcome overlay (bound to the first press of the menu's main buttons).
  std::function<void()> welcome;
  // The page on show: 0..12, kStarsPage, or kNoPage before the first page.
  int lastTab = kNoPage;
  engine::Weak<Loading> load;
  engine::RoutineHandle pageBuildRoutine;
  std::map<std::string, engine::Weak<engine::GameObject>> shopItemDic;
  std::map<std::string, std::uint32_t> priceDic;
  // Shows a tutorial tip; its child 0 carries a plain text label.
  engine::Weak<engine::GameObject> tutorialPanel;

  // ---- start-up and the visit ----
  // The 11 category download addresses in preload order.
  static std::vector<std::string> getUrls();
  // Fades the dress-up panel in and binds the welcome handler.
  void dressUp();
  // The dress-up panel, its fade group, the category buttons row.
  engine::GameObject* panel() const;
  engine::CanvasGroup* panelGroup() const;
  engine::GameObject* categoryRow() const;
  // The five tab buttons (the dress-up panel's last five children).
  std::vector<engine::Button*> tabButtons() const;
  // Whether the colour-panel loader found scene "master" this visit.
  bool colorPanelFound() const { return static_cast<bool>(masterRoot_); }
  // The object that carries `cpa` while it exists (the colour panel's child 2), or nullptr.
  engine::GameObject* colorPickerObject() const { return pickerObject_.get(); }
  // The fade group on the root object of scene "master" (nullptr until it was found).
  engine::CanvasGroup* colorPanelGroup() const;
  // The colour panel (child 0 of scene "master"'s first root), or nullptr.
  engine::GameObject* colorPanel() const;

  // ---- fades ----
  void TurnOn(engine::CanvasGroup* turn, bool checkUpdate);
  void TurnOff(engine::CanvasGroup* turn, bool checkUpdate);
  // Fades out and then closes the whole visit.
  void TurnOffEnd(engine::CanvasGroup* turn);

  // ---- pages ----
  // Runs the page-switch clean-up; with returnPos scrolls the item list back to the top.
  void switching(bool returnPos);
  void callSwitch();
  // Rebuilds the page on show.
  void RefreshClothes();
  void eye_(bool check);
  void eyes_(bool check);
  void brows_(bool check);
  void lips_(bool check);
  void nose_(bool check);
  void body_(bool check);
  void bangs_(bool check);
  void hair_(bool check);
  void clothes_(bool check);
  void hands_(bool check);
  void bg_(bool check);
  void xtra_(bool check);
  void effects(bool check);
  // The page operation of a page number (0..12).
  void openPage(int page, bool check);
  // Brings the dress-up tab back when another tab is on show.
  void switchToClothes();

  // ---- tint and highlight ----
  // Highlights a category button; the action returned restores it.
  std::function<void()> highlightButton(engine::Button* b);
  // Tints the buttons with the theme colour; the last five of bs are the tab buttons.
  static void SwitchButtonColor(const std::vector<engine::Button*>& bs, engine::Color prev);
  std::vector<engine::Button*> GetButtons() const;
  // The stored theme colour (black when never stored).
  static engine::Color themeColor();

  // ---- theme editor ----
  // Opens the theme colour editor on the colour panel (loading it first when needed).
  void changeColorTheme();

  // ---- tutorial tips ----
  void openTutorial(const std::string& tip);
  void clearTutorialRecord();

  // ---- desktop ----
  // Closes what is on top (a card, the language list, a panel of a part above this library,
  // the colour panel, the tip), else the menu, as Escape does.
  void closeTopmost();
  // Panels that the menu's parts above this library show over it (the save screens): each
  // closes its topmost open panel and returns true, or returns false when none is open.
  std::vector<std::function<bool()>> escapeClosers;

  // ---- item list ----
  // Hides the item buttons from position i on.
  void DeactivateExtra(std::size_t i);

  // ---- item list and page layouts (dress_manager_page_items.cpp) ----
  // The button at position index, creating copies of `next` until the list is long enough.
  engine::GameObject* getnext(std::size_t index, engine::GameObject* next);
  // The item button at a position (created on demand).
  ShopItem* itemAt(std::size_t index);
  // One button per picture of arr: picture k at position i + k.
  void button_helper_whole(const std::vector<engine::SpritePtr>& arr, itemType it, int i);
  // The pictures of kind it (ItemLookup) at positions i, i + 1, ...; returns their count.
  int button_helper(const std::vector<engine::SpritePtr>& arr, itemType it, int i,
                    const std::array<std::array<int, 2>, 48>& lookup);
  // The kind's first picture at position i when it lies inside arr; returns 1.
  int button_single(const std::vector<engine::SpritePtr>& arr, itemType it, int i,
                    const std::array<std::array<int, 2>, 48>& lookup);
  // button_single for a particle kind, worn by the particle test; returns 1.
  int button_helper_particles(const std::vector<engine::SpritePtr>& arr, itemType it, int i,
                              const std::array<std::array<int, 2>, 48>& lookup);
  // Fetches the offers, then runs the layout cb (at once when all answered, else after 0.5 s
  // without the offers). Answers for an earlier page build are dropped.
  void button_purchases(const std::vector<Purchase>& purchases, bool isParticle, std::function<void()> cb);
  // A price label "<sprite=0>price" on SI (a copy of `text` when given); gone at the next
  // page change.
  engine::Label* AddText(ShopItem* SI, engine::Label* text, std::uint32_t price);
  bool isEquipped(const engine::SpritePtr& r) const;
  bool isEquipped(const std::string& name) const;
  bool isEquippedEffects(const std::string& key) const;
  bool isEquippedParticle(const engine::SpritePtr& r) const;
  // Button 0 of the backgrounds page: the upload button.
  void setBGUpload();
  // The downloadable offers of a page, placed for a category array of n pictures.
  static std::vector<Purchase> pageOffers(int page, int n);
  // Counts page builds; an answer carries the count of the build that asked for it.
  int pageBuild() const { return pageBuild_; }

  // ---- stars (dress_manager_stars.cpp) ----
  // The star counter shows the star icon and the balance.
  void setStars();
  // balance + amount (never below 0), then the counter.
  void addStars(std::int32_t amount);
  std::uint32_t GetStar() const;
  // Opens the stars page.
  void addStars();
  void WatchVideo();
  void WatchVideo_CallBack();
  void BuyStar200_CallBack();
  void BuyStar500_CallBack();
  void BuyStar1000_CallBack();
  void BuyStar2000_CallBack();
  void ShowAD();
  // The daily reset of the reward counters of a wallet record (in place).
  static void checkResetRewards(GameData& GD);
  static void UnlockItem(const std::string& id);
  // True when the item is unlocked.
  static bool GetIsLock(const std::string& id);
  // Registers an item button under its ID; false (and an error logged) for an empty ID.
  bool SetSIDic(ShopItem* item);

  // ---- colour panel operations (dress_manager_panel.cpp) ----
  // Opens the colour panel for one change: `ui` its undo record, `it` the item kind,
  // `equipped` the item button's equipped marker (nullptr: none, no removal offered).
  void colorPick(const UndoInfo& ui, itemType it, engine::GameObject* equipped);
  // Opens the colour panel for a list of changes; cancel takes back each in list order.
  void colorPick(const std::vector<UndoInfo>& uiArr);
  // Swaps the dress-up panel for the colour panel, with a cancel button that only returns.
  void setXCanvases();
  // Makes the picker colour what `ui` changed.
  void setCPAListeners(const UndoInfo& ui);
  // Colours the skin with `change` (and with changeMore the eye shapes, blush and lips,
  // from the lips colour `lips`).
  void changeSkin(engine::Color change, engine::Color lips, bool changeMore);
  // The picker's form: `change` an HSB value (h, s, b, a).
  void changeSkin(const engine::Hsv& change, engine::Color lips);
  // A 256 x 256 picture fading from `two` at the bottom to `one` at the top.
  static engine::SpritePtr CreateRamp(engine::Color one, engine::Color two);
  // ---- particle effects (dress_manager_particles.cpp) ----
  // Creates the particle effect of `particle` under the effects holder (tag "Finish") at
  // sibling position `index`, starting with colour `opt`; a worn effect is only retinted.
  // Unless ignoreCPA the picker follows it (and cancel gives a worn effect its colour back).
  void setUpParticles(const engine::SpritePtr& particle, int index, engine::Color opt, bool ignoreCPA);
  // The falling-from-the-top recipe: an edge just above the screen, gravity, lifetime and a
  // sideways drift between velocityX and -velocityX.
  static void fallDownParticles(engine::ParticleSystem& ps, float velocityX, float gravity, float lifetime);
  // Colour over lifetime on: white throughout with the opacity keys GAK.
  static void fadeOutParticles(engine::ParticleSystem::ColorOverLifetimeModule& cc,
                               const std::vector<engine::Gradient::AlphaKey>& GAK);

  // ---- undo playback (dress_manager_undo.cpp) ----
  // Takes back the change described by `ui`.
  void UndoChanges(const UndoInfo& ui);
  // Puts back the pictures and colours of ui.set and ui.set2.
  void UndoHelper(const UndoInfo& ui);

  void dump(nlohmann::json& out) const override;
  // Further keys of the `app.menu` dump section, added by the menu's parts above this
  // library (the saves page adds "saves").
  std::map<std::string, std::function<void(nlohmann::json&)>> dumpParts;
  void remapReferences(const engine::ObjectRemap& remap) override;

 protected:
  void start() override;
  void update() override;
  void lateUpdate() override;
  void onDestroy() override;

 private:
  void closeVisit();
  void replaceFade(engine::CanvasGroup* group, engine::TweenHandle fade);
  void handleEscape();
  static void unloadColorPanelScene();
  void loadColorPanel();
  engine::Routine findColorPanel();
  engine::Routine themeEditor();
  // The common steps of a page operation; false when the page is on show and check is set.
  bool beginPage(int page, bool check);
  void bindWelcome();
  std::vector<engine::Button*> welcomeButtons() const;

  engine::Weak<engine::GameObject> masterRoot_;
  engine::Weak<engine::GameObject> pickerObject_;
  std::vector<std::pair<engine::Weak<engine::Button>, engine::ListenerId>> welcomeBindings_;
  bool masterRequested_ = false;
  bool closing_ = false;
  bool fieldFocusedLastFrame_ = false;
  std::vector<std::pair<engine::Weak<engine::CanvasGroup>, engine::TweenHandle>> fades_;
  engine::RoutineHandle themeRoutine_;
  // The change the colour panel is open for (colorPick).
  UndoInfo panelUndo_;
  itemType panelKind_{};
  engine::Weak<engine::GameObject> panelEquipped_;
  int pageBuild_ = 0;
  engine::RoutineHandle connectivityRoutine_;
  engine::Routine addStarsWait();
  engine::Routine purchasesRoutine(std::vector<Purchase> purchases, bool isParticle, int build,
                                   std::shared_ptr<std::function<void()>> layout, std::shared_ptr<int> answered);
  void layoutPage(int page);
};
