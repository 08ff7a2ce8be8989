/*
 * Stores and applies the motion switch, and builds the tab legend when the last tab button is
 * pressed. start() hooks LoadAbout() to that button, and LoadAbout() clones the tab icons and the
 * about label instead of creating new elements. Once the legend is built the button's handlers are
 * removed, so it is built once; the early returns leave them in place, and a later press tries
 * again.
 */
#include "src/dressup/settings.h"

#include "engine/base/log.h"
#include "engine/io/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "src/dressup/tab_manager.h"
#include "src/lang/vlr_lang.h"
#include "src/portrait/face_manager.h"

using namespace engine;

namespace {

Image* tabIcon(const TabManager& tm, std::size_t i) {
  if (i >= tm.buttons.size() || !tm.buttons[i]) return nullptr;
  GameObject* icon = tm.buttons[i]->gameObject()->child(0);
  return icon ? icon->getComponent<Image>() : nullptr;
}

// A white copy of a tab icon under the about label, anchored near its top.
GameObject* legendIcon(const Image& icon, GameObject* about, float x) {
  GameObject* copy = instantiate(*icon.gameObject(), about);
  copy->setActive(true);
  copy->transform().setAnchors({0.5f, 0.89f}, {0.5f, 0.89f});
  copy->transform().setAnchoredPosition({x, Settings::kLegendY});
  // SwitchTab() paints the selected tab's icon black, and a copy would keep that.
  if (auto* image = copy->getComponent<Image>()) image->setColor(Color::white());
  return copy;
}

}  // namespace

void Settings::start() {
  GameObject* tabs = gameObject()->child(0);
  TabManager* tm = tabs ? tabs->getComponent<TabManager>() : nullptr;
  if (!tm || tm->buttons.empty() || !tm->buttons.back()) return;
  Weak<Settings> self(this);
  Weak<Button> about(tm->buttons.back().get());
  tm->buttons.back()->onClick.addListener([self, about] {
    if (self) self->LoadAbout(about.get());
  });
}

void Settings::Motion(bool on) {
  // The stored value is inverted: on is 0, off is 1. A failed save is only logged, and the
  // portrait still follows the switch.
  Prefs::setInt("motion", on ? 0 : 1);
  if (Status s = Prefs::save(); !s) log::warn("stored settings not saved: {}", s.error());
  if (FaceManager* fm = FaceManager::Instance()) fm->doMotion(on);
}

void Settings::LoadAbout(Button* remove) {
  GameObject* panel = gameObject()->child(0);
  TabManager* tm = panel ? panel->getComponent<TabManager>() : nullptr;
  GameObject* about = panel ? panel->child(8) : nullptr;
  if (!tm || !about || !about->getComponent<Label>()) return;
  const std::vector<std::string> names = VLRLang::TabDescriptors(Prefs::getInt("Lang"));

  // The first name: a copy of the about label, underlined and fitted to a small box, under
  // its icon; the copy keeps only the label of what the about object carries.
  GameObject* label = instantiate(*about, about);
  label->setActive(true);
  for (Component* c : label->getComponents<Component>())
    if (!dynamic_cast<Label*>(c)) {
      // Disabled first, so the component is out of action whenever the destruction takes place.
      c->setEnabled(false);
      destroy(c);
    }
  auto* text = label->getComponent<Label>();
  text->setAlignment(TextAlignment::Top);
  text->setAutoSize(true);
  text->setFontSizeMin(20);
  text->setFontSizeMax(35);
  text->setLineSpacing(0);
  // Names break only where they are written to ("save/\nload"); a long one shrinks instead.
  text->setWordWrap(false);
  text->setUnderline(true);
  text->setText(names[0]);

  Image* first = tabIcon(*tm, 0);
  if (!first) {
    destroy(label);
    return;
  }
  GameObject* icon = legendIcon(*first, about, kLegendFirstX);
  // Moved under the icon before it is laid out, because the anchors and position below are
  // relative to the parent.
  label->setParent(icon);
  label->transform().setAnchors({0.5f, 0}, {0.5f, 0});
  label->transform().setSizeDelta({190, 143.1f});
  label->transform().setAnchoredPosition({0, -97.5f});

  // The five icons stand at -425, -175, 25, 225 and 425, a row centred on the label.
  float x = kLegendFirstX + kLegendFirstStep;
  for (std::size_t i = 1; i < 5 && i < names.size(); ++i, x += kLegendStep) {
    Image* tabImage = tabIcon(*tm, i);
    if (!tabImage) break;
    GameObject* next = legendIcon(*tabImage, about, x);
    // Cloning the finished label carries over its style and its place under the icon, so only the
    // text changes.
    GameObject* nextLabel = instantiate(*label, next);
    nextLabel->getComponent<Label>()->setText(names[i]);
    label = nextLabel;
  }
  if (remove) remove->onClick.removeAllListeners();
}
