#pragma once
// The caret and the selection of an input field, drawn in the space of the field's label
// (the object carrying it is placed just before the label, so the selection lies under the
// text). Created by the input field when it has none; it takes no presses.

#include "engine/ui/graphic.h"

namespace engine {

class InputField;

class InputCaret : public ComponentT<InputCaret, Graphic> {
 public:
  static constexpr const char* kTypeName = "InputCaret";

  InputCaret() { setRaycastTarget(false); }

  Weak<InputField> field;

  void populateMesh(MeshOut& out, const Mat4& world, Color tint) const override;
  bool raycast(Vec2) const override { return false; }
  void remapReferences(const ObjectRemap& remap) override { remap.remap(field); }
};

}  // namespace engine
