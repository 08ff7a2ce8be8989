/*
 * Turns the menu's colour panel into a camera bar and back. CameraTab starts setUpInitial, which
 * waits for the panel and then calls build; build copies the cancel button for the options, adds
 * the frame, shade and CameraSave, and records places and sizes in fields before it changes them.
 * photoMode and gifMode rewire the shutter, and showOptions repaints the two options to match.
 * exit undoes build from those fields, so a change made in build needs its counterpart there.
 */
#include "src/capture/cam_saver_helper.h"

#include "engine/base/log.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/motion/routines.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "src/capture/camera_save.h"
#include "src/capture/crop_shade.h"
#include "src/dressup/color_picker.h"
#include "src/dressup/dress_manager.h"
#include "src/dressup/iris.h"
#include "src/lang/vlr_lang.h"

#include <algorithm>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

constexpr const char* kPictures = "ui";

SpritePtr picture(const char* name) { return Resources::load(kPictures, name); }

// A white nine-sliced outline, 6 pixels wide, for the frame's border.
SpritePtr borderSprite() {
  constexpr int kSide = 16, kLine = 6;
  ImageData image{kSide, kSide, std::vector<std::uint8_t>(kSide * kSide * 4, 0)};
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      if (x < kLine || y < kLine || x >= kSide - kLine || y >= kSide - kLine)
        for (int c = 0; c < 4; ++c) image.rgba[static_cast<std::size_t>((y * kSide + x) * 4 + c)] = 255;
  // The same 6 pixels serve as the slicing insets: the corners keep their size and only the
  // 4-pixel middle of the 16 stretches, so the line keeps its width at any frame size.
  const float b = static_cast<float>(kLine);
  return Sprite::fromTexture(Texture::create(std::move(image), "crop_border"), "crop_border", {0.5f, 0.5f}, 100.0f,
                             {b, b, b, b});
}

// Sets a rectangle's edges relative to its anchors, as offsetMin and offsetMax do.
void setOffsets(RectTransform& t, Vec2 min, Vec2 max) {
  const Vec2 size = max - min;
  t.setSizeDelta(size);
  // The anchored position is where the pivot lies, not a corner: min (10, 0), max (50, 20) and a
  // central pivot give size (40, 20) and position (30, 10).
  t.setAnchoredPosition(min + size * t.pivot());
}

// The button's picture: the Image of its child 0 (the icon), made when missing.
Image* icon(Button* b) {
  GameObject* o = b->gameObject();
  if (o->childCount() > 0)
    if (auto* img = o->child(0)->getComponent<Image>()) return img;
  GameObject* child = GameObject::create("icon", o);
  child->transform().setAnchors({0, 0}, {1, 1});
  child->transform().setSizeDelta({0, 0});
  auto* img = child->addComponent<Image>();
  img->setPreserveAspect(true);
  // Keeps the icon out of hit testing, so it does not lie between a press and its button.
  img->setRaycastTarget(false);
  return img;
}

Button* copyOfCancel(Button* x, const char* name, const char* pictureName) {
  GameObject* copy = instantiate(*x->gameObject(), x->gameObject()->parent());
  copy->setName(name);
  copy->setAsLastSibling();  // after the panel's own children, whose positions others address
  auto* b = copy->getComponent<Button>();
  // The copy shows its icon alone; for the two options, showOptions turns this picture back on to
  // mark one that is on.
  if (auto* own = copy->getComponent<Image>()) own->setEnabled(false);
  icon(b)->setSprite(picture(pictureName));
  // A copy of the cancel button must not act as one: whatever listeners it came with go, and build
  // adds its own.
  b->onClick.removeAllListeners();
  return b;
}

}  // namespace

void CamSaverHelper::CameraTab() {
  if (settingUp_ || isOn()) return;
  GameObject* root = gameObject();
  while (root->parent()) root = root->parent();
  DressManager* dm = root->getComponent<DressManager>();
  if (!dm) {
    log::warn("the camera tab found no menu controller");
    return;
  }
  // Stays set over the frames the routine waits, so a second press in that time does not build a
  // second bar.
  settingUp_ = true;
  startRoutine(this, setUpInitial(Weak<DressManager>(dm)));
}

