/*
 * Records a screen rectangle as numbered raw files, with a routine that reads and shrinks each
 * drawn picture and a writer thread that stores the results. init() fixes the geometry before it
 * starts either side. The two share frameQueue, guarded by queueMutex_, and a few atomic flags and
 * counters. Frames enter at the back and leave at the front, so file numbers follow the order of
 * capture. When a recording ends, frames may still be queued, and stopWriter() has to run for them
 * to reach the disk.
 */
#include "src/capture/cam_video.h"

#include "engine/app/app.h"
#include "engine/base/log.h"
#include "engine/motion/routines.h"
#include "engine/scene/time.h"
#include "engine/ui/image.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

using namespace engine;

// A view of 900 x 1200 at (30, 60) on a 1080 x 1920 screen gives scale 0.5, a 450 x 600 frame at
// (15, 30) and a target of 540 x 960. Up to kMaxHeight the scale stays 1 and the view is used as
// it is.
CamVideo::Geometry CamVideo::geometry(Rect view, Rect full) {
  Geometry g;
  g.r = view;
  g.w = static_cast<int>(view.width);
  g.h = static_cast<int>(view.height);
  g.target = {static_cast<float>(static_cast<int>(full.width)), static_cast<float>(static_cast<int>(full.height))};
  if (g.h > kMaxHeight) {
    const float b = static_cast<float>(kMaxHeight) / static_cast<float>(g.h);
    g.scale = b;
    g.w = static_cast<int>(b * view.width);
    g.h = kMaxHeight;
    g.r = {b * view.x, b * view.y, static_cast<float>(g.w), static_cast<float>(g.h)};
    g.target = {std::floor(b * g.target.x), std::floor(b * g.target.y)};
  }
  return g;
}

// Needs persistentDataPath set beforehand and no writer still joinable, since assigning over a
// joinable std::thread terminates the program. The frame counters and ended_ are not reset, so one
// object makes one recording.
void CamVideo::init(Rect view, Rect fullview, std::function<void(int)> callback, Image* fi) {
  Time::setTargetFrameRate(kFrameRate);
  std::error_code ec;
  std::filesystem::create_directories(persistentDataPath, ec);
  if (ec) log::warn("cannot create the recording folder {}: {}", persistentDataPath, ec.message());
  cb = std::move(callback);
  fill = Weak<Image>(fi);
  {
    std::lock_guard lock(queueMutex_);
    frameQueue.clear();
  }
  const Geometry g = geometry(view, fullview);
  r = g.r;
  w = g.w;
  h = g.h;
  targetSize_ = g.target;
  scale_ = g.scale;
  log::info("stat:{}, {}", w, h);
  // Must be set before the thread starts: the writer's loop runs only while this flag is true.
  threadIsProcessing = true;
  terminateThreadWhenDone = false;
  encoderThread = std::thread([this] { EncodeAndSave(); });
  startRoutine(this, captureLoop());
}

Routine CamVideo::captureLoop() {
  while (!ended_) {
    App::requestRedraw();  // every frame is drawn and captured while recording
    co_await endOfFrame();
    if (ended_) break;
    captureStep(App::readScreen());
  }
}

std::vector<std::uint8_t> CamVideo::scaleFrame(const ImageData& screen, Rect r, int w, int h, float scale) {
  // Each frame pixel averages the screen pixels it covers (a box filter when scaled down).
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  const float inv = 1.0f / scale;
  for (int y = 0; y < h; ++y) {
    // The clamps leave at least one row and one column to sample, so `count` below is never zero.
    // With scale 0.5 and r.y = 30, frame row 0 covers screen rows 30 and 31.
    const int sy0 = std::clamp(static_cast<int>(std::floor((r.y + static_cast<float>(y)) * inv)), 0, screen.height - 1);
    const int sy1 = std::clamp(static_cast<int>(std::ceil((r.y + static_cast<float>(y + 1)) * inv)), sy0 + 1, screen.height);
    for (int x = 0; x < w; ++x) {
      const int sx0 = std::clamp(static_cast<int>(std::floor((r.x + static_cast<float>(x)) * inv)), 0, screen.width - 1);
      const int sx1 = std::clamp(static_cast<int>(std::ceil((r.x + static_cast<float>(x + 1)) * inv)), sx0 + 1, screen.width);
      unsigned sum[3] = {0, 0, 0};
      for (int sy = sy0; sy < sy1; ++sy) {
        // sy counts from the bottom while the picture is stored from the top, so sy = 0 is the
        // last stored row.
        const std::size_t row = static_cast<std::size_t>(screen.height - 1 - sy) * static_cast<std::size_t>(screen.width);
        for (int sx = sx0; sx < sx1; ++sx) {
          const std::uint8_t* p = &screen.rgba[(row + static_cast<std::size_t>(sx)) * 4];
          sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
        }
      }
      const unsigned count = static_cast<unsigned>((sy1 - sy0) * (sx1 - sx0));
      std::uint8_t* out = &raw[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3];
      // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives 2, where plain
      // division would give 1.
      for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
    }
  }
  return raw;
}

