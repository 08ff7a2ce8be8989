// CameraSave: the animated capture. TakeVideo starts a CamVideo on the main camera's object;
// when it ends, saveT reads the raw frames back one per drawn frame and hands them to the GIF
// encoder on a worker thread of lowered priority, whose progress fills the loading ring;
// SaveVidFile copies the finished file into the album and the clean-up removes the
// recording folder and puts the controls back.

#include "src/capture/camera_save.h"

#include "engine/base/log.h"
#include "engine/io/config.h"
#include "engine/io/paths.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/motion/routines.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/image.h"
#include "src/assets/loading.h"
#include "src/capture/album.h"
#include "src/capture/capture_texts.h"
#include "src/capture/cam_video.h"
#include "src/capture/gif_encoder.h"
#include "src/lang/notification_manager.h"
#include "src/portrait/face_manager.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using namespace engine;

namespace {

constexpr int kIdleFrameRate = 24;
constexpr float kRingSize = 230;
// The share of the loading ring that reading the frames back fills (one frame per drawn
// frame: the longer part of the wait); the encoding fills the rest.
constexpr float kReadShare = 0.6f;

// What the encoder's worker hands back; the main thread polls it once per frame.
struct EncodeState {
  std::atomic<bool> finished{false};
  std::atomic<bool> ok{false};
  std::string path;  // written before `finished` is set
  std::string error;
  std::atomic<float> progress{0};
};

SpritePtr picture(const char* name) { return Resources::load("ui", name); }

}  // namespace

void CameraSave::TakeVideo(Image* checkImg, GameObject* full) {
  if (recording_ || !view || !checkImg || !full) return;
  recording_ = true;
  videoShutter_ = Weak<Image>(checkImg);
  videoFull_ = Weak<GameObject>(full);
  if (view->gameObject()->childCount() > 0) view->gameObject()->child(0)->setActive(false);
  if (FaceManager* fm = FaceManager::Instance()) {
    fm->setUpDelegates();
    fm->ChangeLook();
  }
  Camera* camera = Camera::main();
  GameObject* host = camera ? camera->gameObject() : gameObject();
  CamVideo* cv = host->addComponent<CamVideo>();
  cv->persistentDataPath = Paths::persistentDataPath() + "/" + CamVideo::kFolderName;
  video_ = Weak<CamVideo>(cv);
  Image* ring = createVidJuice(checkImg);
  Weak<CameraSave> self(this);
  cv->init(RectTransformToScreenSpace(view->transform()), RectTransformToScreenSpace(full->transform()),
           [self](int n) {
             if (self) self->onRecordingEnd(n);
           },
           ring);
  OnlySeeCheckButton();
  if (Button* shutter = check.get()) {
    Weak<CamVideo> wcv(cv);
    shutter->onClick.removeAllListeners();
    shutter->onClick.addListener([self, wcv] {
      if (self && wcv) self->StopVideo(wcv.get());
    });
  }
  checkImg->setSprite(picture("stop"));
}

Image* CameraSave::createVidJuice(Image* checkPicture) {
  GameObject* o = GameObject::create("red", checkPicture->gameObject());
  o->setAsFirstSibling();
  o->transform().setSizeDelta({kRingSize, kRingSize});
  Image* ring = o->addComponent<Image>();
  ring->setPreserveAspect(true);
  ring->setColor({1, 0, 0, 1});
  ring->setSprite(picture("ring"));
  ring->setRaycastTarget(false);
  ring->setType(Image::Type::Filled);
  ring->setFillClockwise(true);
  ring->setFillAmount(0);
  return ring;
}

void CameraSave::StopVideo(CamVideo* cv) {
  if (cv) cv->done = true;
}

void CameraSave::onRecordingEnd(int written) {
  if (Loading* loading = l.get()) loading->Init(false);
  Weak<CamVideo> cv = video_;
  if (written > 0 && cv) {
    encoding_ = true;
    startRoutine(this, saveT(cv, cv->w, cv->h));
  } else {
    // Nothing was recorded: the controls come back at once.
    if (Loading* loading = l.get()) loading->StopLoading();
    cleanUpRecording();
  }
  if (FaceManager* fm = FaceManager::Instance()) fm->removeAll();
  if (Button* shutter = check.get()) {
    shutter->setInteractable(false);
    shutter->onClick.removeAllListeners();
    Weak<CameraSave> self(this);
    Weak<Image> img = videoShutter_;
    Weak<GameObject> full = videoFull_;
    shutter->onClick.addListener([self, img, full] {
      if (self && img && full) self->TakeVideo(img.get(), full.get());
    });
  }
  if (Image* img = videoShutter_.get()) img->setSprite(picture("play"));
}

