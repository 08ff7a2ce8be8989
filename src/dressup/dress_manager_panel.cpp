// The colour panel operations of the dress-up menu: opening the panel for a change, wiring
// the picker to what the change touched, the skin colouring rule and the ramp picture.

#include "src/dressup/dress_manager.h"

#include "engine/base/log.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "src/assets/resources_manager.h"
#include "src/core/vlr_utils.h"
#include "src/dressup/color_picker.h"
#include "src/effects/waterfall_script.h"
#include "src/portrait/face_manager.h"

#include <algorithm>
#include <cstring>

using namespace engine;

namespace {

// Runs the colour panel from opening to closing. Both forms of colorPick hide the dress-up panel,
// give the cancel button handlers that undo the change, and show the colour panel; the form for
// one change also wires the picker through setCPAListeners and may offer the remove button.
// Handlers hold weak references to scene objects and test them, since those can go away while the
// handlers wait. Closing goes through backToItems, which clears the cancel button for the next
// opening.
void setFade(CanvasGroup* group, bool on) {
  if (!group) return;
  group->setAlpha(on ? 1.0f : 0.0f);
  group->interactable = on;
  group->blocksRaycasts = on;
}

Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Back to the item list: the page is rebuilt, the colour panel fades out, the dress-up panel
// in, and the cancel button loses the handlers code gave it.
void backToItems(DressManager& dm, const Weak<CanvasGroup>& cp, const Weak<CanvasGroup>& du,
                 const Weak<Button>& cancel) {
  dm.RefreshClothes();
  dm.TurnOff(cp.get(), false);
  dm.TurnOn(du.get(), true);
  if (Button* b = cancel.get()) b->onClick.removeAllListeners();
}

}  // namespace

// Stops before changing anything when the picker, cancel button or panel is absent. A null
// equipped marker is allowed: cancel then leaves the sliders as they are and no remove button is
// offered.
void DressManager::colorPick(const UndoInfo& ui, itemType it, GameObject* equipped) {
  ColorPicker* picker = cpa.get();
  Button* cancel = x.get();
  GameObject* colour = colorPanel();
  if (!picker || !cancel || !colour) {
    log::warn("colorPick: the colour panel is not loaded yet");
    return;
  }
  panelUndo_ = ui;
  panelKind_ = it;
  panelEquipped_ = equipped;
  CanvasGroup* du = panelGroup();
  CanvasGroup* cp = colorPanelGroup();
  TurnOff(du, false);

  const Weak<DressManager> self(this);
  const Weak<CanvasGroup> wdu(du), wcp(cp);
  const Weak<GameObject> wequipped(equipped);
  const Weak<GameObject> sliders(colour->child(3));
  const Weak<Button> wcancel(cancel);
  // Keeps the listener's id so the remove button can drop this one handler and still run the
  // others on cancel.
  const engine::ListenerId undo = cancel->onClick.addListener([self, ui, wdu, wcp, wequipped, sliders, wcancel] {
    DressManager* dm = self.get();
    if (!dm) return;
    dm->UndoChanges(ui);
    if (wequipped)
      if (GameObject* group = sliders.get()) group->setActive(false);
    backToItems(*dm, wcp, wdu, wcancel);
  });

  setCPAListeners(ui);

  GameObject* removeGroup = colour->child(4);
  GameObject* removeObject = removeGroup ? removeGroup->child(0) : nullptr;
  Button* remove = removeObject ? removeObject->getComponent<Button>() : nullptr;
  const std::string key = std::string(itemTypeName(it).substr(0, 2));
  // Removal is offered for an item that is worn and whose two-letter key is not among the
  // defaults; FaceManager's Remove gets the same key.
  if (equipped && equipped->activeSelf() && remove && !VLRUtils::getDefaultItems().count(key)) {
    const Weak<CanvasGroup> removeFade(removeGroup->getComponent<CanvasGroup>());
    setFade(removeFade.get(), true);
    removeObject->setActive(true);
    const Weak<Button> wremove(remove);
    remove->onClick.addListener([self, key, wdu, wcp, wequipped, wcancel, wremove, removeFade, undo] {
      DressManager* dm = self.get();
      if (!dm) return;
      // The option panels put the panel back (sliders, targets, tabs, upload button) on
      // cancel: that runs here too, all but the undo of the change, since the item goes.
      if (Button* c = wcancel.get()) {
        // The undo must go before cancel is invoked, or the old look would be put back just before
        // the item is taken off.
        c->onClick.removeListener(undo);
        c->onClick.invoke();
      }
      if (GameObject* marker = wequipped.get()) marker->setActive(false);
      // Comes before backToItems, so that the page is rebuilt after the item is gone.
      if (FaceManager* fm = FaceManager::Instance()) fm->Remove(key);
      backToItems(*dm, wcp, wdu, wcancel);
      if (Button* b = wremove.get()) {
        b->gameObject()->setActive(false);
        b->onClick.removeAllListeners();
      }
      setFade(removeFade.get(), false);
    });
    cancel->onClick.addListener([removeFade] { setFade(removeFade.get(), false); });
  }
  TurnOn(cp, false);
}

