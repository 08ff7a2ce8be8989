#pragma once
// The wallet file: the record GameData in the persistent data folder at
// "AssetData/SD.dat", in the platform's binary serialization (GameDataFormat), its values
// enciphered one by one (WalletCipher). These are VLRUtils' wallet functions; the other
// VLRUtils functions live in src/core/vlr_utils.h.
//
// The pass phrases and the initialisation vector are configuration settings (below), never
// constants of the code; nothing here logs them or a deciphered value.
//
// Sections: settings; enciphering; the record; the star balance.

#include "engine/base/result.h"
#include "src/assets/game_data.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace VLRUtils {

// ---- Settings ---------------------------------------------------------------------------

// The configuration keys of the pass phrases and the vector.
inline constexpr const char* kStarPasswordKey = "wallet.star_password";
inline constexpr const char* kDatePasswordKey = "wallet.date_password";
inline constexpr const char* kRewardsPasswordKey = "wallet.rewards_password";
inline constexpr const char* kInitVectorKey = "wallet.init_vector";

// The pass phrase of spentStars, of lastDateTime, and of the "ad" and "quest" counts; the
// vector of every value. Empty when the setting is missing.
std::string starPassword();
std::string datePassword();
std::string rewardsPassword();
std::string initVector();

// Ok when the three pass phrases are set and the vector is exactly 16 bytes. Without them
// no value can be enciphered, and SaveData refuses to write.
engine::Status checkWalletSettings();

// ---- Enciphering ------------------------------------------------------------------------

// The Base64 text of `plainText` enciphered under `passPhrase` and initVector(); empty (and
// an error logged once) when the vector is not configured.
std::string Encrypt(const std::string& plainText, const std::string& passPhrase);
// The plain text; an error when the text is damaged or the pass phrase is not the one it
// was enciphered with.
engine::Result<std::string> Decrypt(const std::string& encryptedText, const std::string& passPhrase);

// ---- The record -------------------------------------------------------------------------

// The plain form of lastDateTime: two-digit month, day, four-digit year.
inline constexpr std::string_view dateFormat = "MM/dd/yyyy";
// Today's local date in dateFormat.
std::string today();

// persistent data folder + "/AssetData/SD.dat"
std::string walletPath();

// The record for a first run: balance 0, today's date, 20 rewarded videos and 1 daily
// quest left, no picture sizes. Not written until someone calls SaveData.
GameData defaultGameData();

// The stored record, or defaultGameData() when there is no wallet file. A file that does
// not read as a wallet is renamed aside to the first free SD.dat.damaged or
// SD.dat.damaged.N with a warning, so that the next SaveData overwrites no wallet and no kept
// copy. A file that exists but cannot be read (no permission, not a regular file, a read
// error) is left alone: walletUnavailable() turns true, the default record comes back, and
// SaveData refuses to write over it until it reads again.
GameData GetData();

// Whether the last GetData or SaveData found a wallet file that cannot be read. While true
// the star balance is unknown (the stars page tells the person).
bool walletUnavailable();

// Writes GD to the wallet file, creating the AssetData folder when missing. The file is
// replaced whole through a temporary file, so a crash leaves the old or the new wallet,
// never a mix. Nothing is written over a wallet that cannot be read. A failure is logged.
void SaveData(const GameData& GD);

// ---- The star balance -------------------------------------------------------------------

// The balance kept in the wallet, read when the portrait stage starts so that stars earned
// in earlier runs are kept. 0 when there is no wallet or its balance does not decipher to a
// number (with a warning), and while the wallet cannot be read (walletUnavailable()).
std::uint32_t storedStars();

// The wallet side of FaceManager's `stars` setter: reads the wallet, sets spentStars to
// `value` enciphered, writes the wallet and logs "stars = " and the value. False (with a
// warning, nothing written) while the wallet cannot be read.
bool storeStars(std::uint32_t value);

}  // namespace VLRUtils
