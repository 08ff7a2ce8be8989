/*
 * Draws a simple bust from tinted discs over a gradient and turns its eyes towards taps.
 * Registering hands `build` to the scene manager as scene 0. `build` makes the camera and the
 * canvas, stacks the discs, and gives the gaze component on the head weak references to the two
 * irises. After that the component works alone: its update looks for a new touch and starts one
 * tween per iris.
 */
#include "scenes/placeholder_stage.h"

#include "engine/gfx/sprite.h"
#include "engine/motion/tween.h"
#include "engine/platform/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace scenes {
namespace {

// A white disc with an anti-aliased edge; tinted by the image colour.
SpritePtr discSprite() {
  // Built on the first call and kept, so that the discs share one texture and differ only in tint
  // and size.
  static SpritePtr sprite = [] {
    constexpr int n = 128;
    ImageData img{n, n, std::vector<std::uint8_t>(n * n * 4, 255)};
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Pixel centres are mapped to -1..1, and `edge` is the distance inside the circle in
        // pixels. In the middle row the last pixel, x = 127, has a radius of about 0.992, so edge
        // is about 0.5 and the pixel is half opaque; a corner has a negative edge and becomes
        // clear.
        const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        const float edge = (1.0f - std::sqrt(dx * dx + dy * dy)) * n * 0.5f;
        img.rgba[(y * n + x) * 4 + 3] = static_cast<std::uint8_t>(std::clamp(edge, 0.0f, 1.0f) * 255);
      }
    return Sprite::fromTexture(Texture::create(std::move(img), "disc"), "disc");
  }();
  return sprite;
}

// A vertical gradient from a light top to a deeper bottom.
SpritePtr gradientSprite() {
  static SpritePtr sprite = [] {
    constexpr int n = 256;
    ImageData img{1, n, std::vector<std::uint8_t>(n * 4)};
    const Color top = Color::fromBytes(252, 228, 236), bottom = Color::fromBytes(196, 181, 253);
    for (int y = 0; y < n; ++y) {
      // Dividing by n - 1 makes the last row, y = 255, exactly `bottom`; dividing by n would stop
      // just short of it.
      const Color c = lerp(top, bottom, static_cast<float>(y) / (n - 1));
      for (int k = 0; k < 4; ++k) img.rgba[y * 4 + k] = c.byte(k);
    }
    return Sprite::fromTexture(Texture::create(std::move(img), "gradient"), "gradient");
  }();
  return sprite;
}

GameObject* disc(const char* name, GameObject* parent, Vec2 size, Vec2 position, Color color) {
  GameObject* o = GameObject::create(name, parent);
  o->transform().setSizeDelta(size);
  o->transform().setAnchoredPosition(position);
  auto* image = o->addComponent<Image>();
  image->setSprite(discSprite());
  image->setColor(color);
  image->setRaycastTarget(false);
  return o;
}

// Turns the irises towards every tap with a smooth tween.
class PlaceholderGaze : public ComponentT<PlaceholderGaze> {
 public:
  static constexpr const char* kTypeName = "PlaceholderGaze";
  Weak<GameObject> left, right;

 protected:
  void update() override {
    // Only the frame in which the first touch begins counts, so dragging does not move the eyes
    // again. The count is tested first because getTouch(0) needs a touch to exist.
    if (Input::touchCount() == 0 || Input::getTouch(0).phase != TouchPhase::Began) return;
    const Vec2 p = Input::getTouch(0).position;
    const Vec3 face = transform().position();
    // A tap within one unit of the face's centre gives a zero direction, which brings the irises
    // back to the middle and avoids normalizing a vector of almost no length.
    const Vec2 dir = glm::length(p - Vec2(face)) > 1 ? glm::normalize(p - Vec2(face)) : Vec2(0);
    for (GameObject* iris : {left.get(), right.get()}) {
      if (!iris) continue;
      // An earlier tween on this iris must end first, or two would write the same position. It is
      // found through the setTarget call below.
      Tweens::killTarget(iris);
      Weak<GameObject> w(iris);
      Tweens::to<Vec2>([w] { return w->transform().anchoredPosition(); },
                       [w](Vec2 v) { if (w) w->transform().setAnchoredPosition(v); }, dir * 22.0f, 0.6f)
          .setEase(Ease::InOutCubic)
          .setTarget(iris);
    }
  }
  void remapReferences(const ObjectRemap& remap) override {
    remap.remap(left);
    remap.remap(right);
  }
};

void build(Scene& scene) {
  GameObject* cameraObject = GameObject::create("Main Camera", scene);
  cameraObject->setTag("MainCamera");
  cameraObject->addComponent<Camera>()->setBackgroundColor(Color::fromBytes(40, 36, 60));

  GameObject* stage = GameObject::create("Stage", scene);
  stage->addComponent<Canvas>();
  GameObject* bg = GameObject::create("bg", stage);
  bg->transform().setAnchors({0, 0}, {1, 1});
  bg->transform().setSizeDelta({0, 0});
  bg->addComponent<Image>()->setSprite(gradientSprite());

  const Color skin = Color::fromBytes(255, 224, 204);
  // Creation order is stacking order: the hair comes before the head, which then covers its
  // middle.
  disc("body", stage, {900, 700}, {0, -900}, Color::fromBytes(129, 140, 248));
  disc("neck", stage, {220, 400}, {0, -500}, Color::fromBytes(240, 204, 184));
  disc("hair", stage, {760, 860}, {0, 60}, Color::fromBytes(88, 60, 90));
  GameObject* head = disc("head", stage, {620, 720}, {0, 0}, skin);
  auto* gaze = head->addComponent<PlaceholderGaze>();
  // Side -1 builds the left eye at x = -140, side 1 the right at 140. Pupil and shine are children
  // of the iris, so moving the iris carries them along.
  for (int side : {-1, 1}) {
    GameObject* eye = disc(side < 0 ? "leftEye" : "rightEye", head, {150, 110}, {side * 140.0f, 40}, Color::white());
    GameObject* iris = disc("iris", eye, {80, 80}, {0, 0}, Color::fromBytes(79, 70, 229));
    disc("pupil", iris, {34, 34}, {0, 0}, Color::fromBytes(30, 27, 75));
    disc("shine", iris, {16, 16}, {12, 14}, Color::white());
    (side < 0 ? gaze->left : gaze->right) = iris;
    disc("blush", head, {110, 60}, {side * 190.0f, -110}, Color(1.0f, 0.55f, 0.6f, 0.45f));
  }
  disc("mouth", head, {120, 36}, {0, -190}, Color::fromBytes(219, 112, 147));
}

}  // namespace

void registerPlaceholderStage() { SceneManager::registerScene(0, "stage", build); }

}  // namespace scenes
