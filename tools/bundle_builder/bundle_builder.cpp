/*
 * Packs a folder's PNG files and a generated manifest into one zip archive, and can also write an
 * index of finished archives with their sizes. A build picks the manifest, returns early when the
 * stamp matches, then lists the pictures, loads and checks them, and writes the archive under a
 * temporary name. That file replaces the output after passing a full engine::Bundle check, and
 * only if its bytes differ. Picture records carry the data between steps: listing sets names and
 * settings, reading adds bytes and size. The stamp comes last, so a failed build leaves no fresh
 * one.
 */
#include "tools/bundle_builder/bundle_builder.h"

#include "engine/io/bundle.h"
#include "engine/io/detail/picture_settings.h"
#include "engine/io/detail/safe_name.h"
#include "engine/io/image_codec.h"
#include "engine/io/paths.h"

#include <nlohmann/json.hpp>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::makeError;
// Manifests are read as plain JSON and written with their keys in a fixed, readable order.
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Bumped whenever the output for the same input changes, so stamps of older builds expire.
constexpr int kBuilderVersion = 1;
// Every entry carries this modification time (2000-01-01 00:00 UTC) so builds repeat exactly.
constexpr time_t kEntryTime = 946684800;

// Bytes, width and height stay empty until readPictures fills them. The bytes must then stay put
// until the archive is closed, because addEntry hands libzip a pointer to them.
struct Picture {
  std::string name;
  std::string file;
  engine::detail::PictureSettings settings;
  std::string bytes;
  int width = 0;
  int height = 0;
};

// The error texts written here are sentence fragments, because listPictures puts the manifest path
// and the entry's index in front. A missing or non-text "file" falls back to the name, so an entry
// with just the name "b_curl" reads b_curl.png. Whether the names are usable is checked later, in
// readPictures.
engine::Result<Picture> parseEntry(const Json& item) {
  if (!item.is_object()) return makeError("is not an object");
  Picture p;
  if (!item.contains("name") || !item["name"].is_string()) return makeError("has no \"name\" text");
  p.name = item["name"].get<std::string>();
  p.file = item.contains("file") && item["file"].is_string() ? item["file"].get<std::string>() : p.name + ".png";
  auto settings = engine::detail::readPictureSettings(item);
  if (!settings) return makeError(settings.error());
  p.settings = *settings;
  return p;
}

// The pictures to pack, in order, from the manifest or from the folder's PNG files.
engine::Result<std::vector<Picture>> listPictures(const BundleBuildOptions& o, const std::string& manifestFile,
                                                  BundleBuildReport& report) {
  std::vector<Picture> pictures;
  std::error_code ec;
  // Directory iteration has no fixed order. The sorted set gives the same picture order, and so
  // the same bytes, on each build.
  std::set<std::string> pngs;
  if (fs::is_directory(o.inputDir, ec)) {
    for (const auto& entry : fs::directory_iterator(o.inputDir, ec)) {
      const std::string file = entry.path().filename().string();
      if (entry.is_regular_file(ec) && entry.path().extension() == ".png") pngs.insert(file);
    }
  }
  if (manifestFile.empty()) {
    for (const std::string& file : pngs) {
      Picture p;
      p.file = file;
      // Cuts the four characters of ".png", so "b_curl.png" becomes "b_curl". A file called just
      // ".png" has no extension for std::filesystem and was not collected, so the name cannot end
      // up empty.
      p.name = file.substr(0, file.size() - 4);
      pictures.push_back(std::move(p));
    }
    return pictures;
  }
  auto text = engine::readFile(manifestFile, engine::Bundle::kMaxManifestBytes);
  if (!text) return makeError(text.error());
  // With exceptions off, broken JSON comes back as a discarded value, which the next test turns
  // into an ordinary error.
  const Json manifest = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (manifest.is_discarded() || !manifest.is_object() || !manifest.contains("pictures") ||
      !manifest["pictures"].is_array()) {
    return makeError(manifestFile + " is not a JSON object with a \"pictures\" list");
  }
  std::set<std::string> listed;
  const Json& list = manifest["pictures"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto p = parseEntry(list[i]);
    if (!p) return makeError(manifestFile + ": entry " + std::to_string(i) + " " + p.error());
    // The file name has to be noted before the next line moves the picture out of p.
    listed.insert(p->file);
    pictures.push_back(std::move(p).value());
  }
  for (const std::string& file : pngs)
    if (!listed.count(file)) report.notes.push_back(file + " is not in " + manifestFile + ", so it is left out");
  return pictures;
}

