#include "scenes/stage_scene.h"

#include "engine/base/log.h"
#include "engine/fx/soft_mask.h"
#include "engine/io/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/mask.h"
#include "scenes/master_scene.h"
#include "scenes/menu_scene.h"
#include "src/assets/resources_manager.h"
#include "src/effects/pattern.h"
#include "src/portrait/face_manager.h"
#include "src/portrait/intro.h"
#include "src/portrait/portrait_commands.h"

using namespace engine;

namespace scenes {
namespace {

// A built-in picture by folder and name (only that picture is decoded).
SpritePtr picture(const std::string& folder, const std::string& name) {
  SpritePtr s = Resources::load(folder, name);
  if (!s) log::warn("stage: no picture \"{}\" in folder \"{}\"", name, folder);
  return s;
}

struct Part {
  GameObject* object;
  Image* image;
};

// An object with an image; size taken from the picture when `size` is zero.
Part part(const char* name, GameObject* parent, Vec2 position, SpritePtr sprite, Vec2 size = {0, 0}) {
  GameObject* o = GameObject::create(name, parent);
  auto* image = o->addComponent<Image>();
  image->setRaycastTarget(false);
  image->setSprite(std::move(sprite));
  if (size == Vec2(0, 0) && image->sprite()) image->setNativeSize();
  else if (size != Vec2(0, 0)) o->transform().setSizeDelta(size);
  o->transform().setAnchoredPosition(position);
  return {o, image};
}

GameObject* group(const char* name, GameObject* parent, Vec2 position = {0, 0}) {
  GameObject* o = GameObject::create(name, parent);
  o->transform().setAnchoredPosition(position);
  return o;
}

void stretch(GameObject* o) {
  o->transform().setAnchors({0, 0}, {1, 1});
  o->transform().setSizeDelta({0, 0});
}

// One eye rooted at its white: iris, eye shape (the mask source) and eyelid.
struct Eye {
  Image* white;
  Image* iris;
  Image* shape;
  Image* lid;
};

Eye eye(GameObject* face, Vec2 position, bool mirrored, Color skinTone) {
  Part white = part("w_hites", face, position, picture("eye", "w_1"));
  if (mirrored) white.object->transform().setLocalEulerAngles({0, 180, 0});
  Part iris = part("iris", white.object, {-6.65f, 11.2f}, picture("eye", "ir1"), {150, 150});
  iris.image->setColor(Color::fromBytes(0x6b, 0x93, 0xd6));
  Part shape = part("eye", white.object, {0, 0}, picture("ey", "e_1"), {270, 200});
  Part lid = part("eyelid", white.object, {0, 70}, picture("eye", "ey1"));
  lid.image->setColor(skinTone);
  auto* mask = white.object->addComponent<Mask>();
  mask->source = shape.image;
  return {white.image, iris.image, shape.image, lid.image};
}

Color hex(unsigned rgb) { return Color::fromBytes((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }

// The tutorial sits over the body, below the chin: the mascot on the left, its bubble up to
// the right, and the pointer (hidden until a tap step) with its fingertip on the cheek.
// Intro drives it (src/portrait/intro.h).
void tutorial(GameObject* stage) {
  GameObject* root = group("tutorial", stage, {0, -640});
  root->transform().setSizeDelta({1080, 640});
  root->setActive(false);
  auto* intro = root->addComponent<Intro>();
  intro->group = root->addComponent<CanvasGroup>();

  Part face = part("face", root, {-330, 24.5f}, picture("ui", "mascot"), {300, 300});
  Part bubble = part("speechBbl", root, {-250, 150}, picture("ui", "speech"), {640, 250});
  bubble.image->setType(Image::Type::Sliced);
  // Over the open menu, a tap on the mascot or its bubble is a tap on the menu, not outside it.
  face.image->setRaycastTarget(true);
  bubble.image->setRaycastTarget(true);
  bubble.object->transform().setPivot({0.12f, 0});
  GameObject* text = GameObject::create("speech", bubble.object);
  text->transform().setAnchors({0, 0}, {1, 1});
  text->transform().setSizeDelta({-80, -90});
  text->transform().setAnchoredPosition({0, 18});
  auto* speech = text->addComponent<Label>();
  speech->setFontSize(50);
  speech->setAlignment(TextAlignment::Center);
  speech->setWordWrap(true);
  speech->setAutoSize(true);
  speech->setFontSizeMin(30);
  speech->setFontSizeMax(50);
  speech->setColor(hex(0x4a3f48));
  speech->setRaycastTarget(false);

  Part pointer = part("pointer", root, {90, 790}, picture("ui", "pointer"), {267.6f, 334.5f});
  pointer.object->transform().setPivot({0.44f, 0.95f});
  pointer.object->setActive(false);
  Part sparks = part("sparks", pointer.object, {0, 140}, picture("ui", "sparks"), {300, 300});
  sparks.image->setType(Image::Type::Filled);
  sparks.image->setFillAmount(0);

  intro->face = face.image;
  intro->speechBbl = bubble.image;
  intro->pointer = pointer.image;
  intro->sparks = sparks.image;
  intro->speech = speech;
}

void build(Scene& scene) {
  const Color skinTone = hex(0xfbe3d6), hairTone = hex(0x9a6650);
  GameObject* cameraObject = GameObject::create("Main Camera", scene);
  cameraObject->setTag("MainCamera");
  cameraObject->addComponent<Camera>()->setBackgroundColor(hex(0xf6dfe4));

  GameObject* stage = GameObject::create("Stage", scene);
  // The 1080 x 1920 canvas keeps its shape in any window, with bars beside or above it.
  stage->addComponent<Canvas>()->scaleMode = Canvas::ScaleMode::Letterbox;
  auto* rm = stage->addComponent<ResourcesManager>();
  rm->eye = Resources::loadAll("eye");
  rm->hands = Resources::loadAll("hands");

  // 0: the background.
  Part bg = part("bg", stage, {0, 0}, picture("bg", "bgasoft"), {1080, 1920});
  stretch(bg.object);
  bg.image->setColor(hex(0xf6dfe4));

  // 1: the portrait; its pivot is the face frame's origin.
  GameObject* portrait = group("portrait", stage);
  stretch(portrait);
  portrait->transform().setAnchoredPosition({0, 230});

  Part hair = part("hair", portrait, {0, 1035}, picture("bh", "bh1"));
  hair.object->transform().setAnchors({0.5f, 0}, {0.5f, 0});
  hair.image->setColor(hairTone);
  // The neck goes before the body, so that what the item rules put on the body (chokers,
  // bows) shows in front of it.
  Part chin = part("neck", portrait, {0, -600}, picture("stage", "CH"), {300, 460});
  chin.image->setColor(skinTone);
  Part body = part("body", portrait, {0, -1020}, picture("stage", "BY"));
  body.image->setColor(skinTone);
  Part clothes = part("clothes", body.object, {0, 0}, picture("clothes", "t_a"));
  clothes.image->setColor(hex(0xa9c8e8));
  // The clothes can carry a pattern (plain white until one is chosen); without one the
  // object keeps the stage's name, which paths such as "portrait/body/clothes" rely on.
  clothes.object->addComponent<Pattern>()->plainName = "clothes";
  clothes.object->setName("clothes");
  Part earL = part("ear", portrait, {-390, -40}, picture("body", "ear"), {150, 230});
  Part earR = part("ear", portrait, {390, -40}, picture("body", "ear"), {150, 230});
  earR.object->transform().setLocalEulerAngles({0, 180, 0});
  earL.image->setColor(skinTone);
  earR.image->setColor(skinTone);
  Part head = part("head", portrait, {0, 0}, picture("stage", "HD"));
  head.image->setColor(skinTone);

  GameObject* face = group("face", portrait);
  face->transform().setSizeDelta({1080, 1200});
  Part blush = part("blush", face, {0, -160}, picture("body", "blush"));
  blush.image->setColor(hex(0xf4a3a8));
  blush.object->setActive(false);
  Part nose = part("nose", face, {0, -189}, picture("n_se", "n_1"), {110, 110});
  nose.image->setColor(skinTone);
  GameObject* mouth = group("mouth", face, {0, -350});
  Part lips = part("lips", mouth, {0, 0}, picture("l_ps", "l_1"));
  lips.image->setColor(hex(0xe9999c));
  const Eye left = eye(face, {-177, -79}, true, skinTone);
  const Eye right = eye(face, {172, -79}, false, skinTone);
  Part browL = part("eyebrow", face, {-172, 103}, picture("ebrows", "eb1"));
  browL.object->transform().setLocalEulerAngles({0, 180, 0});
  Part browR = part("eyebrow", face, {172, 103}, picture("ebrows", "eb1"));
  browL.image->setColor(hairTone);
  browR.image->setColor(hairTone);
  Part bangs = part("bangs", face, {0, 465}, picture("b_", "b_1"));
  bangs.object->transform().setPivot({0.5f, 1});
  bangs.image->setColor(hairTone);
  Part shine = part("shine", bangs.object, {0, 0}, picture("stage", "shine"));
  stretch(shine.object);
  bangs.object->addComponent<SoftMask>();  // the highlight shows only on the bangs

  // 2: the first-run tutorial (shown by FaceManager on a first start); 3: the particle effects.
  tutorial(stage);
  GameObject* effects = group("effects", stage);
  effects->setTag("Finish");
  stretch(effects);

  auto* fm = stage->addComponent<FaceManager>();
  fm->skin = {FaceManager::ImageRef(nose.image),  FaceManager::ImageRef(head.image),
              FaceManager::ImageRef(left.shape),  FaceManager::ImageRef(right.shape),
              FaceManager::ImageRef(body.image),  FaceManager::ImageRef(left.lid),
              FaceManager::ImageRef(blush.image), FaceManager::ImageRef(right.lid),
              FaceManager::ImageRef(chin.image),  FaceManager::ImageRef(earL.image),
              FaceManager::ImageRef(earR.image)};
  fm->clothes = clothes.image;
  fm->hair = hair.image;
  fm->bangs = bangs.image;
  fm->lips = lips.image;
  fm->leftE = {FaceManager::ImageRef(left.white), FaceManager::ImageRef(left.iris), FaceManager::ImageRef(browL.image)};
  fm->rightE = {FaceManager::ImageRef(right.white), FaceManager::ImageRef(right.iris), FaceManager::ImageRef(browR.image)};
  fm->half = picture("stage", "half");
  fm->blink = picture("stage", "blink");

  // The overlay layer over the menu: the watermark and the notification cards.
  GameObject* overlay = GameObject::create("Overlay", scene);
  auto* overlayCanvas = overlay->addComponent<Canvas>();
  overlayCanvas->sortingOrder = 100;
  overlayCanvas->scaleMode = Canvas::ScaleMode::Letterbox;
  overlayCanvas->overEffects = true;
  GameObject* top = group("top", overlay);
  top->setTag("Top");
  stretch(top);
  Part watermark = part("watermark", top, {0, -900}, picture("stage", "watermark"));
  watermark.object->setActive(false);
  GameObject* top2 = group("top2", overlay);
  top2->setTag("Top2");
  stretch(top2);
}

}  // namespace

void registerStageScene() {
  SceneManager::registerScene(0, "stage", build);
  registerMenuScene();
  registerMasterScene();
  PortraitCommands::addDumpSection();
}

}  // namespace scenes
