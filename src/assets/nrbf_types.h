#pragma once
// The .NET binary serialization stream (MS-NRBF): record, member and primitive type codes,
// and the object table that NrbfReader builds from a stream.
//
// Sections: type codes; member types and class layouts; values and objects; the document.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// ---- Type codes -------------------------------------------------------------------------

enum class NrbfRecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class NrbfBinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class NrbfPrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// BinaryArray shapes; only rank-one arrays are read.
enum class NrbfArrayShape : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// ---- Member types and class layouts -----------------------------------------------------

struct NrbfMemberType {
  NrbfBinaryType binaryType = NrbfBinaryType::Object;
  NrbfPrimitiveType primitiveType = NrbfPrimitiveType::Null;  // Primitive and PrimitiveArray
  std::string className;                                       // SystemClass and Class
  std::int32_t libraryId = 0;                                  // Class
};

// The member list of a class record; later records of the same class refer to it by the
// object id of the record that carried it.
struct NrbfClassLayout {
  std::string name;
  std::int32_t libraryId = 0;  // 0 for classes of the system library
  std::vector<std::string> memberNames;
  std::vector<NrbfMemberType> memberTypes;
};

// ---- Values and objects -----------------------------------------------------------------

// A primitive as its raw little-endian bits, sign-extended for signed integers. Char holds
// the code point; Decimal keeps no value (the stream carries it as text).
struct NrbfPrimitive {
  NrbfPrimitiveType type = NrbfPrimitiveType::Null;
  std::uint64_t bits = 0;
};

// A member value or array element: null, a primitive, or the id of an object in the
// document (objects written inline are entered in the table like any other).
struct NrbfValue {
  enum class Kind : std::uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  NrbfPrimitive primitive;
  std::int32_t objectId = 0;
};

struct NrbfObject {
  enum class Kind : std::uint8_t { String, Class, PrimitiveArray, Array };
  Kind kind = Kind::String;
  std::string text;                               // String
  std::shared_ptr<const NrbfClassLayout> layout;  // Class
  // Class: member values in layout order. Arrays: the elements.
  std::vector<NrbfValue> values;
  NrbfPrimitiveType elementType = NrbfPrimitiveType::Null;  // PrimitiveArray

  // The value of the member `name`, or null when the class has no such member.
  const NrbfValue* member(std::string_view name) const;
};

// ---- The document -----------------------------------------------------------------------

struct NrbfDocument {
  std::int32_t rootId = 0;
  std::unordered_map<std::int32_t, std::string> libraries;
  std::unordered_map<std::int32_t, NrbfObject> objects;
  // Bytes up to and including the end record; a file may carry leftover bytes after it.
  std::size_t endOffset = 0;

  const NrbfObject* find(std::int32_t id) const;
};
