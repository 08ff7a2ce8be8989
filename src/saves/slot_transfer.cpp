/*
 * Copies one saved slot between the stored settings and a portable file, in both directions.
 * Export gathers the slot's name, notes and entries from Prefs, attaches the picture files those
 * entries point at and writes everything as one text. Import parses such a text, stores the
 * pictures as new files, redirects the entries to them and commits the values through SaveManager.
 * Both walk entryKeys(): export to know what to read, import to know what to clear. A stored key
 * is the slot number followed by the entry's key, except the name, which is "SAVE" followed by the
 * number.
 */
#include "src/saves/slot_transfer.h"

#include "engine/base/log.h"
#include "engine/io/paths.h"
#include "engine/io/prefs.h"
#include "src/core/item_type.h"
#include "src/core/kind_registry.h"
#include "src/core/vlr_utils.h"
#include "src/saves/portable_slot.h"
#include "src/saves/save_manager.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <system_error>

namespace SlotTransfer {
namespace {

namespace fs = std::filesystem;
using engine::makeError;
using engine::Prefs;

// The keys of a slot's entries other than its name and notes.
std::vector<std::string> entryKeys() {
  std::vector<std::string> keys;
  for (itemType it : allItemTypes()) {
    const std::string key(kinds::of(it).key());
    keys.push_back(key);
    // A kind may be stored under a legacy spelling as well, so both go in the list: export finds
    // whichever the slot has, and import clears both.
    if (const std::string legacy = VLRUtils::ToLegacyString(key); !legacy.empty()) keys.push_back(legacy);
  }
  for (const char* face : SaveManager::kFaceEntries) keys.emplace_back(face);
  return keys;
}

// These four are read as floats and the other keys as strings, so a new entry stored as a float
// has to be added here for export to read it by the right type.
bool isNumberEntry(const std::string& key) { return key == "HE" || key == "VE" || key == "VN" || key == "SN"; }

}  // namespace

std::string exportFolder() { return engine::Paths::persistentDataPath() + "/exports"; }

// For slot 3, "Ada/Eve" becomes "Ada_Eve-3.vellory" and an empty name gives "portrait-3.vellory".
std::string exportFileName(const std::string& name, int p) {
  std::string out;
  // Bytes from 0x80 up pass unchanged, which keeps UTF-8 letters. The unsigned char keeps the
  // argument of isalnum in the range it is defined for.
  for (unsigned char c : name.substr(0, 60)) out += std::isalnum(c) || c == ' ' || c == '-' || c >= 0x80 ? static_cast<char>(c) : '_';
  return (out.empty() ? std::string("portrait") : out) + "-" + std::to_string(p) + ".vellory";
}

engine::Status exportSlot(int p, const std::string& file, std::string* notes) {
  if (!SaveManager::occupied(p)) return makeError("slot " + std::to_string(p) + " holds no portrait");
  const std::string n = std::to_string(p);
  PortableSlot::Slot slot;
  slot.name = Prefs::getString("SAVE" + n);
  slot.notes = Prefs::getString(n + "NOTES");
  std::set<std::string> seen;
  for (const std::string& key : entryKeys()) {
    // The set drops a key that is listed twice, as when a legacy spelling equals the current one;
    // keys the slot lacks are skipped.
    if (!Prefs::hasKey(n + key) || !seen.insert(key).second) continue;
    if (isNumberEntry(key)) slot.entries.push_back({key, Prefs::getFloat(n + key)});
    else slot.entries.push_back({key, Prefs::getString(n + key)});
  }
  for (const std::string& path : PortableSlot::picturePaths(slot.entries)) {
    std::error_code ec;
    std::string why;
    if (!fs::is_regular_file(path, ec)) {
      why = "is gone";
    } else if (auto bytes = engine::readFile(path, PortableSlot::kMaxPictureBytes)) {
      // The original path travels with the bytes, because import uses it to find the entries to
      // redirect.
      slot.pictures.push_back({path, std::move(*bytes)});
      continue;
    } else {
      why = "cannot be read (" + bytes.error() + ")";
    }
    engine::log::warn("export of slot {}: the picture {} {}; the file goes without it", p, path, why);
    if (notes) *notes += "the picture " + path + " " + why + "; ";
  }
  const std::string text = PortableSlot::write(slot);
  // This is the limit importSlot reads with, checked before the target is touched.
  if (text.size() > PortableSlot::kMaxFileBytes) return makeError("the portrait is too large for a portrait file");
  std::error_code ec;
  if (const fs::path parent = fs::path(file).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
  return engine::writeFileAtomically(file, text);
}

engine::Result<int> importSlot(const std::string& file) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) return makeError("there is no file " + file);
  // fs::status follows symbolic links, so a link to a regular file passes while a folder or a pipe
  // does not.
  if (status.type() != fs::file_type::regular) return makeError(file + " is not a file");
  auto bytes = engine::readFile(file, PortableSlot::kMaxFileBytes);
  if (!bytes) return makeError(bytes.error());
  auto read = PortableSlot::read(*bytes);
  if (!read) return makeError(file + ": " + read.error());
  PortableSlot::Slot slot = std::move(*read);

