#include "src/assets/wallet.h"

#include "engine/base/log.h"
#include "engine/io/config.h"
#include "engine/io/paths.h"
#include "src/assets/game_data_format.h"
#include "src/assets/wallet_cipher.h"

#include <fmt/format.h>

#include <charconv>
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

// Moves a wallet that does not read out of the way, so the next write keeps it for a look.
void setAside(const std::string& path, const std::string& reason) {
  const std::string aside = path + ".damaged";
  std::error_code ec;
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
  return fmt::format("{:02}/{:02}/{:04}", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

std::string walletPath() { return engine::Paths::persistentDataPath() + "/AssetData/SD.dat"; }

GameData defaultGameData() {
  const std::string rewards = rewardsPassword();
  return GameData(Encrypt("0", starPassword()), Encrypt(today(), datePassword()),
                  GameData::Rewards{{"ad", Encrypt("20", rewards)}, {"quest", Encrypt("1", rewards)}});
}

GameData GetData() {
  const std::string path = walletPath();
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return defaultGameData();
  if (ec || status.type() != fs::file_type::regular) {
    engine::log::warn("wallet: {} is not a readable file; starting from a new wallet", path);
    return defaultGameData();
  }
  const auto size = fs::file_size(path, ec);
  if (!ec && size > GameDataFormat::kMaxFileBytes) {
    setAside(path, fmt::format("{} bytes, more than a wallet can hold", size));
    return defaultGameData();
  }
  auto bytes = engine::readFile(path, GameDataFormat::kMaxFileBytes);
  if (!bytes) {
    engine::log::warn("wallet: {}; starting from a new wallet", bytes.error());
    return defaultGameData();
  }
  auto data = GameDataFormat::read(*bytes);
  if (!data) {
    setAside(path, data.error());
    return defaultGameData();
  }
  return std::move(*data);
}

void SaveData(const GameData& GD) {
  if (auto settings = checkWalletSettings(); !settings) {
    reportOnce(settings.error() + "; the wallet is not saved");
    return;
  }
  const std::string path = walletPath();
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
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    engine::log::warn("wallet: the star balance is not a whole number of stars; starting from 0");
    return 0;
  }
  return stars;
}

void storeStars(std::uint32_t value) {
  GameData data = GetData();
  data.spentStars = Encrypt(std::to_string(value), starPassword());
  SaveData(data);
  engine::log::info("stars = {}", value);
}

}  // namespace VLRUtils
