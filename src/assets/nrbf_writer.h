#pragma once
// NrbfWriter: appends the records of a .NET binary serialization stream (MS-NRBF) to a byte
// buffer. It writes what it is told, record by record; choosing ids and the order of
// records so that the platform's formatter reads the result is the caller's job.

#include "src/assets/nrbf_types.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class NrbfWriter {
 public:
  void header(std::int32_t rootId);
  void library(std::int32_t id, std::string_view name);
  // A class record with member names and types: a system class when layout.libraryId is 0.
  void classWithMembersAndTypes(std::int32_t id, const NrbfClassLayout& layout);
  // A later object of a class already written under `metadataId`.
  void classWithId(std::int32_t id, std::int32_t metadataId);
  void string(std::int32_t id, std::string_view text);
  void reference(std::int32_t id);
  void null();
  // A member value of primitive type Int32 (no record, just the value).
  void int32(std::int32_t value);
  // A one-dimensional array whose elements follow as records.
  void binaryArray(std::int32_t id, std::int32_t length, const NrbfMemberType& elementType);
  void int32Array(std::int32_t id, std::span<const std::int32_t> values);
  void messageEnd();

  const std::string& bytes() const { return bytes_; }
  std::string take() { return std::move(bytes_); }

 private:
  void byte(std::uint8_t value);
  void record(NrbfRecordType type);
  void lengthPrefixed(std::string_view text);
  void typeInfo(const NrbfMemberType& type);

  std::string bytes_;
};
