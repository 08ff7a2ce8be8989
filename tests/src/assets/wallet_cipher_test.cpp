// WalletCipher against vectors from the platform's own PasswordDeriveBytes and AES
// (tests/data/wallet/cipher_vectors.txt, written by tools/wallet-fixtures).

#include "src/assets/wallet_cipher.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks key derivation, enciphering and Base64 against a text file of vectors, and checks that
// wrong pass phrases and damaged texts give errors. loadVectors() splits the file into key and
// cipher entries, and the first two tests go through one list each. A missing file yields empty
// lists, so those tests demand a minimum count before they loop. The other tests need no file and
// work from the constants below.
const std::string kVectors = std::string(VELLORY_TEST_DATA_DIR) + "/wallet/cipher_vectors.txt";
// Test values, the ones the fixtures were written with.
const std::string kStarPassword = "Test*Star1";
// Sixteen characters, one AES block, which is the only length WalletCipher::create is expected to
// accept.
const std::string kInitVector = "TestVector012345";

// Hexadecimal digits of the vector file; "-" stands for no bytes.
std::string fromHex(const std::string& hex) {
  std::string out;
  // The fields are split at whitespace, so an empty one could not be written in the file and needs
  // a visible sign.
  if (hex == "-") return out;
  // Takes two digits at a time, so a single digit left at the end is ignored.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

// Gives lower-case digits, and keys are compared as text, so the vector file has to use lower case
// too.
std::string toHex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // Unsigned, because a byte such as C3 could be negative as plain char and the shift would then
  // give an index outside the digits. Here it gives 12 and 3, "c3".
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Pass phrases and plain texts are held as raw bytes, already decoded, while derived keys stay in
// hexadecimal and enciphered texts in Base64, the form they are compared in.
struct Vectors {
  struct Key {
    std::string pass;
    std::size_t length;
    std::string hex;
  };
  struct Cipher {
    std::string pass, vector, plain, base64;
  };
  std::vector<Key> keys;
  std::vector<Cipher> ciphers;
};

Vectors loadVectors() {
  Vectors vectors;
  std::ifstream in(kVectors);
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines and comments are skipped. A line of an unknown kind also falls through both
    // branches below without an error.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (kind == "key") {
      Vectors::Key key;
      std::string pass;
      fields >> pass >> key.length >> key.hex;
      key.pass = fromHex(pass);
      vectors.keys.push_back(key);
    } else if (kind == "cipher") {
      Vectors::Cipher cipher;
      std::string pass, plain;
      // The vector is taken as it stands, not as hexadecimal, so it cannot contain spaces.
      fields >> pass >> cipher.vector >> plain >> cipher.base64;
      cipher.pass = fromHex(pass);
      cipher.plain = fromHex(plain);
      vectors.ciphers.push_back(cipher);
    }
  }
  return vectors;
}

TEST(WalletCipher, DerivesTheKeysThePlatformDerives) {
  const Vectors vectors = loadVectors();
  // Without a minimum, an unreadable file would leave the loop with nothing to check and the test
  // would pass.
  ASSERT_GE(vectors.keys.size(), 20u) << "cannot read " << kVectors;
  for (const auto& key : vectors.keys) {
    EXPECT_EQ(toHex(WalletCipher::deriveKey(key.pass, key.length)), key.hex)
        << "pass phrase " << toHex(key.pass) << ", " << key.length << " bytes";
  }
}

TEST(WalletCipher, EnciphersAndDeciphersLikeThePlatform) {
  const Vectors vectors = loadVectors();
  ASSERT_GE(vectors.ciphers.size(), 10u) << "cannot read " << kVectors;
  for (const auto& c : vectors.ciphers) {
    auto cipher = WalletCipher::create(c.vector);
    ASSERT_TRUE(cipher);
    // Exact comparison works because the same text, pass phrase and vector give the same result
    // each time.
    EXPECT_EQ(cipher->encrypt(c.plain, c.pass), c.base64) << "plain " << toHex(c.plain);
    auto plain = cipher->decrypt(c.base64, c.pass);
    ASSERT_TRUE(plain) << plain.error();
    EXPECT_EQ(*plain, c.plain);
  }
}

