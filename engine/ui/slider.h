#pragma once
// Slider: a value between minValue and maxValue, shown by a fill rectangle and a handle, set
// by dragging the handle or tapping the track (the value jumps to the pointer; pressing on
// the handle keeps the handle's offset to the pointer). onValueChanged runs with the new
// value whenever the value changes, from the user or from code; setValueWithoutNotify
// changes it silently.
//
// The fill and the handle are placed by their anchors along the slider's axis: the fill
// spans from the start to the value, the handle's anchors sit at the value, both in their
// parent's rectangle. WidgetBuilder::slider builds the usual structure (child 0 the track
// holding the fill, child 1 the handle).

#include "engine/ui/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Slider : public ComponentT<Slider, Selectable>, public IDragHandler {
 public:
  static constexpr const char* kTypeName = "Slider";
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamps (and rounds with wholeNumbers); fires onValueChanged when the value changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  // The value as a fraction of the range (0 when the range is empty).
  float normalizedValue() const;
  void setNormalizedValue(float v);

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // Changing the range or wholeNumbers clamps the value again (and notifies when it moves).
  void setMinValue(float v);
  void setMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void setWholeNumbers(bool on);
  Direction direction() const { return direction_; }
  void setDirection(Direction d);

  GameObject* fillRect() const { return fill_.get(); }
  void setFillRect(GameObject* fill);
  GameObject* handleRect() const { return handle_.get(); }
  void setHandleRect(GameObject* handle);

  void onPointerDown(PointerEventData& event) override;
  void onDrag(PointerEventData& event) override;
  // Adds "value", "minValue", "maxValue" and "wholeNumbers" to the selectable's keys.
  void dump(nlohmann::json& out) const override;
  void remapReferences(const ObjectRemap& remap) override;

 protected:
  void update() override;

 private:
  void set(float v, bool notify);
  template <class T>
  void changeSetting(T& field, T v);
  float clampValue(float v) const;
  void updateVisuals();
  int axis() const;
  bool reversed() const;
  // Moves the value to a screen point (minus the press offset on the handle).
  void followPointer(Vec2 screenPoint);
  GameObject* trackArea() const;

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  Weak<GameObject> fill_;
  Weak<GameObject> handle_;
  Vec2 pressOffset_{0.0f};
  Vec2 lastPointer_{-1e9f};
};

}  // namespace engine
