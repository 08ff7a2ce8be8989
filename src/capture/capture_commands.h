#pragma once
// Script commands of capture (docs/scripts.md):
//   capture FILE.png [SCALE] [clear]   the screen as a photo: at SCALE times the window's size
//                                      (drawn offscreen), with `clear` on a clear background
//   capture FILE.gif                   61 frames of the living portrait, 1/14 s apart, at most
//                                      600 high, as a looping GIF (70 ms a frame)
// `vellory render` runs these headless after loading a saved slot.

namespace CaptureCommands {

// Registers the commands with Script (safe to call more than once).
void registerAll();

}  // namespace CaptureCommands
