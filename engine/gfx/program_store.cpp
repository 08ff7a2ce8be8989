/*
 * Saves linked GL programs as driver binaries in files and loads them back, using read and write
 * functions supplied by the caller. The settings live in the current engine context, and use()
 * must set them before anything is kept. keyOf() builds a key from the driver's strings and both
 * sources, or an empty one when binaries can't be kept; load() and store() do nothing with an
 * empty key. load() answers 0 for whatever it can't use.
 */
#include "engine/gfx/program_store.h"

#include "engine/base/engine_context.h"
#include "engine/base/log.h"
#include "engine/base/name_hash.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine {
namespace {

// A file: this magic, the key's length (4 bytes, little end first) and the key, the
// driver's binary format (4 bytes), then the binary.
constexpr char kMagic[] = "VPRG1\n";
// sizeof counts the terminating NUL, so 7 - 1 = 6 bytes go into the file.
constexpr std::size_t kMagicSize = sizeof(kMagic) - 1;
// 16 MiB; store() holds the binary and key together to it.
constexpr std::size_t kMaxFileBytes = 16u << 20;

struct Store {
  static constexpr ContextSlot kSlot = ContextSlot::ProgramStore;
  std::string folder;
  ProgramStore::ReadFile read;
  ProgramStore::WriteFile write;
};

Store& kept() { return EngineContext::current().state<Store>(); }

std::string glString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  // glGetString returns null on an error, and a std::string must not be built from null.
  return text ? text : "";
}

// Whether this context can hand out and take back program binaries at all.
bool contextKeepsBinaries() {
  const bool desktop = epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
  // epoxy gives the version as major times ten plus minor: desktop needs 4.1 or the extension, ES
  // needs 3.0.
  if (desktop ? version < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary") : version < 30) return false;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
}

bool formatOffered(GLenum format) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
  std::vector<GLint> formats(static_cast<std::size_t>(std::max(count, 0)));
  if (!formats.empty()) glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, formats.data());
  return std::find(formats.begin(), formats.end(), static_cast<GLint>(format)) != formats.end();
}

// The name is only a hash of the key, so load() compares the whole key stored in the file before
// using its binary.
std::string fileFor(const std::string& key) { return kept().folder + "/" + nameHash(key) + ".program"; }

void putU32(std::string& out, std::uint32_t v) {
  // 0x0102 is written as the bytes 02 01 00 00, whatever the machine's own byte order.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool getU32(const std::string& in, std::size_t& at, std::uint32_t& v) {
  if (in.size() < at + 4) return false;
  v = 0;
  // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and set all
  // the higher bits.
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)])) << (8 * i);
  at += 4;
  return true;
}

}  // namespace

void ProgramStore::use(std::string folder, ReadFile read, WriteFile write) {
  Store& s = kept();
  // enabled() looks only at the folder, so it is left empty unless both functions are present.
  // This test has to come before they are moved from.
  s.folder = read && write ? std::move(folder) : std::string();
  s.read = std::move(read);
  s.write = std::move(write);
}

bool ProgramStore::enabled() { return !kept().folder.empty(); }

std::string ProgramStore::keyOf(const std::string& vertexSource, const std::string& fragmentSource, bool desktop) {
  if (!enabled() || !contextKeepsBinaries()) return {};
  std::string key;
  for (const GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) {
    key += glString(name);
    key += '\n';
  }
  key += desktop ? "desktop\n" : "es\n";
  key += vertexSource;
  // The NUL marks where the vertex source ends, so "ab" with "c" and "a" with "bc" give different
  // keys.
  key += '\0';
  key += fragmentSource;
  return key;
}

unsigned ProgramStore::load(const std::string& key) {
  if (!enabled() || key.empty()) return 0;
  Result<std::string> bytes = kept().read(fileFor(key));
  if (!bytes) return 0;
  const std::string& file = *bytes;
  std::size_t at = kMagicSize;
  std::uint32_t keyLength = 0, format = 0;
  // The order matters: a file shorter than the magic fails the first comparison, and the size
  // check keeps the key's range inside the file before it is compared.
  if (file.compare(0, kMagicSize, kMagic) != 0 || !getU32(file, at, keyLength) || file.size() < at + keyLength ||
      file.compare(at, keyLength, key) != 0 || keyLength != key.size())
    return 0;
  at += keyLength;
  // A file that ends right after the format has no binary and is refused.
  if (!getU32(file, at, format) || file.size() <= at || !formatOffered(format)) return 0;
  const GLuint program = glCreateProgram();
  glProgramBinary(program, format, file.data() + at, static_cast<GLsizei>(file.size() - at));
  // A refused binary can raise a GL error; the queue is emptied so that later checks don't find
  // it. The link status below decides the outcome.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  // The caller now owns the program object.
  if (linked == GL_TRUE) return program;
  glDeleteProgram(program);
  return 0;
}

void ProgramStore::store(unsigned program, const std::string& key) {
  if (!enabled() || key.empty()) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0 || static_cast<std::size_t>(length) + key.size() > kMaxFileBytes) return;
  std::vector<char> binary(static_cast<std::size_t>(length));
  GLsizei written = 0;
  GLenum format = 0;
  glGetProgramBinary(program, length, &written, &format, binary.data());
  if (written <= 0) return;
  std::string file(kMagic, kMagicSize);
  putU32(file, static_cast<std::uint32_t>(key.size()));
  file += key;
  putU32(file, format);
  // The driver may write less than the length it announced, so only the bytes written are kept.
  file.append(binary.data(), static_cast<std::size_t>(written));
  std::error_code ignored;
  // A failure here is ignored because the write below then reports its own.
  std::filesystem::create_directories(kept().folder, ignored);
  if (Status s = kept().write(fileFor(key), file); !s)
    log::warnOnce("programstore.write", "linked programs are not kept for the next start: " + s.error());
}

}  // namespace engine
