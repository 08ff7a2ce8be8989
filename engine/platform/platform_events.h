#pragma once
// The platform's events turned into input: the mouse acts as pointer 0, fingers take the
// lowest free pointer id from 0 up, positions become screen pixels with the origin at the
// bottom left; the wheel, text entry and keys go to Input as well, and a change of the window
// asks for a redraw. What the app itself must act on is handed to it as an AppEvent.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

class Window;

enum class AppEvent {
  Quit,
  Pause,   // the app went to the background or the window was minimised
  Resume,  // back in the foreground, shown or restored
  Exposed,  // the window's pixels on screen may be lost (shown, uncovered, resized): show it whole
};

class PlatformEvents {
 public:
  explicit PlatformEvents(const Window& window) : window_(window) {}

  // Handles every queued event; `onAppEvent` hears those meant for the app, in order. Pause
  // and Resume alternate: a second minimise while paused is not passed on.
  void poll(const std::function<void(AppEvent)>& onAppEvent);
  // Sleeps until an event is queued or `milliseconds` pass.
  static void wait(int milliseconds);

 private:
  struct Event;
  void handle(const Event& event, const std::function<void(AppEvent)>& onAppEvent);
  void setPaused(bool paused, const std::function<void(AppEvent)>& onAppEvent);
  int fingerPointer(std::int64_t finger, bool allocate);

  const Window& window_;
  std::vector<std::optional<std::int64_t>> fingers_;  // index: pointer id
  bool paused_ = false;
};

}  // namespace engine
