#pragma once
// Moving a saved portrait between devices: a slot written to a portable ".vellory" file
// (PortableSlot) and such a file taken in as a new slot. Both work on the stored settings
// and the data folder of the running program, or of `vellory export` / `vellory import`.

#include "engine/base/result.h"

#include <string>

namespace SlotTransfer {

// Writes slot p to `file` (atomically). The uploaded pictures its records name travel
// inside; a picture that is gone or not a plain file is left out and named in `notes`.
engine::Status exportSlot(int p, const std::string& file, std::string* notes = nullptr);
// Reads `file` and stores it as a new slot (getNext()), its pictures under the data
// folder's "imported" folder, everything in one commit. A file that is refused changes
// nothing. Returns the new slot.
engine::Result<int> importSlot(const std::string& file);
// The folder the load panel's export writes to: the data folder's "exports".
std::string exportFolder();
// The file name an export of a portrait named `name` from slot p gets: the name's letters,
// digits, spaces and dashes (others become "_"), then "-" p ".vellory".
std::string exportFileName(const std::string& name, int p);

}  // namespace SlotTransfer
