/*
 * Converts the wallet record to and from the serialized object stream that holds it. For reading,
 * NrbfReader parses the bytes into a document of numbered objects, and Mapper follows the
 * references from the root, checks each shape and copies the values into a GameData. For writing,
 * Emitter walks the GameData, takes object numbers from IdCounter and hands the records to
 * NrbfWriter, putting off each referenced object until the one that refers to it is complete. The
 * order of lookups and records decides the numbers in the stream, so moving a step in Emitter
 * changes the bytes written.
 */
#include "src/assets/game_data_format.h"

#include "src/assets/nrbf_reader.h"
#include "src/assets/nrbf_writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Qualifies the type names that are written. Reading does not compare it, because isGenericOf()
// drops the library part of each argument.
constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
constexpr std::string_view kStringType = "System.String";
constexpr std::string_view kIntArrayType = "System.Int32[]";
constexpr std::string_view kDictionaryType = "System.Collections.Generic.Dictionary`2";
constexpr std::string_view kPairType = "System.Collections.Generic.KeyValuePair`2";
constexpr std::string_view kComparerType = "System.Collections.Generic.GenericEqualityComparer`1";
// Emitter writes the members in this order, so its list of member types and the values it writes
// must follow it. Mapper accepts any order.
constexpr const char* kMemberNames[] = {"spentStars", "lastDateTime", "rewardsLeft", "SpriteDimensions"};

// ---- Type names -------------------------------------------------------------------------

std::string qualified(std::string_view type) { return fmt::format("[{}, {}]", type, kCoreLibrary); }