Routine CamSaverHelper::setUpInitial(Weak<DressManager> dm) {
  if (dm && !dm->cpa) {
    dm->callSwitch();
    co_await nextFrame();
  }
  // The menu is held weakly and may go during the wait, which then ends too; the flag is cleared
  // and build is skipped.
  co_await until([dm] { return !dm || (dm->colorPanelFound() && dm->cpa && dm->x); });
  settingUp_ = false;
  if (DressManager* d = dm.get()) build(*d);
}

void CamSaverHelper::build(DressManager& dm) {
  log::info("here");
  dm.TurnOff(dm.panelGroup(), false);
  dm.TurnOn(dm.colorPanelGroup(), false);

  Button* x = dm.x.get();
  ColorPicker* picker = dm.cpa.get();
  GameObject* panel = picker->gameObject()->parent();
  x_ = Weak<Button>(x);
  panel_ = Weak<GameObject>(panel);
  Button* shutter = panel->child(1)->getComponent<Button>();  // before the copies move it
  Button* crop = copyOfCancel(x, "cropButton", "cropbutt");
  Button* full = copyOfCancel(x, "fullButton", "crop");
  cropButton_ = Weak<Button>(crop);
  fullButton_ = Weak<Button>(full);
  Button* clearOption = copyOfCancel(x, "clearButton", "clearbg");
  Button* sizeOption = copyOfCancel(x, "sizeButton", "size2x");
  clearButton_ = Weak<Button>(clearOption);
  sizeButton_ = Weak<Button>(sizeOption);
  // The repaint listener added to this button further down shows the state flipped here, so this
  // one has to run first.
  clearOption->onClick.addListener([] { Prefs::setInt(CameraSave::kClearPref, CameraSave::photoClear() ? 0 : 1); });
  sizeOption->onClick.addListener([] { Prefs::setInt(CameraSave::kScalePref, CameraSave::photoScale() > 1 ? 1 : 2); });
  shutter_ = Weak<Button>(shutter);

  // The capture frame (a mask: what is inside it is clipped to it), the shade around it and
  // the border inside it, over everything of the menu's canvas but under the camera bar.
  GameObject* sceneRoot = panel->parent();
  GameObject* frame = GameObject::create("crop", sceneRoot);
  frame->setSiblingIndex(0);
  frame->transform().setAnchors({0, 0}, {1, 1});
  frame->transform().setSizeDelta({0, 0});
  auto* frameImage = frame->addComponent<Image>();
  frameImage->setColor(Color::black());  // the mask's shape; it is not drawn itself
  frameImage->setRaycastTarget(false);
  crop_ = Weak<Image>(frameImage);
  GameObject* shadeObject = GameObject::create("cropC", sceneRoot);
  // Put at index 0 after the frame was, the shade pushes it to 1; both come before the panel among
  // their siblings.
  shadeObject->setSiblingIndex(0);
  shadeObject->transform().setAnchors({0, 0}, {1, 1});
  shadeObject->transform().setSizeDelta({0, 0});
  auto* shade = shadeObject->addComponent<CropShade>();
  shade->frame = Weak<GameObject>(frame);
  shade->build(kShadeColor, frameImage);
  shade_ = Weak<GameObject>(shadeObject);
  GameObject* border = GameObject::create("border", frame);
  border->transform().setAnchors({0, 0}, {1, 1});
  border->transform().setSizeDelta({0, 0});
  auto* borderImage = border->addComponent<Image>();
  borderImage->setSprite(borderSprite());
  borderImage->setType(Image::Type::Sliced);
  borderImage->setFillCenter(false);
  borderImage->setColor(kBorderColor);
  borderImage->setRaycastTarget(false);

  // The watermark goes into the frame.
  if (GameObject* top = GameObject::findWithTag("Top"); top && top->childCount() > 0) {
    GameObject* mark = top->child(0);
    // The mark's whole layout is recorded before setParent, since exit has to put back what the
    // lines below overwrite.
    watermarkHome_ = Weak<GameObject>(top);
    watermarkPos_ = mark->transform().anchoredPosition();
    watermarkSize_ = mark->transform().sizeDelta();
    watermarkAnchorMin_ = mark->transform().anchorMin();
    watermarkAnchorMax_ = mark->transform().anchorMax();
    watermarkPivot_ = mark->transform().pivot();
    watermarkWasActive_ = mark->activeSelf();
    mark->setParent(frame);
    // Held by the frame's lower-left corner, its bottom edge centred at the position, as wide
    // as the box and as high as the mark's own shape asks (at most the box's height).
    Vec2 size = kWatermarkSize;
    watermark_ = Weak<Image>(mark->getComponent<Image>());
    // For a box 200 by 80 and a sprite 400 by 100 the height becomes 200 * 100 / 400 = 50; a
    // sprite of taller shape stops at 80. The width test keeps the division from zero.
    if (Image* img = watermark_.get(); img && img->sprite() && img->sprite()->rect.width > 0)
      size.y = std::min(size.y, size.x * img->sprite()->rect.height / img->sprite()->rect.width);
    RectTransform& mt = mark->transform();
    mt.setAnchors({0, 0}, {0, 0});
    mt.setPivot({0.5f, 0});
    mt.setAnchoredPosition(kWatermarkPosition);
    mt.setSizeDelta(size);
    mark->setActive(true);
  }

  // Everything of the panel but the bar's own controls hides while the camera is up.
  hidden_.clear();
  auto hide = [this](GameObject* o) {
    if (!o) return;
    // The state is recorded before it is switched off, so something already hidden stays hidden
    // after exit.
    hidden_.emplace_back(Weak<GameObject>(o), o->activeSelf());
    o->setActive(false);
  };
  hide(picker->gameObject());
  if (panel->childCount() > 3) hide(panel->child(3));
  Iris* bar = picker->getLeftRight();
  // The group itself stays active, because the mode switch sits in it and is shown later through
  // the group's fade.
  if (GameObject* removeGroup = panel->childCount() > 4 ? panel->child(4) : nullptr)
    for (std::size_t i = 0; i < removeGroup->childCount(); ++i)
      if (i != 2) hide(removeGroup->child(i));

  CameraSave* cs = gameObject()->addComponent<CameraSave>();
  save_ = Weak<CameraSave>(cs);
  switch_ = Weak<Iris>(bar);
  std::vector<GameObject*> controls{crop->gameObject(), full->gameObject(), clearOption->gameObject(),
                                    sizeOption->gameObject()};
  if (bar) controls.push_back(bar->gameObject());
  controls.push_back(x->gameObject());
  cs->Init(frameImage, crop, full, shutter, controls, panel->getComponent<Image>(), &dm);

  Image* shutterIcon = icon(shutter);
  // photoMode replaces this sprite, so it is recorded first. That call also needs shutter_ and
  // save_ set, or it returns without wiring the shutter.
  shutterSprite_ = shutterIcon->sprite();
  photoMode();

  // Listeners hold the helper weakly: if a button outlives it, a press does nothing.
  Weak<CamSaverHelper> self(this);
  if (bar) {
    bar->exclusiveButtons(
        VLRLang::Photo(Prefs::getInt("Lang")), "gif",
        [self] {
          if (self) self->photoMode();
        },
        [self] {
          if (self) self->gifMode();
        },
        x, nullptr);
    // The switch shows through its fade group, the remove group's.
    switchFade_ = Weak<GameObject>(bar->gameObject()->parent());
    if (auto* fade = switchFade_->getComponent<CanvasGroup>()) {
      fade->setAlpha(1);
      fade->interactable = true;
      fade->blocksRaycasts = true;
    }
    if (bar->imgs.size() > 1 && bar->imgs[1] && bar->imgs[1]->gameObject()->childCount() > 0)
      if (auto* label = bar->imgs[1]->gameObject()->child(0)->getComponent<Label>()) label->setColor(kGifColor);
  }

  RectTransform& st = shutter->gameObject()->transform();
  shutterPos_ = st.anchoredPosition();
  shutterSize_ = st.sizeDelta();
  shutterAnchorMin_ = st.anchorMin();
  shutterAnchorMax_ = st.anchorMax();
  // With both anchors at one point the size delta is the full size, and position zero puts the
  // pivot at the centre of the bar.
  st.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  st.setAnchoredPosition({0, 0});
  st.setSizeDelta(kShutterSize);

  RectTransform& pt = panel->transform();
  panelPos_ = pt.anchoredPosition();
  panelSize_ = pt.sizeDelta();
  pt.setAnchoredPosition({panelPos_.x, kBarY});
  pt.setSizeDelta({panelSize_.x, kBarHeight});
  RectTransform& xt = x->gameObject()->transform();
  xSize_ = xt.sizeDelta();
  xPos_ = xt.anchoredPosition();
  xt.setSizeDelta({xSize_.x, kBarHeight});
  // On the bar the cancel button is an icon like its neighbours, over the bar's full height.
  const float anchorY = xt.anchorMin().y * kBarHeight;  // x is anchored at one height of the bar
  // Solves for the position that centres the button in the bar whatever its anchor and pivot. With
  // height 100, anchor 1 and pivot 0 it is 50 - 100 - 50 = -100: the pivot lands at 0 and the
  // button spans 0 to 100.
  xt.setAnchoredPosition({xPos_.x, kBarHeight / 2 - anchorY - (0.5f - xt.pivot().y) * kBarHeight});
  if (Image* own = x->gameObject()->getComponent<Image>()) {
    xPictureWasOn_ = own->enabled();
    own->setEnabled(false);
  }
  for (Button* option : {clearOption, sizeOption}) {
    RectTransform& ot = option->gameObject()->transform();
    ot.setAnchors({0, 0.5f}, {0, 0.5f});
    ot.setPivot({0.5f, 0.5f});
    ot.setSizeDelta({kOptionSide, kOptionSide});
    ot.setAnchoredPosition({option == clearOption ? kClearX : kSizeX, 0});
    // A press shows the new state at once.
    option->onClick.addListener([self = Weak<CamSaverHelper>(this)] {
      if (self) self->showOptions(false);
    });
  }

  RectTransform& ct = crop->gameObject()->transform();
  ct.setAnchors(kCropAnchorMin, kCropAnchorMax);
  setOffsets(ct, kCropOffsetMin, kCropOffsetMax);
  RectTransform& ft = full->gameObject()->transform();
  ft.setAnchors(kFullAnchorMin, kFullAnchorMax);
  setOffsets(ft, kFullOffsetMin, kFullOffsetMax);

  Weak<DressManager> wdm(&dm);
  // Added once the copies exist. The menu may be gone by the time of the press; exit accepts null
  // and skips the menu's steps.
  x->onClick.addListener([self, wdm] {
    if (self) self->exit(wdm.get());
  });
}

