// NrbfReader on streams that are cut, damaged or built to exhaust it: each gives an error,
// never a crash or an allocation the input did not pay for (run these under the sanitize
// preset to see the memory side).

#include "src/assets/game_data_format.h"
#include "src/assets/nrbf_reader.h"
#include "src/assets/nrbf_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Feeds the reader damaged wallets and small hand-made streams, and checks that it returns an
// error or exactly the expected objects. Bytes assembles raw records by chained calls, which
// allows streams that break the format, while NrbfWriter supplies the well-formed ones. Stored
// wallets are the starting point for cutting and altering bytes. The remaining tests cover how
// primitive values are represented, the configurable limits, and references that are kept as ids.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(VELLORY_TEST_DATA_DIR) + "/wallet/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Raw stream bytes, for records NrbfWriter would never write.
struct Bytes {
  // The stream so far. Each call appends to it and returns the object, so a chain reads in the
  // order of the bytes.
  std::string data;
  Bytes& u8(int value) {
    data += static_cast<char>(value);
    return *this;
  }
  // Lowest byte first, as the format wants it. The value is made unsigned before shifting, so -1
  // gives FF FF FF FF and 5 gives 05 00 00 00.
  Bytes& i32(std::int32_t value) {
    for (int i = 0; i < 4; ++i) u8(static_cast<int>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
    return *this;
  }
  // Writes the length as a single byte, which holds up to 127. From 128 on the top bit would be
  // set and would announce another length byte.
  Bytes& text(const std::string& value) {
    u8(static_cast<int>(value.size()));  // short texts only
    data += value;
    return *this;
  }
  // Seventeen bytes: record type 0, the root's id, a header id of -1, then major version 1 and
  // minor version 0. Cases that need another version spell the fields out instead.
  Bytes& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
  // Record type 11 closes the stream. Cases that test a missing end leave this call out.
  Bytes& end() { return u8(11); }
};

NrbfMemberType memberOf(NrbfBinaryType type, NrbfPrimitiveType primitive = NrbfPrimitiveType::Null) {
  NrbfMemberType member;
  member.binaryType = type;
  member.primitiveType = primitive;
  return member;
}

TEST(NrbfReader, EveryCutOfAWalletFails) {
  for (const std::string name : {"default.dat", "sprites.dat"}) {
    const std::string bytes = fixture(name);
    ASSERT_FALSE(bytes.empty()) << name;
    // The whole file has to read first, otherwise the failures below would prove nothing about
    // cutting.
    ASSERT_TRUE(NrbfReader::read(bytes)) << name;
    // Runs from no bytes at all to one byte short. Even the longest cut has to fail, since it
    // lacks the end record.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      auto document = NrbfReader::read(std::string_view(bytes).substr(0, length));
      ASSERT_FALSE(document) << name << " cut to " << length << " bytes";
      // The position is part of the error, so a failure can be traced to a place in the stream.
      EXPECT_NE(document.error().find("at byte"), std::string::npos) << document.error();
    }
  }
}

// Every byte of a wallet changed, in turn to a length-like, a sign-like and a type-like
// value: the reader either reads a record or says why not. What matters is that it returns.
TEST(NrbfReader, ChangedBytesNeverCrashIt) {
  const std::string bytes = fixture("sprites.dat");
  ASSERT_FALSE(bytes.empty());
  std::size_t refused = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Each position gets one of the five values, picked by its index: byte 0 becomes 00, byte 1
    // FF, byte 5 00 again. The first four may equal what was there already, while the last flips
    // the lowest bit and so differs for certain.
    const int changes[] = {0x00, 0xFF, 0x7F, 0x80, 0x01 ^ static_cast<unsigned char>(bytes[i])};
    std::string damaged = bytes;
    damaged[i] = static_cast<char>(changes[i % std::size(changes)]);
    // Goes through GameDataFormat, so damage that still parses as a stream also meets the wallet
    // checks.
    if (!GameDataFormat::read(damaged)) ++refused;
  }
  // Not every change can be refused, because one inside a text or a number may leave a valid
  // wallet. The share only shows that the damage reaches the checks.
  EXPECT_GT(refused, bytes.size() / 4);
}

