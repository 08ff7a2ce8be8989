/*
 * Turns a slot into JSON text and back. write puts out what it is given, while read checks size,
 * syntax, header, entries and pictures in that order and returns at the first failure, so a caller
 * gets a full slot or an error. picturePaths ties the two lists together: read accepts a picture
 * only if an entry names its path. replacePath finds paths in the same two kinds of record,
 * clothes and background, so a change to either record's layout has to reach both functions.
 */
#include "src/saves/portable_slot.h"

#include "engine/io/image_codec.h"
#include "src/assets/wallet_cipher.h"
#include "src/core/item_type.h"
#include "src/core/kind_registry.h"
#include "src/core/vlr_utils.h"
#include "src/saves/save_manager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

namespace PortableSlot {
namespace {

using Json = nlohmann::ordered_json;

// knownKeys marks these as numbers; the colour entries below and the item keys are stored as text.
constexpr std::array<std::string_view, 4> kNumberEntries = {"HE", "VE", "VN", "SN"};
constexpr std::array<std::string_view, 5> kColourEntries = {"S", "lI", "rI", "W", "Wr"};

// The keys a slot may hold, with whether the entry is a number.
const std::map<std::string, bool, std::less<>>& knownKeys() {
  // Built once, at the first call, from the item kinds. A new kind is therefore accepted by read
  // without a change here.
  static const auto keys = [] {
    std::map<std::string, bool, std::less<>> k;
    for (itemType it : allItemTypes()) {
      const std::string key(kinds::of(it).key());
      k[key] = false;
      if (const std::string legacy = VLRUtils::ToLegacyString(key); !legacy.empty()) k[legacy] = false;
    }
    for (std::string_view n : kNumberEntries) k[std::string(n)] = true;
    for (std::string_view c : kColourEntries) k[std::string(c)] = false;
    return k;
  }();
  return keys;
}

// Text a stored setting may hold: no control characters other than line breaks and tabs
// (in notes), within the size.
bool plainText(std::string_view s, std::size_t limit, bool lineBreaks) {
  if (s.size() > limit) return false;
  // The size counts bytes, not characters. The cast matters for UTF-8: a byte such as 0xC3 could
  // be negative as a plain char and pass for a control character, but as unsigned it is 195 and is
  // let through.
  return std::none_of(s.begin(), s.end(), [lineBreaks](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Only these two are let off, so a carriage return is refused even in notes.
    if (lineBreaks && (c == '\n' || c == '\t')) return false;
    return u < 0x20 || u == 0x7f;
  });
}

std::vector<std::string> split(const std::string& record) { return SaveManager::fields(record); }

}  // namespace

std::string write(const Slot& slot) {
  // The ordered JSON type keeps the fields in the order they are added here.
  Json out;
  out["format"] = kFormat;
  out["version"] = kVersion;
  out["name"] = slot.name;
  out["notes"] = slot.notes;
  Json entries = Json::object();
  for (const Entry& e : slot.entries) {
    // JSON has no infinity or NaN; the library would write null, which read refuses as not a
    // number. Zero takes its place. If two entries share a key, the later one wins.
    if (const float* f = std::get_if<float>(&e.value)) entries[e.key] = std::isfinite(*f) ? *f : 0.0f;
    else entries[e.key] = std::get<std::string>(e.value);
  }
  out["entries"] = entries;
  Json pictures = Json::array();
  // Picture bytes are not valid UTF-8 text in general, and the replacing error handler below would
  // alter them, so they travel as base64.
  for (const Picture& p : slot.pictures) pictures.push_back({{"path", p.path}, {"data", WalletCipher::toBase64(p.bytes)}});
  out["pictures"] = pictures;
  // Invalid UTF-8 in a stored text is written replaced, so the file always reads back.
  return out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

engine::Result<Slot> read(std::string_view bytes) {
  using engine::makeError;
  // Checked before parsing, so an oversized file costs no parsing. The limit is 12 MiB, or
  // 12582912 bytes, and a file of exactly that size passes.
  if (bytes.size() > kMaxFileBytes)
    return makeError("the file holds " + std::to_string(bytes.size()) + " bytes; a portrait file holds at most " +
                     std::to_string(kMaxFileBytes));
  // With exceptions turned off, a syntax error gives a discarded value, which the next line tests.
  Json in = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (in.is_discarded() || !in.is_object()) return makeError("the file is not a portrait file (it does not read as JSON)");
  // value() would throw on a "format" that is not text: the type is checked first.
  const auto format = in.find("format");
  if (format == in.end() || !format->is_string() || format->get<std::string>() != kFormat)
    return makeError("the file is not a portrait file (no \"format\": \"vellory-portrait\")");
  // The type is tested before the value is taken, as get would throw on text. A version of 1
  // passes, but 1.0 is read as a floating-point number and refused.
  if (!in.contains("version") || !in["version"].is_number_integer() || in["version"].get<long long>() != kVersion)
    return makeError("the file is of a version this program does not read");
  // Any further field is refused, so a field added to write has to be listed here too. Notes and
  // pictures may be absent; the other four are required.
  for (auto it = in.begin(); it != in.end(); ++it)
    if (it.key() != "format" && it.key() != "version" && it.key() != "name" && it.key() != "notes" &&
        it.key() != "entries" && it.key() != "pictures")
      return makeError("the file holds an unknown field \"" + it.key() + "\"");

  Slot slot;
  if (!in.contains("name") || !in["name"].is_string()) return makeError("the portrait has no name");
  slot.name = in["name"].get<std::string>();
  if (slot.name.empty() || !plainText(slot.name, kMaxNameBytes, false))
    return makeError("the portrait's name is empty, too long or holds control characters");
  if (in.contains("notes")) {
    if (!in["notes"].is_string()) return makeError("the notes are not text");
    slot.notes = in["notes"].get<std::string>();
    if (!plainText(slot.notes, kMaxNotesBytes, true)) return makeError("the notes are too long or hold control characters");
  }

  if (!in.contains("entries") || !in["entries"].is_object()) return makeError("the file holds no entries");
  for (auto it = in["entries"].begin(); it != in["entries"].end(); ++it) {
    const auto known = knownKeys().find(it.key());
    // The key is cut to 40 bytes, so that a huge one cannot swell the message.
    if (known == knownKeys().end()) return makeError("the entry \"" + it.key().substr(0, 40) + "\" is not one a portrait holds");
    if (known->second) {
      if (!it.value().is_number()) return makeError("the entry \"" + it.key() + "\" is not a number");
      // The range is tested as a double, before the narrowing to float: 1000000 passes, 1000001
      // does not, and 1e39, beyond what a float holds, never reaches the cast.
      const double v = it.value().get<double>();
      if (!std::isfinite(v) || std::fabs(v) > kMaxNumber) return makeError("the entry \"" + it.key() + "\" is out of range");
      slot.entries.push_back({it.key(), static_cast<float>(v)});
    } else {
      if (!it.value().is_string()) return makeError("the entry \"" + it.key() + "\" is not text");
      std::string record = it.value().get<std::string>();
      if (record.empty() || !plainText(record, kMaxRecordBytes, false))
        return makeError("the entry \"" + it.key() + "\" is empty, too long or holds control characters");
      slot.entries.push_back({it.key(), std::move(record)});
    }
  }

  if (in.contains("pictures")) {
    const Json& pictures = in["pictures"];
    if (!pictures.is_array() || pictures.size() > kMaxPictures) return makeError("the file's pictures are not a list of at most 2");
    // Needs the finished list of entries, which is why the pictures are read last. A path that has
    // no picture in the file is not an error.
    const std::vector<std::string> named = picturePaths(slot.entries);
    std::set<std::string> seen;
    for (const Json& p : pictures) {
      if (!p.is_object() || !p.contains("path") || !p["path"].is_string() || !p.contains("data") || !p["data"].is_string())
        return makeError("a picture of the file has no path or no data");
      Picture picture{p["path"].get<std::string>(), {}};
      // The insertion fails on a path seen before, so a second picture for the same path is
      // refused with the same message as an unnamed one.
      if (std::find(named.begin(), named.end(), picture.path) == named.end() || !seen.insert(picture.path).second)
        return makeError("the file holds a picture that no entry names");
      const std::string& data = p["data"].get_ref<const std::string&>();
      // Base64 uses four characters for three bytes, so the length shows the size before any
      // decoding: (4194304 / 3 + 1) * 4 allows 5592408 characters.
      if (data.size() > (kMaxPictureBytes / 3 + 1) * 4) return makeError("a picture of the file is larger than 4 MiB");
      auto decoded = WalletCipher::fromBase64(data);
      if (!decoded) return makeError("a picture of the file is damaged (not base64)");
      // The decoded image serves only as a test; the slot keeps the file's own bytes, which are
      // moved out after the decoder has read them.
      auto image = engine::decodeImage(reinterpret_cast<const std::uint8_t*>(decoded->data()), decoded->size());
      if (!image) return makeError("a picture of the file is not a PNG or JPEG picture: " + image.error());
      picture.bytes = std::move(*decoded);
      slot.pictures.push_back(std::move(picture));
    }
  }
  return slot;
}

std::vector<std::string> picturePaths(const std::vector<Entry>& entries) {
  std::vector<std::string> paths;
  for (const Entry& e : entries) {
    const std::string* record = std::get_if<std::string>(&e.value);
    if (!record) continue;
    if (e.key == "t_") {
      // A clothes record with fewer than five fields has no pattern and adds no path.
      const auto f = split(*record);
      if (f.size() >= 5) paths.push_back(f.back());
    } else if (e.key == "bg" && isUploadName(*record)) {
      paths.emplace_back(uploadPath(split(*record).front()));
    }
  }
  return paths;
}

// Works on the entries in place and leaves alone the records that do not name `from`.
void replacePath(std::vector<Entry>& entries, const std::string& from, const std::string& to) {
  for (Entry& e : entries) {
    std::string* record = std::get_if<std::string>(&e.value);
    if (!record) continue;
    // The separator before the match makes sure that it is the whole last field: for "a.png", a
    // record ending in "|a.png" is changed and one ending in "|xa.png" is not. The size test comes
    // first so that the index cannot fall below zero.
    if (e.key == "t_" && record->size() > from.size() && record->ends_with(from) &&
        (*record)[record->size() - from.size() - 1] == '|') {
      *record = record->substr(0, record->size() - from.size()) + to;
    } else if (e.key == "bg" && record->starts_with("P!" + from) &&
               (record->size() == from.size() + 2 || (*record)[from.size() + 2] == '|')) {
      *record = "P!" + to + record->substr(from.size() + 2);
    }
  }
}

}  // namespace PortableSlot