void CamSaverHelper::photoMode() {
  Button* shutter = shutter_.get();
  CameraSave* cs = save_.get();
  if (!shutter || !cs) return;
  Weak<CameraSave> wcs(cs);
  // Clearing first leaves one action on the shutter however often the modes are switched.
  shutter->onClick.removeAllListeners();
  shutter->onClick.addListener([wcs] {
    if (wcs && !wcs->busy()) wcs->TakeImage();
  });
  Image* img = icon(shutter);
  img->setSprite(picture("shutter"));
  img->setColor(Color::white());
  for (auto* b : {cropButton_.get(), fullButton_.get()})
    if (b) icon(b)->setColor(kPhotoIconColor);
  showOptions(false);
}

void CamSaverHelper::gifMode() {
  Button* shutter = shutter_.get();
  CameraSave* cs = save_.get();
  if (!shutter || !cs) return;
  Weak<CameraSave> wcs(cs);
  Weak<Image> checkImg(icon(shutter));
  Weak<GameObject> full(shade_);
  shutter->onClick.removeAllListeners();
  // Unlike the photo listener, this one passes a press on while CameraSave is busy. TakeVideo
  // receives the shutter's icon and the shade, and is not called once either is gone.
  shutter->onClick.addListener([wcs, checkImg, full] {
    if (wcs && checkImg && full) wcs->TakeVideo(checkImg.get(), full.get());
  });
  icon(shutter)->setSprite(picture("play"));
  for (auto* b : {cropButton_.get(), fullButton_.get()})
    if (b) icon(b)->setColor(kGifIconColor);
  showOptions(true);
}

