#pragma once
// CamVideo: one recording of the animated capture, on the main camera's object. Each drawn
// frame (at 14 frames per second) it reads the capture rectangle from the screen, scaled so
// that no frame is taller than 600 pixels, and queues its raw pixels; a writer thread stores
// the queued frames as "frameN.raw" in the recording folder (the data folder +
// "/RECORDING_VLR"): w x h pixels of 3 bytes (red, green, blue), rows from the bottom. At most
// 10 frames wait; with more the frame is skipped so drawing never stalls. The recording ends
// after 61 frames or when `done` is set: the callback gets the number of frames written, and
// the component disables itself (which stops and joins the writer).

#include "engine/base/math.h"
#include "engine/gfx/texture.h"
#include "engine/motion/routine.h"
#include "engine/scene/game_object.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class Image;
}

class CamVideo : public engine::ComponentT<CamVideo> {
 public:
  static constexpr const char* kTypeName = "CamVideo";
  static constexpr const char* kFolderName = "RECORDING_VLR";
  static constexpr int kFrameRate = 14;
  static constexpr int kMaxHeight = 600;
  static constexpr std::size_t kMaxQueued = 10;

  CamVideo() = default;
  // A copy is a new recording that has not started.
  CamVideo(const CamVideo& other) : ComponentT<CamVideo>(other) {}

  // ---- fields ----
  std::atomic<bool> done{false};
  std::string persistentDataPath;
  std::int32_t maxFrames = 60;
  std::atomic<std::int32_t> frameNumber{0};
  std::atomic<std::int32_t> savingFrameNumber{0};
  engine::Rect r;
  std::function<void(int)> cb;
  engine::Weak<engine::Image> fill;
  std::int32_t w = 0, h = 0;
  std::atomic<bool> threadIsProcessing{false}, terminateThreadWhenDone{false};

  // The frame size and rectangle for a capture rectangle `view` inside the screen rectangle
  // `full` (pixels): frames above kMaxHeight are scaled down, keeping proportions.
  struct Geometry {
    engine::Rect r;
    int w = 0, h = 0;
    engine::Vec2 target;  // the scaled screen
    float scale = 1;
  };
  static Geometry geometry(engine::Rect view, engine::Rect full);

  // The raw frame (w x h x RGB, rows from the bottom) of rectangle `r` of a scaled screen,
  // out of a screen picture whose rows run from the top.
  static std::vector<std::uint8_t> scaleFrame(const engine::ImageData& screen, engine::Rect r, int w, int h, float scale);

  void init(engine::Rect view, engine::Rect fullview, std::function<void(int)> callback, engine::Image* fi);
  // One drawn frame: `screen` is the drawn picture (rows from the top).
  void captureStep(const engine::ImageData& screen);
  // The raw file of frame i.
  std::string framePath(int i) const;
  // Stops and joins the writer, then writes what is still queued, numbering on.
  void stopWriter();
  std::size_t queued() const;

  void dump(nlohmann::json& out) const override;

 protected:
  void onDisable() override;
  void onDestroy() override;

 private:
  void EncodeAndSave();
  engine::Routine captureLoop();
  bool writeFrame(const std::vector<std::uint8_t>& raw, int index) const;

  std::deque<std::vector<std::uint8_t>> frameQueue;
  mutable std::mutex queueMutex_;
  std::thread encoderThread;
  engine::Vec2 targetSize_{0};
  float scale_ = 1;
  bool ended_ = false;
};
