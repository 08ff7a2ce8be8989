/*
 * Opens zip bundles of pictures, checks them against their manifest and hands out the pictures as
 * sprites under one memory budget for the whole process. Opening lists the archive's entries,
 * parses the manifest and compares the two in both directions. A load reserves the picture's bytes
 * in a shared counter first, then reads and decodes, and either keeps the sprite or gives the
 * bytes back. The asynchronous load does the reading on a worker with an archive handle of its own
 * and touches the bundle only in the completion function. Unloading returns the bytes of the kept
 * sprites, and a null archive_ marks the bundle as unloaded from then on.
 */
#include "engine/io/bundle.h"

#include "engine/base/log.h"
#include "engine/io/detail/background_work.h"
#include "engine/io/detail/image_header.h"
#include "engine/io/detail/picture_settings.h"
#include "engine/io/detail/safe_name.h"
#include "engine/io/detail/zip_api.h"
#include "engine/io/image_codec.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <set>

namespace engine {
namespace {

using Json = nlohmann::json;

// Only reached once openArchive has loaded libzip.
const detail::ZipApi& zip() { return *detail::zipApi(); }

// Turns a bare libzip code into text. The text is copied into a std::string before errorFini,
// because it belongs to the error object.
std::string zipErrorText(int code) {
  zip_error_t error;
  zip().errorInitWithCode(&error, code);
  std::string text = zip().errorStrerror(&error);
  zip().errorFini(&error);
  return text;
}

// Reads a whole entry, which must hold exactly its declared size.
Result<std::string> readEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t size) {
  zip_file_t* file = zip().fopenIndex(archive, index, 0);
  if (!file) return makeError(zip().strerror(archive));
  std::string bytes(static_cast<std::size_t>(size), '\0');
  zip_uint64_t done = 0;
  // fread may deliver less than asked for, so reading goes on until the declared size is reached.
  // An early end leaves done below size and is refused after the loop.
  while (done < size) {
    const zip_int64_t n = zip().fread(file, bytes.data() + done, size - done);
    if (n < 0) {
      // Copied before fclose, which frees the handle the text belongs to.
      std::string text = zip().fileStrerror(file);
      zip().fclose(file);
      return makeError(text);
    }
    if (n == 0) break;
    done += static_cast<zip_uint64_t>(n);
  }
  // Asks for one byte past the declared size: 0 means the data ends there, 1 that it is longer, a
  // negative value that reading failed. It also takes libzip to the end of the data, where it
  // compares the checksum.
  char extra = 0;
  const zip_int64_t more = zip().fread(file, &extra, 1);
  const int closed = zip().fclose(file);
  if (done != size || more != 0) return makeError("its data does not match its recorded size");
  if (closed != 0) return makeError(zipErrorText(closed));
  return bytes;
}

std::optional<int> side(const Json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  const long long v = value.get<long long>();
  if (v < 1 || v > kMaxImageSide) return std::nullopt;
  return static_cast<int>(v);
}

// Errors are sentence endings that open() completes, as in "picture 3 of its manifest has no
// "name" text". Parsing stops at the first problem.
Result<BundlePicture> parsePicture(const Json& item) {
  if (!item.is_object()) return makeError("is not an object");
  BundlePicture p;
  const auto name = item.find("name");
  if (name == item.end() || !name->is_string()) return makeError("has no \"name\" text");
  p.name = name->get<std::string>();
  if (!detail::isSafeFileName(p.name)) return makeError("has the unsafe name \"" + p.name + "\"");
  const auto file = item.find("file");
  if (file == item.end() || !file->is_string()) return makeError("has no \"file\" text");
  p.file = file->get<std::string>();
  // The manifest's own name is refused too, so a picture can never point at the manifest entry.
  if (!detail::isSafeFileName(p.file) || p.file == Bundle::kManifestName) {
    return makeError("has the unsafe file name \"" + p.file + "\"");
  }
  const auto size = item.find("size");
  // The order matters: the array and its length are checked before its elements are touched, and
  // both sides are known to be good before they are dereferenced below.
  if (size == item.end() || !size->is_array() || size->size() != 2 || !side((*size)[0]) || !side((*size)[1])) {
    return makeError("has no \"size\" of two whole numbers from 1 to " + std::to_string(kMaxImageSide));
  }
  p.width = *side((*size)[0]);
  p.height = *side((*size)[1]);
  // Multiplied in 64 bits, so the product cannot overflow an int. The limit itself is allowed:
  // exactly 4096 * 4096 = 16777216 pixels pass.
  if (static_cast<std::uint64_t>(p.width) * static_cast<std::uint64_t>(p.height) > Bundle::kMaxPicturePixels) {
    return makeError("is " + std::to_string(p.width) + " x " + std::to_string(p.height) + " pixels, more than " +
                     std::to_string(Bundle::kMaxPicturePixels) + " pixels");
  }
  auto settings = detail::readPictureSettings(item);
  if (!settings) return makeError(settings.error());
  p.pivot = settings->pivot;
  p.pixelsPerUnit = settings->pixelsPerUnit;
  p.border = settings->border;
  return p;
}

// Where an entry sits in the archive and how many bytes it declares once unpacked.
struct EntryInfo {
  zip_uint64_t index = 0;
  zip_uint64_t size = 0;
};

// Every entry of the archive by name, after the per-entry checks.
Result<std::map<std::string, EntryInfo>> listEntries(zip_t* archive) {
  const zip_int64_t count = zip().getNumEntries(archive, 0);
  if (count < 0) return makeError("its entries cannot be listed");
  // One more than the picture limit, for the manifest: 1025 entries pass, 1026 do not. Checked
  // before the loop, so the count bounds the work.
  if (static_cast<std::uint64_t>(count) > Bundle::kMaxPictures + 1) {
    return makeError("it has " + std::to_string(count) + " entries, more than the limit of " +
                     std::to_string(Bundle::kMaxPictures + 1));
  }
  std::map<std::string, EntryInfo> entries;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    zip().statInit(&st);
    // ZIP_FL_ENC_RAW gives the name's bytes as stored, without converting their encoding.
    // decodePicture looks names up with the same flag, so both see the same bytes.
    if (zip().statIndex(archive, index, ZIP_FL_ENC_RAW, &st) != 0) {
      return makeError("entry " + std::to_string(i) + " cannot be read: " + zip().strerror(archive));
    }
    // libzip marks in valid which fields it filled in; the others must not be read, so an entry
    // lacking one of these is refused.
    const std::uint64_t needed = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    if ((st.valid & needed) != needed || !st.name) return makeError("entry " + std::to_string(i) + " is incomplete");
    const std::string name = st.name;
    if (!detail::isSafeFileName(name)) return makeError("the entry \"" + name + "\" has an unsafe name");
    if (st.encryption_method != ZIP_EM_NONE) return makeError("the entry \"" + name + "\" is encrypted");
    if (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE) {
      return makeError("the entry \"" + name + "\" uses an unsupported compression method");
    }
    // The declared size is limited here, before readEntry allocates a buffer of that size for the
    // manifest: 1 MiB for the manifest, 64 MiB for other entries.
    const std::uint64_t limit = name == Bundle::kManifestName ? Bundle::kMaxManifestBytes : Bundle::kMaxPictureFileBytes;
    if (st.size > limit) {
      return makeError("the entry \"" + name + "\" is " + std::to_string(st.size) + " bytes, more than the limit of " +
                       std::to_string(limit));
    }
    // emplace refuses a name already present. Two entries of one name would leave it open which of
    // them a lookup by name reads.
    if (!entries.emplace(name, EntryInfo{index, st.size}).second) {
      return makeError("the entry \"" + name + "\" appears twice");
    }
  }
  return entries;
}

