// The clothes options: a "color" tab with the picker and a "pattern" tab with the pattern's
// offsets, its strength and an upload button for the person's own picture.

#include "src/items/item_options.h"

#include "engine/base/log.h"
#include "engine/io/prefs.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "src/dressup/color_picker.h"
#include "src/dressup/iris.h"
#include "src/effects/pattern.h"
#include "src/items/option_panel.h"
#include "src/items/shop_item.h"
#include "src/items/upload_button.h"
#include "src/lang/vlr_lang.h"

using namespace engine;
using namespace OptionPanel;

namespace ItemOptions {

// Clones an existing button, in practice the cancel button, and turns the clone into an upload
// button for the picture `set`. Being first in the sliders group does not disturb slider
// positions, because getSliders and layoutSliders skip children that have no Slider.
Button* getUploadButton(Button* copy, GameObject* parent, Image* set, Loading* load) {
  if (!copy || !parent) return nullptr;
  GameObject* o = instantiate(*copy->gameObject(), parent);
  o->setName("upload");
  o->setAsFirstSibling();
  RectTransform& t = o->transform();
  t.setSizeDelta({240, t.sizeDelta().y});
  t.setPivot({0.5f, 0.7f});
  // On the panel's bottom row, where the remove button would be (clothes are never removed).
  t.setAnchors({0, 0}, {0, 0});
  // Both anchors are the parent's lower-left corner, so the position is measured from there. With
  // the pivot halfway across, a width of 240 at x 160 spans 40 to 280 before any scaling.
  t.setAnchoredPosition({160, 142});
  Button* b = o->getComponent<Button>();
  if (!b) return nullptr;
  // The copy keeps its round card; the "upload" picture goes on its icon instead.
  Image* card = o->getComponent<Image>();
  // Both values must be read before UploadButton runs: afterwards the card's current sprite is
  // moved to the icon and these saved ones are put back.
  const SpritePtr cardSprite = card ? card->sprite() : nullptr;
  const Color cardColor = card ? card->color() : Color::white();
  VLRUtils::UploadButton(b, set, true, load, nullptr);
  GameObject* iconObject = o->child(0);
  if (Image* icon = iconObject ? iconObject->getComponent<Image>() : nullptr; icon && card) {
    icon->setSprite(card->sprite());
    card->setSprite(cardSprite);
    card->setColor(cardColor);
  }
  return b;
}

void setPatterned(ColorPicker* cpa, Button* x, itemType, const UndoInfo& fs, Loading* load) {
  Image* clothes = fs.set.get();
  Pattern* pattern = clothes ? clothes->getComponent<Pattern>() : nullptr;
  // Without a pattern the panel is left as it is: the plain picker, no tabs, no upload button.
  if (!pattern) {
    log::warn("null!!");
    return;
  }
  Iris* bar = cpa ? cpa->getLeftRight() : nullptr;
  std::vector<Slider*> sliders = getSliders(cpa);
  // This check also covers the unguarded uses below: a non-null bar means cpa is not null, and two
  // sliders can only come from an existing sliders group.
  if (!bar || sliders.size() < 2) return;
  ShopItem::TurnCanvas(bar->gameObject(), true);
  Slider* one = sliders[0];
  Slider* two = sliders[1];
  ShopItem::TurnCanvas(one->gameObject(), false);
  one->onValueChanged.removeAllListeners();
  two->onValueChanged.removeAllListeners();
  // The opacity slider sits in the remove group, so fading the sliders group does not affect it.
  // It starts hidden, and each tab action switches it separately.
  Slider* opacity = getOpacitySlider(cpa);
  if (opacity) opacity->gameObject()->setActive(false);

  const Weak<CanvasGroup> pickerGroup(cpa->getComponent<CanvasGroup>());
  const Weak<CanvasGroup> slidersFade(slidersGroup(cpa)->getComponent<CanvasGroup>());
  const Weak<Slider> wopacity(opacity);
  auto color = [pickerGroup, slidersFade, wopacity] {
    ShopItem::TurnThis(pickerGroup.get(), true);
    ShopItem::TurnThis(slidersFade.get(), false);
    if (Slider* o = wopacity.get()) o->gameObject()->setActive(false);
  };
  auto patterns = [pickerGroup, slidersFade, wopacity] {
    ShopItem::TurnThis(pickerGroup.get(), false);
    ShopItem::TurnThis(slidersFade.get(), true);
    if (Slider* o = wopacity.get()) o->gameObject()->setActive(true);
  };

  // The clone is taken before this function adds its own cancel handlers to the button.
  const Weak<Button> upload(getUploadButton(x, slidersGroup(cpa), clothes, load));
  // Alpha and the offsets are read after this call, so the sliders show whatever values it leaves
  // in the pattern.
  pattern->resetTexture();
  const Weak<Pattern> wp(pattern);
  // The slider runs 0.2 below Alpha: an Alpha of 0.7 shows as 0.5, and slider value 0 still leaves
  // an Alpha of 0.2. A null opacity slider is simply skipped by bind.
  bind(opacity, pattern->Alpha - 0.2f, [wp](float v) {
    if (!wp) return;
    wp->Alpha = v + 0.2f;
    wp->updateParams();
  });
  bind(one, pattern->OffsetX, [wp](float v) {
    if (!wp) return;
    wp->OffsetX = v;
    wp->updateParams();
  });
  bind(two, pattern->OffsetY, [wp](float v) {
    if (!wp) return;
    wp->OffsetY = v;
    wp->updateParams();
  });
  // These are still the starting offsets, because bind sets the sliders without running their
  // handlers.
  const float offsetX = pattern->OffsetX, offsetY = pattern->OffsetY;
  onCancel(x, [wp, offsetX, offsetY] {
    if (!wp) return;
    wp->OffsetX = offsetX;
    wp->OffsetY = offsetY;
    wp->resetTexture();
  });
  const int lang = Prefs::getInt("Lang");
  bar->exclusiveButtons(VLRLang::Color(lang), VLRLang::Pattern(lang), color, patterns, x, nullptr);
  // Every call makes a new upload button, so cancelling has to destroy it or the next opening
  // would add another beside it.
  onCancel(x, [wopacity, upload] {
    if (Slider* o = wopacity.get()) o->gameObject()->setActive(false);
    if (Button* u = upload.get()) destroy(u->gameObject());
  });
  tidyTabsOnCancel(x, cpa);
}

}  // namespace ItemOptions
