#pragma once
// GameDataFormat: GameData as the .NET platform's binary formatter stores it, an MS-NRBF
// stream whose root is the class record "GameData" with the members spentStars,
// lastDateTime, rewardsLeft (Dictionary<string, string>) and SpriteDimensions
// (Dictionary<string, int[]>).
//
// write() emits the records the platform's formatter emits for such an object (byte for
// byte for the same content with the maps filled in key order), so the platform reads our
// files. read() takes files
// from either writer; it ignores library versions and bytes after the end record, and
// refuses anything that is not this record with a readable error. A null text reads as
// empty, a null SpriteDimensions as empty; a null rewardsLeft stays absent.

#include "engine/base/result.h"
#include "src/assets/game_data.h"

#include <string>
#include <string_view>

class GameDataFormat {
 public:
  // Wallet files larger than this are refused before they are read.
  static constexpr std::size_t kMaxFileBytes = 8u << 20;
  // The library the platform puts the app's own classes in; its formatter looks the class
  // GameData up by this name when it reads a file.
  static constexpr std::string_view kLibraryName =
      "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

  static engine::Result<GameData> read(std::string_view bytes);
  static std::string write(const GameData& data);
};
