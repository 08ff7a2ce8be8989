#pragma once
// DesktopAdHost: the advertising host of the desktop. Interstitial placements ("LaunchAD",
// "TutorialAD", "ClothesAD") and the rewarded one ("BuyStarVideo") behave as the
// configuration says:
//   [ads]
//   interstitial = "off"        # "off" (default): nothing; "simulated": a card; "instant"
//   rewarded = "simulated"      # "simulated" (default): a card with a countdown (SimulatedAd);
//                               # "instant": the reward arrives on the next frame (scripts);
//                               # "off": nothing, and no reward
// It also answers the advertising start-up (kInitializeMethod, kLoadRewardedMethod) with
// the ad unit identifier as argument. Any other method is not there.

#include "engine/app/host_bridge.h"

#include <string>
#include <string_view>

class DesktopAdHost : public engine::HostBridge::Host {
 public:
  static constexpr const char* kInitializeMethod = "InitializeAds";
  static constexpr const char* kLoadRewardedMethod = "LoadRewardedVideo";

  enum class Mode { Off, Simulated, Instant };
  // A value other than the three reads as the default, with a warning.
  static Mode interstitialMode();
  static Mode rewardedMode();

  bool call(std::string_view method, std::string_view argument) override;
};
