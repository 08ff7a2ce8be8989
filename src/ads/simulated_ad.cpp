/*
 * Plays one make-believe advertisement at a time as a component on its own object. open() creates
 * that object, sets kind and times, builds the card if one is wanted and notes the ad in openAd(),
 * which current() consults to turn away a second request. From then on update() counts the time
 * down and showProgress() copies it to the card. The buttons, or update() for an instant ad, end
 * it through close(), which sends the reward message when it is due and destroys the object.
 */
#include "src/ads/simulated_ad.h"

#include "engine/app/host_bridge.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_events.h"
#include "src/ads/ad_manager.h"
#include "src/ads/card_pictures.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <string>

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Vec2;

const Color kAccent = Color::fromBytes(109, 76, 217);
const Color kPanel = Color::fromBytes(250, 248, 255);
const Color kScreen = Color::fromBytes(28, 26, 44);
const Color kTrack = Color::fromBytes(222, 218, 236);

// The reference is weak: the object belongs to its scene, and this only remembers which ad was
// opened last.
engine::Weak<SimulatedAd>& openAd() {
  static engine::Weak<SimulatedAd> ad;
  return ad;
}

// Runs an action when clicked.
class CardButton : public engine::ComponentT<CardButton>, public engine::IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "CardButton";
  std::function<void()> action;
  void onPointerClick(engine::PointerEventData&) override {
    if (action) action();
  }
};

// Pictures let taps through unless the caller turns the raycast target on afterwards, as the card
// and its two buttons do. A null sprite is allowed and serves for the plain track and bar. A
// sprite with a border is drawn sliced, so the rounded panel keeps its corner shape at 860 by 1180
// as well as at 520 by 130.
Image* picture(const char* name, GameObject* parent, Vec2 size, Vec2 position, engine::SpritePtr sprite, Color color) {
  GameObject* o = GameObject::create(name, parent);
  o->transform().setSizeDelta(size);
  o->transform().setAnchoredPosition(position);
  auto* image = o->addComponent<Image>();
  image->setSprite(std::move(sprite));
  image->setColor(color);
  image->setRaycastTarget(false);
  if (image->sprite() && image->sprite()->hasBorder()) image->setType(Image::Type::Sliced);
  return image;
}

engine::Label* text(const char* name, GameObject* parent, Vec2 size, Vec2 position, std::string content, float fontSize,
                    Color color, engine::FontStyle style = engine::FontStyle::Normal) {
  GameObject* o = GameObject::create(name, parent);
  o->transform().setSizeDelta(size);
  o->transform().setAnchoredPosition(position);
  auto* label = o->addComponent<engine::Label>();
  label->setText(std::move(content));
  label->setFontSize(fontSize);
  label->setFontStyle(style);
  label->setAlignment(engine::TextAlignment::Center);
  label->setColor(color);
  // Without this the word "Close" would take the taps meant for the button beneath it.
  label->setRaycastTarget(false);
  return label;
}

}  // namespace

SimulatedAd* SimulatedAd::open(Kind kind, Presentation presentation) {
  if (current()) {
    engine::log::info("an advertisement is showing already; the new request is dropped");
    return nullptr;
  }
  // The stage scene stays loaded, so the card is not lost when the menu's scenes go.
  engine::Scene* scene = engine::SceneManager::getSceneByBuildIndex(0);
  if (!scene) scene = engine::SceneManager::getSceneAt(0);
  if (!scene) return nullptr;
  GameObject* root = GameObject::create(kObjectName, *scene);
  auto* ad = root->addComponent<SimulatedAd>();
  ad->kind_ = kind;
  ad->presentation_ = presentation;
  ad->seconds_ = kind == Kind::Rewarded ? kVideoSeconds : kInterstitialSeconds;
  // An instant ad starts with no time left, so ranToTheEnd() holds from the beginning and a
  // rewarded one earns its reward when update() closes it.
  ad->secondsLeft_ = presentation == Presentation::Instant ? 0 : ad->seconds_;
  // The card reads kind_, seconds_ and secondsLeft_ for its texts and first progress, so they must
  // be set before it is built.
  if (presentation == Presentation::Card) ad->buildCard();
  openAd() = ad;
  return ad;
}

SimulatedAd* SimulatedAd::current() {
  SimulatedAd* ad = openAd().get();
  // A closed ad no longer counts, even while its object still exists, so a new one can be opened
  // at once.
  return ad && !ad->closed_ ? ad : nullptr;
}