// One cancel click reverts every change in the list. This handler is added ahead of the one from
// setXCanvases, which rebuilds the page and clears the cancel button. The picker's listeners are
// not touched here.
void DressManager::colorPick(const std::vector<UndoInfo>& uiArr) {
  Button* cancel = x.get();
  if (!cancel || !cpa) {
    log::warn("colorPick: the colour panel is not loaded yet");
    return;
  }
  const Weak<DressManager> self(this);
  cancel->onClick.addListener([self, uiArr] {
    if (DressManager* dm = self.get())
      for (const UndoInfo& ui : uiArr) dm->UndoChanges(ui);
  });
  setXCanvases();
}

void DressManager::setXCanvases() {
  Button* cancel = x.get();
  if (!cancel) return;
  CanvasGroup* du = panelGroup();
  CanvasGroup* cp = colorPanelGroup();
  TurnOff(du, false);
  const Weak<DressManager> self(this);
  const Weak<CanvasGroup> wdu(du), wcp(cp);
  const Weak<Button> wcancel(cancel);
  cancel->onClick.addListener([self, wdu, wcp, wcancel] {
    if (DressManager* dm = self.get()) backToItems(*dm, wcp, wdu, wcancel);
  });
  TurnOn(cp, false);
}

// Chooses what the picker drives from the name of the image's object. Listeners of the last change
// are cleared first; with neither an image nor a matching particle picture they stay as they were.
void DressManager::setCPAListeners(const UndoInfo& ui) {
  ColorPicker* picker = cpa.get();
  if (!picker) return;
  const Weak<ColorPicker> wcpa(picker);
  Image* set = ui.set.get();
  if (set) {
    picker->clearUpdateColor();
    const std::string& name = set->gameObject()->name();
    const Weak<Image> wset(set);
    if (name == "bg") {
      // Backgrounds whose third letter is "p" are drawn over the camera colour and keep
      // their own look; the others fade out as the brightness rises.
      const SpritePtr& shown = set->sprite();
      if (shown && !(shown->name.size() > 2 && shown->name[2] == 'p'))
        picker->addUpdateColor([wset, wcpa] {
          // Brightness 0.25 gives alpha 0.75; at 1 the picture is fully transparent and the camera
          // colour shows alone.
          if (wset && wcpa) wset->setColor(Color(1, 1, 1, 1 - wcpa->B));
        });
      picker->addUpdateColor([wcpa] {
        if (Camera* camera = Camera::main())
          if (wcpa) camera->setBackgroundColor(wcpa->Color);
      });
    } else if (name == "head") {
      const Weak<DressManager> self(this);
      // The lip colour from before the change is the fixed base for every mix, so repeated updates
      // do not tint an already tinted mouth.
      const Color lips = ui.beforeC2;
      picker->addUpdateColor([self, wcpa, lips] {
        if (self && wcpa) self->changeSkin(Hsv{wcpa->H, wcpa->S, wcpa->B, 1.0f}, lips);
      });
    } else if (name == "wf") {
      picker->addUpdateColor([wset, wcpa] {
        WaterfallScript* water = wset ? wset->getComponent<WaterfallScript>() : nullptr;
        if (!water || !wcpa) return;
        water->LightColor = wcpa->Color;
        water->updateParams();
      });
    } else {
      picker->addUpdateColor([wset, wcpa] {
        if (wset && wcpa) wset->setColor(wcpa->Color);
      });
      if (Image* set2 = ui.set2.get()) {
        const Weak<Image> wset2(set2);
        picker->addUpdateColor([wset2, wcpa] {
          if (wset2 && wcpa) wset2->setColor(wcpa->Color);
        });
      }
      if (set->sprite() && set->sprite()->name == "hart") {
        ResourcesManager* rm = ResourcesManager::Instance();
        const SpritePtr hearts = rm && rm->xtra.size() > 14 ? rm->xtra[14] : nullptr;
        if (hearts) setUpParticles(hearts, 1, Color::white(), false);
        else log::warn("setCPAListeners: no hearts particle picture (xtra[14])");
      }
      if (name == "bangs") {
        GameObject* shineObject = set->gameObject()->child(0);
        const Weak<Image> shine(shineObject ? shineObject->getComponent<Image>() : nullptr);
        picker->addUpdateColor([shine, wcpa] {
          if (!shine || !wcpa) return;
          const Color c = shine->color();
          // Alpha runs from 1 at brightness 0 to 0.35 at brightness 1, with 0.675 halfway; the
          // shine's red, green and blue stay.
          shine->setColor(withAlpha(c, 1.0f + (0.35f - 1.0f) * std::clamp(wcpa->B, 0.0f, 1.0f)));
        });
      }
    }
    return;
  }
  // Reached for a change without an image, where a previous picture whose name begins with P is
  // handled as a particle effect. The empty test guards name[0].
  if (ui.before && !ui.before->name.empty() && ui.before->name[0] == 'P') {
    picker->clearUpdateColor();
    setUpParticles(ui.before, 0, Color::white(), false);
  }
}

