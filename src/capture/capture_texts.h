#pragma once
// The capture's notification cards in the eight interface languages (index: the stored
// "Lang"; anything outside 1..7 reads as English). The path and the reason come from the
// system and stay as they are.

#include <string>

namespace CaptureTexts {

// "Saved to PATH".
std::string savedTo(int lang, const std::string& path);
// "Not saved: REASON".
std::string notSaved(int lang, const std::string& reason);

}  // namespace CaptureTexts
