/*
 * Collects pointer, wheel and text events as they arrive and turns them into a steady picture of
 * one frame. The feeding methods only append to queues in State; beginFrame() moves wheel and text
 * input over to this frame and applies pointer events to the touch list and the mouse. The getters
 * read what beginFrame() left, so their answers hold still until it runs again. The text entry and
 * clipboard methods act at once and go to SDL only when its video subsystem is running.
 */
#include "engine/platform/input.h"

#include "engine/base/engine_context.h"

#include <SDL.h>

#include <algorithm>
#include <deque>

namespace engine {
namespace {

enum class EventKind { Down, Move, Up, Cancel };

// A pointer event waiting for beginFrame(). Pointer id 0 also drives the mouse fields.
struct Event {
  EventKind kind;
  int id;
  Vec2 position;
};

// All input state, held by the current EngineContext, so switching the context switches queues,
// touches and mouse together.
struct State {
  static constexpr ContextSlot kSlot = ContextSlot::Input;
  std::deque<Event> queue;
  std::vector<Touch> touches;
  std::vector<double> beganAt;  // parallel to touches
  double lastFrameTime = 0;
  // Far enough in the past that the first touch cannot continue a tap series.
  double lastTapTime = -1e9;
  Vec2 lastTapPosition{0.0f};
  int lastTapCount = 0;
  float scrollQueued = 0, scrollThisFrame = 0;
  Vec2 mouse{0.0f};
  // The button now and as the previous frame left it; the two together give the pressed and
  // released edges.
  bool mouseDown = false, mouseWasDown = false;
  std::vector<TextEvent> textQueued, textThisFrame;
  bool textInputActive = false;
  std::string localClipboard;  // the clipboard when there is no video (headless)
};

bool haveVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

State& state() { return EngineContext::current().state<State>(); }

// Returns an index into touches, or -1. The index holds only until the list is next changed.
int findTouch(int id) {
  auto& t = state().touches;
  for (std::size_t i = 0; i < t.size(); ++i)
    if (t[i].fingerId == id) return static_cast<int>(i);
  return -1;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(state().touches.size()); }

Touch Input::getTouch(int index) {
  const auto& t = state().touches;
  // An index out of range gives a default Touch, whose phase is Began, so the phase alone does not
  // show that a touch exists.
  return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}

const std::vector<Touch>& Input::touches() { return state().touches; }

Vec2 Input::mousePosition() { return state().mouse; }
bool Input::getMouseButton(int button) { return button == 0 && state().mouseDown; }
// True for the one frame in which the press was applied, since the next beginFrame() copies
// mouseDown into mouseWasDown.
bool Input::getMouseButtonDown(int button) { return button == 0 && state().mouseDown && !state().mouseWasDown; }
bool Input::getMouseButtonUp(int button) { return button == 0 && !state().mouseDown && state().mouseWasDown; }
float Input::scrollDelta() { return state().scrollThisFrame; }

void Input::pointerDown(int id, Vec2 p) { state().queue.push_back({EventKind::Down, id, p}); }
void Input::pointerMove(int id, Vec2 p) { state().queue.push_back({EventKind::Move, id, p}); }
void Input::pointerUp(int id, Vec2 p) { state().queue.push_back({EventKind::Up, id, p}); }
void Input::pointerCancel(int id) { state().queue.push_back({EventKind::Cancel, id, {}}); }
void Input::scroll(float delta) { state().scrollQueued += delta; }
bool Input::hasPendingEvents() {
  return !state().queue.empty() || state().scrollQueued != 0 || !state().textQueued.empty();
}

void Input::beginFrame(double time) {
  State& s = state();
  const float dt = static_cast<float>(time - s.lastFrameTime);
  s.lastFrameTime = time;
  s.scrollThisFrame = s.scrollQueued;
  s.scrollQueued = 0;
  s.textThisFrame = std::move(s.textQueued);
  // A moved-from vector is only promised to be in a valid state, so it is emptied explicitly
  // before new events are added.
  s.textQueued.clear();
  // Must come before the events are applied, or a press or release in this frame would leave no
  // difference to detect.
  s.mouseWasDown = s.mouseDown;

  // Touches that ended last frame are gone; the rest are stationary until an event moves them.
  for (std::size_t i = 0; i < s.touches.size();) {
    const TouchPhase p = s.touches[i].phase;
    if (p == TouchPhase::Ended || p == TouchPhase::Canceled) {
      // Both vectors lose the same index to stay parallel, and i is not advanced because the next
      // touch has moved into its place.
      s.touches.erase(s.touches.begin() + static_cast<long>(i));
      s.beganAt.erase(s.beganAt.begin() + static_cast<long>(i));
    } else {
      s.touches[i].phase = TouchPhase::Stationary;
      s.touches[i].deltaPosition = Vec2(0.0f);
      s.touches[i].deltaTime = dt;
      ++i;
    }
  }

  // Apply events in order; a touch changes phase (began/ended) at most once per frame, and
  // the events after such a change wait for the next frame.
  std::vector<int> changed;
  // With Down, Up, Down queued for one pointer, this frame applies the first Down and puts the
  // rest here. The next frame applies Up and holds back the last Down, which the third frame
  // applies once the ended touch has been removed.
  std::deque<Event> later;
  while (!s.queue.empty()) {
    Event e = s.queue.front();
    s.queue.pop_front();
    const bool blocked = std::find(changed.begin(), changed.end(), e.id) != changed.end();
    if (blocked) {
      later.push_back(e);
      continue;
    }
    const int index = findTouch(e.id);
    // Events held back above do not get here, so the mouse position does not run ahead of its
    // button.
    if (e.id == 0) s.mouse = e.position;
    switch (e.kind) {
      case EventKind::Down: {
        if (index >= 0) break;  // already down
        Touch t;
        t.fingerId = e.id;
        t.position = e.position;
        t.phase = TouchPhase::Began;
        t.deltaTime = dt;
        // Time is measured from the previous touch's beginning, and the finger's id plays no part.
        // Touches at 1.00, 1.20 and 1.45 s on one spot count 1, 2 and 3, the gaps being 0.20 and
        // 0.25 s; one more at 1.80 s comes 0.35 s later and starts again at 1.
        const bool series = time - s.lastTapTime < kMultiTapSeconds &&
                            glm::distance(e.position, s.lastTapPosition) <= kMultiTapPixels;
        t.tapCount = series ? s.lastTapCount + 1 : 1;
        s.lastTapTime = time;
        s.lastTapPosition = e.position;
        s.lastTapCount = t.tapCount;
        s.touches.push_back(t);
        s.beganAt.push_back(time);
        if (e.id == 0) s.mouseDown = true;
        changed.push_back(e.id);
        break;
      }
      case EventKind::Move:
        if (index < 0) break;  // hover: only the mouse position changes
        // Deltas add up over the frame and need the old position, so this precedes the assignment
        // below. Moves from x = 10 to 14 and then 20 give a delta of 10.
        s.touches[index].deltaPosition += e.position - s.touches[index].position;
        s.touches[index].position = e.position;
        // A touch that began in this frame stays Began even if it also moved, so that its
        // beginning is still reported.
        if (s.touches[index].phase != TouchPhase::Began) s.touches[index].phase = TouchPhase::Moved;
        break;
      case EventKind::Up:
      case EventKind::Cancel:
        if (index < 0) break;
        // A cancel carries no position, so the touch keeps its last one.
        if (e.kind == EventKind::Up) {
          s.touches[index].deltaPosition += e.position - s.touches[index].position;
          s.touches[index].position = e.position;
        }
        // The touch stays in the list for this frame so that its end can be seen; the next
        // beginFrame() removes it.
        s.touches[index].phase = e.kind == EventKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        if (e.id == 0) s.mouseDown = false;
        changed.push_back(e.id);
        break;
    }
  }
  // The held-back events keep their order, and hasPendingEvents() stays true until they are
  // applied.
  s.queue = std::move(later);
}

const std::vector<TextEvent>& Input::textEvents() { return state().textThisFrame; }

void Input::textInput(std::string utf8) {
  TextEvent e;
  e.kind = TextEvent::Kind::Commit;
  e.text = std::move(utf8);
  state().textQueued.push_back(std::move(e));
}

void Input::textComposition(std::string utf8, int cursor) {
  TextEvent e;
  e.kind = TextEvent::Kind::Composition;
  e.text = std::move(utf8);
  e.cursor = cursor;
  state().textQueued.push_back(std::move(e));
}

void Input::textKey(TextKey key, bool shift) {
  TextEvent e;
  e.kind = TextEvent::Kind::Key;
  e.key = key;
  e.shift = shift;
  state().textQueued.push_back(std::move(e));
}

void Input::feedTextEvent(const SDL_Event& e) {
  if (e.type == SDL_TEXTINPUT) {
    textInput(e.text.text);
    return;
  }
  if (e.type == SDL_TEXTEDITING) {
    textComposition(e.edit.text, e.edit.start);
    return;
  }
  if (e.type != SDL_KEYDOWN) return;
  const Uint16 mod = e.key.keysym.mod;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  // Ctrl and Cmd are both accepted, whatever the platform.
  const bool command = (mod & (KMOD_CTRL | KMOD_GUI)) != 0;
  switch (e.key.keysym.sym) {
    case SDLK_BACKSPACE: textKey(TextKey::Backspace, shift); break;
    case SDLK_DELETE: textKey(TextKey::Delete, shift); break;
    case SDLK_LEFT: textKey(TextKey::Left, shift); break;
    case SDLK_RIGHT: textKey(TextKey::Right, shift); break;
    case SDLK_UP: textKey(TextKey::Up, shift); break;
    case SDLK_DOWN: textKey(TextKey::Down, shift); break;
    case SDLK_HOME: textKey(TextKey::Home, shift); break;
    case SDLK_END: textKey(TextKey::End, shift); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: textKey(TextKey::Enter, shift); break;
    case SDLK_ESCAPE: textKey(TextKey::Escape, shift); break;
    case SDLK_TAB: textKey(TextKey::Tab, shift); break;
    // Without the modifier the letter is ignored here, since typed text arrives separately as
    // SDL_TEXTINPUT.
    case SDLK_a: if (command) textKey(TextKey::SelectAll); break;
    case SDLK_c: if (command) textKey(TextKey::Copy); break;
    case SDLK_x: if (command) textKey(TextKey::Cut); break;
    case SDLK_v: if (command) textKey(TextKey::Paste); break;
    default: break;
  }
}

void Input::startTextInput(Rect r) {
  // Set before the video check, so that headless runs also report text entry as active.
  state().textInputActive = true;
  if (!haveVideo()) return;
  // SDL wants window coordinates with the origin at the top left.
  SDL_Rect rect{static_cast<int>(r.x), 0, static_cast<int>(r.width), static_cast<int>(r.height)};
  if (SDL_Window* w = SDL_GL_GetCurrentWindow()) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    const float sx = dw > 0 ? static_cast<float>(ww) / static_cast<float>(dw) : 1.0f;
    const float sy = dh > 0 ? static_cast<float>(wh) / static_cast<float>(dh) : 1.0f;
    // Flips y and scales pixels to window units. With a 1600x1200 drawable in an 800x600 window
    // both scales are 0.5, so a field at (100, 200) sized 400x60 becomes x 50, y (1200 - 200 - 60)
    // * 0.5 = 470, size 200x30.
    rect = {static_cast<int>(r.x * sx), static_cast<int>((static_cast<float>(dh) - r.y - r.height) * sy),
            static_cast<int>(r.width * sx), static_cast<int>(r.height * sy)};
  }
  SDL_SetTextInputRect(&rect);
  SDL_StartTextInput();
}

void Input::stopTextInput() {
  state().textInputActive = false;
  if (haveVideo()) SDL_StopTextInput();
}

bool Input::isTextInputActive() { return state().textInputActive; }

std::string Input::clipboardText() {
  if (haveVideo()) {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL allocated the text, so it is copied first and then released with SDL's own function.
    SDL_free(text);
    return out;
  }
  return state().localClipboard;
}

void Input::setClipboardText(const std::string& utf8) {
  if (haveVideo() && SDL_SetClipboardText(utf8.c_str()) == 0) return;
  state().localClipboard = utf8;
}

}  // namespace engine
