#pragma once
// Ending the program's process once a run is over, without taking apart what the operating
// system takes back anyway. Tearing down the GL context alone costs tens of milliseconds
// after the last frame: llvmpipe unmaps every texture's storage one by one while its threads
// still run. An ending process gives all its memory back at once.
//
// How to use it: set AppConfig::endsProcess, so App::run leaves its window and GL context
// standing, then finish the program's own work and `return endProcess(status);` from main.
// In sanitizer builds nothing is skipped (leak checks must see everything that stays), and
// endProcess only returns the status.

namespace engine {

// Whether endProcess ends the process itself (false in sanitizer builds).
bool endProcessSkipsTearDown();

// Flushes the logs and the standard streams, then ends the process with `status` without
// running static destructors or freeing memory. Call it only once everything that must last
// is written and closed: App::run has saved the settings and shut the engine's modules down
// (stored settings closed, downloads and encoders ended) before it returns. Where the
// tear-down is kept it returns `status`.
int endProcess(int status);

}  // namespace engine