Routine CameraSave::saveT(Weak<CamVideo> cv, int w, int h) {
  std::string folder;
  int written = 0;
  if (CamVideo* v = cv.get()) {
    v->stopWriter();
    folder = v->persistentDataPath;
    written = v->savingFrameNumber;
    destroy(v);
  }
  // The ring follows the whole wait: reading the frames back fills its first part, the
  // encoding the rest.
  Weak<CameraSave> self(this);
  if (Loading* loading = l.get()) {
    loading->setProgress(0, 0);
    loading->updateThis([self] {
      if (self) self->cleanUpRecording();
    });
  }
  auto frames = std::make_shared<std::vector<Frame>>();
  const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  for (int i = 0; i < written; ++i) {
    const std::string path = folder + "/frame" + std::to_string(i) + ".raw";
    auto raw = readFile(path, pixels * 3);
    if (!raw || raw->size() != pixels * 3) break;  // a missing frame ends the reading
    Frame f;
    f.Width = w;
    f.Height = h;
    f.Data.resize(pixels);
    for (std::size_t p = 0; p < pixels; ++p)
      f.Data[p] = {static_cast<std::uint8_t>((*raw)[p * 3]), static_cast<std::uint8_t>((*raw)[p * 3 + 1]),
                   static_cast<std::uint8_t>((*raw)[p * 3 + 2]), 255};
    if (Loading* loading = l.get())
      loading->setProgress(0, kReadShare * static_cast<float>(i + 1) / static_cast<float>(written));
    co_await nextFrame();
    frames->push_back(std::move(f));
  }
  co_await nextFrame();

  auto state = std::make_shared<EncodeState>();
  workerCancel_ = std::make_shared<std::atomic<bool>>(false);
  const std::string out = Paths::persistentDataPath() + "/" +
                          Album::fileName(std::chrono::system_clock::now(), ".gif");
  Weak<Loading> wl = l;
  auto cancel = workerCancel_;
  GifOptions options;
  options.delay = 7;  // 70 ms
  options.repeat = 0;  // loop forever
  options.quality = static_cast<int>(Config::getInt("capture.gif_quality", 4));
  // The worker touches only the frames, the state and the cancel flag.
  encodeThread_ = std::thread([frames, state, cancel, out, options] {
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
    Status s = GifEncoder(options).encode(*frames, out, [state](float f) { state->progress = f; }, cancel.get());
    if (s) state->path = out;
    else state->error = s.error();
    state->ok = static_cast<bool>(s);
    state->finished = true;
  });
  startRoutine(this, SaveVidFile());
  while (!state->finished) {
    if (Loading* ld = wl.get()) ld->setProgress(0, kReadShare + (1.0f - kReadShare) * state->progress);
    co_await nextFrame();
  }
  if (encodeThread_.joinable()) encodeThread_.join();
  if (state->ok) Saved(0, state->path);
  else {
    log::warn("GIF not made: {}", state->error);
    NotificationManager::notifyOrLog(CaptureTexts::notSaved(Prefs::getInt("Lang"), state->error));
    std::error_code ec;
    std::filesystem::remove(out, ec);
    if (Loading* ld = wl.get()) ld->stop();
    else cleanUpRecording();
  }
}

void CameraSave::Saved(int, const std::string& path) {
  if (Loading* loading = l.get()) loading->stop();
  vidPath = path;
  saved = true;
}

Routine CameraSave::SaveVidFile() {
  co_await until([this] { return saved.load(); });
  saved = false;
  auto bytes = readFile(vidPath, 512u << 20);
  log::info("SAVING GIF");
  if (bytes) lastSaved = Album::saveAndNotify(*bytes, ".gif");
  else NotificationManager::notifyOrLog(CaptureTexts::notSaved(Prefs::getInt("Lang"), bytes.error()));
  std::error_code ec;
  std::filesystem::remove(vidPath, ec);
  if (!l) cleanUpRecording();  // without a loading ring nothing else ends the recording
}

void CameraSave::cleanUpRecording() {
  std::error_code ec;
  std::filesystem::remove_all(Paths::persistentDataPath() + "/" + CamVideo::kFolderName, ec);
  SeeEverything();
  if (Button* shutter = check.get()) shutter->setInteractable(true);
  if (view && view->gameObject()->childCount() > 0) view->gameObject()->child(0)->setActive(true);
  Time::setTargetFrameRate(kIdleFrameRate);
  recording_ = false;
  encoding_ = false;
}
