/*
 * Builds a simple menu scene: a dark veil over the whole screen with a card and a short message on
 * it. A tap that reaches the veil's CloseOnTap first tells the FaceManager that the dress-up is
 * unloaded, then unloads scene 1, the index under which build is registered.
 */
#include "scenes/menu_placeholder.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_events.h"
#include "src/portrait/face_manager.h"

using namespace engine;

namespace scenes {
namespace {

class CloseOnTap : public ComponentT<CloseOnTap>, public IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "CloseOnTap";
  void onPointerClick(PointerEventData&) override {
    // Further clicks before the scene is gone do nothing, so the unload is requested once.
    if (closing_) return;
    closing_ = true;
    // Without a FaceManager the scene still closes.
    if (FaceManager* fm = FaceManager::Instance()) fm->UnloadDressUp();
    SceneManager::unloadScene(1);
  }

 private:
  bool closing_ = false;
};

void build(Scene& scene) {
  GameObject* root = GameObject::create("Menu", scene);
  root->addComponent<Canvas>()->sortingOrder = 10;
  GameObject* veil = GameObject::create("veil", root);
  veil->transform().setAnchors({0, 0}, {1, 1});
  veil->transform().setSizeDelta({0, 0});
  veil->addComponent<Image>()->setColor(Color(0.12f, 0.1f, 0.2f, 0.55f));
  veil->addComponent<CloseOnTap>();
  GameObject* card = GameObject::create("card", veil);
  card->transform().setSizeDelta({760, 420});
  card->addComponent<Image>()->setColor(Color(1, 1, 1, 0.92f));
  GameObject* text = GameObject::create("text", card);
  text->transform().setAnchors({0, 0}, {1, 1});
  // 80 units less than the card in both directions, a margin of 40 on each side.
  text->transform().setSizeDelta({-80, -80});
  auto* label = text->addComponent<Label>();
  label->setText("<b>Dress-up menu</b>\n<size=70%>is on its way. Tap to go back to the portrait.</size>");
  label->setFontSize(60);
  label->setColor(Color::fromBytes(60, 50, 80));
  label->setAlignment(TextAlignment::Center);
  label->setRaycastTarget(false);
}

}  // namespace

void registerMenuPlaceholder() { SceneManager::registerScene(1, "menu", build); }

}  // namespace scenes