// Each argument gets its own brackets inside the outer pair, as in Base[[First, library],[Second,
// library]]. An empty second argument means that the type has only one.
std::string genericName(std::string_view base, std::string_view first, std::string_view second = {}) {
  if (second.empty()) return fmt::format("{}[{}]", base, qualified(first));
  return fmt::format("{}[{},{}]", base, qualified(first), qualified(second));
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// True when `name` is the generic type `base` over exactly the argument types `args`,
// whatever libraries and versions qualify them: "Base[[Arg1, lib],[Arg2, lib]]".
bool isGenericOf(std::string_view name, std::string_view base, std::initializer_list<std::string_view> args) {
  // The two extra characters are the outer brackets, so rest has a first and a last character to
  // look at below.
  if (name.size() < base.size() + 2 || name.substr(0, base.size()) != base) return false;
  std::string_view rest = name.substr(base.size());
  if (rest.front() != '[' || rest.back() != ']') return false;
  rest = rest.substr(1, rest.size() - 2);
  std::vector<std::string_view> found;
  while (!rest.empty()) {
    if (rest.front() != '[') return false;
    // Finds the bracket that closes this argument. Counting the depth is needed because the
    // argument may hold brackets itself: in [System.Int32[], mscorlib] the inner pair goes from 1
    // to 2 and back, and only the last bracket reaches 0.
    int depth = 0;
    std::size_t end = 0;
    for (; end < rest.size(); ++end) {
      if (rest[end] == '[') ++depth;
      if (rest[end] == ']' && --depth == 0) break;
    }
    if (end == rest.size()) return false;
    const std::string_view argument = rest.substr(1, end - 1);
    // The type name ends at the first comma outside brackets; the library follows it.
    int inner = 0;
    std::size_t comma = 0;
    for (; comma < argument.size(); ++comma) {
      if (argument[comma] == '[') ++inner;
      if (argument[comma] == ']') --inner;
      if (argument[comma] == ',' && inner == 0) break;
    }
    // Without a comma the whole argument is the type name, since comma then equals its length.
    found.push_back(trim(argument.substr(0, comma)));
    rest = rest.substr(end + 1);
    if (!rest.empty()) {
      if (rest.front() != ',') return false;
      rest.remove_prefix(1);
    }
  }
  // The form with both ends also compares the lengths, so a missing or additional argument type
  // fails.
  return std::equal(found.begin(), found.end(), args.begin(), args.end());
}

// ---- Reading ----------------------------------------------------------------------------

std::string shorten(std::string_view text) {
  if (text.size() <= 80) return std::string(text);
  // The 77 bytes and three dots make 80. If byte 77 is the second byte of a two-byte character,
  // the cut moves back to 76 and the character is left out whole instead of being split.
  std::size_t cut = 77;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

// Words a value for the error messages. A reference is followed to its object, and a number
// without an object is reported as missing rather than followed.
std::string describe(const NrbfDocument& document, const NrbfValue& value) {
  switch (value.kind) {
    case NrbfValue::Kind::Null: return "null";
    case NrbfValue::Kind::Primitive: return "a primitive value";
    case NrbfValue::Kind::Reference: break;
  }
  const NrbfObject* object = document.find(value.objectId);
  if (!object) return fmt::format("a reference to missing object {}", value.objectId);
  switch (object->kind) {
    case NrbfObject::Kind::String: return "a text";
    case NrbfObject::Kind::Class: return fmt::format("an object of class '{}'", shorten(object->layout->name));
    case NrbfObject::Kind::PrimitiveArray:
    case NrbfObject::Kind::Array: return "an array";
  }
  return "an unknown value";
}

// Turns a parsed document into a GameData or stops at the first mismatch. The reading helpers
// return false and leave the reason in error_, which fail() then wraps for the caller. The
// document is held by reference and must outlive the Mapper.
class Mapper {
 public:
  explicit Mapper(const NrbfDocument& document) : document_(document) {}

  engine::Result<GameData> run() {
    const NrbfObject* root = document_.find(document_.rootId);
    if (!root || root->kind != NrbfObject::Kind::Class || root->layout->name != "GameData") {
      return fail(fmt::format("the stream's root is {}, not a GameData record",
                              describe(document_, reference(document_.rootId))));
    }
    const auto& names = root->layout->memberNames;
    // Four names, no repeats and each expected name present together mean exactly these members in
    // any order. This has to come before the member() results below, which are dereferenced
    // without a test.
    std::set<std::string_view> unique(names.begin(), names.end());
    const bool exact = names.size() == std::size(kMemberNames) && unique.size() == names.size() &&
                       std::all_of(std::begin(kMemberNames), std::end(kMemberNames),
                                   [&](const char* name) { return unique.count(name) > 0; });
    if (!exact) {
      return fail("the GameData record does not have exactly the members spentStars, lastDateTime, "
                  "rewardsLeft and SpriteDimensions");
    }
    GameData data;
    if (!readText(*root->member("spentStars"), "spentStars", data.spentStars)) return fail();
    if (!readText(*root->member("lastDateTime"), "lastDateTime", data.lastDateTime)) return fail();

    std::optional<std::vector<Entry>> rewards;
    if (!readDictionary(*root->member("rewardsLeft"), "rewardsLeft", kStringType, rewards)) return fail();
    // A null dictionary leaves rewardsLeft absent, while an empty one gives a map that is present
    // but has no entries; Emitter keeps that difference when writing.
    if (rewards) {
      data.rewardsLeft.emplace();
      for (const auto& [key, value] : *rewards) {
        std::string text;
        const std::string what = fmt::format("rewardsLeft[\"{}\"]", shorten(key));
        // readText() would turn a null into an empty text, so a null counter has to be refused
        // before it gets there.
        if (value.kind == NrbfValue::Kind::Null) return fail(what + " is null");
        if (!readText(value, what, text)) return fail();
        data.rewardsLeft->emplace(key, std::move(text));
      }
    }

    std::optional<std::vector<Entry>> sprites;
    if (!readDictionary(*root->member("SpriteDimensions"), "SpriteDimensions", kIntArrayType, sprites)) {
      return fail();
    }
    // Null reads the same as an empty dictionary here, because the member has no absent state;
    // written again, it becomes an empty dictionary.
    if (sprites) {
      for (const auto& [key, value] : *sprites) {
        GameData::SpriteSize size{};
        if (!readSize(value, key, size)) return fail();
        data.SpriteDimensions.emplace(key, size);
      }
    }
    return data;
  }

 private:
  using Entry = std::pair<std::string, NrbfValue>;

  // Wraps a bare object number as a value, so that describe() can be used for the root too.
  static NrbfValue reference(std::int32_t id) {
    NrbfValue value;
    value.kind = NrbfValue::Kind::Reference;
    value.objectId = id;
    return value;
  }

  // Gives nullptr for a null, for a primitive and for a number the document does not hold, so
  // callers need just one test before they check the kind.
  const NrbfObject* object(const NrbfValue& value) const {
    return value.kind == NrbfValue::Kind::Reference ? document_.find(value.objectId) : nullptr;
  }

  // A null is accepted and becomes an empty text; what names the value in the error message.
  bool readText(const NrbfValue& value, std::string_view what, std::string& out) {
    if (value.kind == NrbfValue::Kind::Null) {
      out.clear();
      return true;
    }
    const NrbfObject* text = object(value);
    if (!text || text->kind != NrbfObject::Kind::String) {
      return error(fmt::format("{} is {}, not a text", what, describe(document_, value)));
    }
    out = text->text;
    return true;
  }

  // Takes a pointer so that a member that is not there fails the test as well.
  static bool isInt32(const NrbfValue* value) {
    return value && value->kind == NrbfValue::Kind::Primitive &&
           value->primitive.type == NrbfPrimitiveType::Int32;
  }

  // A Dictionary<string, valueType>: its pairs in stream order, or nothing for null.
  bool readDictionary(const NrbfValue& value, std::string_view what, std::string_view valueType,
                      std::optional<std::vector<Entry>>& out) {
    if (value.kind == NrbfValue::Kind::Null) {
      out.reset();
      return true;
    }
    const std::string expected = fmt::format("a dictionary of text to {}", valueType == kStringType ? "text" : "whole-number arrays");
    const NrbfObject* dictionary = object(value);
    if (!dictionary || dictionary->kind != NrbfObject::Kind::Class ||
        !isGenericOf(dictionary->layout->name, kDictionaryType, {kStringType, valueType})) {
      return error(fmt::format("{} is {}, not {}", what, describe(document_, value), expected));
    }
    for (const auto& name : dictionary->layout->memberNames) {
      if (name != "Version" && name != "Comparer" && name != "HashSize" && name != "KeyValuePairs") {
        return error(fmt::format("{} has an unknown member '{}'", what, shorten(name)));
      }
    }
    const NrbfValue* hashSize = dictionary->member("HashSize");
    // The comparer only has to be present; its content is not looked at. The bucket count must not
    // be negative, but it is not used to reserve room: the list grows with the pairs actually
    // found.
    if (!isInt32(dictionary->member("Version")) || !dictionary->member("Comparer") || !isInt32(hashSize) ||
        static_cast<std::int32_t>(hashSize->primitive.bits) < 0) {
      return error(fmt::format("{} is not a well-formed dictionary", what));
    }
    out.emplace();
    const NrbfValue* pairs = dictionary->member("KeyValuePairs");
    // A dictionary without pairs may lack this member, as Emitter's own empty ones do, so that is
    // an empty result and not an error.
    if (!pairs || pairs->kind == NrbfValue::Kind::Null) return true;
    const NrbfObject* array = object(*pairs);
    if (!array || array->kind != NrbfObject::Kind::Array) {
      return error(fmt::format("the pairs of {} are {}, not an array", what, describe(document_, *pairs)));
    }
    // The views point into the document's own texts, which stay in place while the pairs are read.
    std::set<std::string_view> keys;
    for (const NrbfValue& element : array->values) {
      const NrbfObject* pair = object(element);
      if (!pair || pair->kind != NrbfObject::Kind::Class ||
          !isGenericOf(pair->layout->name, kPairType, {kStringType, valueType}) ||
          pair->layout->memberNames.size() != 2 || !pair->member("key") || !pair->member("value")) {
        return error(fmt::format("an entry of {} is {}, not a key and value", what, describe(document_, element)));
      }
      const NrbfObject* key = object(*pair->member("key"));
      if (!key || key->kind != NrbfObject::Kind::String) {
        return error(fmt::format("a key of {} is {}, not a text", what, describe(document_, *pair->member("key"))));
      }
      // Refusing a repeated key here means that the emplace calls in run() cannot silently drop an
      // entry.
      if (!keys.insert(key->text).second) {
        return error(fmt::format("{} has the key \"{}\" twice", what, shorten(key->text)));
      }
      // The value is passed on unresolved; run() reads it with readText() or readSize(), depending
      // on the dictionary.
      out->emplace_back(key->text, *pair->member("value"));
    }
    return true;
  }

  bool readSize(const NrbfValue& value, const std::string& name, GameData::SpriteSize& size) {
    const NrbfObject* array = object(value);
    // The element type is checked before the two numbers are taken from their raw bits. A null
    // size ends up here as well, since object() gives nullptr for it.
    if (!array || array->kind != NrbfObject::Kind::PrimitiveArray ||
        array->elementType != NrbfPrimitiveType::Int32 || array->values.size() != 2) {
      return error(fmt::format("SpriteDimensions[\"{}\"] is {}, not a width and a height", shorten(name),
                               describe(document_, value)));
    }
    size = {static_cast<std::int32_t>(array->values[0].primitive.bits),
            static_cast<std::int32_t>(array->values[1].primitive.bits)};
    return true;
  }

  // Returns false so that a helper can record the reason and leave in one statement.
  bool error(std::string message) {
    error_ = std::move(message);
    return false;
  }
  engine::Error fail() const { return engine::makeError(error_); }
  static engine::Error fail(std::string message) { return engine::makeError(std::move(message)); }

  const NrbfDocument& document_;
  std::string error_;
};

// ---- Writing ----------------------------------------------------------------------------

// Object ids as the platform's formatter hands them out: one counter for objects, libraries
// and the values written inline, advanced by every lookup except a repeat of the object
// looked up just before; values written inline (the dictionaries' pairs) get the counter
// negated.
class IdCounter {
 public:
  // isNew tells the caller that the object's record still has to be written; otherwise a reference
  // to id is enough.
  struct Lookup {
    std::int32_t id;
    bool isNew;
  };

  // With pairs in both dictionaries the numbers run: record 1, library 2, the two texts 3 and 4,
  // the dictionaries 5 and 6, the comparer 7 and the reward pairs 8. The second dictionary's
  // comparer lookup gives 7 again but uses up 9, so its pairs get 10. Had the rewards been empty,
  // that lookup would directly repeat the one before it and use up nothing.
  Lookup object(const void* identity) {
    if (identity == previous_) return {previousId_, false};
    Lookup lookup{next_, true};
    auto [it, inserted] = ids_.emplace(identity, next_);
    if (!inserted) lookup = {it->second, false};
    ++next_;
    previous_ = identity;
    previousId_ = lookup.id;
    return lookup;
  }

  // Continuing the numbers above, the first reward pair gets -11, its key 12 and its value 13.
  // previous_ is left as it was.
  std::int32_t inlineValue() { return -(next_++); }

 private:
  std::unordered_map<const void*, std::int32_t> ids_;
  const void* previous_ = nullptr;
  std::int32_t previousId_ = 0;
  std::int32_t next_ = 1;
};

// The bucket count of a dictionary filled by adding `count` keys to an empty one: the first
// key allocates 3 buckets, and a full table grows to the next prime of the platform's table
// that is at least twice its size.
std::int32_t hashSize(std::size_t count) {
  static constexpr std::int32_t kPrimes[] = {
      3, 7, 11, 17, 23, 29, 37, 47, 59, 71, 89, 107, 131, 163, 197, 239, 293, 353, 431, 521, 631, 761, 919,
      1103, 1327, 1597, 1931, 2333, 2801, 3371, 4049, 4861, 5839, 7013, 8419, 10103, 12143, 14591, 17519,
      21023, 25229, 30293, 36353, 43627, 52361, 62851, 75431, 90523, 108631, 130363, 156437, 187751, 225307,
      270371, 324449, 389357, 467237, 560689, 672827, 807403, 968897, 1162687, 1395263, 1674319, 2009191,
      2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
  auto isPrime = [](std::int64_t n) {
    if (n % 2 == 0) return n == 2;
    for (std::int64_t d = 3; d * d <= n; d += 2) {
      if (n % d == 0) return false;
    }
    return true;
  };
  // Takes the first table entry that is large enough, so the table must stay in ascending order.
  // Beyond its end the odd numbers are tried in turn, leaving out primes that are one more than a
  // multiple of 101.
  auto prime = [&](std::int64_t minimum) -> std::int64_t {
    for (std::int32_t p : kPrimes) {
      if (p >= minimum) return p;
    }
    for (std::int64_t n = minimum | 1; n < 0x7FFFFFFF; n += 2) {
      if (isPrime(n) && (n - 1) % 101 != 0) return n;
    }
    return minimum;
  };
  if (count == 0) return 0;
  // Three pairs fit the first 3 buckets. A fourth asks for prime(6), which is 7, and an eighth for
  // prime(14), which is 17.
  std::int64_t size = 3;
  while (static_cast<std::int64_t>(count) > size) size = prime(2 * size);
  return static_cast<std::int32_t>(size);
}

NrbfMemberType primitiveMember(NrbfPrimitiveType type) {
  NrbfMemberType member;
  member.binaryType = NrbfBinaryType::Primitive;
  member.primitiveType = type;
  return member;
}

NrbfMemberType systemClassMember(std::string name) {
  NrbfMemberType member;
  member.binaryType = NrbfBinaryType::SystemClass;
  member.className = std::move(name);
  return member;
}

NrbfMemberType plainMember(NrbfBinaryType type) {
  NrbfMemberType member;
  member.binaryType = type;
  return member;
}

// Writes one GameData as a stream. Objects are told apart by address, so the data must neither
// move nor change until run() has returned, and an Emitter serves for a single run because its
// counter does not start over.
class Emitter {
 public:
  explicit Emitter(const GameData& data) : data_(data) {}

  std::string run() {
    // The record and then the library must be looked up first, as the header and the library
    // record need their numbers before anything else is written.
    const std::int32_t rootId = ids_.object(&rootToken_).id;
    const std::int32_t libraryId = ids_.object(&GameDataFormat::kLibraryName).id;
    writer_.header(rootId);
    writer_.library(libraryId, GameDataFormat::kLibraryName);

    NrbfClassLayout layout;
    layout.name = "GameData";
    layout.libraryId = libraryId;
    layout.memberNames.assign(std::begin(kMemberNames), std::end(kMemberNames));
    layout.memberTypes = {plainMember(NrbfBinaryType::String), plainMember(NrbfBinaryType::String),
                          systemClassMember(genericName(kDictionaryType, kStringType, kStringType)),
                          systemClassMember(genericName(kDictionaryType, kStringType, kIntArrayType))};
    // The member values have to follow the class record directly, in the order of the layout: two
    // texts, then the two dictionaries.
    writer_.classWithMembersAndTypes(rootId, layout);
    text(data_.spentStars);
    text(data_.lastDateTime);
    if (data_.rewardsLeft) {
      deferred(&*data_.rewardsLeft, [this](std::int32_t id) { rewards(id); });
    } else {
      writer_.null();
    }
    deferred(&data_.SpriteDimensions, [this](std::int32_t id) { sprites(id); });

    // Objects met by reference are written after the one that refers to them, first met
    // first written.
    while (!pending_.empty()) {
      // The job is taken out of the queue before it runs, because running it may add more jobs at
      // the end.
      auto next = std::move(pending_.front());
      pending_.pop_front();
      next();
    }
    writer_.messageEnd();
    return writer_.take();
  }

 private:
  void text(const std::string& value) {
    // Looked up by address and not by content, so two equal texts in different places each get
    // their own record.
    const auto lookup = ids_.object(&value);
    if (lookup.isNew) {
      writer_.string(lookup.id, value);
    } else {
      writer_.reference(lookup.id);
    }
  }

  // Writes a reference now and queues the object's record for later, but only at the first meeting
  // of that identity. The job keeps its own copy of write and of the number, since the calling
  // function has returned by the time it runs.
  template <class Write>
  void deferred(const void* identity, Write write) {
    const auto lookup = ids_.object(identity);
    writer_.reference(lookup.id);
    if (lookup.isNew) pending_.push_back([write, id = lookup.id] { write(id); });
  }

  void rewards(std::int32_t id) {
    const auto& map = *data_.rewardsLeft;
    dictionary(id, kStringType, map.size());
    // An empty dictionary is declared without a pairs member, so a reference here would be one
    // value too many.
    if (map.empty()) return;
    deferred(&rewardsPairsToken_, [this, &map](std::int32_t arrayId) {
      pairs(arrayId, kStringType, map.size(), plainMember(NrbfBinaryType::String));
      for (const auto& [key, value] : map) {
        // pair() opens the record and writes the key; the value must come next to complete it.
        pair(key);
        text(value);
      }
    });
  }

  void sprites(std::int32_t id) {
    const auto& map = data_.SpriteDimensions;
    dictionary(id, kIntArrayType, map.size());
    if (map.empty()) return;
    // A primitive array member must also state its element type, which plainMember() leaves unset.
    NrbfMemberType sizeType = plainMember(NrbfBinaryType::PrimitiveArray);
    sizeType.primitiveType = NrbfPrimitiveType::Int32;
    deferred(&spritesPairsToken_, [this, &map, sizeType](std::int32_t arrayId) {
      pairs(arrayId, kIntArrayType, map.size(), sizeType);
      for (const auto& entry : map) {
        pair(entry.first);
        const GameData::SpriteSize& size = entry.second;
        // The pair holds just a reference, and the width and height follow after the pairs of this
        // array are written. The captured size refers to the map's entry and not to a local copy,
        // so it is still there when the job runs.
        deferred(&size, [this, &size](std::int32_t sizeId) { writer_.int32Array(sizeId, size); });
      }
    });
  }

  // The dictionary's own record; its pair array (when it has pairs) is deferred by the caller
  // right after, as the platform does.
  void dictionary(std::int32_t id, std::string_view valueType, std::size_t count) {
    NrbfClassLayout layout;
    layout.name = genericName(kDictionaryType, kStringType, valueType);
    layout.memberNames = {"Version", "Comparer", "HashSize"};
    layout.memberTypes = {primitiveMember(NrbfPrimitiveType::Int32),
                          systemClassMember(genericName(kComparerType, kStringType)),
                          primitiveMember(NrbfPrimitiveType::Int32)};
    // The member list itself depends on the count: three members when empty, four otherwise. The
    // callers test for an empty map in the same way, and both sides must agree or the values no
    // longer fit the declared members.
    if (count > 0) {
      layout.memberNames.push_back("KeyValuePairs");
      layout.memberTypes.push_back(systemClassMember(genericName(kPairType, kStringType, valueType) + "[]"));
    }
    writer_.classWithMembersAndTypes(id, layout);
    writer_.int32(static_cast<std::int32_t>(count));  // Version: one change per key added
    // The address of the type name stands for the comparer, so both dictionaries share one
    // comparer record. It has no members, so no values follow it.
    deferred(&kComparerType, [this](std::int32_t comparerId) {
      NrbfClassLayout comparer;
      comparer.name = genericName(kComparerType, kStringType);
      writer_.classWithMembersAndTypes(comparerId, comparer);
    });
    writer_.int32(hashSize(count));
  }

  // Starts an array of pairs and prepares the layout they share. Clearing pairMetadataId_ makes
  // the next pair() write the full layout for this array. One layout at a time is enough, as a job
  // writes its whole array before the next job starts.
  void pairs(std::int32_t arrayId, std::string_view valueType, std::size_t count, NrbfMemberType valueMember) {
    pairLayout_.name = genericName(kPairType, kStringType, valueType);
    pairLayout_.memberNames = {"key", "value"};
    pairLayout_.memberTypes = {plainMember(NrbfBinaryType::String), std::move(valueMember)};
    pairMetadataId_ = 0;
    writer_.binaryArray(arrayId, static_cast<std::int32_t>(count), systemClassMember(pairLayout_.name));
  }

  // Opens the next pair of the array being written and writes its key; the caller writes
  // the value.
  void pair(const std::string& key) {
    const std::int32_t id = ids_.inlineValue();
    // The first pair carries the layout and the later ones only name its number. Zero can mean
    // "none yet" because the numbers of inline values are negative.
    if (pairMetadataId_ == 0) {
      writer_.classWithMembersAndTypes(id, pairLayout_);
      pairMetadataId_ = id;
    } else {
      writer_.classWithId(id, pairMetadataId_);
    }
    text(key);
  }

  const GameData& data_;
  // Objects that have no address of their own in GameData (the record shares its address
  // with its first member) are identified by these.
  char rootToken_ = 0;
  char rewardsPairsToken_ = 0;
  char spritesPairsToken_ = 0;
  NrbfWriter writer_;
  IdCounter ids_;
  // Records still to be written, taken from the front and added at the back, which gives the order
  // of first meeting.
  std::deque<std::function<void()>> pending_;
  NrbfClassLayout pairLayout_;
  std::int32_t pairMetadataId_ = 0;
};

}  // namespace

engine::Result<GameData> GameDataFormat::read(std::string_view bytes) {
  // The size is checked first, so an oversized input is turned away before any parsing.
  if (bytes.size() > kMaxFileBytes) {
    return engine::makeError(fmt::format("the file has {} bytes, more than a wallet can hold", bytes.size()));
  }
  auto document = NrbfReader::read(bytes);
  if (!document) return engine::makeError(document.error());
  // The document ends with this call; the result stays valid because Mapper copies the texts and
  // numbers out of it.
  return Mapper(*document).run();
}

// Maps iterate in key order, so equal data gives equal bytes.
std::string GameDataFormat::write(const GameData& data) { return Emitter(data).run(); }
