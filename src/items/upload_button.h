#pragma once
// The upload button: a press lets the person pick a picture (engine::ImagePicker) and puts
// it into a portrait picture, as its pattern or as the picture itself. A file that cannot be
// used leaves the picture as it was and shows a card in the stored language.

#include <functional>

namespace engine {
class Button;
class Image;
}  // namespace engine
class Loading;

namespace VLRUtils {

// Makes `b` an upload button for picture `i`: its own picture becomes the built-in picture
// "upload" (white), and a press shows `load` while a picture is picked and
// read. With hasPattern the picture becomes the pattern of i's Pattern component and i's
// object takes the file's path as its name; otherwise i shows the picture, named "P!" + the
// path. `callback` runs after a picture was put in.
void UploadButton(engine::Button* b, engine::Image* i, bool hasPattern, Loading* load, std::function<void()> callback);

}  // namespace VLRUtils
