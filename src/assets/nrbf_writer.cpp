/*
 * Serializes records straight into one growing buffer, bytes_. A record method puts down a
 * one-byte type code through record() and then its fields in stream order, built from int32(),
 * lengthPrefixed() and typeInfo(). Nothing already written is patched later, so counts must be
 * known when a record begins, and the member values or elements of a class or binaryArray() record
 * come from the calls that follow it.
 */
#include "src/assets/nrbf_writer.h"

#include <cassert>

void NrbfWriter::header(std::int32_t rootId) {
  record(NrbfRecordType::SerializedStreamHeader);
  int32(rootId);
  int32(-1);  // header id
  int32(1);   // major version
  int32(0);   // minor version
}

void NrbfWriter::library(std::int32_t id, std::string_view name) {
  record(NrbfRecordType::BinaryLibrary);
  int32(id);
  lengthPrefixed(name);
}

void NrbfWriter::classWithMembersAndTypes(std::int32_t id, const NrbfClassLayout& layout) {
  // Only the name count is written, and it has to serve for the type codes too; lists of unequal
  // length would shift everything after them.
  assert(layout.memberNames.size() == layout.memberTypes.size());
  record(layout.libraryId == 0 ? NrbfRecordType::SystemClassWithMembersAndTypes
                               : NrbfRecordType::ClassWithMembersAndTypes);
  int32(id);
  lengthPrefixed(layout.name);
  int32(static_cast<std::int32_t>(layout.memberNames.size()));
  for (const auto& name : layout.memberNames) lengthPrefixed(name);
  // The type codes of all members form one block; their extra details follow as a second block in
  // the same member order.
  for (const auto& type : layout.memberTypes) byte(static_cast<std::uint8_t>(type.binaryType));
  for (const auto& type : layout.memberTypes) typeInfo(type);
  if (layout.libraryId != 0) int32(layout.libraryId);
}

void NrbfWriter::classWithId(std::int32_t id, std::int32_t metadataId) {
  record(NrbfRecordType::ClassWithId);
  int32(id);
  int32(metadataId);
}

void NrbfWriter::string(std::int32_t id, std::string_view text) {
  record(NrbfRecordType::BinaryObjectString);
  int32(id);
  lengthPrefixed(text);
}

void NrbfWriter::reference(std::int32_t id) {
  record(NrbfRecordType::MemberReference);
  int32(id);
}

void NrbfWriter::null() { record(NrbfRecordType::ObjectNull); }

void NrbfWriter::int32(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  // Lowest byte first, whatever the host's byte order: 258 becomes 02 01 00 00, and -1 becomes FF
  // FF FF FF.
  for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void NrbfWriter::binaryArray(std::int32_t id, std::int32_t length, const NrbfMemberType& elementType) {
  record(NrbfRecordType::BinaryArray);
  int32(id);
  byte(static_cast<std::uint8_t>(NrbfArrayShape::Single));
  int32(1);  // rank
  int32(length);
  byte(static_cast<std::uint8_t>(elementType.binaryType));
  typeInfo(elementType);
}

void NrbfWriter::int32Array(std::int32_t id, std::span<const std::int32_t> values) {
  record(NrbfRecordType::ArraySinglePrimitive);
  int32(id);
  int32(static_cast<std::int32_t>(values.size()));
  byte(static_cast<std::uint8_t>(NrbfPrimitiveType::Int32));
  for (std::int32_t value : values) int32(value);
}

void NrbfWriter::messageEnd() { record(NrbfRecordType::MessageEnd); }

void NrbfWriter::byte(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }

void NrbfWriter::record(NrbfRecordType type) { byte(static_cast<std::uint8_t>(type)); }

void NrbfWriter::lengthPrefixed(std::string_view text) {
  auto length = static_cast<std::uint32_t>(text.size());
  // Seven bits go out per byte, lowest group first, with the top bit set while more follow. The
  // cast drops everything above the low eight bits: 300 gives AC, then 300 >> 7 = 2 gives 02. An
  // empty text is the single byte 00.
  while (length >= 0x80) {
    byte(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  byte(static_cast<std::uint8_t>(length));
  bytes_.append(text);
}

void NrbfWriter::typeInfo(const NrbfMemberType& type) {
  switch (type.binaryType) {
    case NrbfBinaryType::Primitive:
    case NrbfBinaryType::PrimitiveArray: byte(static_cast<std::uint8_t>(type.primitiveType)); break;
    case NrbfBinaryType::SystemClass: lengthPrefixed(type.className); break;
    case NrbfBinaryType::Class:
      lengthPrefixed(type.className);
      int32(type.libraryId);
      break;
    default: break;
  }
}
