#include "src/dressup/color_picker.h"

#include "engine/base/log.h"
#include "engine/base/redraw.h"
#include "engine/ui/slider.h"
#include "src/dressup/iris.h"

#include <array>
#include <cstring>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

constexpr int kStripSize = 256;
constexpr float kStripPixelsPerUnit = 233.0f;

std::array<std::uint8_t, 4> bytes(const engine::Color& c) { return {c.byte(0), c.byte(1), c.byte(2), c.byte(3)}; }

}  // namespace

void ColorPicker::start() { createTexture(H); }

void ColorPicker::Reset() {
  log::info("reseting with RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", Color.r, Color.g, Color.b, Color.a);
  reseting = true;
  const Hsv hsb = rgbToHsv(Color);
  H = hsb.h;
  S = hsb.s;
  B = hsb.v;
  if (Image* swatch = img.get()) swatch->setColor(Color);
  const float values[3] = {H, S, B};
  for (int i = 0; i < 3; ++i)
    if (Slider* s = slider(i)) s->setValue(values[i]);
  createTexture(H);
  reseting = false;
}

void ColorPicker::coloringSpectrum(float val) {
  if (reseting) return;
  createTexture(val);
  UpdateColor(Hsv{val, S, B, 1.0f});
}

void ColorPicker::Saturation(float val) {
  if (reseting) return;
  UpdateColor(Hsv{H, val, B, 1.0f});
}

void ColorPicker::Brightness(float val) {
  if (reseting) return;
  UpdateColor(Hsv{H, S, val, 1.0f});
}

void ColorPicker::UpdateColor(const Hsv& color) {
  Color = hsvToRgb(color);
  H = color.h;
  S = color.s;
  B = color.v;
  UpdateColor();
}

void ColorPicker::UpdateColor() {
  if (Image* swatch = img.get()) swatch->setColor(Color);
  if (UpdateColorAction.listenerCount() + UpdateColorAction.persistentListenerCount() > 0) UpdateColorAction.invoke();
}

void ColorPicker::clearUpdateColor() { UpdateColorAction.removeAllListeners(); }

ListenerId ColorPicker::addUpdateColor(std::function<void()> action) {
  return UpdateColorAction.addListener(std::move(action));
}

bool ColorPicker::removeUpdateColor(ListenerId id) { return UpdateColorAction.removeListener(id); }

Iris* ColorPicker::getLeftRight() {
  GameObject* panel = gameObject()->parent();
  GameObject* removeGroup = panel ? panel->child(4) : nullptr;
  GameObject* bar = removeGroup ? removeGroup->child(2) : nullptr;
  if (!bar) return nullptr;
  bar->setActive(true);
  return bar->getComponent<Iris>();
}

void ColorPicker::createTexture(float val) {
  // Every pixel of a row has the same colour: hue val, saturation y / 255, brightness 1.
  // The 256 row colours are computed once and copied across their rows.
  ImageData image{kStripSize, kStripSize, std::vector<std::uint8_t>(kStripSize * kStripSize * 4)};
  std::array<std::uint8_t, kStripSize * 4> row{};
  for (int y = 0; y < kStripSize; ++y) {
    const auto c = bytes(hsvToRgb(val, static_cast<float>(y) / 255.0f, 1.0f, 1.0f));
    for (int x = 0; x < kStripSize; ++x) std::memcpy(&row[static_cast<std::size_t>(x) * 4], c.data(), 4);
    // ImageData rows run from the top; row y counts from the bottom.
    std::memcpy(&image.rgba[static_cast<std::size_t>(kStripSize - 1 - y) * kStripSize * 4], row.data(), row.size());
  }
  if (!stripTexture_) {
    stripTexture_ = Texture::create(std::move(image), "satu");
    stripTexture_->filter = FilterMode::Point;
    stripSprite_ = Sprite::fromTexture(stripTexture_, "satu", {0.0f, 1.0f}, kStripPixelsPerUnit);
  } else {
    stripTexture_->setImage(std::move(image));
  }
  ++stripRedraws_;
  if (Image* strip = satu.get()) strip->setSprite(stripSprite_);
  Redraw::request();  // new pixels in the same sprite
}

Slider* ColorPicker::slider(int index) const {
  GameObject* child = gameObject() ? gameObject()->child(static_cast<std::size_t>(index)) : nullptr;
  return child ? child->getComponent<Slider>() : nullptr;
}

void ColorPicker::dump(nlohmann::json& out) const {
  out["H"] = H;
  out["S"] = S;
  out["B"] = B;
  out["Color"] = {Color.r, Color.g, Color.b, Color.a};
  out["updateColorActions"] = UpdateColorAction.listenerCount();
}

void ColorPicker::remapReferences(const ObjectRemap& remap) {
  remap.remap(img);
  remap.remap(satu);
}
