/*
 * Turns text into the Base64 form of AES-256-CBC ciphertext and back, deriving the key afresh from
 * the pass phrase on each call. encrypt runs deriveKey, runCipher and toBase64 in that order;
 * decrypt runs fromBase64, deriveKey and runCipher, with checks between them that reject input
 * which cannot be right. OpenSSL is reached through a table of functions, and create and deriveKey
 * test that it loaded before crypto() dereferences it. An object holds just its initialisation
 * vector, whose length create has checked.
 */
#include "src/assets/wallet_cipher.h"

#include "src/assets/detail/crypto_api.h"
#include "src/assets/detail/utf8.h"

#include <cassert>
#include <memory>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Only reached once libcrypto is loaded: a cipher exists only then (create), and deriveKey
// loads it first.
const assets_detail::CryptoApi& crypto() { return *assets_detail::cryptoApi(); }

// Key material is wiped when it goes out of scope.
struct SecretBytes {
  std::string bytes;
  ~SecretBytes() {
    if (!bytes.empty()) crypto().cleanse(bytes.data(), bytes.size());
  }
};

std::string sha1(std::string_view data) {
  std::string digest(SHA_DIGEST_LENGTH, '\0');
  crypto().sha1(reinterpret_cast<const unsigned char*>(data.data()), data.size(),
       reinterpret_cast<unsigned char*>(digest.data()));
  return digest;
}

struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { crypto().cipherContextFree(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

const unsigned char* bytesOf(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

// Runs AES-256-CBC with PKCS#7 padding one way or the other; nullopt when OpenSSL refuses,
// which for deciphering means the padding is wrong.
std::optional<std::string> runCipher(bool encipher, std::string_view input, std::string_view key,
                                     std::string_view initVector) {
  CipherContext context(crypto().cipherContextNew());
  if (!context) return std::nullopt;
  // The key and vector go in as bare pointers, and the cipher reads 32 and 16 bytes from them
  // whatever their length, so callers must pass strings of those sizes.
  if (crypto().cipherInit(context.get(), crypto().aes256Cbc(), nullptr, bytesOf(key), bytesOf(initVector),
                        encipher ? 1 : 0) != 1) {
    return std::nullopt;
  }
  // Padding can make the output up to one block longer than the input: 20 bytes encipher to 32.
  std::string output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
  int written = 0;
  int finalWritten = 0;
  auto* out = reinterpret_cast<unsigned char*>(output.data());
  // The final step appends after what the update wrote, so the order matters: deciphering one
  // block that holds 5 bytes of text, the update writes 0 bytes and the final step 5.
  if (crypto().cipherUpdate(context.get(), out, &written, bytesOf(input), static_cast<int>(input.size())) != 1 ||
      crypto().cipherFinal(context.get(), out + written, &finalWritten) != 1) {
    crypto().cleanse(output.data(), output.size());
    return std::nullopt;
  }
  output.resize(static_cast<std::size_t>(written + finalWritten));
  return output;
}

}  // namespace

engine::Result<WalletCipher> WalletCipher::create(std::string initVector) {
  if (initVector.size() != kVectorBytes) {
    return engine::makeError("the wallet's initialisation vector must be exactly 16 bytes");
  }
  if (const auto& api = assets_detail::cryptoApi(); !api) return engine::makeError("the wallet cannot be read: " + api.error());
  return WalletCipher(std::move(initVector));
}

std::string WalletCipher::encrypt(std::string_view plainText, std::string_view passPhrase) const {
  SecretBytes key{deriveKey(passPhrase, kKeyBytes)};
  auto cipher = runCipher(true, plainText, key.bytes, initVector_);
  // Success is never empty, since padding turns even an empty text into one block, 24 Base64
  // characters. Without asserts an empty result therefore means failure.
  assert(cipher && "AES-256-CBC enciphering failed");
  return cipher ? toBase64(*cipher) : std::string();
}

engine::Result<std::string> WalletCipher::decrypt(std::string_view encryptedText, std::string_view passPhrase) const {
  const auto cipher = fromBase64(encryptedText);
  if (!cipher) return engine::makeError("the enciphered value is not Base64 text");
  if (cipher->empty() || cipher->size() % 16 != 0) {
    return engine::makeError("the enciphered value is not a whole number of cipher blocks");
  }
  SecretBytes key{deriveKey(passPhrase, kKeyBytes)};
  auto plain = runCipher(false, *cipher, key.bytes, initVector_);
  if (!plain) {
    return engine::makeError("the value does not decipher: wrong pass phrase or damaged value");
  }
  // A wrong key still yields valid padding about once in 256 tries, so the bytes are also checked
  // as text.
  if (!assets_detail::isValidUtf8(*plain)) {
    crypto().cleanse(plain->data(), plain->size());
    return engine::makeError("the value does not decipher to text: wrong pass phrase or damaged value");
  }
  return std::move(*plain);
}

std::string WalletCipher::deriveKey(std::string_view passPhrase, std::size_t length, int iterations) {
  assert(length <= kMaxDerivedBytes && "PasswordDeriveBytes gives at most 20000 bytes");
  if (length > kMaxDerivedBytes || !assets_detail::cryptoApi()) return {};
  // The base value is the pass phrase hashed iterations - 1 times (at least once).
  SecretBytes base{sha1(passPhrase)};
  // With 100 iterations this loop runs 98 times, making 99 hashes with the one above; the block
  // hash below is the hundredth. Iterations of 1 and 2 give the same base.
  for (int i = 1; i < iterations - 1; ++i) base.bytes = sha1(base.bytes);
  // Block 0 hashes the base once more; block n hashes the decimal digits of n followed by
  // the base.
  std::string out;
  // The loop overshoots length by at most 19 bytes, so this room keeps the string from
  // reallocating and leaving a copy of the key in freed memory.
  out.reserve(length + SHA_DIGEST_LENGTH);
  // For 32 bytes, blocks 0 and 1 give 40, and the last 8 are wiped and cut.
  for (std::size_t block = 0; out.size() < length; ++block) {
    SecretBytes input{block == 0 ? base.bytes : std::to_string(block) + base.bytes};
    SecretBytes digest{sha1(input.bytes)};
    out += digest.bytes;
  }
  if (out.size() > length) {
    crypto().cleanse(out.data() + length, out.size() - length);
    out.resize(length);
  }
  return out;
}

std::string WalletCipher::toBase64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Going through unsigned char stops bytes above 0x7F from sign-extending over the rest of the
    // group. "Man" gives 0x4D616E, split into 19, 22, 5 and 46: "TWFu".
    const std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                                static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[group >> 18];
    out += kAlphabet[(group >> 12) & 0x3F];
    out += kAlphabet[(group >> 6) & 0x3F];
    out += kAlphabet[group & 0x3F];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One byte left over, "M", gives 19 and 16 and so "TQ=="; two give three digits and one "=".
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out += kAlphabet[group >> 18];
    out += kAlphabet[(group >> 12) & 0x3F];
    out += rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> WalletCipher::fromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  auto digit = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      int value = 0;
      if (c == '=') {
        // Only the trailing run counted above may hold "=": "TQ==" passes, while "T=Q=" fails
        // because its padding is 1 and the first "=" stands at k = 1.
        if (!last || k < 4 - padding) return std::nullopt;
      } else {
        value = digit(c);
        if (value < 0) return std::nullopt;
      }
      group = group << 6 | static_cast<std::uint32_t>(value);
    }
    out += static_cast<char>(group >> 16);
    if (!last || padding < 2) out += static_cast<char>((group >> 8) & 0xFF);
    if (!last || padding < 1) out += static_cast<char>(group & 0xFF);
  }
  return out;
}
