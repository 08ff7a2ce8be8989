#pragma once
// PortableSlot: one saved portrait as a portable ".vellory" file (docs/saves.md has the
// format): a small JSON document with the slot's name, notes and entries, and the uploaded
// pictures its records name (a clothes pattern, an uploaded background), base64. Reading is
// a pure function over the file's bytes that checks everything it takes: a file that is
// damaged, too large or holds anything unexpected is refused with a message, and nothing
// of it is used.

#include "engine/base/result.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace PortableSlot {

inline constexpr std::string_view kFormat = "vellory-portrait";
inline constexpr int kVersion = 1;
inline constexpr std::size_t kMaxFileBytes = 12u << 20;
inline constexpr std::size_t kMaxPictureBytes = 4u << 20;
inline constexpr std::size_t kMaxPictures = 2;
inline constexpr std::size_t kMaxNameBytes = 240;
inline constexpr std::size_t kMaxNotesBytes = 8000;
inline constexpr std::size_t kMaxRecordBytes = 64u * 1024;
inline constexpr float kMaxNumber = 1e6f;

// An entry of the slot without its number: an item key ("ir"), an earlier key of a particle
// effect ("particle_snow") or a face entry ("HE" ... "Wr").
struct Entry {
  std::string key;
  std::variant<float, std::string> value;
};

// A picture file a record names: the path as the record holds it, and the file's bytes.
struct Picture {
  std::string path;
  std::string bytes;
};

struct Slot {
  std::string name, notes;
  std::vector<Entry> entries;
  std::vector<Picture> pictures;
};

// The file's text.
std::string write(const Slot& slot);
// The slot in the file's bytes, or why it is refused.
engine::Result<Slot> read(std::string_view bytes);

// The paths of the uploaded pictures the entries name: the clothes pattern (the last field
// of a clothes record of five fields or more) and an uploaded background ("P!" + path).
std::vector<std::string> picturePaths(const std::vector<Entry>& entries);
// The entries with every record naming `from` naming `to` instead.
void replacePath(std::vector<Entry>& entries, const std::string& from, const std::string& to);

}  // namespace PortableSlot