TEST(NrbfReader, IgnoresBytesAfterTheEndRecord) {
  const std::string bytes = fixture("default.dat");
  // A shorter record saved over a longer file leaves such a tail, so reading has to stop at the
  // end record and not at the end of the input.
  auto document = NrbfReader::read(bytes + std::string(1000, '\x07'));
  ASSERT_TRUE(document) << document.error();
  // The offset lies just behind the end record, which here is the length of the untouched file.
  EXPECT_EQ(document->endOffset, bytes.size());
}

TEST(NrbfReader, ReadsEveryPrimitiveType) {
  NrbfClassLayout layout;
  layout.name = "Primitives";
  // Each type stands beside its bytes as they appear in a stream. Values with zero bytes are given
  // an explicit length, as the literal would otherwise end at the first zero. The decimal is a
  // length and a text, and its literal is split because \x04 directly followed by 1 would be read
  // as one escape.
  const std::vector<std::pair<NrbfPrimitiveType, std::string>> members = {
      {NrbfPrimitiveType::Boolean, std::string("\x01", 1)},
      {NrbfPrimitiveType::Byte, "\xFE"},
      {NrbfPrimitiveType::Char, "\xE2\x98\x86"},  // U+2606 as UTF-8
      {NrbfPrimitiveType::Decimal, "\x04" "1.50"},
      {NrbfPrimitiveType::Double, std::string("\0\0\0\0\0\0\xF0\x3F", 8)},
      {NrbfPrimitiveType::Int16, "\xFE\xFF"},
      {NrbfPrimitiveType::Int32, "\xFD\xFF\xFF\xFF"},
      {NrbfPrimitiveType::Int64, "\xFC\xFF\xFF\xFF\xFF\xFF\xFF\xFF"},
      {NrbfPrimitiveType::SByte, "\x80"},
      {NrbfPrimitiveType::Single, std::string("\0\0\x80\x3F", 4)},
      {NrbfPrimitiveType::TimeSpan, std::string(8, '\x01')},
      {NrbfPrimitiveType::DateTime, std::string(8, '\x02')},
      {NrbfPrimitiveType::UInt16, "\xFF\xFF"},
      {NrbfPrimitiveType::UInt32, "\xFF\xFF\xFF\xFF"},
      {NrbfPrimitiveType::UInt64, std::string(8, '\xFF')},
  };
  Bytes bytes;
  // Record type 4 is a class that carries its own member types and belongs to no library. The id,
  // name and member count come first, then the blocks below, in the order the format fixes.
  bytes.header().u8(4).i32(1).text(layout.name).i32(static_cast<std::int32_t>(members.size()));
  for (std::size_t i = 0; i < members.size(); ++i) bytes.text("m" + std::to_string(i));
  // One zero per member marks it as primitive. The exact primitive types follow as a block of
  // their own, not interleaved with these.
  for (std::size_t i = 0; i < members.size(); ++i) bytes.u8(0);
  for (const auto& member : members) bytes.u8(static_cast<int>(member.first));
  // Primitive members have no record type in front of them, so a wrong width for one would shift
  // all that follow.
  for (const auto& member : members) bytes.data += member.second;
  bytes.end();

  auto document = NrbfReader::read(bytes.data);
  ASSERT_TRUE(document) << document.error();
  const auto& values = document->find(1)->values;
  ASSERT_EQ(values.size(), members.size());
  // Signed values are extended to 64 bits, so the Int16 FE FF is -2 with all upper bits set, while
  // the UInt16 FF FF stays 0xFFFF. Floating-point values keep their bit pattern, 1.0 being
  // 3F800000 as Single. A Char is its code point, and a Decimal leaves the bits at 0.
  const std::vector<std::uint64_t> expected = {
      1, 0xFE, 0x2606, 0, 0x3FF0000000000000u, static_cast<std::uint64_t>(-2), static_cast<std::uint64_t>(-3),
      static_cast<std::uint64_t>(-4), static_cast<std::uint64_t>(-128), 0x3F800000u, 0x0101010101010101u,
      0x0202020202020202u, 0xFFFF, 0xFFFFFFFFu, ~std::uint64_t{0}};
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(values[i].primitive.type, members[i].first) << i;
    EXPECT_EQ(values[i].primitive.bits, expected[i]) << "member " << i;
  }
}

// A chain of objects, each written inside the one before.
std::string nested(int depth) {
  // The depth counts the objects: nested(1) is the root with a null member, and nested(3) puts
  // object 2 in the root and object 3 in object 2. Each level costs nine bytes, so great depth
  // comes cheap, and a reader that recurses needs a limit.
  Bytes bytes;
  bytes.header().u8(4).i32(1).text("Node").i32(1).text("next").u8(2);  // one member of type Object
  for (int level = 2; level <= depth; ++level) bytes.u8(1).i32(level).i32(1);  // ClassWithId, metadata 1
  bytes.u8(10);  // the last one's member is null
  return bytes.end().data;
}

