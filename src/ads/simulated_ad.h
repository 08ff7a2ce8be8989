#pragma once
// SimulatedAd: the desktop's stand-in for an advertisement, a card clearly labelled as
// simulated over everything else, with a countdown. A skip button closes it at any time; once
// the countdown has run, a close button appears. Closing a rewarded card that ran to the end
// sends the host's reward message ("Video_CallBack" to the object "ADManager"); closing it
// early sends nothing. An instant ad has no card: it runs to the end and closes on the next
// frame. The countdown follows real time (unscaled), not the app's time scale, and keeps the
// frame loop running while the ad is open.

#include "engine/base/redraw.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

#include <optional>

class SimulatedAd : public engine::ComponentT<SimulatedAd> {
 public:
  static constexpr const char* kTypeName = "SimulatedAd";
  static constexpr const char* kObjectName = "SimulatedAd";
  static constexpr float kVideoSeconds = 5;
  static constexpr float kInterstitialSeconds = 3;
  static constexpr int kSortingOrder = 30000;

  enum class Kind { Interstitial, Rewarded };
  enum class Presentation { Card, Instant };

  // Opens an ad in the stage scene (else the first loaded one); nullptr when one is open
  // already (the new request is dropped) or no scene is loaded.
  static SimulatedAd* open(Kind kind, Presentation presentation);
  // The ad open now, or nullptr.
  static SimulatedAd* current();

  Kind kind() const { return kind_; }
  float secondsLeft() const { return secondsLeft_; }
  bool ranToTheEnd() const { return secondsLeft_ <= 0; }
  // Closes the ad: the reward message when a rewarded ad ran to the end, then the card goes.
  void close();

  void dump(nlohmann::json& out) const override;

 protected:
  void update() override;
  void onEnable() override { animating_.emplace(); }
  void onDisable() override { animating_.reset(); }

 private:
  void buildCard();
  void showProgress();

  Kind kind_ = Kind::Rewarded;
  Presentation presentation_ = Presentation::Card;
  float secondsLeft_ = kVideoSeconds;
  float seconds_ = kVideoSeconds;
  bool closed_ = false;
  engine::Weak<engine::Image> ring_;
  engine::Weak<engine::Image> progress_;
  engine::Weak<engine::Label> secondsLabel_;
  engine::Weak<engine::GameObject> closeButton_;
  std::optional<engine::Redraw::Animating> animating_;
};
