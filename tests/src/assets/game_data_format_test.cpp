// GameDataFormat against wallets the platform's own formatter wrote (tests/data/wallet,
// from tools/wallet-fixtures): they read, and our writer gives the same bytes, so the
// platform reads ours.

#include "src/assets/game_data_format.h"
#include "src/assets/nrbf_writer.h"
#include "src/assets/wallet_cipher.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads stored wallets from disk, deciphers their texts and compares them with known values, then
// writes them out again and compares byte for byte. The later tests need no stored file: Parts
// describes a small valid wallet, stream() serializes it through NrbfWriter, and a test swaps one
// piece to get a stream that parses but is not a wallet. The pieces are tied together by object
// ids, so a change to one must keep the ids the others refer to. A file that cannot be opened
// comes back as empty bytes, which shows up as a failed read in the test that asked for it.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(VELLORY_TEST_DATA_DIR) + "/wallet/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The test values the fixtures were enciphered with.
const std::string kStarPassword = "Test*Star1";
const std::string kDatePassword = "Test#Date2";
const std::string kRewardsPassword = "Test%Rwd03";

// A failure is turned into a text that matches none of the expected values, so the comparison in
// the calling test fails and prints the reason. The vector has to be 16 characters long, and has
// to be the one the fixtures were enciphered with.
std::string plain(const std::string& text, const std::string& pass) {
  auto cipher = WalletCipher::create("TestVector012345");
  auto result = cipher->decrypt(text, pass);
  return result ? *result : "<does not decipher: " + result.error() + ">";
}

// What one stored wallet must hold. The texts are in plain form, so they are compared after
// deciphering, while the sprite sizes are compared as read.
struct Expected {
  std::string file;
  std::string stars, day;
  // The reading loop dereferences this without a check, so a case added there has to fill it in.
  std::optional<std::pair<std::string, std::string>> counters;  // ad, quest
  std::map<std::string, GameData::SpriteSize> sprites;
};

TEST(GameDataFormat, ReadsWhatThePlatformWrote) {
  // The name is 8 ASCII bytes and 70 two-byte letters: 78 characters but 148 bytes. The length
  // prefix counts bytes and holds seven bits in each, so 148 takes two (94 01), where a count of
  // characters would have fitted in one.
  const std::string clothes = "clothes_" + [] {
    std::string u;
    for (int i = 0; i < 70; ++i) u += "\xC3\xBC";
    return u;
  }();
  // Beside ordinary values, misc_44 pairs -1 with the largest 32-bit integer, to show that sizes
  // keep their sign and full range.
  const std::vector<Expected> cases = {
      {"default.dat", "0", "12/24/2023", std::make_pair("20", "1"), {}},
      {"sprites.dat", "1250", "03/05/2024", std::make_pair("7", "0"),
       {{"bangs_12", {512, 256}}, {"body_0", {1024, 2048}}, {clothes, {1080, 1920}}, {"iris_3", {128, 128}},
        {"misc_44", {-1, 2147483647}}}},
      // A short record written over a longer file without shortening it.
      {"tail.dat", "5", "12/25/2023", std::make_pair("19", "0"), {}},
      // One string object in both texts, one array in both sizes.
      {"shared.dat", "42", "42", std::make_pair("20", "1"), {{"a", {64, 32}}, {"b", {64, 32}}}},
  };
  for (const auto& c : cases) {
    auto data = GameDataFormat::read(fixture(c.file));
    // A hard stop, because the lines below dereference the result.
    ASSERT_TRUE(data) << c.file << ": " << data.error();
    EXPECT_EQ(plain(data->spentStars, kStarPassword), c.stars) << c.file;
    // In shared.dat the date is the same string object as the stars, enciphered once under the
    // star pass phrase, so the date's own pass phrase would not open it.
    const std::string& dayPass = c.file == "shared.dat" ? kStarPassword : kDatePassword;
    EXPECT_EQ(plain(data->lastDateTime, dayPass), c.day) << c.file;
    ASSERT_TRUE(data->rewardsLeft) << c.file;
    // Only two keys are looked up below, so the count is what catches an extra entry.
    ASSERT_EQ(data->rewardsLeft->size(), 2u) << c.file;
    EXPECT_EQ(plain(data->rewardsLeft->at("ad"), kRewardsPassword), c.counters->first) << c.file;
    EXPECT_EQ(plain(data->rewardsLeft->at("quest"), kRewardsPassword), c.counters->second) << c.file;
    EXPECT_EQ(data->SpriteDimensions, c.sprites) << c.file;
  }
}

