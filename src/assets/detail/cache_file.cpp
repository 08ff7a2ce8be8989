/*
 * Replaces a file through a temporary neighbour, so that a failure part way leaves the old content
 * in place. The neighbour sits in the same folder because a rename works only within one file
 * system.
 */
#include "src/assets/detail/cache_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace assets_detail {
namespace {

WriteError errorAt(const std::string& what, const std::string& path, int code) {
  return WriteError{code, what + " " + path + ": " + std::strerror(code)};
}

}  // namespace

std::optional<WriteError> replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // The process id keeps two processes from writing to the same temporary file.
  const std::string temp = path + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errorAt("cannot create", temp, errno);

  auto fail = [&](const char* what) {
    // Saved first, because close and unlink may overwrite errno.
    const int code = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return errorAt(what, path, code);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    // A write may take only part of the bytes; the loop goes on from there.
    done += static_cast<std::size_t>(n);
  }
  // Flushed before the rename, so the new name does not get ahead of its data.
  if (::fsync(fd) != 0) return fail("cannot flush");
  if (::close(fd) != 0) {
    const int code = errno;
    ::unlink(temp.c_str());
    return errorAt("cannot write", path, code);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const int code = errno;
    ::unlink(temp.c_str());
    return errorAt("cannot replace", path, code);
  }
  return std::nullopt;
}

}  // namespace assets_detail
