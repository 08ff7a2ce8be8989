/*
 * Reads and writes the wallet record, whose values are enciphered one by one with pass phrases
 * from the configuration. GetData sorts what it finds into missing, unreadable, damaged or good,
 * and answers the first three with a default record. Unreadable and damaged are kept apart on
 * purpose: a damaged file is moved aside so that saving can go on, while an unreadable one raises
 * a shared flag and blocks writing. The star functions build on this, storeStars by reading the
 * record, changing one value and saving the whole again.
 */
#include "src/assets/wallet.h"

#include "engine/base/log.h"
#include "engine/io/config.h"
#include "engine/io/paths.h"
#include "src/assets/game_data_format.h"
#include "src/assets/wallet_cipher.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace VLRUtils {
namespace {

namespace fs = std::filesystem;

std::string setting(const char* key) { return engine::Config::getString(key, {}); }

// Logs a configuration problem the first time it is met; the message names the setting,
// never its value.
void reportOnce(const std::string& message) {
  engine::log::warnOnce("wallet settings: " + message, "wallet: " + message);
}

// Whether the last look at the wallet file found one that exists but cannot be read.
bool& unavailable() {
  // Raised by markUnavailable from both GetData and SaveData, but lowered only by GetData, once
  // the file is missing, is too large, or has been read.
  static bool value = false;
  return value;
}

enum class Access { Missing, Readable, Unreadable };

// Looks at the wallet without blocking (a FIFO in its place must not hang the app): missing,
// a regular file that opens for reading, or anything else, with the reason in `why`.
Access probe(const std::string& path, std::string& why) {
  // O_NONBLOCK lets the open of a FIFO return at once instead of waiting for a writer; the type
  // check below then turns it down.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Only ENOENT counts as missing. Other errors, such as EACCES, may hide a real wallet, and
    // calling it missing would let SaveData replace it.
    if (errno == ENOENT) return Access::Missing;
    why = std::strerror(errno);
    return Access::Unreadable;
  }
  struct stat st {};
  // Asks the open descriptor, not the path, so the answer is about the very file that was opened.
  // A directory also opens for reading and is turned away here.
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  if (!regular) {
    why = "not a regular file";
    return Access::Unreadable;
  }
  return Access::Readable;
}

void markUnavailable(const std::string& path, const std::string& why) {
  // Warns only when the state changes, so repeated reads of the same unreadable wallet log it
  // once.
  if (!unavailable()) {
    engine::log::warn("wallet: {} cannot be read ({}); the star balance is unknown until it can, and the wallet is "
                      "not written over",
                      path, why);
  }
  unavailable() = true;
}

// Moves a wallet that does not read out of the way, to the first free "SD.dat.damaged" or
// "SD.dat.damaged.N", so that the next write keeps it and no earlier kept copy is replaced.
void setAside(const std::string& path, const std::string& reason) {
  // The first name has no number and counting starts at 2: with SD.dat.damaged and
  // SD.dat.damaged.2 present, the wallet becomes SD.dat.damaged.3. Links are not followed, so a
  // dangling link also counts as a taken name.
  std::string aside = path + ".damaged";
  std::error_code ec;
  for (int n = 2; fs::symlink_status(aside, ec).type() != fs::file_type::not_found; ++n) {
    aside = path + ".damaged." + std::to_string(n);
  }
  fs::rename(path, aside, ec);
  if (ec) {
    engine::log::warn("wallet: {} does not read ({}) and cannot be moved aside ({}); starting from a new wallet",
                      path, reason, ec.message());
    return;
  }
  engine::log::warn("wallet: {} does not read ({}); kept as {}, starting from a new wallet", path, reason, aside);
}

}  // namespace

std::string starPassword() { return setting(kStarPasswordKey); }
std::string datePassword() { return setting(kDatePasswordKey); }
std::string rewardsPassword() { return setting(kRewardsPasswordKey); }
std::string initVector() { return setting(kInitVectorKey); }

engine::Status checkWalletSettings() {
  for (const char* key : {kStarPasswordKey, kDatePasswordKey, kRewardsPasswordKey}) {
    if (setting(key).empty()) return engine::makeError(fmt::format("the setting {} is missing", key));
  }
  // The length is counted in bytes, so a character outside ASCII takes up more than one of the 16.
  if (initVector().size() != WalletCipher::kVectorBytes) {
    return engine::makeError(fmt::format("the setting {} must be 16 characters", kInitVectorKey));
  }
  return {};
}

std::string Encrypt(const std::string& plainText, const std::string& passPhrase) {
  auto cipher = WalletCipher::create(initVector());
  if (!cipher) {
    reportOnce(fmt::format("cannot encipher: the setting {} must be 16 characters", kInitVectorKey));
    return {};
  }
  return cipher->encrypt(plainText, passPhrase);
}

