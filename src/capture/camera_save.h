#pragma once
// CameraSave: the capturing half of the camera tab. It keeps the capture frame `view` (a
// screen-filling picture whose anchors, fractions of the screen, are the captured
// rectangle; its child 0 is a decoration hidden while capturing), lets the person drag a new
// frame or reset it to the whole screen, hides the controls while it reads the screen, plays
// a short dark flash and keeps the picture in the album as PNG (Album). The animated capture
// (CamVideo) uses the same frame and the same hiding of controls; its half of this class is
// in camera_save_video.cpp.

#include "engine/base/math.h"
#include "engine/gfx/texture.h"
#include "engine/motion/routine.h"
#include "engine/scene/game_object.h"

#include <atomic>
#include <memory>
#include <thread>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine
class CamVideo;
class DressManager;
class Loading;

class CameraSave : public engine::ComponentT<CameraSave> {
 public:
  static constexpr const char* kTypeName = "CameraSave";
  static constexpr float kFlashSeconds = 0.15f;
  static constexpr float kFlashAlpha = 0.5f;

  CameraSave() = default;
  // A copy takes the frame and controls, never a recording in progress.
  CameraSave(const CameraSave& other)
      : ComponentT<CameraSave>(other), view(other.view), activate(other.activate), mat(other.mat),
        check(other.check), l(other.l), persis(other.persis) {}

  // ---- fields ----
  engine::Weak<engine::Image> view;
  std::vector<engine::Weak<engine::GameObject>> activate;
  engine::Weak<engine::Image> mat;
  engine::Weak<engine::Button> check;
  engine::Weak<engine::Image> flash;
  engine::Weak<Loading> l;
  std::string persis;
  std::string vidPath;
  std::atomic<bool> saved{false};
  // Where the last photo or GIF went (empty when it was not saved).
  std::string lastSaved;

  void Init(engine::Image* v, engine::Button* crop, engine::Button* full, engine::Button* checkButton,
            const std::vector<engine::GameObject*>& go, engine::Image* master, DressManager* dm);
  void TakeImage();
  void OnlySeeCheckButton();
  void SeeEverything();
  // The whole screen.
  void fullFrame();
  // The frame's anchors for a drag from `start` to `now` (screen pixels) on a screen of
  // `screen` pixels: lower-left and upper-right, whichever way the drag went.
  static std::pair<engine::Vec2, engine::Vec2> dragAnchors(engine::Vec2 start, engine::Vec2 now,
                                                           engine::Vec2 screen);
  // The screen rectangle (pixels, lower-left corner and size) of a layout rectangle.
  static engine::Rect RectTransformToScreenSpace(const engine::RectTransform& transform, float scale = 1.0f);
  // The pixels of `rect` out of a screen picture whose rows run from the top, as RGBA rows
  // from the top; the rectangle is rounded to whole pixels and cut to the picture. Opaque
  // unless `keepAlpha`.
  static engine::ImageData cropScreen(const engine::ImageData& screen, engine::Rect rect, bool keepAlpha = false);
  // The photo of a frame (screen pixels from the lower left) at photoScale() and with
  // photoClear().
  static engine::ImageData shoot(engine::Rect frame);
  // Photos at a multiple of the window's size (drawn offscreen) and without the background
  // picture and camera colour (alpha kept): the camera bar's choice (stored settings
  // kScalePref, kClearPref) when made, else capture.photo_scale and capture.transparent.
  static constexpr const char* kScalePref = "camScale";
  static constexpr const char* kClearPref = "camClear";
  static int photoScale();
  static bool photoClear();

  engine::Routine listenForCrop(engine::Weak<DressManager> dm);
  engine::Routine SaveImage();

  // ---- animated capture (camera_save_video.cpp) ----
  void TakeVideo(engine::Image* checkImg, engine::GameObject* full);
  engine::Image* createVidJuice(engine::Image* checkPicture);
  engine::Routine saveT(engine::Weak<CamVideo> cv, int w, int h);
  engine::Routine SaveVidFile();
  void Saved(int id, const std::string& path);
  void StopVideo(CamVideo* cv);
  // Whether a recording or its encoding is under way.
  bool busy() const { return recording_; }

  void dump(nlohmann::json& out) const override;
  void remapReferences(const engine::ObjectRemap& remap) override;

 protected:
  void onDestroy() override;

 private:
  void onRecordingEnd(int written);
  void cleanUpRecording();
  engine::Weak<CamVideo> video_;
  engine::Weak<engine::Image> videoShutter_;
  engine::Weak<engine::GameObject> videoFull_;
  bool recording_ = false;
  bool panelWasOn_ = false;
  bool encoding_ = false;
  std::shared_ptr<std::atomic<bool>> workerCancel_;
  std::thread encodeThread_;
};
