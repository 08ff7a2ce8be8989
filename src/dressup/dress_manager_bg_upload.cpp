// The backgrounds page's upload button: a picture picked from the device becomes the
// background (named "P!" + its path), and the colour panel opens for it as for any
// background, so that cancel gives back the previous background and camera colour.

#include "src/dressup/dress_manager.h"

#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/image.h"
#include "src/assets/loading.h"
#include "src/dressup/color_picker.h"
#include "src/items/shop_item.h"
#include "src/items/upload_button.h"
#include "src/portrait/face_manager.h"

using namespace engine;

void DressManager::setBGUpload() {
  ShopItem* si = itemAt(0);
  if (!si) return;
  GameObject* o = si->gameObject();
  si->clearItem();
  FaceManager* fm = FaceManager::Instance();
  Image* background = fm ? fm->getImage("bg") : nullptr;
  Camera* camera = Camera::main();
  UndoInfo record;
  if (background) {
    record.set = background;
    record.before = background->sprite();
    record.beforeC = background->color();
  }
  record.beforeC2 = camera ? camera->backgroundColor() : Color::black();
  if (Image* img = o->getComponent<Image>()) img->setColor(Color::white());
  const Weak<DressManager> self(this);
  const Weak<GameObject> marker(o->child(0));
  VLRUtils::UploadButton(o->getComponent<Button>(), background, false, load.get(), [self, record, marker] {
    DressManager* dm = self.get();
    if (!dm) return;
    Camera* main = Camera::main();
    const Image* shown = record.set.get();
    const SpritePtr now = shown ? shown->sprite() : nullptr;
    // A new picture is shown over black, which the picker then changes.
    if (main && (!record.before || !now || record.before->name != now->name)) main->setBackgroundColor(Color::black());
    if (ColorPicker* picker = dm->cpa.get()) {
      picker->Color = main ? main->backgroundColor() : Color::black();
      picker->Reset();
      picker->gameObject()->setActive(true);
    }
    dm->colorPick(record, itemType::bg, marker.get());
  });
  si->HidePrice();
  if (GameObject* m = marker.get()) m->setActive(false);
  o->setActive(true);
}
