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

// The cards after an export or an import. The path, the name and the reason come from the
// system and stay as they are.
std::string exportedTo(int lang, const std::string& path);     // "Saved to PATH"
std::string notExported(int lang, const std::string& reason);  // "Not exported: REASON"
std::string imported(int lang, const std::string& name);       // "Imported "NAME""
std::string notImported(int lang, const std::string& reason);  // "Not imported: REASON"

}  // namespace SaveTexts
