#pragma once
// The look of an item button: ItemCard draws the neutral rounded card behind the item, and
// ItemPicture (the button's Image) draws the item's picture fitted inside it with its aspect
// kept, inset from the card's edge, so every page reads as a tidy grid whatever the
// pictures' shapes. ItemCard comes first on the object so that it draws first. The card takes
// the light or the dark tone by how light the picture looks with its tint, so white artwork
// (hair, clothes) and dark artwork (brows, lashes) both stand out.

#include "engine/gfx/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

class ItemCard : public engine::ComponentT<ItemCard, engine::Graphic> {
 public:
  static constexpr const char* kTypeName = "ItemCard";
  // The card picture (sliced).
  engine::SpritePtr card;
  // The two tones of the card, and the picture lightness (0..1, tint included) from which
  // the dark one is used.
  engine::Color lightTone = engine::Color::white();
  engine::Color darkTone = engine::Color::white();
  float darkFrom = 0.62f;
  // Follows the picture on the same object: its tone is known once its pixels were seen.
  void update() override;
  const engine::Texture* mainTexture() const override;
  void populateMesh(engine::MeshOut& out, const engine::Mat4& world, engine::Color tint) const override;
  // The card takes no touches itself: the picture above it is the button's target.
  bool raycast(engine::Vec2) const override { return false; }
};

class ItemPicture : public engine::ComponentT<ItemPicture, engine::Image> {
 public:
  static constexpr const char* kTypeName = "ItemPicture";
  // Canvas units between the card's edge and the fitted picture.
  float inset = 14.0f;
  // Longest side, in pixels, of the small copy a simple picture is drawn from (a card shows
  // it at 130 canvas units): the full picture is neither decoded into memory nor uploaded
  // for the button.
  static constexpr int kShownSide = 192;
  // A simple picture draws fitted and inset from its small copy; the sliced and tiled looks
  // of special buttons draw as an Image does.
  void populateMesh(engine::MeshOut& out, const engine::Mat4& world, engine::Color tint) const override;
  const engine::Texture* mainTexture() const override;
  // The sprite the button draws: the small copy of a simple picture, else the picture.
  const engine::SpritePtr& shownSprite() const;
  // Presses anywhere on the card count.
  bool raycast(engine::Vec2 screenPoint) const override { return Graphic::raycast(screenPoint); }

 private:
  mutable engine::SpritePtr shownFor_, shown_;  // the small copy and the picture it is of
};