// Opens the file without blocking (a FIFO or device in its place must not hold up the
// caller) and gives it to libzip only when it is a regular file.
Result<zip_t*> openArchive(const std::string& path) {
  // Must come first: zip() dereferences the loaded API without a check of its own. On success the
  // caller owns the returned archive and has to discard it.
  if (const Result<detail::ZipApi>& api = detail::zipApi(); !api) return makeError(path + " cannot be opened: " + api.error());
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return makeError(path + " is not a readable bundle: " + std::strerror(errno));
  struct stat st {};
  // Checks the opened descriptor and not the path, so the file examined is the one that is read
  // even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return makeError(path + " is not a readable bundle: not a regular file");
  }
  int code = 0;
  // On success libzip takes over the descriptor; on failure it is still ours to close.
  // ZIP_CHECKCONS makes libzip refuse an archive whose directory is inconsistent.
  zip_t* archive = zip().fdopen(fd, ZIP_CHECKCONS, &code);
  if (!archive) {
    ::close(fd);
    return makeError(path + " is not a readable bundle: " + zipErrorText(code));
  }
  return archive;
}

// Decoded pixels held by every bundle's sprites together, against the memory budget.
std::atomic<std::uint64_t>& heldPixelBytes() {
  // Atomic, and shared by all bundles. Bytes are added by reserve() and taken off by a failed
  // load, by a decode that ends after its bundle was unloaded or destroyed, or by unload().
  static std::atomic<std::uint64_t> bytes{0};
  return bytes;
}
std::atomic<std::uint64_t>& memoryBudget() {
  static std::atomic<std::uint64_t> bytes{Bundle::kDefaultMemoryBudget};
  return bytes;
}

}  // namespace

