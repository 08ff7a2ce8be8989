/*
 * Turns an MS-NRBF byte stream into a document of objects keyed by id. The parser walks the
 * top-level records in order and recurses into objects written inside members and arrays; those
 * land in the same table, and the place that held them keeps only a reference. Class layouts and
 * libraries are remembered as they appear, because later records name them by id. Each read step
 * returns false on failure, the first error is kept with its position, and the caller gets either
 * a whole document or that error. Apart from the root, references are not checked against the
 * table.
 */
#include "src/assets/nrbf_reader.h"

#include "src/assets/detail/utf8.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

const NrbfValue* NrbfObject::member(std::string_view name) const {
  // Strings and arrays have no layout and so no members. The loop stops at the shorter of the two
  // lists, and if a name occurs twice the first one wins. The result points into this object.
  if (kind != Kind::Class || !layout) return nullptr;
  for (std::size_t i = 0; i < layout->memberNames.size() && i < values.size(); ++i) {
    if (layout->memberNames[i] == name) return &values[i];
  }
  return nullptr;
}

const NrbfObject* NrbfDocument::find(std::int32_t id) const {
  auto it = objects.find(id);
  return it == objects.end() ? nullptr : &it->second;
}

namespace {

// Fixed byte size of a primitive in the stream; 0 for the variable-length ones (Char,
// Decimal) and for codes that are not primitives a member can hold.
std::size_t primitiveSize(NrbfPrimitiveType type) {
  switch (type) {
    case NrbfPrimitiveType::Boolean:
    case NrbfPrimitiveType::Byte:
    case NrbfPrimitiveType::SByte: return 1;
    case NrbfPrimitiveType::Int16:
    case NrbfPrimitiveType::UInt16: return 2;
    case NrbfPrimitiveType::Int32:
    case NrbfPrimitiveType::UInt32:
    case NrbfPrimitiveType::Single: return 4;
    case NrbfPrimitiveType::Int64:
    case NrbfPrimitiveType::UInt64:
    case NrbfPrimitiveType::Double:
    case NrbfPrimitiveType::TimeSpan:
    case NrbfPrimitiveType::DateTime: return 8;
    default: return 0;
  }
}

// Takes the raw byte from the stream, so unknown codes must come out false. Char and Decimal are
// named separately because primitiveSize() gives 0 for them as well as for invalid codes.
bool isValuePrimitive(std::uint8_t code) {
  const auto type = static_cast<NrbfPrimitiveType>(code);
  return type == NrbfPrimitiveType::Char || type == NrbfPrimitiveType::Decimal ||
         primitiveSize(type) != 0;
}

// A single pass over the bytes with one cursor, pos_. Methods that return bool have already
// recorded the error when they return false, so callers just pass it on. Use an instance once,
// since run() moves the document out.
class Parser {
 public:
  Parser(std::string_view bytes, const NrbfLimits& limits) : bytes_(bytes), limits_(limits) {}

  engine::Result<NrbfDocument> run() {
    if (!readStream()) {
      return engine::makeError(fmt::format("{} (at byte {})", error_, errorOffset_));
    }
    return std::move(document_);
  }

 private:
  bool readStream() {
    std::uint8_t type = 0;
    if (!readU8(type)) return false;
    if (type != static_cast<std::uint8_t>(NrbfRecordType::SerializedStreamHeader)) {
      return fail("not a binary serialization stream: it does not begin with a stream header");
    }
    std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    // Together with the type byte the header takes 17 bytes: four 32-bit numbers follow it.
    // headerId is read only to move past it.
    if (!readI32(rootId) || !readI32(headerId) || !readI32(major) || !readI32(minor)) return false;
    if (major != 1 || minor != 0) {
      return fail(fmt::format("unsupported stream version {}.{}", major, minor));
    }
    // addObject() refuses id 0, so such a root could not be found later.
    if (rootId == 0) return fail("the stream header names no root object");
    document_.rootId = rootId;

    for (;;) {
      if (!readU8(type)) return false;
      const auto record = static_cast<NrbfRecordType>(type);
      if (record == NrbfRecordType::MessageEnd) break;
      if (record == NrbfRecordType::BinaryLibrary) {
        if (!readLibrary()) return false;
        continue;
      }
      std::int32_t id = 0;
      if (!isObjectRecord(record)) {
        return fail(fmt::format("unexpected record type {} between objects", type));
      }
      // Objects at the top level count as depth 1. Their id is not needed here because addObject()
      // has already filed them.
      if (!readObject(record, 1, id)) return false;
    }
    // One past the end record. Whatever follows is left unread, and the offset tells the caller
    // where it starts.
    document_.endOffset = pos_;
    // Checked only after the end record, because the root may stand anywhere among the objects.
    if (!document_.find(rootId)) {
      return fail(fmt::format("the root object {} is not in the stream", rootId));
    }
    return true;
  }

