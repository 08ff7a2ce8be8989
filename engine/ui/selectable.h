#pragma once
// Selectable: what every interactive widget shares (button, slider, toggle, input field,
// drop-down): whether it takes input, its selection state and the colour-tint transition of
// its target graphic.
//
// States, first match wins:
//   Disabled     not interactable itself, or under a fade group that is not interactable
//   Pressed      a pointer went down on it and has not come up yet
//   Selected     the last widget a pointer went down on (until a touch begins elsewhere)
//   Highlighted  the mouse is over it
//   Normal
// Colour tint: the target graphic is to be drawn with colors[state] * colorMultiplier
// multiplied into its own colour (Graphic::color stays as set); a change of state fades the
// tint over colors.fadeDuration seconds of unscaled time, and enabling snaps it.

#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/ui/detail/animating_flag.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace engine {

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor = Color::fromBytes(245, 245, 245);
  Color pressedColor = Color::fromBytes(200, 200, 200);
  Color selectedColor = Color::fromBytes(245, 245, 245);
  Color disabledColor = Color::fromBytes(200, 200, 200, 128);
  float colorMultiplier = 1.0f;  // 1 to 5
  float fadeDuration = 0.1f;     // seconds
  bool operator==(const ColorBlock&) const = default;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  // The widget's own switch.
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // Whether it takes input now: its own switch and every fade group above it.
  bool isInteractable() const;

  const ColorBlock& colors() const { return colors_; }
  void setColors(const ColorBlock& colors);
  Transition transition() const { return transition_; }
  void setTransition(Transition t);
  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void setTargetGraphic(Graphic* graphic);

  State currentState() const;
  // The tint of the target graphic now, and the one the fade is heading for.
  Color currentTint() const { return tint_; }
  Color targetTint() const;

  bool isPressed() const { return pointerDown_; }
  bool isPointerInside() const { return pointerInside_; }
  bool isSelected() const;
  // Makes this the selected widget (the one before it is deselected).
  void select();
  // Ends the selection of this widget, if it has it.
  void deselect();
  static Selectable* currentSelected();

  void onPointerDown(PointerEventData& event) override;
  void onPointerUp(PointerEventData& event) override;
  void onPointerEnter(PointerEventData& event) override;
  void onPointerExit(PointerEventData& event) override;

  // Adds "interactable", "state" and "tint".
  void dump(nlohmann::json& out) const override;
  void remapReferences(const ObjectRemap& remap) override;

 protected:
  Selectable() = default;
  // Copies the settings; pointer and selection state start fresh.
  Selectable(const Selectable& other);

  void onEnable() override;
  void onDisable() override;
  void update() override;

  // Called when the selection moves away from this widget (another one was pressed, a touch
  // began elsewhere, or it was disabled).
  virtual void onDeselected() {}
  // The pointer that holds the widget down (valid while isPressed()).
  int pressingPointer() const { return pointerId_; }

 private:
  void updateTint(bool instant);

  bool interactable_ = true;
  ColorBlock colors_;
  Transition transition_ = Transition::ColorTint;
  Weak<Graphic> targetGraphic_;

  bool pointerDown_ = false;
  bool pointerInside_ = false;
  int pointerId_ = 0;
  long long selectedAtFrame_ = -1;

  Color tint_ = Color::white();
  Color fadeFrom_ = Color::white();
  Color fadeTo_ = Color::white();
  float fadeElapsed_ = 0.0f;
  detail::AnimatingFlag fading_;
};

}  // namespace engine
