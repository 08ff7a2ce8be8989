#pragma once
// WalletCipher: enciphers single wallet values the way the platform's own code does, so
// files move between the two: AES-256-CBC with PKCS#7 padding, the key derived from a pass
// phrase with PasswordDeriveBytes (PBKDF1 over SHA-1, 100 iterations, no salt, extended past
// the 20-byte hash as the platform extends it), a fixed 16-byte initialisation vector, and
// Base64 text. Keys and pass phrases are never logged or put into error messages.

#include "engine/base/result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class WalletCipher {
 public:
  static constexpr std::size_t kVectorBytes = 16;
  static constexpr std::size_t kKeyBytes = 32;
  static constexpr int kIterations = 100;
  // The derivation numbers its extra hash blocks 1 to 999 and stops there.
  static constexpr std::size_t kMaxDerivedBytes = 20000;

  // Fails when the vector is not exactly 16 bytes.
  static engine::Result<WalletCipher> create(std::string initVector);

  // The Base64 text of the enciphered UTF-8 bytes of `plainText`.
  std::string encrypt(std::string_view plainText, std::string_view passPhrase) const;
  // The plain text, or an error when the text is not Base64, not whole cipher blocks, does
  // not decipher under this pass phrase (bad padding) or does not decipher to UTF-8 text.
  engine::Result<std::string> decrypt(std::string_view encryptedText, std::string_view passPhrase) const;

  // PasswordDeriveBytes(passPhrase, no salt, SHA-1, iterations).GetBytes(length) on a fresh
  // instance. `length` must not exceed kMaxDerivedBytes. Empty when libcrypto cannot be loaded.
  static std::string deriveKey(std::string_view passPhrase, std::size_t length, int iterations = kIterations);

  static std::string toBase64(std::string_view bytes);
  // Strict: the standard alphabet, "=" padding to a multiple of 4, nothing else.
  static std::optional<std::string> fromBase64(std::string_view text);

 private:
  explicit WalletCipher(std::string initVector) : initVector_(std::move(initVector)) {}

  std::string initVector_;
};