// Null texts read as empty strings and a null sprite map as an empty map, but for rewardsLeft null
// and empty stay apart: no value in nulls.dat, a map without entries in many.dat.
TEST(GameDataFormat, ReadsNullMembersAndEmptyMaps) {
  auto nulls = GameDataFormat::read(fixture("nulls.dat"));
  ASSERT_TRUE(nulls) << nulls.error();
  EXPECT_EQ(nulls->spentStars, "");
  EXPECT_EQ(nulls->lastDateTime, "");
  EXPECT_FALSE(nulls->rewardsLeft);
  EXPECT_TRUE(nulls->SpriteDimensions.empty());

  auto many = GameDataFormat::read(fixture("many.dat"));
  ASSERT_TRUE(many) << many.error();
  ASSERT_TRUE(many->rewardsLeft);
  EXPECT_TRUE(many->rewardsLeft->empty());
  ASSERT_EQ(many->SpriteDimensions.size(), 200u);
  // Names are padded to three digits and the size follows from the number, so item_007 must hold 7
  // and 14.
  for (int i = 0; i < 200; ++i) {
    const GameData::SpriteSize expected{i, 2 * i};
    EXPECT_EQ(many->SpriteDimensions.at(fmt::format("item_{:03}", i)), expected);
  }
}

// Takes only fixtures that hold nothing beyond one plain record. The leftover bytes in tail.dat,
// for one, are no part of the data that was read, so it could not come back the same.
TEST(GameDataFormat, WritesTheBytesThePlatformWrites) {
  for (const std::string name : {"default.dat", "sprites.dat", "many.dat"}) {
    const std::string bytes = fixture(name);
    auto data = GameDataFormat::read(bytes);
    ASSERT_TRUE(data) << name << ": " << data.error();
    const std::string written = GameDataFormat::write(*data);
    // Must stop the test on a difference: the std::mismatch below walks to the end of the written
    // bytes and would run past a shorter fixture.
    ASSERT_EQ(written.size(), bytes.size()) << name;
    // Compared as a plain condition, so a failure names the offset of the first difference instead
    // of printing two binary strings.
    EXPECT_TRUE(written == bytes) << name << ": first difference at byte "
                                  << std::distance(written.begin(),
                                                   std::mismatch(written.begin(), written.end(), bytes.begin()).first);
  }
}

// Covers shapes the fixtures lack, with no stored bytes to compare against: what matters is that
// the value read equals the value written.
TEST(GameDataFormat, WhatItWritesReadsBack) {
  GameData empty;
  // Combines multi-byte UTF-8 in a text and in a key with an empty date and an empty counter
  // value.
  GameData unicode("s\xE2\x98\x86", "", GameData::Rewards{{"ad", "x"}, {"\xE6\x97\xA5", ""}});
  // Each prefix byte carries seven bits of the length, lowest first, so one byte reaches 127 and
  // two reach 16383. 200 becomes C8 01 and 20000 becomes A0 9C 01.
  unicode.SpriteDimensions[std::string(200, 'n')] = {1, 2};        // two-byte length prefix
  unicode.SpriteDimensions[std::string(20000, 'm')] = {3, 4};      // three-byte length prefix
  // Counters that are present but empty, against std::nullopt in noCounters below: the round trip
  // has to keep the two apart.
  GameData large("a", "b", GameData::Rewards{});
  for (int i = 0; i < 1500; ++i) large.SpriteDimensions[fmt::format("pic_{}", i)] = {i, -i};
  GameData noCounters("a", "b", std::nullopt);
  noCounters.SpriteDimensions["one"] = {0, 0};

  for (const GameData* data : {&empty, &unicode, &large, &noCounters}) {
    auto back = GameDataFormat::read(GameDataFormat::write(*data));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, *data);
  }
}

// ---- Streams that are well formed but not a wallet ----

std::string qualified(const std::string& type) {
  // The brackets belong to the name: inside a generic type's name each argument is
  // assembly-qualified, and the brackets keep its commas from being taken for the ones between
  // arguments.
  return "[" + type + ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]";
}
// These names are built from qualified() and stand for the two dictionary types, then for their
// entry types. Changing one character makes another type of it for a reader that compares names.
const std::string kStrings = "System.Collections.Generic.Dictionary`2[" + qualified("System.String") + "," +
                             qualified("System.String") + "]";
