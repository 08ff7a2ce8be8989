/*
 * Answers by method name the calls that go to an advertising host. call() sorts the name into
 * interstitial, rewarded or start-up; for a placement it reads the mode from the configuration
 * again on each request, and show() opens a SimulatedAd to match. The result true means that the
 * method is known here, even when the mode is Off and nothing appears.
 */
#include "src/ads/desktop_ad_host.h"

#include "engine/base/log.h"
#include "engine/io/config.h"
#include "src/ads/simulated_ad.h"

#include <algorithm>
#include <cctype>

namespace {

// The comparison is exact, so "Off" with a capital counts as a wrong value. An unset or empty
// setting takes the fallback without a warning.
DesktopAdHost::Mode readMode(const char* key, DesktopAdHost::Mode fallback) {
  const std::string value = engine::Config::getString(key, "");
  if (value.empty()) return fallback;
  if (value == "off") return DesktopAdHost::Mode::Off;
  if (value == "simulated") return DesktopAdHost::Mode::Simulated;
  if (value == "instant") return DesktopAdHost::Mode::Instant;
  // The key holds the setting's name, so each of the two settings warns on its own, and not again
  // with every request.
  engine::log::warnOnce(std::string("ads.mode.") + key,
                        std::string("setting ") + key + " = \"" + value +
                            "\" is not \"off\", \"simulated\" or \"instant\"; using the default");
  return fallback;
}

bool isAdUnitId(std::string_view id) {
  // The unsigned char parameter matters: std::isxdigit is undefined for negative values.
  return id.size() == 32 && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

void show(SimulatedAd::Kind kind, DesktopAdHost::Mode mode) {
  switch (mode) {
    case DesktopAdHost::Mode::Off: return;
    case DesktopAdHost::Mode::Simulated: SimulatedAd::open(kind, SimulatedAd::Presentation::Card); return;
    case DesktopAdHost::Mode::Instant: SimulatedAd::open(kind, SimulatedAd::Presentation::Instant); return;
  }
}

}  // namespace

DesktopAdHost::Mode DesktopAdHost::interstitialMode() { return readMode("ads.interstitial", Mode::Off); }
DesktopAdHost::Mode DesktopAdHost::rewardedMode() { return readMode("ads.rewarded", Mode::Simulated); }

bool DesktopAdHost::call(std::string_view method, std::string_view argument) {
  if (method == "LaunchAD" || method == "TutorialAD" || method == "ClothesAD") {
    show(SimulatedAd::Kind::Interstitial, interstitialMode());
    return true;
  }
  if (method == "BuyStarVideo") {
    show(SimulatedAd::Kind::Rewarded, rewardedMode());
    return true;
  }
  if (method == kInitializeMethod) {
    // The desktop only simulates advertisements, so an identifier is not needed; a wrong one
    // is still worth a warning, since a phone's host would refuse it.
    if (argument.empty())
      engine::log::info("no ad unit identifier (setting ads.unit_id); the desktop simulates advertisements");
    else if (!isAdUnitId(argument))
      engine::log::warn("the ad unit identifier (setting ads.unit_id) is not 32 hexadecimal digits; "
                        "the desktop only simulates advertisements, so this does not stop it");
    return true;
  }
  // A simulated video has nothing to load, so the request simply succeeds.
  if (method == kLoadRewardedMethod) return true;
  return false;
}
