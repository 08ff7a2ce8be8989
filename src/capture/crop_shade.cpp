#include "src/capture/crop_shade.h"

#include "engine/ui/image.h"

using namespace engine;

void CropShade::build(Color color) {
  static constexpr const char* kNames[4] = {"below", "above", "left", "right"};
  for (int i = 0; i < 4; ++i) {
    GameObject* bar = GameObject::create(kNames[i], gameObject());
    bar->transform().setSizeDelta({0, 0});
    auto* img = bar->addComponent<Image>();
    img->setColor(color);
    img->setRaycastTarget(false);
    bars_[static_cast<std::size_t>(i)] = Weak<GameObject>(bar);
  }
  follow();
}

void CropShade::follow() {
  GameObject* f = frame.get();
  if (!f) return;
  const Vec2 lo = f->transform().anchorMin(), hi = f->transform().anchorMax();
  if (lo == lastMin_ && hi == lastMax_) return;
  lastMin_ = lo;
  lastMax_ = hi;
  const std::array<std::pair<Vec2, Vec2>, 4> places = {{
      {{0, 0}, {1, lo.y}},        // below
      {{0, hi.y}, {1, 1}},        // above
      {{0, lo.y}, {lo.x, hi.y}},  // left
      {{hi.x, lo.y}, {1, hi.y}},  // right
  }};
  for (std::size_t i = 0; i < 4; ++i)
    if (GameObject* bar = bars_[i].get()) bar->transform().setAnchors(places[i].first, places[i].second);
}

void CropShade::lateUpdate() { follow(); }
