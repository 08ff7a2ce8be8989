#pragma once
// NrbfReader: reads a .NET binary serialization stream (MS-NRBF) into an object table.
// The reader is strict and bounded: a truncated or hostile stream (huge lengths, deep
// nesting, unknown or misplaced records, duplicate ids) gives an error with the offset where
// reading stopped, never a crash, and memory stays proportional to the limits below. Reading
// stops at the end record; bytes after it are ignored.

#include "engine/base/result.h"
#include "src/assets/nrbf_types.h"

#include <cstddef>
#include <string_view>

struct NrbfLimits {
  int maxDepth = 32;                       // records nested inside member values
  std::size_t maxArrayLength = 1u << 18;   // elements of one array
  std::size_t maxValues = 1u << 20;        // member values and array elements in all
  std::size_t maxStringBytes = 1u << 20;   // one length-prefixed text
  std::size_t maxMembers = 1024;           // members of one class
};

class NrbfReader {
 public:
  static engine::Result<NrbfDocument> read(std::string_view bytes, const NrbfLimits& limits = {});
};