void SimulatedAd::buildCard() {
  GameObject* root = gameObject();
  auto* canvas = root->addComponent<engine::Canvas>();
  canvas->sortingOrder = kSortingOrder;

  // Everything behind the card is dimmed and takes no taps.
  GameObject* backdrop = GameObject::create("backdrop", root);
  backdrop->transform().setAnchors({0, 0}, {1, 1});
  backdrop->transform().setSizeDelta({0, 0});
  backdrop->addComponent<Image>()->setColor(Color(0.03f, 0.03f, 0.08f, 0.86f));

  Image* card = picture("card", root, {860, 1180}, {0, 0}, CardPictures::roundedPanel(), kPanel);
  card->setRaycastTarget(true);
  GameObject* c = card->gameObject();
  picture("banner", c, {860, 170}, {0, 505}, CardPictures::roundedPanel(), kAccent);
  const bool rewarded = kind_ == Kind::Rewarded;
  text("title", c, {680, 120}, {-40, 505}, rewarded ? "Simulated video" : "Simulated advertisement", 60, Color::white(),
       engine::FontStyle::Bold);

  Image* screen = picture("screen", c, {760, 428}, {0, 170}, CardPictures::roundedPanel(), kScreen);
  picture("play", screen->gameObject(), {150, 150}, {10, 0}, CardPictures::playTriangle(), Color(1, 1, 1, 0.9f));
  Image* track = picture("track", screen->gameObject(), {680, 14}, {0, -180}, nullptr, Color(1, 1, 1, 0.18f));
  Image* bar = picture("progress", track->gameObject(), {0, 14}, {0, 0}, nullptr, kAccent);
  // The bar is tied to the left edge of the track at full height and has its pivot there, so a
  // growing width extends it to the right only.
  bar->transform().setAnchors({0, 0}, {0, 1});
  bar->transform().setPivot({0, 0.5f});
  progress_ = bar;

  picture("ringTrack", c, {200, 200}, {0, -170}, CardPictures::ring(), kTrack);
  Image* ring = picture("countdown", c, {200, 200}, {0, -170}, CardPictures::ring(), kAccent);
  ring->setType(Image::Type::Filled);
  ring_ = ring;
  secondsLabel_ = text("seconds", c, {160, 120}, {0, -170}, "", 72, kAccent, engine::FontStyle::Bold);
  text("note", c, {760, 100}, {0, -325},
       rewarded ? "Desktop stand-in for a rewarded video: the reward comes when it has run to the end."
                : "Desktop stand-in for an advertisement.",
       30, Color::fromBytes(110, 104, 130));

  Image* skip = picture("skip", c, {110, 110}, {350, 505}, CardPictures::cross(), Color(1, 1, 1, 0.75f));
  skip->setRaycastTarget(true);
  // Skipping after the countdown has run still earns the reward, since close() looks at the time
  // left and not at the button. Capturing this is possible because the button is a child of the
  // ad's own object.
  skip->gameObject()->addComponent<CardButton>()->action = [this] { close(); };

  Image* done = picture("close", c, {520, 130}, {0, -480}, CardPictures::roundedPanel(), kAccent);
  done->setRaycastTarget(true);
  done->gameObject()->addComponent<CardButton>()->action = [this] { close(); };
  picture("tick", done->gameObject(), {72, 72}, {-120, 0}, CardPictures::tick(), Color::white());
  text("label", done->gameObject(), {300, 110}, {40, 0}, "Close", 54, Color::white(), engine::FontStyle::Bold);
  done->gameObject()->setActive(false);
  closeButton_ = done->gameObject();
  // Fills in the ring, bar and seconds now, so that the card does not wait for the first update()
  // to show them.
  showProgress();
}

// With 2 of 5 seconds left, done is 0.6: the ring is filled to 0.4, the bar is 408 of 680 wide and
// the label says "2".
void SimulatedAd::showProgress() {
  const float done = seconds_ > 0 ? 1 - secondsLeft_ / seconds_ : 1;
  if (Image* ring = ring_.get()) ring->setFillAmount(1 - done);
  if (Image* bar = progress_.get()) bar->transform().setSizeDelta({680 * done, 0});
  if (engine::Label* label = secondsLabel_.get()) {
    // Whole seconds still to run; the small allowance keeps summed frame times from showing
    // a second too many.
    const std::string shown = ranToTheEnd() ? "" : std::to_string(static_cast<int>(std::ceil(secondsLeft_ - 1e-3f)));
    // The text is set only when the whole second changes, not on each frame.
    if (label->text() != shown) label->setText(shown);
  }
  // The step that brings the time to zero also comes through here, and that is what reveals the
  // close button.
  if (GameObject* button = closeButton_.get(); button && ranToTheEnd()) button->setActive(true);
}

void SimulatedAd::update() {
  if (closed_) return;
  if (secondsLeft_ > 0) {
    // Clamping at zero makes the last step end exactly there, however long the frame was.
    secondsLeft_ = std::max(0.0f, secondsLeft_ - engine::Time::unscaledDeltaTime());
    showProgress();
  }
  // An instant ad ends in its first update(); a card stays until a button is pressed.
  if (presentation_ == Presentation::Instant) close();
}

void SimulatedAd::close() {
  if (closed_) return;
  // Set before the message goes out, so a receiver that asks for another ad finds none open, and a
  // second call of close() cannot send the reward twice.
  closed_ = true;
  if (kind_ == Kind::Rewarded && ranToTheEnd())
    engine::HostBridge::sendMessage(ADManager::kObjectName, ADManager::kCallBackMessage);
  engine::destroy(gameObject());
}

void SimulatedAd::dump(nlohmann::json& out) const {
  out["kind"] = kind_ == Kind::Rewarded ? "rewarded" : "interstitial";
  out["secondsLeft"] = secondsLeft_;
}
