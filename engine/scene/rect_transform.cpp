/*
 * Derives sizes, matrices and corners from the anchors, pivot, size delta, rotation and scale.
 * Nothing is cached: size, rect and worldMatrix climb the parent chain on every call, so a change
 * to a parent shows in its descendants at the next query. The setters store a value and request a
 * redraw only when it differs.
 */
#include "engine/scene/rect_transform.h"

#include "engine/base/redraw.h"
#include "engine/scene/game_object.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace engine {

void RectTransform::copyValuesFrom(const RectTransform& o) {
  anchorMin_ = o.anchorMin_;
  anchorMax_ = o.anchorMax_;
  pivot_ = o.pivot_;
  sizeDelta_ = o.sizeDelta_;
  anchoredPosition_ = o.anchoredPosition_;
  euler_ = o.euler_;
  scale_ = o.scale_;
  z_ = o.z_;
  hasRootFrame_ = o.hasRootFrame_;
  rootWorld_ = o.rootWorld_;
  rootSize_ = o.rootSize_;
  Redraw::request();
}

#define VL_SETTER(fn, field, type) \
  void RectTransform::fn(type v) { \
    if (field == v) return;         \
    field = v;                      \
    Redraw::request();              \
  }
VL_SETTER(setAnchorMin, anchorMin_, Vec2)
VL_SETTER(setAnchorMax, anchorMax_, Vec2)
VL_SETTER(setPivot, pivot_, Vec2)
VL_SETTER(setSizeDelta, sizeDelta_, Vec2)
VL_SETTER(setAnchoredPosition, anchoredPosition_, Vec2)
VL_SETTER(setLocalEulerAngles, euler_, Vec3)
VL_SETTER(setLocalScale, scale_, Vec3)
VL_SETTER(setLocalZ, z_, float)
#undef VL_SETTER

void RectTransform::setSizeWithCurrentAnchors(int axis, float size) {
  const Vec2 parent = parentSize();
  Vec2 delta = sizeDelta_;
  // Solves the size formula for the delta. With anchors 0 and 1 in a parent 200 wide, asking for
  // 150 stores -50; with equal anchors the delta is the size itself.
  delta[axis] = size - (anchorMax_[axis] - anchorMin_[axis]) * parent[axis];
  setSizeDelta(delta);
}

Vec2 RectTransform::parentSize() const {
  const GameObject* parent = owner_->parent();
  return parent ? parent->transform().size() : Vec2(0.0f);
}

Vec2 RectTransform::size() const {
  // The root frame counts only while there is no parent; under a parent the usual formula applies
  // even if a frame was set.
  if (hasRootFrame_ && !owner_->parent()) return rootSize_;
  return (anchorMax_ - anchorMin_) * parentSize() + sizeDelta_;
}

Rect RectTransform::rect() const {
  const Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Mat4 RectTransform::rotationMatrix(Vec3 e) {
  const Mat4 identity(1.0f);
  const Mat4 rz = glm::rotate(identity, glm::radians(e.z), Vec3(0, 0, 1));
  const Mat4 rx = glm::rotate(identity, glm::radians(e.x), Vec3(1, 0, 0));
  const Mat4 ry = glm::rotate(identity, glm::radians(e.y), Vec3(0, 1, 0));
  // Matrices act on column vectors, so the rightmost factor turns the point first.
  return ry * rx * rz;
}

Mat4 RectTransform::localMatrix() const {
  const GameObject* parent = owner_->parent();
  // The root frame replaces the whole local matrix, so this root's own position, rotation and
  // scale have no effect.
  if (hasRootFrame_ && !parent) return rootWorld_;
  Vec2 reference(0.0f);
  if (parent) {
    const Rect pr = parent->transform().rect();
    const Vec2 aMin = pr.min() + anchorMin_ * pr.size();
    const Vec2 aMax = pr.min() + anchorMax_ * pr.size();
    // Measured from the parent's pivot. With a parent 200 wide and pivot 0.5, min is -100; anchors
    // 0.5 and 1 give 0 and 100, and a pivot of 0.5 puts the reference at 50.
    reference = aMin + (aMax - aMin) * pivot_;
  }
  const Vec2 p = reference + anchoredPosition_;
  Mat4 m = glm::translate(Mat4(1.0f), Vec3(p, z_));
  m = m * rotationMatrix(euler_);
  return glm::scale(m, scale_);
}

Mat4 RectTransform::worldMatrix() const {
  const GameObject* parent = owner_->parent();
  return parent ? parent->transform().worldMatrix() * localMatrix() : localMatrix();
}

Vec3 RectTransform::position() const { return Vec3(worldMatrix() * Vec4(0, 0, 0, 1)); }

void RectTransform::setPosition(Vec3 world) {
  const GameObject* parent = owner_->parent();
  if (!parent) {
    setAnchoredPosition(Vec2(world));
    setLocalZ(world.z);
    return;
  }
  // Undoes the parent's world matrix, which must be invertible, then subtracts the same anchor
  // reference that localMatrix adds.
  const Vec3 local = Vec3(glm::inverse(parent->transform().worldMatrix()) * Vec4(world, 1.0f));
  const Rect pr = parent->transform().rect();
  const Vec2 aMin = pr.min() + anchorMin_ * pr.size();
  const Vec2 aMax = pr.min() + anchorMax_ * pr.size();
  setAnchoredPosition(Vec2(local) - (aMin + (aMax - aMin) * pivot_));
  setLocalZ(local.z);
}

void RectTransform::worldCorners(Vec3 out[4]) const {
  const Mat4 m = worldMatrix();
  const Rect r = rect();
  out[0] = Vec3(m * Vec4(r.x, r.y, 0, 1));
  out[1] = Vec3(m * Vec4(r.x, r.y + r.height, 0, 1));
  out[2] = Vec3(m * Vec4(r.x + r.width, r.y + r.height, 0, 1));
  out[3] = Vec3(m * Vec4(r.x + r.width, r.y, 0, 1));
}

void RectTransform::setRootFrame(const Mat4& world, Vec2 size) {
  // Setting an equal frame again requests no redraw, so repeated calls cost nothing on screen.
  if (hasRootFrame_ && rootWorld_ == world && rootSize_ == size) return;
  hasRootFrame_ = true;
  rootWorld_ = world;
  rootSize_ = size;
  Redraw::request();
}

}  // namespace engine