  static bool isObjectRecord(NrbfRecordType record) {
    switch (record) {
      case NrbfRecordType::ClassWithId:
      case NrbfRecordType::SystemClassWithMembers:
      // The two class forms without member types are listed too, so that readObject() can refuse
      // them with their own message.
      case NrbfRecordType::ClassWithMembers:
      case NrbfRecordType::SystemClassWithMembersAndTypes:
      case NrbfRecordType::ClassWithMembersAndTypes:
      case NrbfRecordType::BinaryObjectString:
      case NrbfRecordType::BinaryArray:
      case NrbfRecordType::ArraySinglePrimitive:
      case NrbfRecordType::ArraySingleObject:
      case NrbfRecordType::ArraySingleString: return true;
      default: return false;
    }
  }

  // ---- Objects ----

  bool readObject(NrbfRecordType record, int depth, std::int32_t& id) {
    if (depth > limits_.maxDepth) return fail("records are nested too deeply");
    switch (record) {
      case NrbfRecordType::BinaryObjectString: {
        NrbfObject object;
        object.kind = NrbfObject::Kind::String;
        if (!readI32(id) || !readString(object.text)) return false;
        return addObject(id, std::move(object));
      }
      // Carries no names or types of its own: metadataId is the object id of an earlier class
      // record whose layout it shares. That record must already have been met in the stream.
      case NrbfRecordType::ClassWithId: {
        std::int32_t metadataId = 0;
        if (!readI32(id) || !readI32(metadataId)) return false;
        auto it = layouts_.find(metadataId);
        if (it == layouts_.end()) {
          return fail(fmt::format("class record {} refers to unknown class metadata {}", id, metadataId));
        }
        return readClassValues(id, it->second, depth);
      }
      case NrbfRecordType::SystemClassWithMembersAndTypes:
      case NrbfRecordType::ClassWithMembersAndTypes: {
        auto layout = std::make_shared<NrbfClassLayout>();
        if (!readClassInfo(id, *layout) || !readMemberTypes(*layout)) return false;
        if (record == NrbfRecordType::ClassWithMembersAndTypes) {
          if (!readI32(layout->libraryId)) return false;
          // The library record has to come before the class that names it.
          if (!document_.libraries.count(layout->libraryId)) {
            return fail(fmt::format("class '{}' names unknown library {}", shorten(layout->name),
                                    layout->libraryId));
          }
        }
        if (layouts_.count(id)) return fail(fmt::format("object id {} is used twice", id));
        // Registered before the values are read, because an object nested in them may be of the
        // same class and refer to this layout, as in a chain of linked nodes.
        layouts_.emplace(id, layout);
        return readClassValues(id, std::move(layout), depth);
      }
      case NrbfRecordType::SystemClassWithMembers:
      case NrbfRecordType::ClassWithMembers:
        return fail("class records without member types are not supported");
      case NrbfRecordType::ArraySinglePrimitive: {
        std::int32_t length = 0;
        std::uint8_t elementCode = 0;
        if (!readI32(id) || !readLength(length) || !readU8(elementCode)) return false;
        if (!isValuePrimitive(elementCode)) {
          return fail(fmt::format("array {} has element type {}, which is not a primitive", id, elementCode));
        }
        return readPrimitiveArray(id, static_cast<NrbfPrimitiveType>(elementCode), length);
      }
      // Both forms write their elements as value records, so one path reads them.
      case NrbfRecordType::ArraySingleObject:
      case NrbfRecordType::ArraySingleString: {
        std::int32_t length = 0;
        if (!readI32(id) || !readLength(length)) return false;
        return readRecordArray(id, length, depth);
      }
      case NrbfRecordType::BinaryArray: return readBinaryArray(id, depth);
      default:
        return fail(fmt::format("unexpected record type {}", static_cast<int>(record)));
    }
  }