// Returns an error where Encrypt returns an empty text, so that callers can tell a failure from a
// value that deciphers to nothing.
engine::Result<std::string> Decrypt(const std::string& encryptedText, const std::string& passPhrase) {
  auto cipher = WalletCipher::create(initVector());
  if (!cipher) {
    return engine::makeError(fmt::format("cannot decipher: the setting {} must be 16 characters", kInitVectorKey));
  }
  return cipher->decrypt(encryptedText, passPhrase);
}

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0 and tm_year from 1900: 4 March 2024 is held as 2 and 124 and comes out as
  // "03/04/2024".
  return fmt::format("{:02}/{:02}/{:04}", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

std::string walletPath() { return engine::Paths::persistentDataPath() + "/AssetData/SD.dat"; }

// Even the starting values are enciphered, so readers such as storedStars treat a default record
// just like a stored one.
GameData defaultGameData() {
  const std::string rewards = rewardsPassword();
  return GameData(Encrypt("0", starPassword()), Encrypt(today(), datePassword()),
                  GameData::Rewards{{"ad", Encrypt("20", rewards)}, {"quest", Encrypt("1", rewards)}});
}

bool walletUnavailable() { return unavailable(); }

GameData GetData() {
  const std::string path = walletPath();
  std::string why;
  switch (probe(path, why)) {
    case Access::Missing:
      unavailable() = false;
      return defaultGameData();
    case Access::Unreadable:
      markUnavailable(path, why);
      return defaultGameData();
    case Access::Readable:
      break;
  }
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  // Tested apart from the read, because a failed read marks the wallet unreadable and blocks
  // saving, while a file that is too large is moved aside. Exactly kMaxFileBytes is still
  // accepted, and if the size cannot be found out, the read below decides.
  if (!ec && size > GameDataFormat::kMaxFileBytes) {
    unavailable() = false;
    setAside(path, fmt::format("{} bytes, more than a wallet can hold", size));
    return defaultGameData();
  }
  auto bytes = engine::readFile(path, GameDataFormat::kMaxFileBytes);
  if (!bytes) {
    markUnavailable(path, bytes.error());
    return defaultGameData();
  }
  // Lowered before the bytes are parsed: the file could be read, and if its content is no wallet
  // it is set aside, which need not block saving.
  unavailable() = false;
  auto data = GameDataFormat::read(*bytes);
  if (!data) {
    setAside(path, data.error());
    return defaultGameData();
  }
  return std::move(*data);
}

void SaveData(const GameData& GD) {
  // Comes first because Encrypt gives an empty text without a proper vector, and such a record
  // must not replace a good wallet.
  if (auto settings = checkWalletSettings(); !settings) {
    reportOnce(settings.error() + "; the wallet is not saved");
    return;
  }
  const std::string path = walletPath();
  // A wallet that exists but cannot be read holds a balance nobody knows: it is kept.
  std::string why;
  // Probes again instead of trusting the flag, since the file may have become unreadable, or
  // readable, after the last GetData.
  if (probe(path, why) == Access::Unreadable) {
    markUnavailable(path, why);
    engine::log::warn("wallet: not saved, since {} cannot be read and would be written over", path);
    return;
  }
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  if (ec) {
    engine::log::warn("wallet: cannot create the folder of {}: {}", path, ec.message());
    return;
  }
  if (auto written = engine::writeFileAtomically(path, GameDataFormat::write(GD)); !written) {
    engine::log::warn("wallet: {}", written.error());
  }
}

std::uint32_t storedStars() {
  if (auto settings = checkWalletSettings(); !settings) {
    reportOnce(settings.error() + "; the star balance starts from 0");
    return 0;
  }
  const GameData data = GetData();
  auto plain = Decrypt(data.spentStars, starPassword());
  if (!plain) {
    engine::log::warn("wallet: the star balance does not decipher ({}); starting from 0", plain.error());
    return 0;
  }
  std::uint32_t stars = 0;
  const std::string& text = *plain;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stars);
  // The whole text must be one number within 32 bits: "120" gives 120, while "12a" stops early,
  // "-5" has a sign an unsigned value does not take, and "4294967296" is out of range.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    engine::log::warn("wallet: the star balance is not a whole number of stars; starting from 0");
    return 0;
  }
  return stars;
}

bool storeStars(std::uint32_t value) {
  // Starts from the stored record so that the date, the reward counts and the picture sizes
  // survive the save. While the wallet is unreadable this is only the default record, hence the
  // check before anything is changed.
  GameData data = GetData();
  if (walletUnavailable()) {
    engine::log::warn("wallet: stars = {} not kept: the wallet cannot be read", value);
    return false;
  }
  data.spentStars = Encrypt(std::to_string(value), starPassword());
  SaveData(data);
  // Checked a second time because SaveData does its own probe and may find the wallet unreadable
  // after GetData could still read it.
  if (walletUnavailable()) return false;
  engine::log::info("stars = {}", value);
  return true;
}

}  // namespace VLRUtils