// Stops at the first picture that fails. Names are checked before a path is built from them, since
// they also become entry names in the archive.
engine::Status readPictures(const std::string& inputDir, std::vector<Picture>& pictures) {
  std::set<std::string> names, files;
  for (Picture& p : pictures) {
    if (!engine::detail::isSafeFileName(p.name)) {
      return makeError("\"" + p.name + "\" is not a picture name (letters, digits, \"_\", \"-\" and \".\", not first)");
    }
    // The manifest's own entry name is refused because writeZip adds the manifest under it.
    if (!engine::detail::isSafeFileName(p.file) || p.file == engine::Bundle::kManifestName) {
      return makeError("\"" + p.file + "\" is not a usable file name for the picture \"" + p.name + "\"");
    }
    if (!names.insert(p.name).second) return makeError("the picture name \"" + p.name + "\" appears twice");
    // The file name is the entry name in the archive, so two pictures cannot share one file even
    // under different names.
    if (!files.insert(p.file).second) return makeError("the file \"" + p.file + "\" is listed twice");
    const std::string path = inputDir + "/" + p.file;
    auto bytes = engine::readFile(path, engine::Bundle::kMaxPictureFileBytes);
    if (!bytes) return makeError(bytes.error());
    static constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
    // The extension alone proves nothing about the content. For a file shorter than the eight
    // signature bytes, compare uses what is there and reports a difference, so an empty file is
    // refused too.
    if (bytes->compare(0, kPngSignature.size(), kPngSignature) != 0) return makeError(path + " is not a PNG file");
    // Decoding proves the picture is readable and gives its size. The pixels are then dropped and
    // the original file bytes are packed unchanged.
    auto image = engine::decodeImage(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    if (!image) return makeError(path + ": " + image.error());
    p.width = image->width;
    p.height = image->height;
    p.bytes = std::move(bytes).value();
  }
  if (pictures.size() > engine::Bundle::kMaxPictures) {
    return makeError("a bundle holds at most " + std::to_string(engine::Bundle::kMaxPictures) + " pictures");
  }
  return {};
}

// Settings are written out even where the input left them to defaults, and the size comes from the
// decoded picture: 64 by 32 pixels gives the array 64, 32.
std::string manifestText(const std::vector<Picture>& pictures) {
  OrderedJson list = OrderedJson::array();
  for (const Picture& p : pictures) {
    OrderedJson entry;
    entry["name"] = p.name;
    entry["file"] = p.file;
    entry["size"] = {p.width, p.height};
    const engine::detail::PictureSettings& s = p.settings;
    entry["pivot"] = {s.pivot.x, s.pivot.y};
    entry["pixelsPerUnit"] = s.pixelsPerUnit;
    entry["border"] = {s.border.x, s.border.y, s.border.z, s.border.w};
    list.push_back(std::move(entry));
  }
  OrderedJson manifest;
  manifest["format"] = engine::Bundle::kFormat;
  manifest["pictures"] = std::move(list);
  return manifest.dump(2) + "\n";
}

// The final 0 tells libzip not to free the buffer. It keeps just the pointer and reads the data in
// zip_close, so bytes must outlive that call.
engine::Status addEntry(zip_t* archive, const std::string& name, const std::string& bytes, bool compress) {
  zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  if (!source) return makeError(zip_strerror(archive));
  const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // Once zip_file_add succeeds the archive owns the source; it has to be freed here only when
    // adding failed.
    zip_source_free(source);
    return makeError(zip_strerror(archive));
  }
  const auto i = static_cast<zip_uint64_t>(index);
  // PNG data is compressed already; deflating it again only costs time.
  if (zip_set_file_compression(archive, i, compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9) != 0 ||
      zip_file_set_mtime(archive, i, kEntryTime, 0) != 0) {
    return makeError(zip_strerror(archive));
  }
  return {};
}

engine::Status writeZip(const std::string& path, const std::string& manifest, const std::vector<Picture>& pictures) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The message is copied because zip_error_fini releases the error's own text.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return makeError("cannot create " + path + ": " + text);
  }
  // The manifest goes in even when there are no pictures. That matters for an empty bundle, since
  // libzip does not write an archive without entries.
  engine::Status added = addEntry(archive, engine::Bundle::kManifestName, manifest, true);
  // The loop stops at the first failure, which leaves its error in added for the message below.
  for (std::size_t i = 0; added && i < pictures.size(); ++i) added = addEntry(archive, pictures[i].file, pictures[i].bytes, false);
  if (!added) {
    zip_discard(archive);
    return makeError("cannot pack " + path + ": " + added.error());
  }
  if (zip_close(archive) != 0) {
    // A failed zip_close leaves the archive open, so it still has to be discarded, and its message
    // must be copied before that.
    std::string text = zip_strerror(archive);
    zip_discard(archive);
    return makeError("cannot write " + path + ": " + text);
  }
  return {};
}