const std::string kSizes = "System.Collections.Generic.Dictionary`2[" + qualified("System.String") + "," +
                           qualified("System.Int32[]") + "]";
const std::string kStringPair = "System.Collections.Generic.KeyValuePair`2[" + qualified("System.String") + "," +
                                qualified("System.String") + "]";
const std::string kSizePair = "System.Collections.Generic.KeyValuePair`2[" + qualified("System.String") + "," +
                              qualified("System.Int32[]") + "]";

// The class name matters for SystemClass and the primitive type for Primitive. The other kinds
// used here need neither, hence the defaults.
NrbfMemberType member(NrbfBinaryType type, std::string className = {},
                      NrbfPrimitiveType primitive = NrbfPrimitiveType::Null) {
  NrbfMemberType m;
  m.binaryType = type;
  m.className = std::move(className);
  m.primitiveType = primitive;
  return m;
}

// The names and types are parallel lists: entry i of one describes entry i of the other, and the
// values have to follow the root record in that same order.
NrbfClassLayout gameDataLayout() {
  NrbfClassLayout layout;
  layout.name = "GameData";
  // Has to match the id of the library record that stream() writes ahead of the root.
  layout.libraryId = 2;
  layout.memberNames = {"spentStars", "lastDateTime", "rewardsLeft", "SpriteDimensions"};
  layout.memberTypes = {member(NrbfBinaryType::String), member(NrbfBinaryType::String),
                        member(NrbfBinaryType::SystemClass, kStrings), member(NrbfBinaryType::SystemClass, kSizes)};
  return layout;
}

// A dictionary record with the platform's members; its pairs are array `pairsId`.
void dictionary(NrbfWriter& w, std::int32_t id, const std::string& name, std::int32_t pairsId) {
  NrbfClassLayout layout;
  layout.name = name;
  layout.memberNames = {"Version", "Comparer", "HashSize", "KeyValuePairs"};
  layout.memberTypes = {member(NrbfBinaryType::Primitive, {}, NrbfPrimitiveType::Int32),
                        member(NrbfBinaryType::Object), member(NrbfBinaryType::Primitive, {}, NrbfPrimitiveType::Int32),
                        member(NrbfBinaryType::Object)};
  w.classWithMembersAndTypes(id, layout);
  // From here on come the values, in the order of memberNames: version, no comparer, hash size,
  // then the entries as a reference. That reference may point forward, as the array is written
  // after the dictionary.
  w.int32(1);
  w.null();
  w.int32(3);
  w.reference(pairsId);
}

// Pairs written inline into array `id`, with ids below -100 derived from it; `value` writes
// each value.
void pairs(NrbfWriter& w, std::int32_t id, const std::string& pairName, const std::vector<std::string>& keys,
           const std::function<void(NrbfWriter&, std::size_t)>& value) {
  // Announces as many elements as there are keys, so the loop must write exactly one entry per
  // key. With no keys the array record stands alone.
  w.binaryArray(id, static_cast<std::int32_t>(keys.size()), member(NrbfBinaryType::SystemClass, pairName));
  NrbfClassLayout layout;
  layout.name = pairName;
  layout.memberNames = {"key", "value"};
  layout.memberTypes = {member(NrbfBinaryType::String), member(NrbfBinaryType::Object)};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // For array 7 the entries get -800, -801 and so on, and for array 8 they start at -900, so up
    // to 100 entries per array stay clear of each other.
    const std::int32_t firstId = -100 - 100 * id;
    const std::int32_t pairId = firstId - static_cast<std::int32_t>(i);
    // Only the first entry carries the class layout. The later ones name the first entry's id and
    // reuse its layout, so the first has to be written before them.
    if (i == 0) {
      w.classWithMembersAndTypes(pairId, layout);
    } else {
      w.classWithId(pairId, firstId);
    }
    // A marker in the key list, since a std::string cannot be null itself.
    if (keys[i] == "<null>") {
      w.null();
    } else {
      // Key ids start at 1000 times the array id, 7000 for array 7. Equal keys still get ids of
      // their own, so a repeated key does not turn into a repeated object id.
      w.string(1000 * id + static_cast<std::int32_t>(i), keys[i]);
    }
    // The callback has to write exactly one value, the second member of the entry, or the records
    // after it are misread.
    value(w, i);
  }
}