void CamSaverHelper::showOptions(bool gif) {
  const std::pair<Button*, bool> options[] = {{clearButton_.get(), CameraSave::photoClear()},
                                              {sizeButton_.get(), CameraSave::photoScale() > 1}};
  for (const auto& [b, on] : options) {
    if (!b) continue;
    b->setInteractable(!gif);
    // The button's own picture marks an option that is on: photo mode shows it for those, GIF mode
    // for none, as the photo settings cannot be changed there.
    if (auto* face = b->gameObject()->getComponent<Image>()) face->setEnabled(on && !gif);
    icon(b)->setColor(gif ? kOptionIdleColor : on ? kPhotoIconColor : kOptionOffColor);
  }
}

void CamSaverHelper::exit(DressManager* dm) {
  if (save_ && save_->busy()) return;  // a recording or its encoding finishes first
  // The mark must leave the frame before the frame is destroyed below, or it would go with it. Its
  // layout is set after the move, as anchors count from the parent.
  if (GameObject* mark = watermark_ ? watermark_->gameObject() : nullptr) {
    mark->setParent(watermarkHome_.get());
    mark->setAsFirstSibling();
    mark->transform().setAnchors(watermarkAnchorMin_, watermarkAnchorMax_);
    mark->transform().setPivot(watermarkPivot_);
    mark->transform().setAnchoredPosition(watermarkPos_);
    mark->transform().setSizeDelta(watermarkSize_);
    mark->setActive(watermarkWasActive_);
  }
  Button* shutter = shutter_.get();
  if (shutter) icon(shutter)->setSprite(shutterSprite_);
  for (auto* b : {cropButton_.get(), fullButton_.get(), clearButton_.get(), sizeButton_.get()})
    if (b) destroy(b->gameObject());
  if (crop_) destroy(crop_->gameObject());
  if (shade_) destroy(shade_.get());
  CameraSave* cs = save_.get();
  // Called while the component still exists, and before the hidden_ states are put back, which
  // then have the last word.
  if (cs) cs->SeeEverything();
  if (cs) destroy(cs);
  for (auto& [o, wasOn] : hidden_)
    if (o) o->setActive(wasOn);
  hidden_.clear();
  if (dm) {
    dm->TurnOff(dm->colorPanelGroup(), true);
    dm->TurnOn(dm->panelGroup(), true);
  }
  if (x_) x_->onClick.removeAllListeners();
  if (shutter) {
    // The camera action goes and the button closes the colour panel again through TurnOffEnd; with
    // no menu left the listener does nothing.
    shutter->onClick.removeAllListeners();
    Weak<DressManager> wdm(dm);
    shutter->onClick.addListener([wdm] {
      if (wdm) wdm->TurnOffEnd(wdm->colorPanelGroup());
    });
  }
  if (Iris* bar = switch_.get())
    if (bar->imgs.size() > 1 && bar->imgs[1] && bar->imgs[1]->gameObject()->childCount() > 0)
      if (auto* label = bar->imgs[1]->gameObject()->child(0)->getComponent<Label>()) label->setColor(Color::white());
  if (shutter) {
    // The done button goes back exactly where this panel's layout had it.
    RectTransform& st = shutter->gameObject()->transform();
    // Position and size count from the anchors, so all three go back together.
    st.setAnchors(shutterAnchorMin_, shutterAnchorMax_);
    st.setSizeDelta(shutterSize_);
    st.setAnchoredPosition(shutterPos_);
  }
  if (GameObject* panel = panel_.get()) {
    panel->transform().setSizeDelta(panelSize_);
    panel->transform().setAnchoredPosition(panelPos_);
  }
  if (x_) {
    x_->gameObject()->transform().setSizeDelta(xSize_);
    x_->gameObject()->transform().setAnchoredPosition(xPos_);
    if (auto* own = x_->gameObject()->getComponent<Image>()) own->setEnabled(xPictureWasOn_);
  }
  if (GameObject* bar = switchFade_.get())
    if (auto* fade = bar->getComponent<CanvasGroup>()) {
      // Hides the switch again and lets presses through, the opposite of what build set.
      fade->setAlpha(0);
      fade->interactable = false;
      fade->blocksRaycasts = false;
    }
  // From here dump leaves the frame out, even if the destroyed object is not yet gone.
  crop_ = {};
}

void CamSaverHelper::dump(nlohmann::json& out) const {
  // Screen rectangles in pixels from the lower left, as the capture reads them.
  auto rect = [](const RectTransform& t) {
    const Rect r = CameraSave::RectTransformToScreenSpace(t);
    return nlohmann::json::array({r.x, r.y, r.width, r.height});
  };
  nlohmann::json camera{{"on", isOn()}};
  // The frame's rectangle goes with crop_, while the watermark's can still appear after exit, as
  // the mark itself lives on in its old place.
  if (crop_) camera["frame"] = rect(crop_->transform());
  if (watermark_) camera["watermark"] = rect(watermark_->transform());
  out["camera"] = std::move(camera);
}