// Describes the input by path, size and modification time without reading contents. Other regular
// files in the folder count as well as PNGs, so adding a text file leads to a repack, which then
// finds the bundle's bytes unchanged.
std::string fingerprint(const BundleBuildOptions& o, const std::string& manifestFile) {
  std::string out = "builder " + std::to_string(kBuilderVersion) + "\noutput " + o.outputFile + "\n";
  std::error_code ec;
  std::vector<std::string> lines;
  auto describe = [&](const fs::path& path) {
    const auto size = fs::file_size(path, ec);
    const auto time = fs::last_write_time(path, ec);
    lines.push_back(path.string() + " " + std::to_string(size) + " " +
                    std::to_string(time.time_since_epoch().count()));
  };
  if (fs::is_directory(o.inputDir, ec)) {
    for (const auto& entry : fs::directory_iterator(o.inputDir, ec))
      if (entry.is_regular_file(ec)) describe(entry.path());
  } else {
    lines.push_back("no input folder");
  }
  // A manifest inside the input folder was already described by the loop above.
  if (!manifestFile.empty() && fs::path(manifestFile).parent_path() != fs::path(o.inputDir)) describe(manifestFile);
  std::sort(lines.begin(), lines.end());
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

}  // namespace

engine::Result<BundleBuildReport> BundleBuilder::build(const BundleBuildOptions& o) {
  BundleBuildReport report;
  std::error_code ec;
  if (!fs::is_directory(o.inputDir, ec) && !o.missingIsEmpty) return makeError("there is no folder " + o.inputDir);
  std::string manifestFile = o.manifestFile;
  if (manifestFile.empty() && fs::is_regular_file(o.inputDir + "/manifest.json", ec)) {
    manifestFile = o.inputDir + "/manifest.json";
  }

  // Taken before the pictures are read: if a file changes during the build, the stamp still
  // describes the older state and the next build packs again. An empty string means stamping is
  // off.
  const std::string stamp = o.stampFile.empty() ? std::string() : fingerprint(o, manifestFile);
  if (!stamp.empty() && fs::is_regular_file(o.outputFile, ec)) {
    // An unreadable stamp is no error; the build simply goes on.
    auto previous = engine::readFile(o.stampFile, 1u << 20);
    if (previous && *previous == stamp) {
      report.upToDate = true;
      return report;
    }
  }

  auto pictures = listPictures(o, manifestFile, report);
  if (!pictures) return makeError(pictures.error());
  if (engine::Status read = readPictures(o.inputDir, *pictures); !read) return makeError(read.error());
  report.pictures = pictures->size();

  // The error code is not examined here, because writeZip fails on its own if the folder could not
  // be made.
  fs::create_directories(fs::path(o.outputFile).parent_path(), ec);
  // The process id keeps parallel builds apart, and sitting beside the output keeps the later
  // rename within one folder.
  const std::string temp = o.outputFile + ".tmp-" + std::to_string(::getpid());
  if (engine::Status written = writeZip(temp, manifestText(*pictures), *pictures); !written) {
    fs::remove(temp, ec);
    return makeError(written.error());
  }
  // What the builder writes must pass the same check as a download.
  if (auto check = engine::Bundle::open(temp, engine::Bundle::Check::Full); !check) {
    fs::remove(temp, ec);
    return makeError("the packed bundle fails its check: " + check.error());
  }

  auto fresh = engine::readFile(temp, 1ull << 31);
  auto old = engine::readFile(o.outputFile, 1ull << 31);
  // Identical bytes leave the existing file and its modification time alone. If there is no
  // readable output yet, the rename branch runs.
  if (fresh && old && *fresh == *old) {
    fs::remove(temp, ec);
  } else {
    fs::rename(temp, o.outputFile, ec);
    if (ec) {
      fs::remove(temp, ec);
      return makeError("cannot move the bundle into " + o.outputFile + ": " + ec.message());
    }
    report.written = true;
  }
  // Stamped even when the output did not change, so the next run can skip the packing. A failure
  // here becomes a note, since the bundle is already in place.
  if (!o.stampFile.empty()) {
    fs::create_directories(fs::path(o.stampFile).parent_path(), ec);
    if (engine::Status s = engine::writeFileAtomically(o.stampFile, stamp); !s) report.notes.push_back(s.error());
  }
  return report;
}

engine::Status BundleBuilder::writeIndex(const std::string& dir, const std::vector<std::string>& names) {
  OrderedJson list = OrderedJson::array();
  for (const std::string& name : names) {
    std::error_code ec;
    const auto bytes = fs::file_size(dir + "/" + name, ec);
    // One bundle whose size cannot be read ends the call before anything is written, so the
    // previous index stays as it was.
    if (ec) return makeError("cannot list " + dir + "/" + name + ": " + ec.message());
    OrderedJson entry;
    entry["name"] = name;
    entry["bytes"] = bytes;
    list.push_back(std::move(entry));
  }
  OrderedJson index;
  index["format"] = engine::Bundle::kFormat;
  index["bundles"] = std::move(list);
  const std::string text = index.dump(2) + "\n";
  const std::string path = dir + "/index.json";
  if (auto old = engine::readFile(path, 1u << 20); old && *old == text) return {};
  return engine::writeFileAtomically(path, text);
}
