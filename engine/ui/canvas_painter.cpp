#include "engine/ui/canvas_painter.h"

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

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
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

struct Walk {
  DrawList* out;
  MeshOut mesh;
  const std::function<void(Graphic&, const Canvas&)>* visit = nullptr;
  const Canvas* canvas = nullptr;

  void object(GameObject& o, const Mat4& parentWorld, float parentAlpha, bool root) {
    if (!o.activeSelf()) return;
    const Mat4 world = root ? o.transform().localMatrix() : parentWorld * o.transform().localMatrix();
    float alpha = parentAlpha;
    for (CanvasGroup* g : o.getComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      alpha = g->ignoreParentGroups ? g->alpha() : alpha * g->alpha();
    }
    for (const auto& c : o.components()) {
      auto* graphic = dynamic_cast<Graphic*>(c.get());
      if (!graphic || !graphic->enabled() || c->isDestroyPending()) continue;
      if (visit) {
        (*visit)(*graphic, *canvas);
        continue;
      }
      if (alpha <= 0.0f || graphic->color().a <= 0.0f) continue;
      mesh.clear();
      graphic->populateMesh(mesh, world, Color(1, 1, 1, alpha));
      if (mesh.indices.empty()) continue;
      out->addMesh(mesh.vertices.data(), mesh.vertices.size(), mesh.indices.data(), mesh.indices.size(),
                   graphic->mainTexture(), graphic->material().get());
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) object(*o.child(i), world, alpha, false);
  }
};

}  // namespace

void CanvasPainter::paint(DrawList& out, int w, int h) {
  Walk walk;
  walk.out = &out;
  for (Canvas* canvas : canvasesInOrder()) {
    canvas->layout(w, h);
    walk.canvas = canvas;
    walk.object(*canvas->gameObject(), Mat4(1.0f), 1.0f, true);
  }
}

void CanvasPainter::forEachGraphic(const std::function<void(Graphic&, const Canvas&)>& visit) {
  Walk walk;
  walk.visit = &visit;
  for (Canvas* canvas : canvasesInOrder()) {
    walk.canvas = canvas;
    walk.object(*canvas->gameObject(), Mat4(1.0f), 1.0f, true);
  }
}

}  // namespace engine
