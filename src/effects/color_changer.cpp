/*
 * Copies the stored theme colour to the picture or label on the same object once, at start, so
 * later changes to the stored integers do not reach it.
 */
#include "src/effects/color_changer.h"

#include "engine/io/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

void ColorChanger::start() {
  const engine::Color theme = engine::Color::fromBytes(engine::Prefs::getInt("themeR"), engine::Prefs::getInt("themeG"),
                                                       engine::Prefs::getInt("themeB"));
  if (auto* image = getComponent<engine::Image>()) image->setColor({theme.r, theme.g, theme.b, kPictureAlpha});
  if (auto* label = getComponent<engine::Label>()) label->setColor(theme);
}