// Lowering the budget below what is held drops nothing; it only makes later reservations fail.
void Bundle::setMemoryBudget(std::uint64_t bytes) { memoryBudget() = bytes; }
std::uint64_t Bundle::heldBytes() { return heldPixelBytes(); }

Result<BundlePtr> Bundle::open(const std::string& path, Check check) {
  auto opened = openArchive(path);
  if (!opened) return makeError(opened.error());
  zip_t* archive = *opened;
  BundlePtr bundle(new Bundle());
  bundle->path_ = path;
  // Handed over at once, so that each early return below closes the archive through the bundle's
  // destructor.
  bundle->archive_ = archive;
  auto fail = [&](const std::string& why) -> Result<BundlePtr> {
    return makeError(path + " is not a valid bundle: " + why);
  };

  auto entries = listEntries(archive);
  if (!entries) return fail(entries.error());
  const auto manifestEntry = entries->find(kManifestName);
  if (manifestEntry == entries->end()) return fail(std::string("it has no ") + kManifestName);
  auto text = readEntry(archive, manifestEntry->second.index, manifestEntry->second.size);
  if (!text) return fail(std::string("its ") + kManifestName + " cannot be read: " + text.error());
  // With exceptions off, broken JSON comes back as a discarded value, which the next line turns
  // into an error.
  const Json manifest = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (manifest.is_discarded() || !manifest.is_object()) return fail(std::string("its ") + kManifestName + " is not a JSON object");
  const auto format = manifest.find("format");
  if (format == manifest.end() || !format->is_number_integer() || format->get<long long>() != kFormat) {
    return fail("its manifest is not of format " + std::to_string(kFormat));
  }
  const auto list = manifest.find("pictures");
  if (list == manifest.end() || !list->is_array()) return fail("its manifest has no \"pictures\" list");
  if (list->size() > kMaxPictures) return fail("its manifest lists more than " + std::to_string(kMaxPictures) + " pictures");

  std::set<std::string> files;
  std::uint64_t pixelBytes = 0;
  for (std::size_t i = 0; i < list->size(); ++i) {
    auto picture = parsePicture((*list)[i]);
    if (!picture) return fail("picture " + std::to_string(i) + " of its manifest " + picture.error());
    if (bundle->index_.count(picture->name)) return fail("the picture name \"" + picture->name + "\" appears twice");
    // Each file serves one picture, so the entries and the listed pictures can be matched one to
    // one.
    if (!files.insert(picture->file).second) return fail("the file \"" + picture->file + "\" is listed twice");
    if (!entries->count(picture->file)) return fail("the picture file \"" + picture->file + "\" is missing");
    // The running sum is checked after each picture: 16 pictures of 4096 x 4096 take exactly the
    // 1024 MiB allowed, and one more pixel fails.
    pixelBytes += static_cast<std::uint64_t>(picture->width) * static_cast<std::uint64_t>(picture->height) * 4;
    if (pixelBytes > kMaxTotalPixelBytes) {
      return fail("its pictures need more than " + std::to_string(kMaxTotalPixelBytes) + " bytes of pixels");
    }
    // Comes before the push: size() is still the position the picture is about to get, and its
    // name is still there because the picture has not been moved from yet.
    bundle->index_.emplace(picture->name, bundle->pictures_.size());
    bundle->pictures_.push_back(std::move(picture).value());
  }
  // The other direction of the check above: after both, the archive holds the manifest and the
  // listed files and nothing else.
  for (const auto& [name, entry] : *entries) {
    if (name != kManifestName && !files.count(name)) return fail("the entry \"" + name + "\" is not in its manifest");
  }

  if (check == Check::Full) {
    // Each decoded image is dropped before the next is read, so only one picture's pixels are in
    // memory at a time. None of them is kept or counted against the budget.
    for (const BundlePicture& picture : bundle->pictures_) {
      if (auto image = bundle->readPicture(picture); !image) return fail(image.error());
    }
  }
  return bundle;
}

