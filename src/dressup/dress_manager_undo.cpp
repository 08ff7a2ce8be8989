// Undo playback: the colour panel's cancel button takes a change back from its record.

#include "src/dressup/dress_manager.h"

#include "engine/ui/camera.h"
#include "engine/ui/image.h"
#include "src/core/vlr_utils.h"
#include "src/effects/waterfall_script.h"
#include "src/portrait/face_manager.h"

using namespace engine;

namespace {

std::string keyOf(const SpritePtr& s) { return s ? s->name.substr(0, 2) : std::string(); }

}  // namespace

void DressManager::UndoChanges(const UndoInfo& ui) {
  FaceManager* fm = FaceManager::Instance();
  Image* set = ui.set.get();
  // 1. The background: its picture, its colour and the camera colour.
  if (set && set->gameObject()->name() == "bg") {
    if (Camera* camera = Camera::main()) camera->setBackgroundColor(ui.beforeC2);
    set->setColor(ui.beforeC);
    set->setSprite(ui.before);
    return;
  }
  // 2. A picture replaced by another.
  if (set && ui.before) {
    if (set->gameObject()->name() == "head") {
      changeSkin(ui.beforeC, ui.beforeC2, true);
      return;
    }
    if (set->sprite() && set->sprite()->name == "b_92") {
      RectTransform& t = set->transform();
      t.setAnchoredPosition({t.anchoredPosition().x, 465.0f});
    } else if (fm && set == fm->hair.get()) {
      set->transform().setSizeDelta(UndoInfo::decodeHairSize(ui.beforeC2));
    } else if (set->gameObject()->name() == "wd" || set->gameObject()->name() == "wf") {
      // Water and waterfall keep covering the background (no native size); a waterfall's
      // record holds its light colour (what the picker changed), not the picture's colour.
      set->setSprite(ui.before);
      if (auto* fall = set->getComponent<WaterfallScript>()) {
        fall->LightColor = ui.beforeC;
        fall->updateParams();
      } else {
        set->setColor(ui.beforeC);
      }
      return;
    }
    UndoHelper(ui);
    return;
  }
  // 3. A new picture: take the item off (or give an empty image its colour back).
  if (set) {
    if (set->sprite()) {
      if (fm) fm->Remove(keyOf(set->sprite()));
    } else if (set->gameObject()->name() != "wf") {
      set->setColor(ui.beforeC);
    } else if (auto* water = set->getComponent<WaterfallScript>()) {
      water->LightColor = ui.beforeC;
      water->updateParams();
    }
    return;
  }
  // 4. An item without a picture on the portrait. Glitch and particle effects are put back
  // by the cancel handlers of their own option panels.
  if (ui.before && fm) {
    const std::string key = keyOf(ui.before);
    if (key != "GX" && key.rfind('P', 0) != 0) fm->Remove(key);
  }
}

void DressManager::UndoHelper(const UndoInfo& ui) {
  Image* set = ui.set.get();
  if (!set) return;
  const std::string key = keyOf(set->sprite());
  if (FaceManager* fm = FaceManager::Instance()) {
    UndoInfo record = ui;
    fm->SetPositionSensitiveItem(record, key, ui.before ? ui.before->name : std::string(), false);
  }
  const bool native = VLRUtils::setNativeDressManager(key);
  set->setSprite(ui.before);
  set->setColor(ui.beforeC);
  if (native && set->sprite()) set->setNativeSize();
  if (Image* set2 = ui.set2.get()) {
    set2->setSprite(ui.pictureForSet2());
    set2->setColor(ui.beforeC2);
    if (native && set2->sprite()) set2->setNativeSize();
  }
}