TEST(NrbfReader, RefusesHostileStreams) {
  // A control: header, one string and an end record are enough for a stream that reads, so the
  // cases below are not refused for being small.
  NrbfWriter valid;
  valid.header(1);
  valid.string(1, "ok");
  valid.messageEnd();
  ASSERT_TRUE(NrbfReader::read(valid.bytes()));

  // The length cases rest on seven bits per byte: FF FF FF FF 07 is 2^31 - 1, far more than the
  // stream holds, and 80 80 80 80 10 is 2^32, more than a length may be. C3 28 is a two-byte UTF-8
  // lead without its continuation byte. Counts such as 0x7FFFFFFF have to be refused before memory
  // is set aside for them.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {Bytes().data, "empty"},
      {Bytes().u8(6).i32(1).text("x").end().data, "no stream header"},
      {Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).data, "version 2.0"},
      {Bytes().header(0).end().data, "root id 0"},
      {Bytes().header(5).u8(6).i32(1).text("x").end().data, "root missing"},
      {Bytes().header().u8(6).i32(1).text("x").data, "no end record"},
      {Bytes().header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x07).data, "text of 2 GiB"},
      {Bytes().header().u8(6).i32(1).u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0x10).data, "length past 31 bits"},
      {Bytes().header().u8(6).i32(1).text("\xC3\x28").end().data, "text not UTF-8"},
      {Bytes().header().u8(15).i32(1).i32(0x7FFFFFFF).u8(8).end().data, "primitive array of 2^31 elements"},
      {Bytes().header().u8(15).i32(1).i32(200000).u8(8).end().data, "primitive array longer than the stream"},
      {Bytes().header().u8(15).i32(1).i32(-1).u8(8).end().data, "negative length"},
      {Bytes().header().u8(15).i32(1).i32(1).u8(18).end().data, "array of primitive type String"},
      {Bytes().header().u8(16).i32(1).i32(4).u8(14).i32(0x7FFFFFFF).end().data, "null run past the array"},
      {Bytes().header().u8(16).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).end().data, "object array of 2^31"},
      {Bytes().header().u8(16).i32(1).i32(2).u8(14).i32(0).end().data, "run of zero nulls"},
      {Bytes().header().u8(7).i32(1).u8(2).i32(2).i32(3).i32(3).u8(0).u8(8).end().data, "rank-two array"},
      {Bytes().header().u8(7).i32(1).u8(9).i32(1).i32(1).u8(0).u8(8).end().data, "unknown array shape"},
      {Bytes().header().u8(21).data, "method call record"},
      {Bytes().header().u8(0x30).data, "unknown record type"},
      {Bytes().header().header().end().data, "second stream header"},
      {Bytes().header().u8(10).end().data, "null at the top"},
      {Bytes().header().u8(3).i32(1).text("C").i32(0).i32(2).end().data, "class without member types"},
      {Bytes().header().u8(4).i32(1).text("C").i32(0x7FFFFFFF).end().data, "class of 2^31 members"},
      {Bytes().header().u8(5).i32(1).text("C").i32(0).i32(7).end().data, "unknown library"},
      {Bytes().header().u8(4).i32(1).text("C").i32(1).text("m").u8(9).end().data, "unknown member type"},
      {Bytes().header().u8(4).i32(1).text("C").i32(1).text("m").u8(0).u8(17).end().data, "primitive Null"},
      {Bytes().header().u8(4).i32(1).text("C").i32(1).text("m").u8(2).u8(14).i32(3).end().data,
       "null run as a member"},
      {Bytes().header().u8(4).i32(1).text("C").i32(1).text("m").u8(2).u8(11).data, "end record as a member"},
      {Bytes().header().u8(4).i32(1).text("C").i32(1).text("m").u8(2).u8(9).i32(0).end().data,
       "reference to id 0"},
      {Bytes().header().u8(1).i32(1).i32(5).end().data, "class metadata never written"},
      {Bytes().header().u8(6).i32(1).text("a").u8(6).i32(1).text("b").end().data, "object id twice"},
      {Bytes().header().u8(6).i32(0).text("a").end().data, "object id 0"},
      {Bytes().header().u8(12).i32(2).text("L").u8(12).i32(2).text("L").u8(6).i32(1).text("a").end().data,
       "library id twice"},
      {nested(10000), "objects nested 10000 deep"},
  };
  for (const auto& [bytes, what] : cases) {
    // Does not stop at a failure, so one run lists all the cases that were wrongly accepted.
    auto document = NrbfReader::read(bytes);
    EXPECT_FALSE(document) << what;
  }
}

