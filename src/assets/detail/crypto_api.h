#pragma once
// The few OpenSSL functions the wallet's cipher uses, loaded with the first wallet read or
// write: libcrypto and its own start-up (thousands of symbols to bind) stay out of the
// program's start-up.

#include "engine/base/result.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace assets_detail {

struct CryptoApi {
  decltype(&::OPENSSL_cleanse) cleanse;
  decltype(&::SHA1) sha1;
  decltype(&::EVP_CIPHER_CTX_new) cipherContextNew;
  decltype(&::EVP_CIPHER_CTX_free) cipherContextFree;
  decltype(&::EVP_aes_256_cbc) aes256Cbc;
  decltype(&::EVP_CipherInit_ex) cipherInit;
  decltype(&::EVP_CipherUpdate) cipherUpdate;
  decltype(&::EVP_CipherFinal_ex) cipherFinal;
};

// Loads libcrypto once (thread-safe); every later call returns the same functions, or the
// same reason why they are not there.
const engine::Result<CryptoApi>& cryptoApi();

}  // namespace assets_detail
