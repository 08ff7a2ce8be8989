#pragma once
// Iris: the target toggle bar of the colour panel. A row of two labelled buttons (four after
// fill2MoreButtons) that says what the colour picker recolours; each button's label is a
// rich-text label on its child 0 and its state is its colour:
//   black (0, 0, 0, 1)            a selected target: follows the picker
//   (0.49, 0.5, 0.5, 0.55)        a target that is not selected
//   white                         the selected tab (exclusive mode)
//   (0, 0, 0, 0.466)              the other tab (exclusive mode)
// In exclusive mode the first two buttons are tabs that switch panels, and only the targets
// from position 2 on follow the picker. Each button's click calls change() with its own
// picture (bound in the scene).

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"

#include <functional>
#include <string>
#include <vector>

class ColorPicker;
class DressManager;
namespace engine {
class Button;
class Label;
}

class Iris : public engine::ComponentT<Iris> {
 public:
  static constexpr const char* kTypeName = "Iris";
  using Action = std::function<void()>;

  static constexpr engine::Color kSelected{0, 0, 0, 1};
  static constexpr engine::Color kUnselected{0.49f, 0.5f, 0.5f, 0.55f};
  static constexpr engine::Color kSelectedTab{1, 1, 1, 1};
  static constexpr engine::Color kOtherTab{0, 0, 0, 0.466f};
  static constexpr float kCellHeight = 123.6f;
  // The label of the selected tab (the tab itself is white): dark, so that it reads.
  static constexpr engine::Color kSelectedTabLabel{52 / 255.0f, 44 / 255.0f, 56 / 255.0f, 1};

  // ---- fields ----
  engine::Weak<DressManager> dM;
  std::vector<engine::Weak<engine::Image>> imgs;
  std::vector<Action> listeners;
  bool exclusive = false;

  // Shows the bar with labels l and r on buttons 0 and 1 and their actions la and ra.
  void fillButtons(const std::string& l, const std::string& r, Action la, Action ra);
  // The same, then buttons 0 and 1 become exclusive tabs; the cancel button `x` (and
  // `remove`, when given) puts their look back.
  void exclusiveButtons(const std::string& l, const std::string& r, Action la, Action ra, engine::Button* x,
                        engine::Button* remove);
  // Adds two more target buttons in front of buttons 0 and 1; `x` (and `remove`) takes them
  // away again.
  void fill2MoreButtons(const std::string& l, const std::string& r, Action la, Action ra, engine::Button* x,
                        engine::Button* remove);
  // Routes the picker to the selected targets from `index` on.
  void setListeners(int index);
  // A click on the button showing `img`.
  void change(engine::Image* img);

  // Binds a button's click to change() with its own picture (a scene binding: it stays, and
  // copies of the button call change with the copy's picture).
  static void bindButton(engine::Button* button);

  void dump(nlohmann::json& out) const override;
  void remapReferences(const engine::ObjectRemap& remap) override;

 protected:
  void awake() override;
  void onEnable() override;

 private:
  void init();
  ColorPicker* picker() const;
  int indexOf(const engine::Image* img) const;
  static void setLabel(engine::Image* button, const std::string& text);
  static engine::Label* labelOf(engine::Image* button);
  // Exclusive tabs: tab `selected` (0 or 1) gets the dark label, the other its own colour
  // again (the colour it had before it was last selected).
  void showSelectedTab(int selected);
  engine::Color tabLabel_[2] = {engine::Color::white(), engine::Color::white()};
  bool tabLabelDark_[2] = {false, false};

  bool hiddenOnce_ = false;
};
