#pragma once
// GameData: the wallet record. It keeps, apart from the stored settings, the star balance,
// the day of the last daily reset and the reward counts left for that day (each value
// enciphered on its own with VLRUtils::Encrypt), and the sizes of the pictures bought into
// the device cache. The wallet file holds one of these (see GameDataFormat and wallet.h).

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

struct GameData {
  using Rewards = std::map<std::string, std::string>;
  using SpriteSize = std::array<std::int32_t, 2>;  // width, height

  GameData() = default;
  // Sets the three enciphered members; SpriteDimensions starts empty.
  GameData(std::string encryptedStars, std::string day, std::optional<Rewards> rewards)
      : spentStars(std::move(encryptedStars)), lastDateTime(std::move(day)), rewardsLeft(std::move(rewards)) {}

  // The balance as decimal digits, enciphered with the stars pass phrase.
  std::string spentStars;
  // The day of the last daily reset as "MM/dd/yyyy", enciphered with the date pass phrase.
  std::string lastDateTime;
  // "ad": rewarded videos left today; "quest": daily quests left today; decimal digits
  // enciphered with the rewards pass phrase. Absent when the record has no counters.
  std::optional<Rewards> rewardsLeft;
  // Picture name -> size of its texture in the device cache.
  std::map<std::string, SpriteSize> SpriteDimensions;

  bool operator==(const GameData&) const = default;
};