  bool readClassInfo(std::int32_t& id, NrbfClassLayout& layout) {
    std::int32_t count = 0;
    if (!readI32(id) || !readString(layout.name) || !readI32(count)) return false;
    // The count is checked before the resize, so a false claim cannot cause a large allocation.
    // The sign test comes first because a negative count would turn into a huge unsigned one.
    if (count < 0 || static_cast<std::size_t>(count) > limits_.maxMembers) {
      return fail(fmt::format("class '{}' claims {} members", shorten(layout.name), count));
    }
    layout.memberNames.resize(static_cast<std::size_t>(count));
    for (auto& name : layout.memberNames) {
      if (!readString(name)) return false;
    }
    return true;
  }

  bool readMemberTypes(NrbfClassLayout& layout) {
    // Two passes, because the stream holds the type codes of all members first and their
    // additional information afterwards. For a Primitive, a String and a Class member that is
    // three codes, then a primitive code, then a class name with its library id; the String adds
    // nothing.
    layout.memberTypes.resize(layout.memberNames.size());
    for (auto& type : layout.memberTypes) {
      std::uint8_t code = 0;
      if (!readU8(code)) return false;
      // Relies on PrimitiveArray being the highest type code; it has to change if a higher one is
      // added.
      if (code > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray)) {
        return fail(fmt::format("unknown member type {} in class '{}'", code, shorten(layout.name)));
      }
      type.binaryType = static_cast<NrbfBinaryType>(code);
    }
    for (auto& type : layout.memberTypes) {
      if (!readTypeInfo(type)) return false;
    }
    return true;
  }

  // The additional information that follows some member and element type codes.
  bool readTypeInfo(NrbfMemberType& type) {
    switch (type.binaryType) {
      case NrbfBinaryType::Primitive:
      case NrbfBinaryType::PrimitiveArray: {
        std::uint8_t code = 0;
        if (!readU8(code)) return false;
        if (!isValuePrimitive(code)) return fail(fmt::format("unknown primitive type {}", code));
        type.primitiveType = static_cast<NrbfPrimitiveType>(code);
        return true;
      }
      case NrbfBinaryType::SystemClass: return readString(type.className);
      case NrbfBinaryType::Class: return readString(type.className) && readI32(type.libraryId);
      // The remaining types are fully described by their code, so no bytes follow.
      default: return true;
    }
  }

  // Values carry no names; the order of the layout alone ties them to members. The object is filed
  // after its values, so objects nested in it enter the table first. A reference back to it still
  // works, since references are stored as ids.
  bool readClassValues(std::int32_t id, std::shared_ptr<const NrbfClassLayout> layout, int depth) {
    NrbfObject object;
    object.kind = NrbfObject::Kind::Class;
    object.values.resize(layout->memberTypes.size());
    if (!countValues(object.values.size())) return false;
    for (std::size_t i = 0; i < object.values.size(); ++i) {
      if (!readMemberValue(layout->memberTypes[i], depth, object.values[i])) return false;
    }
    // Moved only now, because the loop above still reads the member types through it.
    object.layout = std::move(layout);
    return addObject(id, std::move(object));
  }

  bool readMemberValue(const NrbfMemberType& type, int depth, NrbfValue& value) {
    // A primitive member is written as bare bytes without a record type, since the layout already
    // gives its type. Everything else begins with a record type byte.
    if (type.binaryType == NrbfBinaryType::Primitive) {
      value.kind = NrbfValue::Kind::Primitive;
      return readPrimitive(type.primitiveType, value.primitive);
    }
    return readValueRecord(depth, value, nullptr);
  }

