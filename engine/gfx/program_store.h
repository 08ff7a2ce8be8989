#pragma once
// Linked GL programs kept on disk, so that a later start loads each one whole instead of
// compiling its GLSL again: the compiler's working memory (several megabytes under a
// software driver) is then never made, and the first frame's programs are ready sooner.
//
// A kept program is valid only for the driver that made it and the exact sources it was
// built from: both are written into the file and compared byte for byte when it is read
// back, and the driver itself refuses a binary of another build (the program then
// compiles as usual and the file is written anew). Nothing is kept until a folder is given.

#include "engine/base/result.h"

#include <functional>
#include <string>

namespace engine {

class ProgramStore {
 public:
  // How the store reads and writes its files (the app passes its own file helpers, which
  // limit what is read and replace files atomically).
  using ReadFile = std::function<Result<std::string>(const std::string& path)>;
  using WriteFile = std::function<Status(const std::string& path, const std::string& bytes)>;

  // Keeps programs in `folder` (created when first written) for the current engine context,
  // so a run's folder goes with its context. An empty folder keeps none.
  static void use(std::string folder, ReadFile read, WriteFile write);
  static bool enabled();

  // For the renderer, with a current context. The text that names one program: the driver
  // and both sources; empty when no folder is in use or the context cannot hand programs
  // out (load and store then do nothing).
  static std::string keyOf(const std::string& vertexSource, const std::string& fragmentSource, bool desktop);
  // The program kept under `key`, loaded into a new GL program: its name, or 0 when none is
  // kept, the file is not this key's, or the driver refuses it (such a file is replaced by
  // the next store).
  static unsigned load(const std::string& key);
  // Keeps the linked `program` under `key`; failures are logged once and otherwise ignored
  // (the program still works, the next start compiles it again).
  static void store(unsigned program, const std::string& key);
};

}  // namespace engine
