#pragma once
// SaveManager: saved portraits. A slot n is a group of stored settings named after n: its
// name "SAVE"+n, its notes n+"NOTES", one text record per worn item kind n+K, and the nine
// face entries (n+"HE" ... n+"Wr"). The format functions are static (the screens, the
// command line and tests call them without a page); the component runs the saving routine
// with the menu's loading ring and loads a slot back onto the portrait.
//
// No lost work: a save prepares every entry of the slot first and commits them together,
// in one stored-settings transaction, so a crash at any moment leaves the slot as it was or
// wholly new.
//
// Files: save_manager_format.cpp (records, texts, slot bookkeeping), save_manager.cpp (the
// saving routine), save_manager_load.cpp (loading a slot), save_manager_page.cpp (the slot
// buttons and opening the panels).

#include "engine/base/math.h"
#include "engine/gfx/sprite.h"
#include "engine/motion/routine.h"
#include "engine/scene/game_object.h"
#include "src/core/item_type.h"

#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class LoadUI;
class NotesUI;
class ResourcesManager;
class portraitUI;
namespace engine {
class Button;
}

class SaveManager : public engine::ComponentT<SaveManager> {
 public:
  static constexpr const char* kTypeName = "SaveManager";

  // The nine entries of a slot that belong to the whole face, in the order DeleteSubstance
  // names them.
  static constexpr std::array<const char*, 9> kFaceEntries = {"HE", "VE", "VN", "SN", "lI", "rI", "W", "Wr", "S"};

  static SaveManager* Instance() { return instance_; }

  // ---- the format ----
  // "r,g,b": each channel clamped to 0..1, times 255, truncated; no alpha.
  static std::string ColorToString(engine::Color tempC);
  // A number field: at most 7 significant digits, a full stop as decimal point whatever
  // the locale, exponent form ("1E-05") for very small or large magnitudes.
  static std::string NumberToString(float value);
  // The item record of kind `it` under key `keyItem`, or "" when nothing is to be written.
  static std::string getSaveValue(itemType it, const std::string& keyItem);
  // The slot a new save takes: the lowest free slot below "SAVEn", else "SAVEn". Slots a
  // save in progress has taken are not free.
  static int getNext();
  // Raises "SAVEn" to n + 1 when n is "SAVEn".
  static void setNext(int n);
  // Removes the item records and face entries of slot p (its name and notes stay).
  static void DeleteSubstance(int p);
  // Removes the whole slot p and commits.
  static void Delete(int p);
  static bool occupied(int p);

  // Every entry a save of the portrait on screen writes into slot n: the records of the
  // worn kinds and the face entries (and the name, when `name` is given).
  using Value = std::variant<int, float, std::string>;
  struct SlotWrite {
    int slot = 0;
    std::vector<std::string> removals;  // keys removed before the values are set
    std::vector<std::pair<std::string, Value>> values;
  };
  static void addRecords(SlotWrite& w);
  static void addFaceEntries(SlotWrite& w);
  // Applies the removals and values and commits them in one transaction. False (and the
  // error in the log) when the store could not write them; they stay to be retried.
  static bool commit(const SlotWrite& w);

  // ---- saving (save_manager.cpp) ----
  // Starts the saving routine: a new save under `name` when overwrite is -1 (the slot is
  // getNext(), n is ignored), else a rewrite of slot n keeping its name and notes.
  void Save(const std::string& name, int n, int overwrite);
  // The update button: slot p rewritten with the portrait on screen.
  void rewrite(int p);
  // Whether a save is under way.
  bool saving() const { return !pending_.empty(); }

  // ---- loading (save_manager_load.cpp) ----
  // Rebuilds the portrait from slot `profile`. Pictures that must be fetched are applied
  // when they arrive. Malformed fields are skipped with a warning naming the key.
  void Load(int profile);
  // Puts kind `it` on with picture `s` and applies the record's fields; `entry` (the slot's
  // key) names the record in warnings.
  static void loadItem(const std::vector<std::string>& halves, itemType it, const engine::SpritePtr& s,
                       const std::string& entry);
  static engine::SpritePtr getLegacySprite(ResourcesManager* rm, itemType it, const std::vector<std::string>& halves);
  // The colour of fields i..i+2 read as bytes, alpha 1; `orig` when they are missing or do
  // not read as bytes 0..255.
  static engine::Color convertAt(const std::vector<std::string>& halves, std::size_t i, engine::Color orig);
  // A record split on "|" and "," with the empty fields dropped.
  static std::vector<std::string> fields(std::string_view record);

  // ---- the save/load page (save_manager_page.cpp) ----
  // The slot button template (inactive; its child 0 the label) and the object the slot
  // buttons are made under; set by the scene.
  engine::Weak<engine::GameObject> SaveProfile, slotList;
  // The page's save control (its child 0 the label), labelled in the language in force.
  engine::Weak<engine::GameObject> saveControl;
  // The panel templates: each makes its panel under the scene's root (given), on first use.
  using Template = std::function<engine::GameObject*(engine::GameObject* root)>;
  Template LoadProfile, NewProfile, NoteEditor;
  // The panels, made from their templates on first use and reused.
  engine::Weak<LoadUI> lu;
  engine::Weak<portraitUI> pu;
  engine::Weak<NotesUI> nu;

  // A slot button for every occupied slot below "SAVEn".
  void populateButtons();
  // A slot button named "slot i" labelled `val`, in the theme colour, opening slot i.
  engine::Button* InstantiateButton(const std::string& val, int i);
  // Opens the new-portrait panel for the slot getNext() chooses.
  void SaveNotify();
  // Opens the load panel of slot p; `caller` is its slot button.
  void LoadNotify(int p, engine::Button* caller);
  // The slot button of slot p, or none.
  engine::Button* slotButton(int p) const;
  // Escape: the notes editor closes as its OK does (the notes are kept), else the
  // new-portrait or load panel as its cancel does. False when none of them is open.
  bool closeTopPanel();

  void dump(nlohmann::json& out) const override;
  void remapReferences(const engine::ObjectRemap& remap) override;

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  engine::Routine savingRoutine(std::string name, int n, int overwrite);
  engine::GameObject* sceneRoot() const;
  NotesUI* notesEditor();
  static std::set<int>& reserved();

  std::vector<int> pending_;
  static inline SaveManager* instance_ = nullptr;
};
