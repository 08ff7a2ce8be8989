/*
 * Draws the selection bands or the blinking caret of a focused input field. Positions come from
 * the field's label in that label's own space, so its world matrix is used in place of the one
 * passed in.
 */
#include "engine/ui/input_caret.h"

#include "engine/gfx/image_mesh.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"

namespace engine {

void InputCaret::populateMesh(MeshOut& out, const Mat4& /*world*/, Color tint) const {
  const InputField* f = field.get();
  const Label* label = f ? f->textComponent() : nullptr;
  if (!f || !label || !f->isFocused() || !label->isActiveAndEnabled()) return;
  ImageMeshInput in;
  in.toTarget = label->transform().worldMatrix();
  const std::size_t a = std::min(f->displayAnchor(), f->displayCaret());
  const std::size_t b = std::max(f->displayAnchor(), f->displayCaret());
  if (a != b) {
    in.color = f->selectionColor * color() * tint;
    for (const Rect& r : label->selectionRects(a, b)) {
      in.rect = r;
      buildSimpleMesh(in, out);
    }
    return;
  }
  if (!f->caretVisible()) return;
  const Rect c = label->caretRect(f->displayCaret());
  // Centred on the caret's x: a width of 3 at x 10 spans 8.5 to 11.5.
  in.rect = {c.x - f->caretWidth * 0.5f, c.y, f->caretWidth, c.height};
  in.color = f->caretColor * color() * tint;
  buildSimpleMesh(in, out);
}

}  // namespace engine