void DressManager::changeSkin(Color change, Color lips, bool changeMore) {
  FaceManager* fm = FaceManager::Instance();
  if (!fm) return;
  // Darker skin gets a larger lift. Red 0.65 gives a = 0.05 and k = 1, so shade is change plus
  // 0.05; red 0.1 gives a = 0.15 and k = 1.8, so shade's red is 0.33. From red 0.5 up, k stays 1.
  const float a = 0.15f - std::clamp((change.r - 0.1f) / 5.5f, 0.0f, 0.15f);
  const float k = std::clamp(2.0f - 2.0f * change.r, 1.0f, 5.0f);
  const Color shade(a + k * change.r, a + k * change.g, a + k * change.b, 1.0f);
  if (Image* nose = fm->skin[0].get()) nose->setColor(shade);
  for (std::size_t i : {std::size_t{1}, std::size_t{4}})
    if (Image* part = fm->skin[i].get()) part->setColor(change);
  // Entries 5 and 7 are not coloured here; 2, 3 and 6 follow below when changeMore is set.
  for (std::size_t i = 8; i < fm->skin.size(); ++i)
    if (Image* part = fm->skin[i].get()) part->setColor(change);
  if (!changeMore) return;
  const Color eyes(a + shade.r, shade.g, shade.b, 1.0f);
  if (Image* eye = fm->skin[2].get()) eye->setColor(eyes);
  if (Image* eye = fm->skin[3].get()) eye->setColor(eyes);
  if (Image* blush = fm->skin[6].get())
    blush->setColor(lerp(Color::white(), Color(change.r + 0.1f, change.g, change.b, 1.0f), 0.8f));
  const float m = (change.r + change.g + change.b) / 3.0f;
  // Darker skin pulls the lips further: a mean of 0.5 mixes in 30 percent of (0.6, 0.5, 0.5),
  // while a mean of 1 leaves them alone.
  if (Image* mouth = fm->lips.get()) mouth->setColor(lerp(lips, Color(m + 0.1f, m, m, 1.0f), (1.0f - m) * 0.6f));
}

// Softens the picker's choice before converting it: saturation is cut to 70 percent and value is
// raised towards 1, so 0 becomes 0.1, 0.5 becomes 0.55 and 1 stays.
void DressManager::changeSkin(const Hsv& change, Color lips) {
  changeSkin(hsvToRgb(change.h, 0.7f * change.s, change.v + 0.1f * (1.0f - change.v), change.a), lips, true);
}

SpritePtr DressManager::CreateRamp(Color one, Color two) {
  constexpr int size = 256;
  ImageData image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
  for (int y = 0; y < size; ++y) {
    // Dividing by 255, the last index, makes the bottom row exactly two and the top row exactly
    // one.
    const Color c = lerp(two, one, static_cast<float>(y) / 255.0f);
    const std::uint8_t px[4] = {c.byte(0), c.byte(1), c.byte(2), c.byte(3)};
    // Rows of the picture run from the top; y counts from the bottom.
    std::uint8_t* row = &image.rgba[static_cast<std::size_t>(size - 1 - y) * size * 4];
    for (int x = 0; x < size; ++x) std::memcpy(row + static_cast<std::size_t>(x) * 4, px, 4);
  }
  TexturePtr texture = Texture::create(std::move(image), "ramp");
  texture->filter = FilterMode::Point;
  return Sprite::fromTexture(texture, "ramp", {0.0f, 1.0f}, 233.0f);
}