  // A record standing for one value: null, a reference, a boxed primitive or an object
  // written inline. In arrays (`nullRun` given) a record may also stand for several nulls.
  bool readValueRecord(int depth, NrbfValue& value, std::size_t* nullRun) {
    // Only a library record goes round again: it may stand before the value that needs it, but is
    // no value itself.
    for (;;) {
      std::uint8_t code = 0;
      if (!readU8(code)) return false;
      const auto record = static_cast<NrbfRecordType>(code);
      switch (record) {
        case NrbfRecordType::BinaryLibrary:
          if (!readLibrary()) return false;
          continue;
        case NrbfRecordType::ObjectNull:
          value = NrbfValue{};
          return true;
        case NrbfRecordType::ObjectNullMultiple256:
        case NrbfRecordType::ObjectNullMultiple: {
          if (!nullRun) return fail("a run of nulls where one member value belongs");
          std::int32_t count = 0;
          if (record == NrbfRecordType::ObjectNullMultiple256) {
            std::uint8_t small = 0;
            if (!readU8(small)) return false;
            count = small;
          } else if (!readI32(count)) {
            return false;
          }
          // Zero must not pass, because readRecordArray() takes a run of 0 to mean a single value.
          // A negative count would become a huge unsigned one.
          if (count < 1) return fail(fmt::format("a run of {} nulls", count));
          *nullRun = static_cast<std::size_t>(count);
          value = NrbfValue{};
          return true;
        }
        case NrbfRecordType::MemberReference: {
          value.kind = NrbfValue::Kind::Reference;
          // The id is not looked up here, since its object may come later in the stream.
          if (!readI32(value.objectId)) return false;
          if (value.objectId == 0) return fail("a reference to object id 0");
          return true;
        }
        case NrbfRecordType::MemberPrimitiveTyped: {
          // The declared type does not tell what is boxed, so the record brings its own primitive
          // code.
          std::uint8_t primitiveCode = 0;
          if (!readU8(primitiveCode)) return false;
          if (!isValuePrimitive(primitiveCode)) {
            return fail(fmt::format("unknown primitive type {}", primitiveCode));
          }
          value.kind = NrbfValue::Kind::Primitive;
          return readPrimitive(static_cast<NrbfPrimitiveType>(primitiveCode), value.primitive);
        }
        default:
          if (!isObjectRecord(record)) {
            return fail(fmt::format("unexpected record type {} where a value belongs", code));
          }
          // The object goes into the table and the value becomes a reference to it, so users of
          // the document treat inline and referenced objects alike. readObject() fills in the id.
          value.kind = NrbfValue::Kind::Reference;
          return readObject(record, depth + 1, value.objectId);
      }
    }
  }

