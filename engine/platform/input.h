#pragma once
// Touches and the mouse. Positions are screen pixels with the origin at the bottom left. The
// mouse acts as touch 0 while no finger is down. Events arrive between frames (from SDL or
// from a script); beginFrame() turns them into this frame's touch phases, at most one
// began/ended change per touch per frame so that a quick tap is never lost.
// Tap count: a touch that begins within kMultiTapSeconds of the previous touch's beginning
// and within kMultiTapPixels of it counts one more than that touch.

#include "engine/base/math.h"

#include <string>
#include <vector>

union SDL_Event;

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Keys that edit text in a focused input field (the platform maps its shortcuts onto them).
// Tab moves the focus between controls; fields take no tab characters.
enum class TextKey { Backspace, Delete, Left, Right, Up, Down, Home, End, Enter, Escape, SelectAll, Copy, Cut, Paste, Tab };

// One step of text entry, in the order the platform reported them.
struct TextEvent {
  enum class Kind {
    Commit,       // `text` was typed (or committed by the input method)
    Composition,  // the input method's unfinished text is now `text` ("" ends it)
    Key,          // an editing key
  };
  Kind kind = Kind::Commit;
  std::string text;              // UTF-8
  int cursor = 0;                // Composition: the caret within it, in characters
  TextKey key = TextKey::Enter;  // Key
  bool shift = false;            // Key: extends the selection
};

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};
  float deltaTime = 0;
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static constexpr double kMultiTapSeconds = 0.3;
  static constexpr float kMultiTapPixels = 60.0f;

  static int touchCount();
  static Touch getTouch(int index);
  static const std::vector<Touch>& touches();

  static Vec2 mousePosition();
  static bool getMouseButton(int button);
  static bool getMouseButtonDown(int button);
  static bool getMouseButtonUp(int button);
  // Wheel movement of this frame (positive = away from the user).
  static float scrollDelta();

  // Feeding, from the platform events or a script. `time` is the frame clock in seconds.
  static void pointerDown(int pointerId, Vec2 position);
  static void pointerMove(int pointerId, Vec2 position);
  static void pointerUp(int pointerId, Vec2 position);
  static void pointerCancel(int pointerId);
  static void scroll(float delta);
  // Applies queued events for the frame starting at `time`.
  static void beginFrame(double time);
  // True when events are queued that the next frame will apply.
  static bool hasPendingEvents();

  // ---- Text entry ----
  // This frame's text events (queued ones move here in beginFrame).
  static const std::vector<TextEvent>& textEvents();
  static void textInput(std::string utf8);
  static void textComposition(std::string utf8, int cursor);
  static void textKey(TextKey key, bool shift = false);
  // Feeds SDL's text input, text editing and key-down events (others are ignored); editing
  // keys and the clipboard shortcuts (Ctrl or Cmd with A, C, X, V) become text keys.
  static void feedTextEvent(const SDL_Event& event);
  // Asks the platform for text entry (the on-screen keyboard, the input method placed at the
  // field's screen rectangle) or ends it.
  static void startTextInput(Rect screenRect);
  static void stopTextInput();
  static bool isTextInputActive();
  // The system clipboard; a process-local one when the platform has none (no video).
  static std::string clipboardText();
  static void setClipboardText(const std::string& utf8);
};

}  // namespace engine
