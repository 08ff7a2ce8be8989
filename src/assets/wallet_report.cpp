#include "src/assets/wallet_report.h"

#include "engine/io/config.h"
#include "engine/io/paths.h"
#include "src/assets/game_data_format.h"
#include "src/assets/wallet.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr std::string_view kCommand = "wallet";

// Sends log output to `err` while the report runs, so that stdout carries the JSON alone;
// the previous logger comes back afterwards.
class LogRedirect {
 public:
  explicit LogRedirect(std::ostream& err) : previous_(spdlog::default_logger()) {
    auto logger = std::make_shared<spdlog::logger>(
        "vellory-wallet", std::make_shared<spdlog::sinks::ostream_sink_mt>(err, true));
    logger->set_pattern("%l: %v");
    logger->set_level(previous_ ? previous_->level() : spdlog::level::info);
    spdlog::set_default_logger(std::move(logger));
  }
  ~LogRedirect() {
    if (previous_) spdlog::set_default_logger(previous_);
  }
  LogRedirect(const LogRedirect&) = delete;
  LogRedirect& operator=(const LogRedirect&) = delete;

 private:
  std::shared_ptr<spdlog::logger> previous_;
};

// The wallet at `path`, or nothing when there is no file there. Unlike GetData this never
// moves a file that does not read: it says why instead.
engine::Result<std::optional<GameData>> readWallet(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return std::optional<GameData>();
  if (ec) return engine::makeError(fmt::format("cannot look at {}: {}", path, ec.message()));
  if (status.type() != fs::file_type::regular) return engine::makeError(fmt::format("{} is not a file", path));
  auto bytes = engine::readFile(path, GameDataFormat::kMaxFileBytes);
  if (!bytes) return engine::makeError(bytes.error());
  auto data = GameDataFormat::read(*bytes);
  if (!data) return engine::makeError(fmt::format("{} does not read as a wallet: {}", path, data.error()));
  return std::optional<GameData>(std::move(*data));
}

// Decimal digits that make up the whole text and fit in Int (a sign only where Int has one).
template <class Int>
std::optional<Int> wholeNumber(const std::string& text) {
  Int value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Builds the JSON of one record, deciphering each value with its pass phrase. A value
// that cannot be shown becomes null and its reason goes to `err`.
class RecordPrinter {
 public:
  explicit RecordPrinter(std::ostream& err) : err_(err) {}

  Json print(const GameData& data) {
    Json json;
    json["balance"] = number<std::uint32_t>(data.spentStars, "the balance (spentStars)", VLRUtils::kStarPasswordKey,
                                            VLRUtils::starPassword(), "a whole number of stars");
    const auto day = plainText(data.lastDateTime, "the day (lastDateTime)", VLRUtils::kDatePasswordKey,
                               VLRUtils::datePassword());
    json["day"] = day ? Json(*day) : Json(nullptr);
    if (data.rewardsLeft) {
      Json counts = Json::object();
      const std::string pass = VLRUtils::rewardsPassword();
      for (const auto& [name, value] : *data.rewardsLeft) {
        counts[name] = number<std::int32_t>(value, fmt::format("the count rewardsLeft[\"{}\"]", name),
                                            VLRUtils::kRewardsPasswordKey, pass, "a whole number");
      }
      json["rewardsLeft"] = std::move(counts);
    } else {
      json["rewardsLeft"] = nullptr;
    }
    Json sizes = Json::object();
    for (const auto& [name, size] : data.SpriteDimensions) {
      sizes[name] = Json{{"width", size[0]}, {"height", size[1]}};
    }
    json["pictureSizes"] = std::move(sizes);
    return json;
  }

  // False when some value could not be shown.
  bool complete() const { return complete_; }

 private:
  std::optional<std::string> plainText(const std::string& encrypted, const std::string& what, const char* key,
                                       const std::string& pass) {
    if (encrypted.empty()) return problem(what + " is empty");
    auto plain = VLRUtils::Decrypt(encrypted, pass);
    if (!plain) return problem(fmt::format("{} does not decipher with the setting {}: {}", what, key, plain.error()));
    return std::move(*plain);
  }

  template <class Int>
  Json number(const std::string& encrypted, const std::string& what, const char* key, const std::string& pass,
              std::string_view kind) {
    const auto text = plainText(encrypted, what, key, pass);
    if (!text) return nullptr;
    const auto value = wholeNumber<Int>(*text);
    if (!value) {
      // The deciphered text itself stays out of the message.
      problem(fmt::format("{} deciphers to text that is not {}", what, kind));
      return nullptr;
    }
    return *value;
  }

  std::nullopt_t problem(const std::string& message) {
    err_ << "vellory wallet: " << message << "\n";
    complete_ = false;
    return std::nullopt;
  }

  std::ostream& err_;
  bool complete_ = true;
};

int fail(std::ostream& err, const std::string& message) {
  err << "vellory wallet: " << message << "\n";
  return 1;
}

}  // namespace