void CamVideo::captureStep(const ImageData& screen) {
  if (ended_) return;
  // The test comes before a frame is added, so a maxFrames of 60 lets frames 0 to 60 in and the
  // next call ends the recording.
  if (done || frameNumber > maxFrames) {
    ended_ = true;
    terminateThreadWhenDone = true;
    if (fill) destroy(fill->gameObject());
    // The writer may still be busy here, so the number counts the frames it has dealt with up to
    // this moment.
    if (cb) cb(savingFrameNumber);
    setEnabled(false);
    return;
  }
  bool room;
  {
    std::lock_guard lock(queueMutex_);
    // The lock can be dropped while scaling: frames are added only here, so the queue can only get
    // shorter meanwhile.
    room = frameQueue.size() < kMaxQueued;
  }
  if (room && w > 0 && h > 0 && screen.width > 0 && screen.height > 0) {
    std::vector<std::uint8_t> raw = scaleFrame(screen, r, w, h, scale_);
    {
      std::lock_guard lock(queueMutex_);
      frameQueue.push_back(std::move(raw));
    }
    // Skipped frames are not counted, so they leave no gap in the numbering; the recording just
    // runs longer.
    ++frameNumber;
  }
  if (fill) fill->setFillAmount(static_cast<float>(frameNumber) / static_cast<float>(maxFrames));
}

std::string CamVideo::framePath(int i) const { return persistentDataPath + "/frame" + std::to_string(i) + ".raw"; }

bool CamVideo::writeFrame(const std::vector<std::uint8_t>& raw, int index) const {
  const std::string path = framePath(index);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(raw.data(), 1, raw.size(), f) == raw.size();
  // fclose flushes the buffer, so a full disk may show up only here. It runs first so that the
  // file is closed after a short write too.
  return std::fclose(f) == 0 && ok;
}

// Two flags end the loop differently: clearing threadIsProcessing stops it after the frame in
// hand, while terminateThreadWhenDone is looked at only when the queue was found empty.
void CamVideo::EncodeAndSave() {
  while (threadIsProcessing) {
    std::vector<std::uint8_t> raw;
    bool have = false;
    {
      std::lock_guard lock(queueMutex_);
      if (!frameQueue.empty()) {
        // Only the move happens under the lock; the slow disk write comes after it, so
        // captureStep() does not wait for the disk.
        raw = std::move(frameQueue.front());
        frameQueue.pop_front();
        have = true;
      }
    }
    if (have) {
      if (!writeFrame(raw, savingFrameNumber)) log::warn("cannot write {}", framePath(savingFrameNumber));
      // A failed write uses up its number too, so later frames keep their places.
      ++savingFrameNumber;
      continue;
    }
    if (terminateThreadWhenDone) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  terminateThreadWhenDone = false;
  threadIsProcessing = false;
}

// Joining before taking the lock matters: the writer needs the same mutex to finish its round, and
// holding it here could block both for good. If the writer stored frame0 to frame4 and three
// frames wait, they become frame5 to frame7.
void CamVideo::stopWriter() {
  threadIsProcessing = false;
  if (encoderThread.joinable()) encoderThread.join();
  std::lock_guard lock(queueMutex_);
  while (!frameQueue.empty()) {
    if (!writeFrame(frameQueue.front(), savingFrameNumber)) log::warn("cannot write {}", framePath(savingFrameNumber));
    ++savingFrameNumber;
    frameQueue.pop_front();
  }
}

std::size_t CamVideo::queued() const {
  std::lock_guard lock(queueMutex_);
  return frameQueue.size();
}

void CamVideo::onDisable() {
  // Stops the writer; frames still queued stay for stopWriter() to write.
  if (encoderThread.joinable()) {
    threadIsProcessing = false;
    encoderThread.join();
  }
}

// The thread must be joined before the component goes, because destroying a joinable std::thread
// terminates the program.
void CamVideo::onDestroy() { onDisable(); }

void CamVideo::dump(nlohmann::json& out) const {
  out["frameNumber"] = frameNumber.load();
  out["savingFrameNumber"] = savingFrameNumber.load();
  out["w"] = w;
  out["h"] = h;
}
