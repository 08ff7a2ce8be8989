#pragma once
// The option builders a press of an item button calls, one per family of kinds. Each fills
// the colour panel with that family's controls before the panel opens (colour targets,
// sliders, patterns, particle colours, screen-effect settings): it reads the current values,
// wires the controls to change the portrait at once and adds to the cancel button `x` what
// puts the captured values back. The shared panel parts are in option_panel.h.

#include "src/core/item_type.h"
#include "src/core/undo_info.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine
class ColorPicker;
class DressManager;
class Loading;

namespace ItemOptions {

// Backgrounds and screen effects; opens the colour panel itself.
void SpecialFX(itemType it, DressManager* dm, const UndoInfo& fs, engine::GameObject* equipped);
// Kinds with shape sliders only (the picker stays hidden). `equipped` is the button's equipped
// marker: a glitch that was worn before the press gets its settings back on cancel, a new
// one is taken off.
void handleSlidersOnly(ColorPicker* cpa, engine::Button* x, const UndoInfo& fs, itemType it,
                       engine::GameObject* equipped);
// Two colour targets, labelled by `labels` (first for fs.set, second for fs.set2).
void handleSeparateColors(ColorPicker* cpa, engine::Button* x, const UndoInfo& fs, const std::vector<std::string>& labels);
// Patterns for clothes: Color and Pattern tabs, the pattern's offsets and strength, and an
// upload button; clothes whose picture has no Pattern component get the plain picker.
void setPatterned(ColorPicker* cpa, engine::Button* x, itemType it, const UndoInfo& fs, Loading* load);
// A copy of `copy` made the first child of `parent`, wired to upload a picture into `set` as
// its pattern while `load` shows.
engine::Button* getUploadButton(engine::Button* copy, engine::GameObject* parent, engine::Image* set, Loading* load);
// The Color/Transform tabs of hair, bangs, lashes, irises, lips and brows.
void handleExclusive(ColorPicker* cpa, engine::Button* x, itemType it, const UndoInfo& fs);
// Particle colours.
void handleParticle(ColorPicker* cpa, const std::string& kindName, DressManager* dm);
// Whether the kind's builder replaces the picker by its own controls (the sliders-only kinds).
bool hasOwnPanel(itemType it);

}  // namespace ItemOptions
