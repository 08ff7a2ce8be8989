#pragma once
// The dress-up menu's look: sizes of its grid, colours, and builders of its parts (themed
// buttons, icons, the item-button template), shared by the menu scene's builders.

#include "engine/base/math.h"
#include "engine/gfx/sprite.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
class Toggle;
}  // namespace engine

namespace scenes::menu {

// ---- the grid (canvas units; the canvas is 1080 x 1920) ----
inline constexpr float kPanelHeight = 790;
inline constexpr float kContentWidth = 1044;
inline constexpr float kTopMargin = 22;
inline constexpr engine::Vec2 kCategoryCell{143, 118};
inline constexpr float kCategorySpacing = 7;
inline constexpr float kCategoryHeight = 2 * 118 + 7;
inline constexpr engine::Vec2 kCategoryIcon{60, 60};
inline constexpr float kCategoryFont = 27;
inline constexpr float kTabBottom = 12;
inline constexpr engine::Vec2 kTabSize{199, 130};
inline constexpr float kTabSpacing = 12;
inline constexpr engine::Vec2 kTabIcon{76, 76};
inline constexpr float kItemsBottom = kTabBottom + 130 + 14;
inline constexpr float kItemsHeight = kPanelHeight - kTopMargin - kCategoryHeight - 14 - kItemsBottom;
inline constexpr float kPageHeight = kPanelHeight - kTopMargin - kItemsBottom;
inline constexpr engine::Vec2 kItemCell{158, 158};
inline constexpr float kItemSpacing = 12;
inline constexpr engine::Vec2 kSubTabSize{380, 96};
// The about card: from above the sub-page buttons to below the star counter.
inline constexpr float kAboutBottom = kItemsBottom + 96 + 14;
inline constexpr float kAboutHeight = 1920 - 150 - kAboutBottom;
// The options: rows from the top of the sheet down.
inline constexpr float kOptionWidth = 760;
inline constexpr float kOptionRowsTop = kPanelHeight - kTopMargin - 60;
inline constexpr float kOptionRowStep = 124;
inline constexpr float kButtonFont = 36;
inline constexpr float kOptionFont = 40;
inline constexpr float kAboutFont = 44;

// ---- colours ----
inline const engine::Color kSheet = engine::Color::fromBytes(252, 248, 249, 245);
inline const engine::Color kWell = engine::Color::fromBytes(241, 233, 236);
// The item card: a light grey behind dark pictures, a darker one behind light pictures.
inline const engine::Color kItemCard = engine::Color::fromBytes(214, 208, 216);
inline const engine::Color kItemCardDark = engine::Color::fromBytes(146, 138, 150);
inline const engine::Color kInk = engine::Color::fromBytes(52, 44, 56);
inline const engine::Color kAboutCard = engine::Color::fromBytes(46, 38, 52, 250);
inline const engine::Color kInkSoft = engine::Color::fromBytes(176, 160, 170);

// ---- pictures ----
// Buttons are "butt" (with a soft lower shade); flat surfaces are "card".
inline constexpr const char* kCardSprite = "butt";
inline constexpr const char* kFlatSprite = "card";
inline constexpr const char* kSheetSprite = "sheet";

// ---- builders ----
// An object centred in its parent at `size`.
engine::GameObject* object(const char* name, engine::GameObject* parent, engine::Vec2 size);
// An object stretched over its parent, inset by the margins.
engine::GameObject* stretched(const char* name, engine::GameObject* parent, engine::Vec2 insetMin = {0, 0},
                              engine::Vec2 insetMax = {0, 0});
// Anchors at the parent's top (bottom) centre, at `position` from there.
void anchorTop(engine::GameObject* o, engine::Vec2 position);
void anchorBottom(engine::GameObject* o, engine::Vec2 position);
// A sliced interface picture from the "ui" folder on the object.
engine::Image* sliced(engine::GameObject* o, const char* picture, engine::Color color);
// The default rounded shape (for masks).
const engine::SpritePtr& roundedSprite();
// A white rounded button whose colour block the theme tint sets.
engine::Button* themedButton(engine::GameObject* parent, const char* name, engine::Vec2 size);
// A white label stretched over a button, as the button's next child.
engine::Label* buttonLabel(engine::GameObject* button, const std::string& text, float fontSize);
// A white icon from the "ui" folder, centred, not a touch target.
engine::Image* iconImage(engine::GameObject* parent, const char* picture, engine::Vec2 size);
// A tab button: child 0 its icon; the first tab starts selected (pink, black icon).
engine::Button* tabButton(engine::GameObject* panel, const char* name, const char* icon, bool selected);
// An on/off switch (a track with a knob that slides) as a Toggle on a new child "toggle":
// child 0 the track, whose child 0 the knob shown while on.
engine::Toggle* switchToggle(engine::GameObject* parent);
// The item-button template (inactive) as the list's first child: child 0 the equipped
// marker, child 1 the price tag with its label as child 1.
engine::GameObject* itemButtonTemplate(engine::GameObject* list);

}  // namespace scenes::menu
