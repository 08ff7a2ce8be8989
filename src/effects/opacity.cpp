/*
 * Paints a horizontal two-colour ramp into a new texture, hands it to the Image on the same object
 * and then drops the component. All of it happens once, in start(); the object keeps the result.
 */
#include "src/effects/opacity.h"

#include "engine/ui/image.h"

engine::SpritePtr opacity::CreateRamp(engine::Color one, engine::Color two) {
  engine::ImageData image{kRampSize, kRampSize, std::vector<std::uint8_t>(kRampSize * kRampSize * 4)};
  for (int x = 0; x < kRampSize; ++x) {
    const float f = static_cast<float>(x) / (kRampSize - 1);
    const engine::Color c{two.r + (one.r - two.r) * f, two.g + (one.g - two.g) * f, two.b + (one.b - two.b) * f,
                          two.a + (one.a - two.a) * f};
    for (int y = 0; y < kRampSize; ++y)
      for (int k = 0; k < 4; ++k) image.rgba[static_cast<std::size_t>(y * kRampSize + x) * 4 + static_cast<std::size_t>(k)] = c.byte(k);
  }
  auto texture = engine::Texture::create(std::move(image), "ramp");
  texture->filter = engine::FilterMode::Point;
  return engine::Sprite::fromTexture(std::move(texture), "ramp", {0, 1}, kRampPixelsPerUnit);
}

void opacity::start() {
  // Column 0 takes the second colour and column 255 the first, so the bar runs from transparent on
  // the left to opaque grey on the right.
  if (auto* image = getComponent<engine::Image>()) image->setSprite(CreateRamp({0.3f, 0.3f, 0.3f, 1}, engine::Color::clear()));
  // An object at the root has no parent and keeps its own width.
  if (const engine::GameObject* parent = gameObject()->parent())
    transform().setSizeWithCurrentAnchors(0, parent->transform().size().x);
  engine::destroy(this);
}