int runWalletReport(int argc, char** argv, std::ostream& out, std::ostream& err) {
  // CLI11 takes argv[0] as the program's name; the command's own name goes.
  std::vector<char*> args(argv, argv + argc);
  if (args.size() > 1 && args[1] == kCommand) args.erase(args.begin() + 1);

  CLI::App cli{"Prints the wallet of a data folder as JSON, its values deciphered", "vellory wallet"};
  std::string dataDir;
  std::string configFile;
  cli.add_option("--data-dir", dataDir, "Data folder whose AssetData/SD.dat is shown (default: the app's)")
      ->type_name("DIR");
  cli.add_option("--config", configFile,
                 "A TOML file read over the standard configuration, e.g. with the wallet settings a file "
                 "from elsewhere was written with")
      ->type_name("FILE");
  try {
    cli.parse(static_cast<int>(args.size()), args.data());
  } catch (const CLI::ParseError& e) {
    return cli.exit(e, out, err);
  }

  const LogRedirect logToErr(err);
  std::error_code ec;
  // A folder named on the command line must exist: configuring the paths would create it.
  if (!dataDir.empty() && !fs::is_directory(dataDir, ec)) {
    return fail(err, fmt::format("--data-dir {}: no such folder", dataDir));
  }
  if (engine::Status s = engine::Paths::configure(dataDir); !s) return fail(err, s.error());

  engine::Config::clear();
  if (engine::Status s = engine::Config::loadStandardLayers(); !s) spdlog::warn("{}", s.error());
  if (!configFile.empty()) {
    const fs::file_status status = fs::status(configFile, ec);
    if (status.type() == fs::file_type::not_found) return fail(err, fmt::format("--config {}: no such file", configFile));
    if (status.type() != fs::file_type::regular) return fail(err, fmt::format("--config {}: not a file", configFile));
    if (engine::Status s = engine::Config::loadFile(configFile); !s) return fail(err, s.error());
  }
  if (engine::Status s = VLRUtils::checkWalletSettings(); !s) {
    return fail(err, s.error() + "; set it in the configuration (docs/wallet.md lists the settings)");
  }

  const std::string path = VLRUtils::walletPath();
  auto stored = readWallet(path);
  if (!stored) return fail(err, stored.error() + "; it is left as it is");
  if (!*stored) {
    err << "vellory wallet: there is no wallet at " << path << "; this is the record a first run starts from\n";
  }

  RecordPrinter printer(err);
  Json report;
  report["file"] = path;
  report["stored"] = stored->has_value();
  report.update(printer.print(stored->has_value() ? **stored : VLRUtils::defaultGameData()));
  // Texts in the record are checked UTF-8 when read; replacing is a guard, not a path.
  out << report.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
  return printer.complete() ? 0 : 1;
}

int runWalletReport(int argc, char** argv) { return runWalletReport(argc, argv, std::cout, std::cerr); }
