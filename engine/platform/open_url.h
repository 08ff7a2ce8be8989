#pragma once
// Opening an address in the system's browser (links in labels).

#include <string>

namespace engine {

// Asks the system to open `url` in its browser. Only http, https and mailto addresses are
// handed on; others are refused with a warning. Without a display (headless runs, tests)
// nothing is launched. Every address asked for is logged as "opening <url>" and remembered.
// Returns whether the address was handed to the system (or would have been, headless).
bool openURL(const std::string& url);
// The last address openURL accepted, empty when none (the state dump and tests).
const std::string& lastOpenedURL();

}  // namespace engine
