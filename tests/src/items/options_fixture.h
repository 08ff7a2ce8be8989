#pragma once
// The menu and its colour panel over the stage, with item presses as the item buttons make
// them, and a print of everything a press may change: every picture of the stage (shown,
// size, position, turn, colour), the feature offsets, and the screen effects' settings.

#include "tests/src/dressup/menu_fixture.h"

#include "engine/fx/bloom_effect.h"
#include "engine/fx/ramp_effect.h"
#include "engine/fx/threshold_effect.h"
#include "engine/scene/screen.h"
#include "engine/ui/slider.h"
#include "src/effects/color_fx.h"
#include "src/effects/four_gradient.h"
#include "src/effects/glitch.h"
#include "src/effects/pattern.h"
#include "src/items/shop_item.h"

#include <cstdio>
#include <string>
#include <vector>

class OptionsFixture : public MenuFixture {
 protected:
  enum class Digits { Exact, Visible };

  // Presses an item button for `picture` of kind `it`; `worn` sets its equipped marker.
  UndoInfo press(const engine::SpritePtr& picture, itemType it, bool worn = false) {
    if (!marker) marker = engine::GameObject::create("marker", dm->gameObject());
    marker->setActive(worn);
    ShopItem::press(picture, it, dm, marker);
    settle();
    return fm->lastUndo();
  }
  void cancelPanel() {
    cancel()->onClick.invoke();
    settle();
  }
  engine::GameObject* sliders() const { return panel->child(3); }
  // The sliders of the sliders group on show, in child order.
  std::vector<engine::Slider*> shownSliders() const {
    std::vector<engine::Slider*> out;
    if (!sliders()->activeSelf()) return out;
    for (std::size_t i = 0; i < sliders()->childCount(); ++i)
      if (engine::GameObject* c = sliders()->child(i); c->activeSelf())
        if (auto* s = c->getComponent<engine::Slider>()) out.push_back(s);
    return out;
  }
  engine::Slider* opacitySlider() const {
    engine::GameObject* o = removeGroup()->child(1);
    return o->activeSelf() ? o->getComponent<engine::Slider>() : nullptr;
  }

  static std::string num(float v, Digits d) {
    char buf[48];
    if (d == Digits::Exact) std::snprintf(buf, sizeof buf, "%a ", static_cast<double>(v));
    // Visible: a thousandth of a pixel or degree, and no negative zero.
    else std::snprintf(buf, sizeof buf, "%.3f ", std::abs(v) < 5e-4f ? 0.0 : static_cast<double>(v));
    return buf;
  }
  static std::string col(engine::Color c, Digits d) { return num(c.r, d) + num(c.g, d) + num(c.b, d) + num(c.a, d); }

  void printTree(const engine::GameObject& o, const std::string& path, Digits d, std::string& out) const {
    const std::string here = path + "/" + o.name();
    if (const auto* img = o.getComponent<engine::Image>()) {
      const auto& t = o.transform();
      out += here + (o.activeSelf() ? " on " : " off ") + num(t.sizeDelta().x, d) + num(t.sizeDelta().y, d) +
             num(t.anchoredPosition().x, d) + num(t.anchoredPosition().y, d) +
             num(t.localEulerAngles().x, d) + num(t.localEulerAngles().y, d) +
             num(t.localEulerAngles().z, d) + col(img->color(), d) + "\n";
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) printTree(*o.child(i), here, d, out);
  }

  // Everything of the portrait a press may change.
  std::string portrait(Digits d = Digits::Visible) const {
    std::string out;
    printTree(*fm->gameObject(), "", d, out);
    out += "offsets " + num(fm->HorzEye, d) + num(fm->VertEye, d) + num(fm->VertNose, d) + num(fm->VertLip, d) +
           num(fm->VertEB, d) + "\n";
    engine::Camera* camera = engine::Camera::main();
    if (auto* g = camera->getComponent<Glitch>())
      out += "glitch " + num(g->colorDrift, d) + num(g->verticalJump, d) + (g->enabled() ? "on\n" : "off\n");
    if (auto* t = camera->getComponent<engine::ThresholdEffect>())
      out += "threshold " + col(t->color0, d) + col(t->color1, d) + num(t->opacity, d) + (t->enabled() ? "on\n" : "off\n");
    if (auto* b = camera->getComponent<engine::BloomEffect>())
      out += "bloom " + num(b->radius, d) + num(b->intensity, d) + (b->enabled() ? "on\n" : "off\n");
    if (auto* r = camera->getComponent<engine::RampEffect>())
      out += "ramp " + col(r->firstColor, d) + col(r->secondColor, d) + num(r->opacity, d) + (r->enabled() ? "on\n" : "off\n");
    if (auto* c = camera->getComponent<ColorFX>())
      out += "tint " + col(c->color, d) + num(c->Amount, d) + (c->enabled() ? "on\n" : "off\n");
    if (auto* p = fm->clothes->getComponent<Pattern>())
      out += "pattern " + num(p->OffsetX, d) + num(p->OffsetY, d) + num(p->Alpha, d) +
             (p->MainTex2 ? p->MainTex2->name() : std::string("-")) + "\n";
    if (auto* g = fm->bangs->getComponent<FourGradient>())
      out += "gradient " + col(g->Color1, d) + col(g->Color2, d) + col(g->Color3, d) + col(g->Color4, d) +
             num(g->opacity, d) + "\n";
    return out;
  }

  engine::GameObject* marker = nullptr;
};
