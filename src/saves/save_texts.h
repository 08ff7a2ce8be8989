#pragma once
// The texts of the save and load screens and the notes editor, in the eight interface
// languages (index: the stored "Lang"; anything outside 1..7 reads as English).

#include <string>

namespace SaveTexts {

// The new-portrait panel.
struct NewPortrait {
  std::string placeholder, notes, cancel, title;
};
NewPortrait newPortrait(int lang);

// The load panel's load, rewrite and cancel labels.
struct LoadPanel {
  std::string load, update, cancel;
};
LoadPanel loadPanel(int lang);

// The notes editor's title.
std::string notesTitle(int lang);

// The page's save control, the load panel's delete, export and import controls.
std::string saveLabel(int lang);
std::string deleteLabel(int lang);
std::string exportLabel(int lang);
std::string importLabel(int lang);

}  // namespace SaveTexts
