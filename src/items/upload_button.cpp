/*
 * Turns a button into the start of an asynchronous chain: a press opens the picker, the chosen
 * path goes to the reader, and the decoded image ends in putIn. The loading display started by the
 * press is stopped for an empty path or as soon as the reader answers. The target picture and the
 * display are held weakly, because either can disappear while the picker is open.
 */
#include "src/items/upload_button.h"

#include "engine/base/log.h"
#include "engine/io/image_picker.h"
#include "engine/io/picked_picture.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "src/assets/loading.h"
#include "src/effects/pattern.h"
#include "src/lang/notification_manager.h"
#include "src/lang/vlr_lang.h"

#include <filesystem>

using namespace engine;

namespace VLRUtils {
namespace {

void stop(const Weak<Loading>& load) {
  if (Loading* l = load.get()) l->StopLoading();
}

// The log gets the reason, while the person sees only the file name without its folders.
void refuse(const std::string& path, const std::string& reason) {
  log::warn("upload refused: {}", reason);
  NotificationManager::notifyOrLog(VLRLang::CantUse(Prefs::getInt("Lang")) +
                                   std::filesystem::path(path).filename().string());
}

void putIn(Image& target, bool hasPattern, const std::string& path, ImageData image) {
  TexturePtr texture = Texture::create(std::move(image), "P!" + path);
  if (hasPattern) {
    auto* pattern = target.getComponent<Pattern>();
    if (!pattern) {
      log::warn("upload: the picture has no pattern any more");
      return;
    }
    pattern->setTexture(texture);
    target.gameObject()->setName(path);
    return;
  }
  target.setSprite(Sprite::fromTexture(texture, "P!" + path));
}

}  // namespace

void UploadButton(Button* b, Image* i, bool hasPattern, Loading* load, std::function<void()> callback) {
  if (!b) return;
  GameObject* o = b->gameObject();
  Image* picture = o->getComponent<Image>();
  if (!picture) picture = o->addComponent<Image>();
  picture->setSprite(Resources::load("ui", "upload"));
  picture->setColor(Color::white());
  // Clearing first lets the same button be set up again without one press opening several pickers.
  b->onClick.removeAllListeners();
  const Weak<Image> target(i);
  const Weak<Loading> wload(load);
  b->onClick.addListener([target, wload, hasPattern, callback] {
    if (Loading* l = wload.get()) l->startLoading(false, 1.5f);
    ImagePicker::pick("", [target, wload, hasPattern, callback](const std::string& path) {
      if (path.empty()) {
        log::warn("null or empty path!!");
        stop(wload);
        return;
      }
      loadPickedPicture(path, [target, wload, hasPattern, callback, path](Result<ImageData> image) {
        // Stopped before the result is looked at, so a refused file or a vanished target cannot
        // leave the display running.
        stop(wload);
        if (!image) {
          refuse(path, image.error());
          return;
        }
        Image* t = target.get();
        if (!t) return;
        putIn(*t, hasPattern, path, std::move(*image));
        if (callback) callback();
      });
    });
  });
}

}  // namespace VLRUtils
