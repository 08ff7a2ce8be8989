/*
 * Walks the object trees of the active root canvases in sorting order and either fills a draw list
 * or hands graphics to a visitor. Both entry points share Walk, so they meet graphics in the same
 * order. World matrix and alpha travel down as arguments, while the stencil value and the child
 * material source are shared state that object() changes for a subtree and then restores.
 */
#include "engine/ui/canvas_painter.h"

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<Canvas*> canvasesInOrder() {
  std::vector<Canvas*> canvases;
  for (const auto& scene : World::scenes()) {
    if (!scene->isLoaded()) continue;
    for (const auto& root : scene->roots())
      if (root->activeInHierarchy())
        if (auto* c = root->getComponent<Canvas>(); c && c->enabled()) canvases.push_back(c);
  }
  // The stable sort keeps scene order among canvases with equal sortingOrder.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

// Either out or visit must be set: drawGraphic() uses out without a check once there is no
// visitor.
struct Walk {
  DrawList* out = nullptr;
  MeshOut mesh;
  const std::function<void(Graphic&, const Canvas&)>* visit = nullptr;
  const Canvas* canvas = nullptr;
  std::uint8_t stencil = 0;       // the mask that clips what is drawn now (0: none)
  std::uint8_t nextStencil = 1;   // each mask of a frame gets its own value
  const ChildMaterialSource* materials = nullptr;  // the nearest soft mask above (none: own materials)

  void setStencil(std::uint8_t ref) {
    stencil = ref;
    if (out) out->setStencil(ref, false);
  }

  void drawGraphic(Graphic& graphic, const Mat4& world, float alpha) {
    // The visitor comes before the alpha tests, so fully transparent graphics are visited too.
    if (visit) {
      (*visit)(graphic, *canvas);
      return;
    }
    const Color tint = Color(1, 1, 1, alpha) * graphic.tintColor();
    if (tint.a <= 0.0f || graphic.color().a <= 0.0f) return;
    mesh.clear();
    graphic.populateMesh(mesh, world, tint);
    if (mesh.indices.empty()) return;
    const Material* material = graphic.material().get();
    if (materials) {
      if (MaterialPtr swapped = materials->childMaterial(graphic)) {
        // The local pointer ends with this block while the raw one is still used, so the draw list
        // has to hold the material.
        out->retain(swapped);
        material = swapped.get();
      }
    }
    out->addMesh(mesh.vertices.data(), mesh.vertices.size(), mesh.indices.data(), mesh.indices.size(),
                 graphic.mainTexture(), material, &mesh.opaque);
  }

  // Writes the source's shape into the stencil under a fresh value and returns it.
  std::uint8_t writeMask(Graphic& source) {
    const std::uint8_t ref = nextStencil;
    // After 255 the values start again at 1, because 0 means no mask.
    nextStencil = nextStencil == 255 ? 1 : nextStencil + 1;
    if (!out) return ref;
    mesh.clear();
    // Plain white keeps the group alpha and the graphic's tint out of the mask shape.
    source.populateMesh(mesh, source.transform().worldMatrix(), Color(1, 1, 1, 1));
    out->setStencil(ref, true);
    if (!mesh.indices.empty())
      out->addMesh(mesh.vertices.data(), mesh.vertices.size(), mesh.indices.data(), mesh.indices.size(),
                   source.mainTexture(), source.material().get());
    out->setStencil(stencil, false);
    return ref;
  }

  void object(GameObject& o, const Mat4& parentWorld, float parentAlpha, bool root) {
    if (!o.activeSelf()) return;
    const Mat4 world = root ? o.transform().localMatrix() : parentWorld * o.transform().localMatrix();
    float alpha = parentAlpha;
    for (CanvasGroup* g : o.getComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      // Under a parent alpha of 0.5, a group at 0.8 gives 0.4, or 0.8 if it ignores parent groups.
      alpha = g->ignoreParentGroups ? g->alpha() : alpha * g->alpha();
    }
    const std::uint8_t outer = stencil;
    Mask* mask = o.getComponent<Mask>();
    if (mask && !mask->enabled()) mask = nullptr;
    Graphic* source = mask ? (mask->source ? mask->source.get() : o.getComponent<Graphic>()) : nullptr;
    // The child whose subtree holds the source (or none when the source is this object).
    std::size_t unclippedFrom = o.childCount();
    if (source && source->gameObject() != &o) {
      for (std::size_t i = 0; i < o.childCount(); ++i)
        if (source->gameObject() == o.child(i) || source->gameObject()->isChildOf(o.child(i))) unclippedFrom = i;
    }
    const bool ownSource = source && source->gameObject() == &o;
    // The shape must be in the stencil before anything it clips is drawn. An inactive source gives
    // 0, which leaves the children unclipped by this mask.
    const std::uint8_t ref = source && source->isActiveAndEnabled() ? writeMask(*source) : 0;

    for (const auto& c : o.components()) {
      auto* graphic = dynamic_cast<Graphic*>(c.get());
      if (!graphic || !graphic->enabled() || c->isDestroyPending()) continue;
      if (ownSource && graphic == source) {
        if (mask->showMaskGraphic) drawGraphic(*graphic, world, alpha);
        continue;
      }
      // Other graphics on this object are clipped only when the source lives elsewhere; beside an
      // own source they keep the outer stencil.
      if (source && !ownSource && ref) setStencil(ref);
      drawGraphic(*graphic, world, alpha);
      setStencil(outer);
    }
    // The switch comes after this object's own graphics, so they still use the source from further
    // up. The first enabled source here replaces that one for the children.
    const ChildMaterialSource* outerMaterials = materials;
    for (const auto& c : o.components())
      if (auto* m = dynamic_cast<const ChildMaterialSource*>(c.get()); m && c->enabled() && !c->isDestroyPending()) {
        materials = m;
        break;
      }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
      // With the source under child 2 of 4, children 0 and 1 are clipped while 2 and 3 are not. A
      // source outside this subtree clips all children.
      if (source && ref) setStencil(i < unclippedFrom ? ref : outer);
      object(*o.child(i), world, alpha, false);
    }
    if (stencil != outer) setStencil(outer);
    materials = outerMaterials;
  }
};

}  // namespace

void CanvasPainter::paint(DrawList& out, int w, int h, Layer layer) {
  Walk walk;
  walk.out = &out;
  for (Canvas* canvas : canvasesInOrder()) {
    if (layer != Layer::All && canvas->overEffects != (layer == Layer::OverEffects)) continue;
    // Must precede the walk, which starts from the root's local matrix.
    canvas->layout(w, h);
    walk.canvas = canvas;
    walk.object(*canvas->gameObject(), Mat4(1.0f), 1.0f, true);
  }
}

// Does no layout, so the transforms a visitor sees are those left by the last layout() call.
void CanvasPainter::forEachGraphic(const std::function<void(Graphic&, const Canvas&)>& visit) {
  Walk walk;
  walk.visit = &visit;
  for (Canvas* canvas : canvasesInOrder()) {
    walk.canvas = canvas;
    walk.object(*canvas->gameObject(), Mat4(1.0f), 1.0f, true);
  }
}

}  // namespace engine