// A valid wallet as it stands, of which a test replaces one piece. Id 1 is the root, 2 the
// library, 3 and 4 the texts, 5 and 6 the dictionaries, 7 and 8 their entry arrays, and 9 the size
// array. A replacement has to keep whatever ids the other pieces still refer to.
struct Parts {
  NrbfClassLayout layout = gameDataLayout();
  std::function<void(NrbfWriter&)> members = [](NrbfWriter& w) {
    w.string(3, "s");
    w.string(4, "d");
    w.reference(5);
    w.reference(6);
  };
  // Writes what the root refers to, after the root itself. The counter text has id 300 to keep
  // clear of the numbers above.
  std::function<void(NrbfWriter&)> objects = [](NrbfWriter& w) {
    dictionary(w, 5, kStrings, 7);
    dictionary(w, 6, kSizes, 8);
    pairs(w, 7, kStringPair, {"ad"}, [](NrbfWriter& v, std::size_t) { v.string(300, "x"); });
    pairs(w, 8, kSizePair, {"p"}, [](NrbfWriter& v, std::size_t) { v.reference(9); });
    const std::int32_t size[] = {1, 2};
    w.int32Array(9, size);
  };
};

// The order is fixed: the header names object 1 as the root, the library comes before the class
// that uses it, and the member values follow the class record directly.
std::string stream(const Parts& parts) {
  NrbfWriter w;
  w.header(1);
  w.library(2, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  w.classWithMembersAndTypes(1, parts.layout);
  parts.members(w);
  parts.objects(w);
  w.messageEnd();
  return w.take();
}

// The control for the refusals below: the unchanged parts do read, so a refusal there comes from
// the one thing a case changed.
TEST(GameDataFormat, BuiltStreamsReadWhenWellFormed) {
  auto data = GameDataFormat::read(stream(Parts{}));
  ASSERT_TRUE(data) << data.error();
  EXPECT_EQ(data->rewardsLeft->at("ad"), "x");
  const GameData::SpriteSize size{1, 2};
  EXPECT_EQ(data->SpriteDimensions.at("p"), size);
}

TEST(GameDataFormat, RefusesStreamsThatAreNotAWallet) {
  struct Case {
    std::string what;
    std::string bytes;
    std::string mentions;
  };
  std::vector<Case> cases;
  // Starts from fresh default parts each time, so no change carries over into the next case.
  auto add = [&](std::string what, const std::function<void(Parts&)>& change, std::string mentions) {
    Parts parts;
    change(parts);
    cases.push_back({std::move(what), stream(parts), std::move(mentions)});
  };
  add("root of another class", [](Parts& p) { p.layout.name = "Other"; }, "root");
  // Name, type and value are dropped together. Removing only one would break the stream itself
  // instead of leaving a well-formed class with three members.
  add("a member missing", [](Parts& p) {
    p.layout.memberNames.pop_back();
    p.layout.memberTypes.pop_back();
    p.members = [](NrbfWriter& w) { w.string(3, "s"); w.string(4, "d"); w.reference(5); };
  }, "members");
  add("a member renamed", [](Parts& p) { p.layout.memberNames[1] = "lastDate"; }, "members");
  // The declared type and the written value change together, so the stream still parses and the
  // refusal has to come from the check on the member.
  add("spentStars a number", [](Parts& p) {
    p.layout.memberTypes[0] = member(NrbfBinaryType::Primitive, {}, NrbfPrimitiveType::Int32);
    p.members = [](NrbfWriter& w) { w.int32(5); w.string(4, "d"); w.reference(5); w.reference(6); };
  }, "spentStars");
  // The layout still declares a string here, but the reference leads to the integer array with id
  // 9.
  add("lastDateTime an array", [](Parts& p) {
    p.members = [](NrbfWriter& w) { w.string(3, "s"); w.reference(9); w.reference(5); w.reference(6); };
  }, "lastDateTime");
  add("rewardsLeft a text", [](Parts& p) {
    p.members = [](NrbfWriter& w) { w.string(3, "s"); w.string(4, "d"); w.reference(3); w.reference(6); };
  }, "rewardsLeft");
  // Both members refer to dictionary 6, whose class name is the one for sizes, so the type has to
  // be told from the name.
  add("rewardsLeft of sizes", [](Parts& p) {
    p.members = [](NrbfWriter& w) { w.string(3, "s"); w.string(4, "d"); w.reference(6); w.reference(6); };
  }, "rewardsLeft");
  add("a reference to nothing", [](Parts& p) {
    p.members = [](NrbfWriter& w) { w.string(3, "s"); w.string(4, "d"); w.reference(99); w.reference(6); };
  }, "missing object 99");
  // Each dictionary names itself as its entry array, which has to end in an error and not in an
  // endless walk.
  add("pairs that are the dictionary itself", [](Parts& p) {
    p.objects = [](NrbfWriter& w) {
      dictionary(w, 5, kStrings, 5);
      dictionary(w, 6, kSizes, 6);
    };
  }, "not an array");
  // The values get ids 300 and 301 and the keys 7000 and 7001, so the equal key text is the only
  // thing wrong.
  add("a key twice", [](Parts& p) {
    p.objects = [](NrbfWriter& w) {
      dictionary(w, 5, kStrings, 7);
      dictionary(w, 6, kSizes, 8);
      pairs(w, 7, kStringPair, {"ad", "ad"},
            [](NrbfWriter& v, std::size_t i) { v.string(static_cast<std::int32_t>(300 + i), "x"); });
      pairs(w, 8, kSizePair, {}, [](NrbfWriter&, std::size_t) {});
    };
  }, "twice");
  add("a null key", [](Parts& p) {
    p.objects = [](NrbfWriter& w) {
      dictionary(w, 5, kStrings, 7);
      dictionary(w, 6, kSizes, 8);
      pairs(w, 7, kStringPair, {"<null>"}, [](NrbfWriter& v, std::size_t) { v.string(300, "x"); });
      pairs(w, 8, kSizePair, {}, [](NrbfWriter&, std::size_t) {});
    };
  }, "key");
  add("a null counter", [](Parts& p) {
    p.objects = [](NrbfWriter& w) {
      dictionary(w, 5, kStrings, 7);
      dictionary(w, 6, kSizes, 8);
      pairs(w, 7, kStringPair, {"ad"}, [](NrbfWriter& v, std::size_t) { v.null(); });
      pairs(w, 8, kSizePair, {}, [](NrbfWriter&, std::size_t) {});
    };
  }, "null");
  add("a size of three numbers", [](Parts& p) {
    p.objects = [](NrbfWriter& w) {
      dictionary(w, 5, kStrings, 7);
      dictionary(w, 6, kSizes, 8);
      pairs(w, 7, kStringPair, {}, [](NrbfWriter&, std::size_t) {});
      pairs(w, 8, kSizePair, {"p"}, [](NrbfWriter& v, std::size_t) { v.reference(9); });
      const std::int32_t size[] = {1, 2, 3};
      w.int32Array(9, size);
    };
  }, "width and a height");
  // An entry's value is declared as Object, which admits a string, so the stream is well formed
  // and only the wallet rule is broken.
  add("a size that is a text", [](Parts& p) {
    p.objects = [](NrbfWriter& w) {
      dictionary(w, 5, kStrings, 7);
      dictionary(w, 6, kSizes, 8);
      pairs(w, 7, kStringPair, {}, [](NrbfWriter&, std::size_t) {});
      pairs(w, 8, kSizePair, {"p"}, [](NrbfWriter& v, std::size_t) { v.string(9, "1,2"); });
    };
  }, "width and a height");
  // The dictionary is the one for texts, but its array declares entries of the size type.
  add("pairs of the wrong type", [](Parts& p) {
    p.objects = [](NrbfWriter& w) {
      dictionary(w, 5, kStrings, 7);
      dictionary(w, 6, kSizes, 8);
      pairs(w, 7, kSizePair, {"ad"}, [](NrbfWriter& v, std::size_t) { v.string(300, "x"); });
      pairs(w, 8, kSizePair, {}, [](NrbfWriter&, std::size_t) {});
    };
  }, "entry");
  // One byte over the limit, the smallest input that breaks it.
  cases.push_back({"more bytes than a wallet holds", std::string(GameDataFormat::kMaxFileBytes + 1, '\0'), "bytes"});

  for (const auto& c : cases) {
    auto data = GameDataFormat::read(c.bytes);
    ASSERT_FALSE(data) << c.what;
    // Checks the reason as well, so a case that is refused for some unrelated fault does not pass.
    EXPECT_NE(data.error().find(c.mentions), std::string::npos) << c.what << ": " << data.error();
  }
}

}  // namespace
