/*
 * Keeps a list of layout groups and size fitters per engine context and, on each run, lays out the
 * canvases and then the listed components. The handles are weak: add appends a component once, and
 * run drops those that are gone, inactive or about to be destroyed, so a component must be added
 * again when it is re-enabled.
 */
#include "engine/ui/layout_rebuilder.h"

#include "engine/base/engine_context.h"

#include "engine/scene/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct Registered {
  static constexpr ContextSlot kSlot = ContextSlot::Layout;
  std::vector<Weak<Component>> controllers;
};

std::vector<Weak<Component>>& registry() { return EngineContext::current().state<Registered>().controllers; }

struct Entry {
  Component* component;
  int depth;
  bool fitter;
};

int depthOf(const GameObject* o) {
  int d = 0;
  for (o = o->parent(); o; o = o->parent()) ++d;
  return d;
}

}  // namespace

void LayoutRebuilder::add(Component* controller) {
  for (const Weak<Component>& w : registry())
    if (w.get() == controller) return;
  registry().emplace_back(controller);
}

void LayoutRebuilder::run() {
  auto& r = registry();
  std::erase_if(r, [](const Weak<Component>& w) { return !w || !w->isActiveAndEnabled() || w->isDestroyPending(); });
  if (r.empty()) return;

  for (const auto& scene : World::scenes()) {
    if (!scene->isLoaded()) continue;
    for (const auto& root : scene->roots())
      if (auto* canvas = root->getComponent<Canvas>(); canvas && canvas->enabled())
        canvas->layout(Screen::width(), Screen::height());
  }

  std::vector<Entry> entries;
  entries.reserve(r.size());
  for (const Weak<Component>& w : r) {
    Component* c = w.get();
    // Whatever is not a fitter is later cast to LayoutGroup unchecked, so add must be given only
    // these two kinds.
    entries.push_back({c, depthOf(c->gameObject()), dynamic_cast<ContentSizeFitter*>(c) != nullptr});
  }
  // Deepest first lets a group's totals build on those of nested groups; outermost first lets a
  // group place its children in the size its parent has just set.
  std::vector<Entry> inner = entries, outer = entries;
  std::stable_sort(inner.begin(), inner.end(), [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
  // At equal depth the fitter goes first, so a group on its object places children in the fitted
  // size.
  std::stable_sort(outer.begin(), outer.end(), [](const Entry& a, const Entry& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.fitter > b.fitter;
  });

  for (int axis = 0; axis < 2; ++axis) {
    for (const Entry& e : inner)
      if (!e.fitter) static_cast<LayoutGroup*>(e.component)->calculateLayoutInput(axis);
    for (const Entry& e : outer) {
      if (e.fitter) static_cast<ContentSizeFitter*>(e.component)->setLayout(axis);
      else static_cast<LayoutGroup*>(e.component)->setLayout(axis);
    }
  }
}

}  // namespace engine