// Also runs for a bundle that open() gives up on, which closes its archive.
Bundle::~Bundle() { unload(); }

// Answers from the manifest, so it stays true after unload(), when loading the picture would give
// nullptr.
bool Bundle::contains(const std::string& name) const { return index_.count(name) > 0; }

namespace {

// A picture's entry read from an archive, checked against its manifest entry and decoded.
Result<ImageData> decodePicture(zip_t* archive, const BundlePicture& picture) {
  const std::string what = "the picture \"" + picture.name + "\"";
  // Looked up by name because the archive may be a worker's own handle, opened afresh from the
  // path, and not the one whose entries open() listed.
  const zip_int64_t index = zip().nameLocate(archive, picture.file.c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) return makeError(what + " is missing");
  zip_stat_t st;
  zip().statInit(&st);
  if (zip().statIndex(archive, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    return makeError(what + " cannot be read: " + zip().strerror(archive));
  }
  auto bytes = readEntry(archive, static_cast<zip_uint64_t>(index), st.size);
  if (!bytes) return makeError(what + " cannot be read: " + bytes.error());
  // The sides the file declares must be the manifest's before a decoder allocates anything.
  auto header = detail::readImageHeader(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
  if (!header) return makeError(what + " does not decode: " + header.error());
  if (header->width != picture.width || header->height != picture.height) {
    return makeError(what + " is " + std::to_string(header->width) + " x " + std::to_string(header->height) +
                     " pixels, its manifest says " + std::to_string(picture.width) + " x " +
                     std::to_string(picture.height));
  }
  auto image = decodeImage(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
  if (!image) return makeError(what + " does not decode: " + image.error());
  // Compares what the decoder really produced, as the header was only a promise. The budget counts
  // the manifest's size, so the pixels must match it.
  if (image->width != picture.width || image->height != picture.height) {
    return makeError(what + " is " + std::to_string(image->width) + " x " + std::to_string(image->height) +
                     " pixels, its manifest says " + std::to_string(picture.width) + " x " +
                     std::to_string(picture.height));
  }
  return image;
}

// Four bytes a pixel: 512 x 480 takes 983040. Worked out from the manifest, so that reserving and
// giving back use the same number whether or not the picture decoded.
std::uint64_t pixelBytesOf(const BundlePicture& picture) {
  return static_cast<std::uint64_t>(picture.width) * static_cast<std::uint64_t>(picture.height) * 4;
}

}  // namespace

Result<ImageData> Bundle::readPicture(const BundlePicture& picture) const { return decodePicture(archive_, picture); }

// Adds the picture's bytes to the shared counter only if they fit: with 1000 MiB held of 1024, a
// 64 MiB picture is refused. After true, the caller must either pass the picture to keep() or
// subtract the bytes itself.
bool Bundle::reserve(const BundlePicture& picture) {
  const std::uint64_t bytes = pixelBytesOf(picture);
  std::uint64_t held = heldPixelBytes();
  do {
    if (held + bytes > memoryBudget()) {
      log::warn("bundle {}: \"{}\" is not loaded: bundle pictures already hold {} of the {} bytes they may use",
                path_, picture.name, held, memoryBudget().load());
      return false;
    }
  } while (!heldPixelBytes().compare_exchange_weak(held, held + bytes));
  return true;
}

// Needs a successful reserve() before it: the shared counter already has the bytes, and here they
// are only noted as this bundle's share for unload() to return.
SpritePtr Bundle::keep(const BundlePicture& picture, ImageData image) {
  heldBytes_ += pixelBytesOf(picture);
  auto sprite = Sprite::fromTexture(Texture::create(std::move(image), picture.name), picture.name, picture.pivot,
                                    picture.pixelsPerUnit, picture.border);
  sprites_.emplace(picture.name, sprite);
  return sprite;
}

SpritePtr Bundle::loadSprite(const std::string& name) {
  if (!archive_) {
    log::warn("bundle {}: asked for \"{}\" after it was unloaded", path_, name);
    return nullptr;
  }
  if (const auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  const auto at = index_.find(name);
  if (at == index_.end()) {
    log::warn("bundle {} has no picture \"{}\"", path_, name);
    return nullptr;
  }
  const BundlePicture& picture = pictures_[at->second];
  // Reserved before decoding, so a picture that does not fit costs no read and no pixel memory.
  if (!reserve(picture)) return nullptr;
  auto image = readPicture(picture);
  if (!image) {
    log::warn("bundle {}: {}", path_, image.error());
    heldPixelBytes() -= pixelBytesOf(picture);
    reportDamage();  // last: the handler may unload this bundle
    return nullptr;
  }
  return keep(picture, std::move(image).value());
}

// The callback runs inside this call when the answer is known at once: the sprite is there, the
// bundle is unloaded, the name is unknown or the budget is full. Callers must be ready for it
// before they call.
void Bundle::loadSpriteAsync(const std::string& name, SpriteCallback callback) {
  if (!archive_) {
    log::warn("bundle {}: asked for \"{}\" after it was unloaded", path_, name);
    if (callback) callback(nullptr);
    return;
  }
  if (const auto it = sprites_.find(name); it != sprites_.end()) {
    if (callback) callback(it->second);
    return;
  }
  if (const auto it = decoding_.find(name); it != decoding_.end()) {
    // Joins the decode under way, with no second read and no second reservation; the completion
    // function serves the whole list.
    it->second.push_back(std::move(callback));
    return;
  }
  const auto at = index_.find(name);
  if (at == index_.end()) {
    log::warn("bundle {} has no picture \"{}\"", path_, name);
    if (callback) callback(nullptr);
    return;
  }
  // A copy and not a reference, as the job may outlive the bundle and its pictures_.
  const BundlePicture picture = pictures_[at->second];
  if (!reserve(picture)) {
    if (callback) callback(nullptr);
    return;
  }
  decoding_[name].push_back(std::move(callback));
  // The worker opens the file on its own: a libzip archive is not shared between threads.
  std::weak_ptr<Bundle> self = weak_from_this();
  const std::string path = path_;
  // The first function runs on the worker and uses only its copies of the path and the picture.
  // The second gets the result and holds the bundle weakly, so a decode under way does not keep
  // the bundle alive.
  detail::runInBackground<Result<ImageData>>(
      [path, picture]() -> Result<ImageData> {
        auto archive = openArchive(path);
        if (!archive) return makeError(archive.error());
        auto image = decodePicture(*archive, picture);
        // Reached whether or not the decode succeeded, since the worker owns this handle. discard
        // closes it without writing anything.
        zip().discard(*archive);
        return image;
      },
      [self, picture](Result<ImageData> image) {
        // Holding the bundle for the rest of the function keeps it alive even if the damage
        // handler or a callback drops the last outside reference.
        const BundlePtr bundle = self.lock();
        if (!bundle) {
          // The destructor returned only the bytes of kept sprites, so this reservation is
          // returned here.
          heldPixelBytes() -= pixelBytesOf(picture);
          return;
        }
        // The list is taken out and its entry erased before any callback runs, so a callback may
        // ask for the same picture again without changing the list being walked.
        std::vector<SpriteCallback> waiting = std::move(bundle->decoding_[picture.name]);
        bundle->decoding_.erase(picture.name);
        SpritePtr sprite;
        // Unloaded during the decode: the pixels are dropped and the waiting callbacks get
        // nullptr, because a sprite kept now would refill a bundle that was just emptied.
        if (!bundle->archive_) {
          log::warn("bundle {}: \"{}\" was unloaded while it decoded", bundle->path_, picture.name);
          heldPixelBytes() -= pixelBytesOf(picture);
        } else if (!image) {
          log::warn("bundle {}: {}", bundle->path_, image.error());
          heldPixelBytes() -= pixelBytesOf(picture);
          bundle->reportDamage();
        } else {
          sprite = bundle->keep(picture, std::move(image).value());
        }
        // All who waited get the same sprite, or nullptr if any of the steps above failed.
        for (const SpriteCallback& c : waiting)
          if (c) c(sprite);
      });
}

void Bundle::reportDamage() {
  if (!onDamaged_) return;
  // Moved into a local and cleared before the call, so the handler runs once, may set a new
  // handler, and stays intact even if it unloads or releases this bundle.
  const std::function<void()> handler = std::move(onDamaged_);
  onDamaged_ = nullptr;
  handler();
}

// Harmless to repeat: the archive is closed only while archive_ is set, and heldBytes_ is 0 the
// second time. The list of pictures and the index stay, so names can still be looked up.
void Bundle::unload() {
  if (archive_) {
    zip().discard(archive_);
    archive_ = nullptr;
  }
  sprites_.clear();
  // Decodes under way give their share back when they end.
  heldPixelBytes() -= heldBytes_;
  // Reset so that a later call, such as the destructor's after an explicit unload, does not
  // subtract the same bytes from the shared counter again.
  heldBytes_ = 0;
}

}  // namespace engine
