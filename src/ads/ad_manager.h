#pragma once
// ADManager: the bridge that asks the host for advertising placements and receives its
// reward callback. It keeps one callback per placement and the placement shown last; the
// host's "Video_CallBack" message to the object named "ADManager" runs the callback of the
// placement shown last. The bridge component lives on that object, which it creates in the
// stage scene (scene 0 stays loaded, so the bridge outlives the menu's scenes).
//
// Start-up (the portrait stage's advertising start): log "LOAD ADS " + the ad unit identifier
// (the configuration's "ads.unit_id"), then InitializeAds(id) and LoadRewardedVideos(id). On
// the desktop InitializeAds installs the desktop host (DesktopAdHost) unless a host is
// installed already.
//
// Main thread only.

#include "src/ads/ad_name.h"

#include "engine/scene/game_object.h"

#include <functional>
#include <map>
#include <string>

class ADManager : public engine::ComponentT<ADManager> {
 public:
  static constexpr const char* kTypeName = "ADManager";
  static constexpr const char* kObjectName = "ADManager";
  static constexpr const char* kCallBackMessage = "Video_CallBack";

  using CallBack = std::function<void()>;  // empty: none
  using CallBackTable = std::map<ADName, CallBack>;

  // Shows placement adName and registers callBack (may be empty) for it; None does nothing.
  static void ShowAD(ADName adName, CallBack callBack);
  // Asks the host to show the placement of that name. A missing host or method is silent:
  // nothing is shown and no callback follows.
  static void ShowAD(const std::string& adName);
  // Registers or replaces the callback of a placement (empty clears it).
  static void SetCallBack(ADName adName, CallBack callBack);
  // From the host: a rewarded video was watched. Runs the callback of CurrentAD(), which
  // stays registered.
  void Video_CallBack();

  // Creates the object "ADManager" with a bridge component (which fills the callback table
  // when there is none).
  static void Init();
  // A table with an entry for every placement, each without a callback.
  static CallBackTable InitCallBacks();
  // The live bridge: the known one, else one found in the loaded scenes, else a new one
  // (nullptr only when no scene is loaded to hold it).
  static ADManager* Instance();
  // The callback table, created with InitCallBacks when there is none.
  static CallBackTable& CallBackDictionary();
  // The placement shown last.
  static ADName CurrentAD();

  // Starts the advertising host with the ad unit identifier, installing the desktop host
  // when no host is installed.
  static void InitializeAds(const std::string& adUnitId);
  // Asks the host to load rewarded videos for the ad unit.
  static void LoadRewardedVideos(const std::string& adUnitId);

  // Forgets the bridge, the table and the placement shown last (tests).
  static void resetForTests();

  void onMessage(std::string_view method, std::string_view argument) override;
  void dump(nlohmann::json& out) const override;

 protected:
  void awake() override;
};
