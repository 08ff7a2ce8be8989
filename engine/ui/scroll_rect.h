#pragma once
// Scroll view: moves a content rectangle inside a viewport by dragging (with inertia) and by
// the mouse wheel. The content's anchored position is the scroll position: code sets it to
// scroll, e.g. (x, 0) brings a top-anchored list back to its top.
//
// Movement beyond the content's edges:
//   Unrestricted  none is stopped
//   Elastic       the content can be pulled past an edge with growing resistance and springs
//                 back (over about `elasticity` seconds) when released
//   Clamped       the content never leaves the viewport's edges
// After a drag, with inertia on, the content keeps its speed and slows by decelerationRate
// per second (the speed after one second is decelerationRate times the release speed); it
// stops below 1 unit per second. A touch that begins on the view stops it at once. Steps use
// unscaled time. The wheel moves the content by scrollSensitivity units per wheel step.
//
// normalizedPosition is (0, 0) with the content's lower-left corner at the viewport's and
// (1, 1) at the upper right; onValueChanged runs with it whenever the content moved.
// WidgetBuilder::scrollView builds the usual structure (the viewport clipped by a Mask,
// the content inside it).

#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/ui/detail/animating_flag.h"
#include "engine/ui/event.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class ScrollRect : public ComponentT<ScrollRect>,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  static constexpr const char* kTypeName = "ScrollRect";
  enum class MovementType { Unrestricted, Elastic, Clamped };

  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;

  Event<Vec2> onValueChanged;

  GameObject* content() const { return content_.get(); }
  void setContent(GameObject* content) { content_ = content; }
  // The clipping rectangle; nullptr means the scroll view's own rectangle.
  GameObject* viewport() const { return viewport_.get(); }
  void setViewport(GameObject* viewport) { viewport_ = viewport; }

  // Units per second of the content's anchored position.
  Vec2 velocity() const { return velocity_; }
  void setVelocity(Vec2 v) { velocity_ = v; }
  bool isDragging() const { return dragging_; }

  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void setHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setVerticalNormalizedPosition(float v);
  // Stops the movement (inertia and spring-back).
  void stopMovement() { velocity_ = Vec2(0.0f); }

  void onBeginDrag(PointerEventData& event) override;
  void onDrag(PointerEventData& event) override;
  void onEndDrag(PointerEventData& event) override;
  void onScroll(PointerEventData& event) override;

  // Adds "normalizedPosition" and "velocity".
  void dump(nlohmann::json& out) const override;
  void remapReferences(const ObjectRemap& remap) override;

 protected:
  void update() override;
  void lateUpdate() override;
  void onDisable() override;

 private:
  struct Bounds {
    Rect view;
    Rect content;
  };
  Bounds bounds() const;
  // How far the content must move to be back inside the view after moving by `delta`.
  Vec2 offsetFor(const Bounds& b, Vec2 delta) const;
  void setContentPosition(Vec2 position);
  void setNormalized(float value, int axis);
  GameObject* viewObject() const;

  Weak<GameObject> content_;
  Weak<GameObject> viewport_;
  Vec2 velocity_{0.0f};
  bool dragging_ = false;
  bool scrolling_ = false;
  Vec2 pointerStart_{0.0f};
  Vec2 contentStart_{0.0f};
  Vec2 prevPosition_{0.0f};
  Rect prevView_{};
  Rect prevContent_{};
  bool havePrev_ = false;
  detail::AnimatingFlag animating_;
};

}  // namespace engine
