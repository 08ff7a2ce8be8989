#pragma once
// The rectangle transform every scene object has: anchors and pivot in the parent's
// rectangle, size delta, anchored position, local Euler rotation (degrees, applied z, then x,
// then y: real 3D under an orthographic projection) and local scale.
//
// The child's rectangle size is (anchorMax - anchorMin) * parentSize + sizeDelta. Its pivot
// sits at lerp(anchor corners, pivot) + anchoredPosition in the parent's local space, whose
// origin is the parent's pivot. World space is screen pixels (origin bottom left), as for
// screen-space canvases.

#include "engine/base/math.h"

namespace engine {

class GameObject;

class RectTransform {
 public:
  explicit RectTransform(GameObject& owner) : owner_(&owner) {}
  RectTransform(const RectTransform&) = delete;
  RectTransform& operator=(const RectTransform&) = delete;
  // Copies every value but not the owner.
  void copyValuesFrom(const RectTransform& other);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec3 localEulerAngles() const { return euler_; }
  Vec3 localScale() const { return scale_; }
  float localZ() const { return z_; }

  void setAnchorMin(Vec2 v);
  void setAnchorMax(Vec2 v);
  void setAnchors(Vec2 min, Vec2 max) { setAnchorMin(min); setAnchorMax(max); }
  void setPivot(Vec2 v);
  void setSizeDelta(Vec2 v);
  void setAnchoredPosition(Vec2 v);
  void setLocalEulerAngles(Vec3 v);
  void setLocalScale(Vec3 v);
  void setLocalZ(float z);
  // Sets the size along one axis (0 = x, 1 = y) keeping the anchors.
  void setSizeWithCurrentAnchors(int axis, float size);

  // The size of the rectangle, from the parent's size.
  Vec2 size() const;
  // The rectangle in local space: from -pivot * size to (1 - pivot) * size.
  Rect rect() const;
  // Local space to the parent's local space (parent pivot at the origin).
  Mat4 localMatrix() const;
  // Local space to world (screen pixels).
  Mat4 worldMatrix() const;
  // The pivot's position in world space, and setting it (converted to an anchored position).
  Vec3 position() const;
  void setPosition(Vec3 world);
  // World corners of the rectangle: bottom left, top left, top right, bottom right.
  void worldCorners(Vec3 out[4]) const;

  // Roots without a parent: a canvas (see Canvas) drives their size and world matrix so
  // that world space is screen pixels; other roots use their own size delta.
  void setRootFrame(const Mat4& world, Vec2 size);
  bool hasRootFrame() const { return hasRootFrame_; }

  // The rotation matrix of Euler angles in degrees applied z, then x, then y.
  static Mat4 rotationMatrix(Vec3 eulerDegrees);

 private:
  Vec2 parentSize() const;
  GameObject* owner_;
  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f}, anchoredPosition_{0.0f, 0.0f};
  Vec3 euler_{0.0f}, scale_{1.0f};
  float z_ = 0;
  bool hasRootFrame_ = false;
  Mat4 rootWorld_{1.0f};
  Vec2 rootSize_{0.0f};
};

}  // namespace engine
