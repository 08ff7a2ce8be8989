/*
 * Binds OpenSSL functions by name at run time. load() opens the library, looks up each symbol and
 * checks them together at the end, so a caller gets the full table or an error.
 */
#include "src/assets/detail/crypto_api.h"

#include "engine/base/shared_library.h"

namespace assets_detail {
namespace {

engine::Result<CryptoApi> load() {
  auto library = engine::SharedLibrary::open("libcrypto.so.3");
  if (!library) return engine::makeError(library.error());
  CryptoApi api{};
  library->bind("OPENSSL_cleanse", api.cleanse);
  library->bind("SHA1", api.sha1);
  library->bind("EVP_CIPHER_CTX_new", api.cipherContextNew);
  library->bind("EVP_CIPHER_CTX_free", api.cipherContextFree);
  library->bind("EVP_aes_256_cbc", api.aes256Cbc);
  library->bind("EVP_CipherInit_ex", api.cipherInit);
  library->bind("EVP_CipherUpdate", api.cipherUpdate);
  library->bind("EVP_CipherFinal_ex", api.cipherFinal);
  if (engine::Status s = library->bound(); !s) return engine::makeError(s.error());
  return api;
}

}  // namespace

const engine::Result<CryptoApi>& cryptoApi() {
  // The first outcome is kept, so a failed load is not tried again.
  static const engine::Result<CryptoApi> api = load();
  return api;
}

}  // namespace assets_detail