TEST(WalletCipher, OtherPassPhrasesFailToDecipher) {
  auto cipher = WalletCipher::create(kInitVector);
  ASSERT_TRUE(cipher);
  // The last text has 27 characters and so spans two blocks, while the others fit in one.
  for (const std::string plain : {"0", "20", "1", "12/24/2023", "4294967295", "text of more than one block"}) {
    const std::string text = cipher->encrypt(plain, kStarPassword);
    // Besides the other two test pass phrases, these are near misses of the right one: other case,
    // last character missing, nothing at all, and a trailing space.
    for (const std::string other : {"Test#Date2", "Test%Rwd03", "test*star1", "Test*Star", "", "Test*Star1 "}) {
      auto result = cipher->decrypt(text, other);
      EXPECT_FALSE(result) << "\"" << plain << "\" deciphered under \"" << other << "\"";
    }
  }
}

TEST(WalletCipher, DamagedTextsFailCleanly) {
  auto cipher = WalletCipher::create(kInitVector);
  ASSERT_TRUE(cipher);
  const std::string good = cipher->encrypt("1250", kStarPassword);
  std::string flipped = good;
  // Picks whichever letter differs from the present one. The result is still valid Base64, so the
  // error has to come from deciphering and not from decoding.
  flipped[5] = flipped[5] == 'A' ? 'B' : 'A';
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "empty"},
      {"AAAA", "one short block"},
      {good.substr(0, good.size() - 1), "cut"},
      {good + "AAAA", "extra bytes that are not a whole block"},
      {"!" + good.substr(1), "not Base64"},
      {good.substr(0, 10) + "=" + good.substr(11), "padding inside"},
      {flipped, "changed first block"},
      {" " + good, "whitespace"},
  };
  for (const auto& [text, what] : cases) {
    auto result = cipher->decrypt(text, kStarPassword);
    EXPECT_FALSE(result) << what;
    if (!result) {
      // Error texts may end up in front of a user or in a log, so they must not contain the pass
      // phrase.
      EXPECT_EQ(result.error().find(kStarPassword), std::string::npos) << what;
    }
  }
}

TEST(WalletCipher, RefusesAVectorThatIsNotSixteenBytes) {
  // Lengths 0, 5, 15 and 17: the last two lie one to either side of the required 16.
  for (const std::string vector : {"", "short", "TestVector01234", "TestVector0123456"}) {
    EXPECT_FALSE(WalletCipher::create(vector)) << "\"" << vector << "\"";
  }
}

TEST(WalletCipher, Base64RoundTripsEveryLength) {
  std::string bytes;
  // The bytes grow by one each round, from none to 39, so texts with no, one and two padding signs
  // all come up.
  for (int n = 0; n < 40; ++n) {
    const std::string text = WalletCipher::toBase64(bytes);
    EXPECT_EQ(text.size() % 4, 0u);
    auto back = WalletCipher::fromBase64(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(*back, bytes);
    // Gives varied bytes, many above 7F: 200, then 237, then 274, which wraps to 18.
    bytes += static_cast<char>(n * 37 + 200);
  }
  // Sixteen bytes are five groups of three and one left over, hence the two padding signs.
  EXPECT_EQ(WalletCipher::toBase64("any carnal pleas"), "YW55IGNhcm5hbCBwbGVhcw==");
  // Refused are, in turn, padding before the last group, a length that is no multiple of four, a
  // line break, and three padding signs in one group.
  EXPECT_FALSE(WalletCipher::fromBase64("YW5=IGNh"));
  EXPECT_FALSE(WalletCipher::fromBase64("YW55I"));
  EXPECT_FALSE(WalletCipher::fromBase64("YW55\nIGNh"));
  EXPECT_FALSE(WalletCipher::fromBase64("Y==="));
}

}  // namespace
