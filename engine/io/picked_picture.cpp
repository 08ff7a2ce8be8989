/*
 * Turns a path into a decoded picture through checks that run from cheap to costly: the kind and
 * size of the open file, a complete read into memory, the sides named in the image header, and the
 * full decode last. The first check that fails ends the work with an error naming the path.
 * loadPickedPicture hands the same function to runInBackground and passes its result to the
 * callback. Calls share no state.
 */
#include "engine/io/picked_picture.h"

#include "engine/io/detail/background_work.h"
#include "engine/io/detail/image_header.h"
#include "engine/io/image_codec.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

constexpr long long kMaxFileBytes = 64ll * 1024 * 1024;

// Closes the descriptor on every return path of the reader, including the early errors.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

Result<ImageData> readPickedPicture(const std::string& path) {
  if (path.empty()) return makeError("no file was chosen");
  // O_NONBLOCK: opening a pipe returns at once instead of waiting for a writer.
  Fd f{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (f.fd < 0) return makeError(path + ": cannot be opened (" + std::strerror(errno) + ")");
  struct stat st {};
  // Asks the open descriptor, not the path, so the checks hold for the very file read below even
  // if the path is replaced meanwhile.
  if (fstat(f.fd, &st) != 0) return makeError(path + ": cannot be read (" + std::strerror(errno) + ")");
  if (!S_ISREG(st.st_mode)) return makeError(path + ": is not a file");
  if (st.st_size <= 0) return makeError(path + ": is empty");
  if (st.st_size > kMaxFileBytes)
    return makeError(path + ": is " + std::to_string(st.st_size) + " bytes, more than the limit of " +
                     std::to_string(kMaxFileBytes));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  // read() may deliver less than asked, so it repeats from the current offset; an interrupted call
  // is retried, while end of file or an error leaves got short.
  while (got < bytes.size()) {
    const ssize_t n = read(f.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got != bytes.size()) return makeError(path + ": was cut short while it was read");
  auto header = detail::readImageHeader(bytes.data(), bytes.size());
  if (!header) return makeError(path + ": " + header.error());
  const long long w = header->width, h = header->height;
  // The product is computed in long long. The largest square, 4096 x 4096 x 4 = 67108864 bytes,
  // meets the limit exactly and passes.
  if (w < 1 || h < 1 || w > kMaxPickedSide || h > kMaxPickedSide || w * h * 4 > kMaxPickedPixelBytes)
    return makeError(path + ": the picture claims " + std::to_string(w) + " x " + std::to_string(h) +
                     " pixels; at most " + std::to_string(kMaxPickedSide) + " a side are taken");
  auto image = decodeImage(bytes.data(), bytes.size());
  if (!image) return makeError(path + ": " + image.error());
  return image;
}

void loadPickedPicture(const std::string& path, std::function<void(Result<ImageData>)> done) {
  // The path is captured by value because the caller's string may be gone when the work runs.
  detail::runInBackground<Result<ImageData>>([path] { return readPickedPicture(path); }, std::move(done));
}

}  // namespace engine