  const int p = SaveManager::getNext();
  const std::string n = std::to_string(p);
  // The pictures first, under names of their own; removed again when the commit fails.
  const fs::path folder = fs::path(engine::Paths::persistentDataPath()) / "imported";
  std::vector<std::string> written;
  auto undo = [&written] {
    std::error_code e;
    for (const std::string& w : written) fs::remove(w, e);
  };
  if (!slot.pictures.empty()) fs::create_directories(folder, ec);
  for (std::size_t i = 0; i < slot.pictures.size(); ++i) {
    const PortableSlot::Picture& picture = slot.pictures[i];
    // The extension follows the leading bytes, not the old file name; what does not start like a
    // PNG is stored as ".jpg".
    const std::string extension = picture.bytes.starts_with("\x89PNG") ? ".png" : ".jpg";
    // The index keeps two pictures with equal bytes, and so equal hashes, under separate names.
    const std::string target =
        (folder / (n + "-" + std::to_string(std::hash<std::string>{}(picture.bytes) % 1000000007u) + "-" +
                   std::to_string(i) + extension))
            .string();
    if (auto w = engine::writeFileAtomically(target, picture.bytes); !w) {
      undo();
      return makeError("the picture could not be stored: " + w.error());
    }
    written.push_back(target);
    PortableSlot::replacePath(slot.entries, picture.path, target);
  }

  SaveManager::SlotWrite w;
  w.slot = p;
  // Entries an earlier slot of this number left behind go in the same commit.
  for (const std::string& key : entryKeys()) w.removals.push_back(n + key);
  w.removals.push_back(n + "NOTES");
  w.values.emplace_back("SAVE" + n, slot.name);
  if (!slot.notes.empty()) w.values.emplace_back(n + "NOTES", slot.notes);
  for (const PortableSlot::Entry& e : slot.entries) {
    if (const float* f = std::get_if<float>(&e.value)) w.values.emplace_back(n + e.key, *f);
    else w.values.emplace_back(n + e.key, std::get<std::string>(e.value));
  }
  const int count = Prefs::getInt("SAVEn");
  // The count only grows: with a count of 3, slot 3 makes it 4, while a free slot 1 leaves it at
  // 3.
  if (p >= count) w.values.emplace_back("SAVEn", p + 1);
  if (!SaveManager::commit(w)) {
    // Refused means nothing changed: the values leave memory too, or a later write of the
    // settings would store a slot whose pictures are gone.
    for (const auto& [key, value] : w.values) Prefs::deleteKey(key);
    // The loop above also deleted the count if this import had raised it, so the old one is put
    // back. Where it was 0 and the key is now gone, it stays absent.
    if (Prefs::hasKey("SAVEn") || count != 0) Prefs::setInt("SAVEn", count);
    undo();
    return makeError("the stored settings could not be written");
  }
  engine::log::info("imported {} as slot {}", file, p);
  return p;
}

}  // namespace SlotTransfer