TEST(NrbfReader, LimitsBoundWhatAStreamMayClaim) {
  EXPECT_TRUE(NrbfReader::read(nested(20)));
  // Depth 8 under a limit of 8 still reads, so the limit itself is allowed, and a chain of 10 is
  // refused.
  NrbfLimits shallow;
  shallow.maxDepth = 8;
  EXPECT_TRUE(NrbfReader::read(nested(8), shallow));
  EXPECT_FALSE(NrbfReader::read(nested(10), shallow));

  // A few bytes of nulls may stand for the longest array allowed, but no longer.
  NrbfLimits small;
  small.maxArrayLength = 1000;
  // An object array filled by a single run of nulls. The stream is 32 bytes long whatever the
  // length, so the size of the input cannot bound the result and the array limit has to.
  const auto nulls = [](std::int32_t length) {
    return Bytes().header().u8(16).i32(1).i32(length).u8(14).i32(length).end().data;
  };
  auto document = NrbfReader::read(nulls(1000), small);
  ASSERT_TRUE(document) << document.error();
  // The run is expanded, so the array has one value for each null.
  EXPECT_EQ(document->find(1)->values.size(), 1000u);
  EXPECT_FALSE(NrbfReader::read(nulls(1001), small));

  // Bounds the total over the whole stream. The two arrays below hold 1000 values each, which the
  // array limit allows, but 2000 together exceed 1500.
  small.maxValues = 1500;
  const std::string twice =
      Bytes().header().u8(16).i32(1).i32(1000).u8(14).i32(1000).u8(16).i32(2).i32(1000).u8(14).i32(1000).end().data;
  EXPECT_FALSE(NrbfReader::read(twice, small));

  NrbfLimits shortTexts;
  // The bound is inclusive: three bytes pass and four do not.
  shortTexts.maxStringBytes = 3;
  EXPECT_TRUE(NrbfReader::read(Bytes().header().u8(6).i32(1).text("abc").end().data, shortTexts));
  EXPECT_FALSE(NrbfReader::read(Bytes().header().u8(6).i32(1).text("abcd").end().data, shortTexts));
}

TEST(NrbfReader, ResolvesNothingItselfButKeepsEveryObject) {
  // Forward references and libraries between values are the formatter's normal output.
  NrbfWriter writer;
  writer.header(1);
  NrbfClassLayout layout;
  layout.name = "Pair";
  layout.memberNames = {"first", "second"};
  // The first member is declared as Object, so it can hold a reference to an array that is written
  // only later.
  layout.memberTypes = {memberOf(NrbfBinaryType::Object), memberOf(NrbfBinaryType::String)};
  writer.classWithMembersAndTypes(1, layout);
  writer.reference(3);
  // Placed between the two member values on purpose: the reader has to take in the library without
  // counting it as the second member.
  writer.library(7, "Somewhere");
  writer.string(2, "two");
  const std::int32_t sizes[] = {4, -5};
  writer.int32Array(3, sizes);
  writer.messageEnd();

  auto document = NrbfReader::read(writer.bytes());
  ASSERT_TRUE(document) << document.error();
  EXPECT_EQ(document->libraries.at(7), "Somewhere");
  const NrbfObject* pair = document->find(1);
  ASSERT_TRUE(pair);
  // The reference stays an id. Following it is left to the caller, through find().
  EXPECT_EQ(pair->member("first")->objectId, 3);
  // A string written directly as a member is also kept under its own id, so it is reached the same
  // way as an object written at the top.
  EXPECT_EQ(document->find(pair->member("second")->objectId)->text, "two");
  const NrbfObject* array = document->find(3);
  ASSERT_EQ(array->values.size(), 2u);
  // The bits hold the value widened to 64 bits, so it is cast back to 32 bits before comparing
  // with -5.
  EXPECT_EQ(static_cast<std::int32_t>(array->values[1].primitive.bits), -5);
}

}  // namespace
