/*
 * Works out the program's data and resource folders, and reads and writes whole files. Both
 * folders sit in one static Folders, filled by Paths::configure or, when a path is asked for
 * first, by ensureConfigured; each resolver takes the first source that gives a value, from the
 * override through the environment to the defaults. writeFileAtomically puts its process id into
 * temporary names, and removeAbandonedTemporaryFiles reads it back to find files whose writer is
 * gone.
 */
#include "engine/io/paths.h"

#include "engine/base/app_identity.h"
#include "engine/base/log.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Folders {
  bool configured = false;
  std::string data;
  std::string resources;
};

Folders& folders() {
  static Folders f;
  return f;
}

std::string envOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// An absolute, normalised form without a trailing separator, so that joining with "/"
// gives clean paths and a later change of working folder does not move the folders.
std::string normalise(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(path), ec);
  if (ec) p = fs::path(path);
  // Works on the text alone, without following links: "/a/b/../share/" becomes "/a/share/", and
  // the loop drops the last slash. The size test keeps "/" whole.
  std::string out = p.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string homeFolder() {
  std::string home = envOrEmpty("HOME");
  if (!home.empty()) return home;
  // The user database is asked only when HOME is unset or empty.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

// For an app folder "demo" with no override or variable of its own, XDG_DATA_HOME "/x" gives
// "/x/demo"; without that, the home "/home/u" gives "/home/u/.local/share/demo".
std::string resolveDataFolder(const std::string& override) {
  if (!override.empty()) return normalise(override);
  const AppIdentity& app = AppIdentity::current();
  if (std::string dir = envOrEmpty(app.variable("DATA_DIR").c_str()); !dir.empty()) return normalise(dir);
  // The XDG base directory rules ignore relative values.
  if (std::string xdg = envOrEmpty("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
    return normalise(xdg + "/" + app.folder);
  }
  const std::string home = homeFolder();
  if (home.empty()) return normalise("." + app.folder);
  return normalise(home + "/.local/share/" + app.folder);
}

std::string executableFolder() {
  std::error_code ec;
  // This link names the running binary, so the result does not depend on the working folder or on
  // how the program was started.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return normalise(".");
  return exe.parent_path().string();
}

std::string resolveResourceFolder(const std::string& override) {
  if (!override.empty()) return normalise(override);
  const AppIdentity& app = AppIdentity::current();
  if (std::string dir = envOrEmpty(app.variable("RESOURCE_DIR").c_str()); !dir.empty()) return normalise(dir);
  const std::string exeDir = executableFolder();
  // A binary in /usr/bin looks in /usr/share; when the app has no folder there, "resources" beside
  // the binary is used.
  const std::string installed = normalise(exeDir + "/../share/" + app.folder);
  std::error_code ec;
  if (fs::is_directory(installed, ec)) return installed;
  return normalise(exeDir + "/resources");
}

void ensureConfigured() {
  if (folders().configured) return;
  if (Status s = Paths::configure(); !s) log::warn("{}", s.error());
}

std::string errnoText() { return std::strerror(errno); }

// Writes all of bytes, retrying short writes and interruptions.
bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take less than asked: if it takes 4 of 10 bytes, the next round starts 4 further
    // on with 6 left.
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Status Paths::configure(const std::string& dataDirOverride, const std::string& resourceDirOverride) {
  Folders& f = folders();
  f.data = resolveDataFolder(dataDirOverride);
  f.resources = resolveResourceFolder(resourceDirOverride);
  // Set before the folder is created, so ensureConfigured warns about a failure once and does not
  // try again for every path.
  f.configured = true;

  std::error_code ec;
  fs::create_directories(f.data, ec);
  if (ec || !fs::is_directory(f.data)) {
    return makeError("cannot create the data folder " + f.data + ": " +
                     (ec ? ec.message() : std::string("it is not a folder")));
  }
  return {};
}

const std::string& Paths::persistentDataPath() {
  ensureConfigured();
  return folders().data;
}

const std::string& Paths::resourcePath() {
  ensureConfigured();
  return folders().resources;
}

std::string Paths::resource(const std::string& relative) { return resourcePath() + "/" + relative; }

Status writeFileAtomically(const std::string& path, const std::string& bytes) {
  const fs::path target(path);
  // A bare file name has no parent path, so the working folder stands in for it.
  const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");

  // A new name in the same folder (so the rename stays on one file system), created
  // exclusively so that two writers never share a temporary file.
  std::string temp;
  int fd = -1;
  // Only a name already taken is worth another try with the next number; other errors end the
  // loop.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(attempt);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return makeError("cannot create a temporary file beside " + path + ": " + errnoText());

  auto failWith = [&](const std::string& what) -> Status {
    // Built before close and unlink, either of which may change errno.
    const std::string message = what + " " + path + ": " + errnoText();
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return makeError(message);
  };

  if (!writeAll(fd, bytes.data(), bytes.size())) return failWith("cannot write");
  // The bytes must be on disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (::fsync(fd) != 0) return failWith("cannot flush");
  const int closed = ::close(fd);
  // Marked as closed before the result is tested, so failWith does not close it again.
  fd = -1;
  if (closed != 0) return failWith("cannot close");
  if (std::rename(temp.c_str(), path.c_str()) != 0) return failWith("cannot replace");

  // The rename is durable only once the folder's entry is on disk.
  const int dirFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place, so a folder that cannot be opened does not make the write
  // fail.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return {};
}

namespace {

// The process id in a temporary file's name, or 0 when the name is not one of ours.
long writerOf(const std::string& name) {
  for (const char* mark : {".tmp.", ".tmp-", ".part-"}) {
    // The last mark counts, as the target's own name may hold one. "map.png.tmp.4321.0" gives
    // 4321, since strtol stops at the dot.
    const std::size_t at = name.rfind(mark);
    if (at == std::string::npos) continue;
    const char* digits = name.c_str() + at + std::strlen(mark);
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    if (end != digits && (*end == '\0' || *end == '.' || *end == '-') && pid > 0) return pid;
  }
  return 0;
}

}  // namespace

int removeAbandonedTemporaryFiles(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  // Goes into subfolders too; an error in ec, such as a missing folder, ends the walk.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const long pid = writerOf(it->path().filename().string());
    if (pid == 0 || pid == ::getpid() || !it->is_regular_file(ec)) continue;
    // Signal 0 only asks whether the process exists. ESRCH says it does not; any other error, such
    // as a process of another user, keeps the file.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      // Separate from ec, so a file that cannot be removed does not end the walk.
      std::error_code removeError;
      if (fs::remove(it->path(), removeError)) ++removed;
    }
  }
  if (removed > 0) log::info("removed {} temporary files left by writers that were stopped", removed);
  return removed;
}

Result<std::string> readFile(const std::string& path, std::size_t maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return makeError("cannot open " + path + ": " + errnoText());

  std::string out;
  struct stat st {};
  // For a regular file the size is known, so one that is too large is refused unread and the
  // string grows only once.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
      ::close(fd);
      return makeError(path + " is larger than the limit of " + std::to_string(maxBytes) + " bytes");
    }
    out.reserve(static_cast<std::size_t>(st.st_size));
  }
  // Read one byte past the limit so that an oversized file is noticed even when its size
  // is not known beforehand (pipes, /proc files).
  char buffer[64 * 1024];
  while (true) {
    // With a limit of 100 and 100 bytes read, room is 1: the end of the file then means success,
    // while one more byte makes 101 and is refused.
    const std::size_t room = maxBytes + 1 - out.size();
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, room));
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string message = "cannot read " + path + ": " + errnoText();
      ::close(fd);
      return makeError(message);
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    if (out.size() > maxBytes) {
      ::close(fd);
      return makeError(path + " is larger than the limit of " + std::to_string(maxBytes) + " bytes");
    }
  }
  ::close(fd);
  return out;
}

}  // namespace engine
