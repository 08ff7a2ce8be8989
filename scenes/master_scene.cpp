#include "scenes/master_scene.h"

#include "scenes/menu_look.h"

#include "engine/base/hsv.h"
#include "engine/base/log.h"
#include "engine/io/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/mask.h"
#include "engine/ui/slider.h"
#include "engine/ui/widget_builder.h"
#include "src/dressup/color_picker.h"
#include "src/dressup/dress_manager.h"
#include "src/dressup/iris.h"
#include "src/dressup/picker_keys.h"

using namespace engine;

namespace scenes {
namespace {

// Sizes in canvas units. The panel sits at the bottom of the screen and leaves the portrait
// above it in view: the face ends at about 660 units from the bottom.
constexpr float kPanelHeight = 640.0f;
constexpr float kPanelOverhang = 40.0f;  // the rounded bottom corners sit below the screen
constexpr float kSide = 40.0f;
constexpr float kTopRowY = -88.0f;
constexpr float kRoundButton = 112.0f;
constexpr float kSliderWidth = 940.0f;
constexpr float kSliderHeight = 96.0f;
constexpr float kTrackHeight = 34.0f;
constexpr float kFirstSliderY = -222.0f;
constexpr float kSliderStep = 106.0f;
constexpr float kBottomRowY = 120.0f;  // from the panel's bottom edge, below the screen
constexpr float kKnob = 80.99f;

// The menu's palette, so that the panel reads as part of the menu.
// Opaque, so that the menu's controls under the panel do not show through it.
const Color kPanelColor(menu::kSheet.r, menu::kSheet.g, menu::kSheet.b, 1.0f);
const Color kSoftColor = menu::kWell;

SpritePtr uiPicture(const char* name) {
  SpritePtr s = Resources::load("ui", name);
  if (!s) log::warn("master: no picture \"{}\" in folder \"ui\"", name);
  return s;
}

void place(GameObject* o, Vec2 anchor, Vec2 position, Vec2 size) {
  o->transform().setAnchors(anchor, anchor);
  o->transform().setAnchoredPosition(position);
  o->transform().setSizeDelta(size);
}

void stretch(GameObject* o, Vec2 insetMin = {0, 0}, Vec2 insetMax = {0, 0}) {
  o->transform().setAnchors({0, 0}, {1, 1});
  o->transform().setSizeDelta(-(insetMin + insetMax));
  o->transform().setAnchoredPosition((insetMin - insetMax) * 0.5f);
}

Image* icon(GameObject* parent, const char* picture, float size, Color color) {
  GameObject* o = GameObject::create("Icon", parent);
  o->transform().setSizeDelta({size, size});
  auto* img = o->addComponent<Image>();
  img->setSprite(uiPicture(picture));
  img->setColor(color);
  img->setRaycastTarget(false);
  return img;
}

// A round button with an icon (child 0 is the icon).
Button* roundButton(GameObject* panel, const char* name, const char* picture, Vec2 anchor, Vec2 position,
                    Color background, Color iconColor) {
  GameObject* o = GameObject::create(name, panel);
  place(o, anchor, position, {kRoundButton, kRoundButton});
  Image* bg = menu::sliced(o, menu::kCardSprite, background);
  auto* b = o->addComponent<Button>();
  b->setTargetGraphic(bg);
  icon(o, picture, kRoundButton * 0.5f, iconColor);
  return b;
}

// A horizontal gradient picture of `colors` evenly spread (drawn smoothly).
SpritePtr gradient(const char* name, const std::vector<Color>& stops, int width = 256) {
  ImageData image{width, 1, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * 4)};
  for (int x = 0; x < width; ++x) {
    const float t = static_cast<float>(x) / static_cast<float>(width - 1) * static_cast<float>(stops.size() - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(t), stops.size() - 2);
    const Color c = lerp(stops[i], stops[i + 1], t - static_cast<float>(i));
    for (int ch = 0; ch < 4; ++ch) image.rgba[static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(ch)] = c.byte(ch);
  }
  return Sprite::fromTexture(Texture::create(std::move(image), name), name);
}

SpritePtr hueGradient() {
  std::vector<Color> stops;
  for (int i = 0; i <= 12; ++i) stops.push_back(hsvToRgb(static_cast<float>(i) / 12.0f, 1, 1));
  return gradient("hue", stops);
}

// A slider of the default structure whose handle (child 1) shows `handlePicture`, over
// track `track` (0 to 1 across its width), or the default track when none is given.
Slider* slider(GameObject* parent, const char* name, Vec2 position, float width, const SpritePtr& track,
               const char* handlePicture) {
  Slider* s = WidgetBuilder::slider(parent, {width, kSliderHeight});
  GameObject* o = s->gameObject();
  o->setName(name);
  place(o, {0.5f, 1}, position, {width, kSliderHeight});
  GameObject* background = o->child(0);
  GameObject* handle = o->child(1);
  handle->transform().setSizeDelta({kKnob, 0});
  if (GameObject* ring = handle->child(0)) ring->setActive(false);
  handle->getComponent<Image>()->setSprite(uiPicture(handlePicture));
  if (track) {
    // The track is a rounded bar that clips the gradient drawn inside it.
    background->transform().setAnchors({0, 0.5f}, {1, 0.5f});
    background->transform().setSizeDelta({0, kTrackHeight});
    auto* bar = background->getComponent<Image>();
    bar->setSprite(uiPicture("card"));
    bar->setPixelsPerUnitMultiplier(48.0f / (kTrackHeight * 0.5f));
    bar->setColor(Color::white());
    background->addComponent<Mask>()->showMaskGraphic = false;
    GameObject* picture = GameObject::create("gradient", background);
    picture->setSiblingIndex(0);
    stretch(picture);
    auto* gradientImage = picture->addComponent<Image>();
    gradientImage->setSprite(track);
    gradientImage->setRaycastTarget(false);
    background->child(1)->getComponent<Image>()->setColor(Color::clear());  // no fill over a gradient
  }
  return s;
}

void buildPicker(GameObject* panel) {
  GameObject* o = GameObject::create("picker", panel);
  stretch(o);
  // The option panels switch the picker and the sliders group on and off by their fade groups.
  o->addComponent<CanvasGroup>();
  auto* cpa = o->addComponent<ColorPicker>();

  // 0, 1, 2: hue, saturation, brightness.
  Slider* hue = slider(o, "hue", {0, kFirstSliderY}, kSliderWidth, hueGradient(), "knob");
  Slider* saturation = slider(o, "saturation", {0, kFirstSliderY - kSliderStep}, kSliderWidth,
                              gradient("clear", {Color::clear(), Color::clear()}), "knob");
  Slider* brightness = slider(o, "brightness", {0, kFirstSliderY - 2 * kSliderStep}, kSliderWidth,
                              gradient("brightness", {Color::black(), Color::white()}), "knob");
  hue->onValueChanged.addPersistentListener<ColorPicker>(cpa, [](ColorPicker& p, float v) { p.coloringSpectrum(v); });
  saturation->onValueChanged.addPersistentListener<ColorPicker>(cpa, [](ColorPicker& p, float v) { p.Saturation(v); });
  brightness->onValueChanged.addPersistentListener<ColorPicker>(cpa, [](ColorPicker& p, float v) { p.Brightness(v); });
  hue->setValueWithoutNotify(cpa->H);
  saturation->setValueWithoutNotify(cpa->S);
  brightness->setValueWithoutNotify(cpa->B);

  // The saturation strip lies in the saturation slider's track, turned so that saturation
  // grows from left to right (the picture grows from bottom to top).
  GameObject* track = saturation->gameObject()->child(0);
  GameObject* strip = GameObject::create("satu", track);
  strip->setSiblingIndex(0);
  place(strip, {0.5f, 0.5f}, {0, 0}, {kTrackHeight, kSliderWidth});
  strip->transform().setLocalEulerAngles({0, 0, -90});
  auto* satu = strip->addComponent<Image>();
  satu->setRaycastTarget(false);
  cpa->satu = satu;

  // 3: the swatch; 4: the colour code; 5: its copy button.
  GameObject* swatch = GameObject::create("swatch", o);
  place(swatch, {0.5f, 1}, {-236, kTopRowY}, {100, 100});
  auto* ring = swatch->addComponent<Image>();
  ring->setSprite(uiPicture("knob"));
  ring->setRaycastTarget(false);
  GameObject* fill = GameObject::create("img", swatch);
  stretch(fill, {14, 14}, {14, 14});
  auto* img = fill->addComponent<Image>();
  img->setSprite(uiPicture("knob"));
  img->setRaycastTarget(false);
  cpa->img = img;

  InputField* field = WidgetBuilder::inputField(o, "#rrggbb", {310, 96});
  field->gameObject()->setName("code");
  place(field->gameObject(), {0.5f, 1}, {0, kTopRowY}, {310, 96});
  field->setCharacterLimit(9);
  field->targetGraphic()->setColor(kSoftColor);
  field->textComponent()->setColor(menu::kInk);
  field->textComponent()->setAlignment(TextAlignment::Center);
  if (auto* hint = dynamic_cast<Label*>(field->placeholder())) hint->setAlignment(TextAlignment::Center);

  Button* copy = roundButton(o, "copy", "copy", {0.5f, 1}, {236, kTopRowY}, kSoftColor, menu::kInk);
  copy->gameObject()->transform().setSizeDelta({96, 96});
  auto* keys = o->addComponent<PickerKeys>();
  keys->codeField = field;
  keys->copyButton = copy;
  keys->bind();
}

void buildSliders(GameObject* panel) {
  GameObject* o = GameObject::create("sliders", panel);
  stretch(o);
  o->addComponent<CanvasGroup>();
  for (int i = 0; i < 2; ++i) {
    Slider* s = slider(o, i == 0 ? "one" : "two", {0, kFirstSliderY - 40 - static_cast<float>(i) * 150}, kSliderWidth,
                       nullptr, "handle");
    s->setMinValue(-1);
    s->setMaxValue(1);
    s->setValueWithoutNotify(0);
    // Slider two changes heights: its arrow stands upright.
    if (i == 1) s->gameObject()->child(1)->transform().setLocalEulerAngles({0, 0, 90});
  }
  o->setActive(false);
}

Button* labelledButton(GameObject* parent, const char* name, const char* text, Vec2 size) {
  Button* b = WidgetBuilder::button(parent, text, size);
  b->gameObject()->setName(name);
  return b;
}

void buildRemoveGroup(GameObject* panel) {
  GameObject* o = GameObject::create("remove", panel);
  stretch(o, {kSide, 0}, {kSide, 0});
  auto* group = o->addComponent<CanvasGroup>();
  group->setAlpha(0);
  group->interactable = false;
  group->blocksRaycasts = false;

  // 0: the remove button.
  Button* remove = labelledButton(o, "removeButton", "remove", {300, 96});
  place(remove->gameObject(), {0, 0}, {150, kBottomRowY}, {300, 96});
  remove->targetGraphic()->setColor(Color::fromBytes(254, 226, 226));
  remove->gameObject()->child(0)->getComponent<Label>()->setColor(Color::fromBytes(185, 28, 28));
  remove->gameObject()->setActive(false);

  // 1: the opacity slider, beside the remove button.
  Slider* opacity = slider(o, "opacity", {0, 0}, 640, gradient("opacity", {Color(1, 1, 1, 0), Color::black()}), "h_opacity");
  place(opacity->gameObject(), {1, 0}, {-320, kBottomRowY}, {640, kSliderHeight});
  opacity->setValueWithoutNotify(1);
  opacity->gameObject()->setActive(false);

  // 2: the target toggle bar, sitting on the panel's top edge like a row of tabs; a second
  // row (four targets) grows upwards.
  GameObject* bar = GameObject::create("Iris", o);
  const float spacing = 16.0f;
  bar->transform().setAnchors({0, 1}, {1, 1});
  bar->transform().setPivot({0.5f, 0});
  bar->transform().setSizeDelta({spacing, 2 * Iris::kCellHeight + 12});
  bar->transform().setAnchoredPosition({0, 18});
  auto* grid = bar->addComponent<GridLayoutGroup>();
  grid->startCorner = GridLayoutGroup::Corner::LowerLeft;
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  grid->spacing = {spacing, 12};
  grid->childAlignment = ChildAlignment::LowerCenter;
  for (int i = 0; i < 2; ++i) {
    GameObject* b = GameObject::create(i == 0 ? "left" : "right", bar);
    b->transform().setSizeDelta({200, Iris::kCellHeight});
    auto* picture = b->addComponent<Image>();
    picture->setSprite(uiPicture("butt"));
    picture->setType(Image::Type::Sliced);
    picture->setColor(Iris::kSelected);
    auto* button = b->addComponent<Button>();
    button->setTargetGraphic(picture);
    GameObject* t = GameObject::create("Text", b);
    stretch(t, {20, 8}, {20, 8});
    auto* label = t->addComponent<Label>();
    label->setFontSize(46);
    label->setFontStyle(FontStyle::Bold);
    label->setAlignment(TextAlignment::Center);
    label->setColor(Color::white());
    label->setRaycastTarget(false);
    FontEffects shadow;
    shadow.underlayColor = Color(0, 0, 0, 0.55f);
    shadow.underlayOffset = {0.0f, -0.6f};
    shadow.underlaySoftness = 0.6f;
    auto material = Material::create(nullptr);
    shadow.applyTo(*material);
    label->setFontMaterial(material);
    Iris::bindButton(button);
  }
  bar->addComponent<Iris>();
}

void build(Scene& scene) {
  GameObject* root = GameObject::create("master", scene);
  auto* canvas = root->addComponent<Canvas>();
  canvas->sortingOrder = 20;
  canvas->scaleMode = Canvas::ScaleMode::Letterbox;  // as the stage and the menu
  canvas->overEffects = true;  // the panel stays readable under a screen effect
  // Hidden until the menu opens the panel.
  auto* fade = root->addComponent<CanvasGroup>();
  fade->setAlpha(0);
  fade->interactable = false;
  fade->blocksRaycasts = false;

  GameObject* panel = GameObject::create("panel", root);
  panel->transform().setAnchors({0, 0}, {1, 0});
  panel->transform().setPivot({0.5f, 0});
  panel->transform().setSizeDelta({0, kPanelHeight + kPanelOverhang});
  panel->transform().setAnchoredPosition({0, -kPanelOverhang});
  // The card takes the presses that land on it, so they do not reach the portrait.
  auto* card = panel->addComponent<Image>();
  card->setSprite(uiPicture("card"));
  card->setType(Image::Type::Sliced);
  card->setColor(kPanelColor);

  // 0 cancel, 1 done.
  roundButton(panel, "cancel", "cross", {0, 1}, {kSide + kRoundButton * 0.5f, kTopRowY}, kSoftColor, menu::kInk);
  // Done takes the menu's theme colour, as the menu's own buttons do.
  roundButton(panel, "done", "tick", {1, 1}, {-kSide - kRoundButton * 0.5f, kTopRowY}, DressManager::themeColor(),
              Color::white());
  buildPicker(panel);       // 2
  buildSliders(panel);      // 3
  buildRemoveGroup(panel);  // 4
  // 5: "again", a new random result; shown by the randomizer while its result is up.
  roundButton(panel, "again", "random", {0.5f, 1}, {0, kTopRowY}, Color::fromBytes(255, 176, 181), menu::kInk)
      ->gameObject()
      ->setActive(false);
}

}  // namespace

void registerMasterScene() {
  SceneManager::registerScene(kMasterSceneIndex, "master", build);
}

}  // namespace scenes
