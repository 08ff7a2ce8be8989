/*
 * Adds the script command `capture`: one lambda turns the arguments into a Capture, the other runs
 * photo() or animation() on it. Both step the app themselves before they read the screen, and
 * return an error text, or an empty one once the picture is written.
 */
#include "src/capture/capture_commands.h"

#include "engine/app/app.h"
#include "engine/app/script.h"
#include "engine/base/log.h"
#include "engine/io/image_codec.h"
#include "engine/scene/screen.h"
#include "src/capture/cam_video.h"
#include "src/capture/gif_encoder.h"
#include "src/capture/offscreen_shot.h"

#include <string>

namespace CaptureCommands {
namespace {

struct Capture {
  std::string path;
  bool gif = false;
  int scale = 1;
  bool clear = false;
};

// The size test comes first because size() is unsigned: "a" against ".gif" would wrap 1 - 4 into a
// huge position. Case counts, so "x.GIF" does not match.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string photo(const Capture& c) {
  engine::App::requestRedraw();
  engine::App::step();
  // Scale 1 without `clear` reads the window just drawn; anything else is drawn offscreen.
  engine::Result<engine::ImageData> image = c.scale > 1 || c.clear ? OffscreenShot::take(c.scale, c.clear)
                                                                     : engine::Result<engine::ImageData>(engine::App::readScreen());
  if (!image) return "no photo: " + image.error();
  if (engine::Status s = engine::writePngFile(c.path, *image); !s) return "cannot write " + c.path + ": " + s.error();
  engine::log::info("photo written to {}", c.path);
  return {};
}

std::string animation(const Capture& c) {
  const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  const CamVideo::Geometry g = CamVideo::geometry(screen, screen);
  constexpr int kFrames = 61;
  std::vector<Frame> frames;
  for (int i = 0; i < kFrames; ++i) {
    // A headless step is 1/24 s: 12 steps make 7 frames of 1/14 s.
    for (int k = i * 12 / 7; k < (i + 1) * 12 / 7; ++k) {
      // Integer division shares the steps out unevenly: frames 0 to 6 take 1, 2, 2, 1, 2, 2 and 2,
      // 12 in all, so rounding never adds up.
      engine::App::requestRedraw();
      engine::App::step();
    }
    const std::vector<std::uint8_t> raw = CamVideo::scaleFrame(engine::App::readScreen(), g.r, g.w, g.h, g.scale);
    Frame f;
    f.Width = g.w;
    f.Height = g.h;
    // Three bytes per pixel come in; encode() refuses the frames unless this count equals Width x
    // Height.
    f.Data.resize(raw.size() / 3);
    for (std::size_t p = 0; p < f.Data.size(); ++p) f.Data[p] = {raw[p * 3], raw[p * 3 + 1], raw[p * 3 + 2], 255};
    frames.push_back(std::move(f));
  }
  GifOptions options;
  if (engine::Status s = GifEncoder(options).encode(frames, c.path); !s) return "cannot write " + c.path + ": " + s.error();
  engine::log::info("GIF of {} frames ({} x {}) written to {}", frames.size(), g.w, g.h, c.path);
  return {};
}

}  // namespace

void registerAll() {
  engine::Script::addCommand(
      {.name = "capture",
       .usage = "FILE [SCALE] [clear]",
       .doc = "keep the screen as FILE.png (SCALE times the window's size, clear: no background) or 61 frames as FILE.gif",
       .frames = "1 (PNG), 105 (GIF)",
       .arity = {1, 3}},
      [](engine::ScriptArgs& a) {
        Capture c;
        c.path = a.text(0);
        c.gif = endsWith(c.path, ".gif");
        if (!c.gif && !endsWith(c.path, ".png")) a.fail("FILE must end in .png or .gif");
        // SCALE and `clear` may come in either order; a later number replaces an earlier one.
        for (std::size_t i = 1; i < a.size(); ++i) {
          if (a.text(i) == "clear") c.clear = true;
          else c.scale = static_cast<int>(a.whole(i, 1, OffscreenShot::kMaxScale));
        }
        // An explicit scale of 1 passes for a GIF, since it equals the default.
        if (c.gif && (c.clear || c.scale != 1)) a.fail("a GIF is always of the window as it is");
        return c;
      },
      [](const Capture& c) { return c.gif ? animation(c) : photo(c); });
}

}  // namespace CaptureCommands