  // The general array form. The fields must be read in this order: id, shape, rank, length, lower
  // bound for the offset shapes, element type, then its additional information. With the rank held
  // to 1 there is one length and at most one lower bound.
  bool readBinaryArray(std::int32_t& id, int depth) {
    std::uint8_t shapeCode = 0;
    std::int32_t rank = 0;
    if (!readI32(id) || !readU8(shapeCode) || !readI32(rank)) return false;
    if (shapeCode > static_cast<std::uint8_t>(NrbfArrayShape::RectangularOffset)) {
      return fail(fmt::format("unknown array shape {}", shapeCode));
    }
    if (rank != 1) return fail(fmt::format("array {} has rank {}; only one-dimensional arrays are read", id, rank));
    std::int32_t length = 0;
    if (!readLength(length)) return false;
    const auto shape = static_cast<NrbfArrayShape>(shapeCode);
    if (shape == NrbfArrayShape::SingleOffset || shape == NrbfArrayShape::JaggedOffset ||
        shape == NrbfArrayShape::RectangularOffset) {
      // Read to move past it and then dropped; the stored elements count from 0 whatever the bound
      // says.
      std::int32_t lowerBound = 0;
      if (!readI32(lowerBound)) return false;
    }
    NrbfMemberType elementType;
    std::uint8_t code = 0;
    if (!readU8(code)) return false;
    if (code > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray)) {
      return fail(fmt::format("unknown array element type {}", code));
    }
    elementType.binaryType = static_cast<NrbfBinaryType>(code);
    if (!readTypeInfo(elementType)) return false;
    // Primitive elements are packed without record types, other elements are value records.
    if (elementType.binaryType == NrbfBinaryType::Primitive) {
      return readPrimitiveArray(id, elementType.primitiveType, length);
    }
    return readRecordArray(id, length, depth);
  }

  // Checks the claimed length against the bytes left before allocating. It divides instead of
  // multiplying so that nothing can overflow: with 10 bytes left, Int32 elements allow 10 / 4 = 2,
  // and a claim of 3 is refused.
  bool readPrimitiveArray(std::int32_t id, NrbfPrimitiveType elementType, std::int32_t length) {
    const auto count = static_cast<std::size_t>(length);
    const std::size_t size = primitiveSize(elementType);
    // Every element takes at least one byte, fixed-size ones exactly `size`.
    if (count > remaining() / std::max<std::size_t>(size, 1)) {
      return fail(fmt::format("array {} claims {} elements, more than the stream holds", id, length));
    }
    if (!countValues(count)) return false;
    NrbfObject object;
    object.kind = NrbfObject::Kind::PrimitiveArray;
    object.elementType = elementType;
    object.values.resize(count);
    for (auto& value : object.values) {
      value.kind = NrbfValue::Kind::Primitive;
      if (!readPrimitive(elementType, value.primitive)) return false;
    }
    return addObject(id, std::move(object));
  }

  bool readRecordArray(std::int32_t id, std::int32_t length, int depth) {
    const auto count = static_cast<std::size_t>(length);
    // The whole length is charged up front, because runs of nulls can fill it without using
    // matching bytes.
    if (!countValues(count)) return false;
    NrbfObject object;
    object.kind = NrbfObject::Kind::Array;
    // Runs of nulls let a few bytes stand for many elements, so reserve only what the
    // remaining bytes could hold as single records.
    object.values.reserve(std::min(count, remaining()));
    while (object.values.size() < count) {
      NrbfValue value;
      std::size_t nullRun = 0;
      if (!readValueRecord(depth, value, &nullRun)) return false;
      if (nullRun > 0) {
        // The loop condition keeps the size below count, so the subtraction cannot wrap. With 3 of
        // 5 elements read, a run of 2 fits and a run of 3 is refused.
        if (nullRun > count - object.values.size()) {
          return fail(fmt::format("a run of {} nulls overflows array {}", nullRun, id));
        }
        // The added elements are default values, which stand for null.
        object.values.resize(object.values.size() + nullRun);
      } else {
        object.values.push_back(value);
      }
    }
    return addObject(id, std::move(object));
  }

  bool readLibrary() {
    std::int32_t id = 0;
    std::string name;
    if (!readI32(id) || !readString(name)) return false;
    // emplace() does not replace an existing entry, so a repeated id shows up as a failed insert.
    if (!document_.libraries.emplace(id, std::move(name)).second) {
      return fail(fmt::format("library id {} is used twice", id));
    }
    return true;
  }

  // Every object passes through here, inline or not, so ids are unique across the whole document.
  // Layouts registered under the same id do not clash, as they live in a separate map.
  bool addObject(std::int32_t id, NrbfObject object) {
    if (id == 0) return fail("an object with id 0");
    if (!document_.objects.emplace(id, std::move(object)).second) {
      return fail(fmt::format("object id {} is used twice", id));
    }
    return true;
  }

  bool countValues(std::size_t count) {
    // One budget for the whole stream. valueCount_ never exceeds maxValues, so the subtraction
    // cannot wrap, while adding count first could. With a limit of 100 and 90 used, 10 more pass
    // and 11 fail.
    if (count > limits_.maxValues - valueCount_) return fail("the stream holds too many values");
    valueCount_ += count;
    return true;
  }

  // ---- Primitives ----

  bool readU8(std::uint8_t& out) {
    if (remaining() < 1) return truncated();
    out = static_cast<std::uint8_t>(bytes_[pos_++]);
    return true;
  }

  bool readLittleEndian(std::size_t size, std::uint64_t& out) {
    // On a short read the cursor stays where it was, so the error names the start of the number.
    if (remaining() < size) return truncated();
    out = 0;
    for (std::size_t i = 0; i < size; ++i) {
      // The first byte is the lowest: 2C 01 00 00 gives 44 + 256 = 300. The inner cast to unsigned
      // keeps bytes above 7F from being sign-extended.
      out |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes_[pos_ + i])) << (8 * i);
    }
    pos_ += size;
    return true;
  }

  bool readI32(std::int32_t& out) {
    std::uint64_t bits = 0;
    if (!readLittleEndian(4, bits)) return false;
    // Narrowed to 32 bits before it becomes signed, so FF FF FF FF reads as -1.
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    return true;
  }

  bool readLength(std::int32_t& length) {
    if (!readI32(length)) return false;
    if (length < 0 || static_cast<std::size_t>(length) > limits_.maxArrayLength) {
      return fail(fmt::format("an array claims {} elements", length));
    }
    return true;
  }

  // Text with its byte length in front, 7 bits per byte, low groups first, at most 5 bytes.
  bool readString(std::string& out) {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      std::uint8_t byte = 0;
      if (!readU8(byte)) return false;
      // The fifth byte supplies bits 28 to 30, so only values up to 7 fit. The test also refuses a
      // set continuation bit there, which ends the loop after five bytes at the latest.
      if (shift == 28 && byte > 0x07) return fail("a text length that does not fit in 31 bits");
      // Example: AC 02 gives 44 from the first byte and 2 << 7 = 256 from the second, a length of
      // 300.
      length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) break;
    }
    if (length > limits_.maxStringBytes) return fail(fmt::format("a text of {} bytes", length));
    if (length > remaining()) return truncated();
    out.assign(bytes_.substr(pos_, length));
    // The cursor moves on only after this check, so the error points at the start of the text and
    // not behind it.
    if (!assets_detail::isValidUtf8(out)) return fail("a text that is not UTF-8");
    pos_ += length;
    return true;
  }

  bool readPrimitive(NrbfPrimitiveType type, NrbfPrimitive& out) {
    out.type = type;
    out.bits = 0;
    switch (type) {
      case NrbfPrimitiveType::Char: return readChar(out.bits);
      // Stored as text. It is read to move past it, but its value is not kept: bits stays 0 and
      // only the type tells that a Decimal stood here.
      case NrbfPrimitiveType::Decimal: {
        std::string text;
        return readString(text);
      }
      case NrbfPrimitiveType::SByte:
      case NrbfPrimitiveType::Int16:
      case NrbfPrimitiveType::Int32: {
        const std::size_t size = primitiveSize(type);
        if (!readLittleEndian(size, out.bits)) return false;
        // Extends the sign to 64 bits. For an Int16 of FFFE, the exclusive or with 8000 gives
        // 7FFE, and taking 8000 away leaves -2.
        const std::uint64_t sign = std::uint64_t{1} << (8 * size - 1);
        out.bits = (out.bits ^ sign) - sign;
        return true;
      }
      default: {
        const std::size_t size = primitiveSize(type);
        if (size == 0) return fail(fmt::format("primitive type {} cannot be read", static_cast<int>(type)));
        // The raw bits are kept as they are: unsigned numbers are filled up with zeros, and Single
        // and Double stay bit patterns that the user of the value has to convert.
        return readLittleEndian(size, out.bits);
      }
    }
  }

  // A character is written as its UTF-8 bytes.
  bool readChar(std::uint64_t& codePoint) {
    std::uint8_t lead = 0;
    if (!readU8(lead)) return false;
    // The high bits of the lead byte give the length of the sequence; 0 marks a byte that cannot
    // begin one.
    std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                         : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0) return fail("a character that is not UTF-8");
    if (remaining() < length - 1) return truncated();
    // Starts one byte back, because readU8() has already moved past the lead byte.
    const std::string_view sequence = bytes_.substr(pos_ - 1, length);
    if (!assets_detail::isValidUtf8(sequence)) return fail("a character that is not UTF-8");
    // The shifted mask keeps the payload of the lead byte: 1F for two bytes, 0F for three, 07 for
    // four. For C3 A9 that leaves 3, and 3 << 6 with 29 added gives the code point E9.
    std::uint32_t value = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
      value = (value << 6) | (static_cast<std::uint8_t>(sequence[i]) & 0x3Fu);
    }
    pos_ += length - 1;
    codePoint = value;
    return true;
  }

  // Reads compare their size with this before they move the cursor, so pos_ stays within the bytes
  // and the subtraction cannot wrap.
  std::size_t remaining() const { return bytes_.size() - pos_; }

  bool truncated() { return fail("the stream ends early"); }

  bool fail(std::string message) {
    // Keeps the first error, the one closest to the cause. The constant false lets callers write
    // return fail(...).
    if (error_.empty()) {
      error_ = std::move(message);
      errorOffset_ = pos_;
    }
    return false;
  }

  // Names from the stream go into messages cut to a readable length, at a character start.
  static std::string shorten(const std::string& text) {
    if (text.size() <= 80) return text;
    // 77 bytes and the three dots make at most 80. The cut moves back over continuation bytes so
    // that no character is split.
    std::size_t cut = 77;
    while (cut > 0 && (static_cast<std::uint8_t>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
  }

  std::string_view bytes_;
  // A reference, like the view above it: both the bytes and the limits must outlive the parser.
  const NrbfLimits& limits_;
  std::size_t pos_ = 0;
  std::size_t valueCount_ = 0;
  NrbfDocument document_;
  // Keyed by the object id of the class record that brought the layout. Objects share it through
  // the pointer, so it lives on in the document after the parser is gone.
  std::unordered_map<std::int32_t, std::shared_ptr<const NrbfClassLayout>> layouts_;
  std::string error_;
  std::size_t errorOffset_ = 0;
};

}  // namespace

engine::Result<NrbfDocument> NrbfReader::read(std::string_view bytes, const NrbfLimits& limits) {
  // The parser exists only for this call. Texts are copied into the document, so the bytes may be
  // released afterwards.
  return Parser(bytes, limits).run();
}
