// Killed at any moment of a purchase (the picture into the bought-picture cache, the stars
// out of the wallet, the unlock flag into the stored settings, in the app's order), the three
// stores agree afterwards: every picture the wallet lists is whole in the cache, the balance
// is paid for exactly the pictures listed or one fewer, and the flag trails the balance by at
// most one purchase. 30 kills at random moments, each next run going on from what the last
// one left.

#include "src/assets/game_data_format.h"
#include "src/assets/vlr_assets.h"
#include "src/assets/wallet.h"
#include "tests/engine/io/kill_child.h"
#include "tests/src/assets_bundles/assets_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kStartBalance = 1'000'000;
constexpr std::uint32_t kPrice = 7;

std::string pictureName(int k) { return "kill_" + std::to_string(k); }
// Picture k: k % 5 + 1 pixels square, every byte k % 251.
std::string pixelsOf(int k) {
  const int side = k % 5 + 1;
  return std::string(static_cast<std::size_t>(side * side * 4), static_cast<char>(k % 251));
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class PurchaseKillTest : public vellory::test::AssetsTest {};

TEST_F(PurchaseKillTest, TheWalletTheCacheAndTheSettingsAgreeAfterEveryKill) {
  const std::string store = engine::Paths::persistentDataPath() + "/settings.sqlite";
  ASSERT_TRUE(engine::Prefs::open(store));
  VLRUtils::storeStars(kStartBalance);
  std::mt19937 random(21);
  int purchasesSeen = 0;
  for (int kill = 0; kill < 30; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const bool killed = engine::test::runAndKill(
        [&](const std::function<void()>& ready) {
          engine::log::setQuiet(true);
          if (!engine::Prefs::open(store)) ::_exit(4);  // the child's own connection
          ready();
          for (int k = engine::Prefs::getInt("bought", 0) + 1;; ++k) {
            const int side = k % 5 + 1;
            const std::string bytes = pixelsOf(k);
            engine::ImageData image{side, side, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
            VLRAssets::PurchaseSpriteToLocal(
                engine::Sprite::fromTexture(engine::Texture::create(std::move(image), pictureName(k)), pictureName(k)),
                nullptr);
            VLRUtils::storeStars(kStartBalance - kPrice * static_cast<std::uint32_t>(k));
            engine::Prefs::setInt("bought", k);
            if (!engine::Prefs::save()) ::_exit(5);
          }
        },
        std::chrono::microseconds(500 + random() % 40'000));
    ASSERT_TRUE(killed) << "the child ended on its own";

    // The wallet holds one whole generation.
    auto wallet = GameDataFormat::read(readBytes(VLRUtils::walletPath()));
    ASSERT_TRUE(wallet) << wallet.error();
    const int listed = static_cast<int>(wallet->SpriteDimensions.size());
    for (const auto& [name, size] : wallet->SpriteDimensions) {
      const int k = std::stoi(name.substr(5));
      EXPECT_EQ(size, (GameData::SpriteSize{k % 5 + 1, k % 5 + 1})) << name;
      EXPECT_EQ(readBytes(VLRAssets::cachePath(name)), pixelsOf(k)) << name << ": listed, so whole in the cache";
      EXPECT_GE(k, 1);
      EXPECT_LE(k, listed) << "pictures are bought in order";
    }
    const std::uint32_t balance = VLRUtils::storedStars();
    const int paid = static_cast<int>((kStartBalance - balance) / kPrice);
    EXPECT_EQ((kStartBalance - balance) % kPrice, 0u);
    EXPECT_TRUE(paid == listed || paid == listed - 1) << paid << " paid for " << listed << " pictures";

    ASSERT_TRUE(engine::Prefs::open(store));  // what the next start reads
    const int flagged = engine::Prefs::getInt("bought", 0);
    EXPECT_TRUE(flagged == paid || flagged == paid - 1) << flagged << " flagged for " << paid << " paid";
    EXPECT_GE(listed, purchasesSeen) << "nothing bought is lost";
    purchasesSeen = listed;
    // The next run goes on from the last flagged purchase: a picture or payment beyond it is
    // made again, to the same result.
  }
  EXPECT_GE(purchasesSeen, 5) << "the kills came while purchases ran";
}

}  // namespace
