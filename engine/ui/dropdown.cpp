/*
 * Shows the chosen option in a caption and, on a click, builds a temporary list in a canvas of its
 * own. show() copies the template below that overlay, makes one row per option, then sizes, places
 * and fades in the list. A row's toggle leads to selectItem, which sets the value and closes the
 * list; the blocker and onDisable close it through hide(). A live overlay_ is what marks the
 * drop-down as open. Changes to the options or the value end in refreshShownValue, which keeps the
 * caption in step.
 */
#include "engine/ui/dropdown.h"

#include "engine/base/log.h"
#include "engine/motion/tween.h"
#include "engine/scene/scene.h"
#include "engine/scene/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/detail/hierarchy_path.h"
#include "engine/ui/detail/rect_math.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// The open list's canvas draws above every canvas of the scenes.
constexpr int kListSortingOffset = 30000;

Canvas* rootCanvasOf(const GameObject& o) {
  const GameObject* root = &o;
  while (root->parent()) root = root->parent();
  // Looks at the topmost object only; null when that one carries no Canvas.
  return root->getComponent<Canvas>();
}

// The nearest object from `from` up to (not including) `stop` that carries a Toggle.
GameObject* itemOf(GameObject* from, const GameObject* stop) {
  for (GameObject* o = from; o && o != stop; o = o->parent())
    if (o->getComponent<Toggle>()) return o;
  return nullptr;
}

// Places `object` (a child of the overlay root) over the rectangle `r` of overlay space.
void placeIn(GameObject& object, Rect r) {
  RectTransform& t = object.transform();
  // With both anchors at the centre, the size delta is the size itself and the position is where
  // the pivot lands: a rectangle at (-50, -100) of 100 by 80 with pivot (0.5, 1) goes to (0, -20).
  t.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  t.setSizeDelta(r.size());
  t.setAnchoredPosition(r.min() + r.size() * t.pivot());
}

}  // namespace

// Leaves out the open overlay and list, so a copy of an open drop-down starts closed and cannot
// close the original's list.
Dropdown::Dropdown(const Dropdown& other)
    : ComponentT(other),
      IPointerClickHandler(other),
      onValueChanged(other.onValueChanged),
      alphaFadeSpeed(other.alphaFadeSpeed),
      options_(other.options_),
      value_(other.value_),
      template_(other.template_),
      captionText_(other.captionText_),
      captionImage_(other.captionImage_),
      itemText_(other.itemText_),
      itemImage_(other.itemImage_) {}

void Dropdown::setOptions(std::vector<DropdownOption> options) {
  options_ = std::move(options);
  // Keeps the value a valid index without invoking onValueChanged: value 4 with two new options
  // becomes 1.
  value_ = options_.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options_.size()) - 1);
  refreshShownValue();
}

void Dropdown::addOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options_.push_back({t, nullptr});
  refreshShownValue();
}

void Dropdown::clearOptions() {
  options_.clear();
  value_ = 0;
  refreshShownValue();
}

void Dropdown::setValue(int index) { set(index, true); }
void Dropdown::setValueWithoutNotify(int index) { set(index, false); }

void Dropdown::set(int index, bool notify) {
  if (options_.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
  // Choosing the current option again raises no event.
  if (index == value_) return;
  value_ = index;
  // The caption is updated before the event, so listeners already see the new text.
  refreshShownValue();
  if (notify) onValueChanged.invoke(value_);
}

void Dropdown::setCaptionText(Label* label) {
  captionText_ = label;
  refreshShownValue();
}

void Dropdown::setCaptionImage(Image* image) {
  captionImage_ = image;
  refreshShownValue();
}

void Dropdown::refreshShownValue() {
  // Relies on value_ being inside options_ whenever there are options; the setters clamp it for
  // this.
  const DropdownOption* shown = options_.empty() ? nullptr : &options_[static_cast<std::size_t>(value_)];
  if (Label* caption = captionText_.get()) caption->setText(shown ? shown->text : std::string());
  if (Image* image = captionImage_.get()) {
    image->setSprite(shown ? shown->image : nullptr);
    // An option without a picture hides the caption image.
    image->setEnabled(shown && shown->image);
  }
}

void Dropdown::onPointerClick(PointerEventData& /*event*/) {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  show();
}

void Dropdown::show() {
  if (!isActiveAndEnabled() || !isInteractable() || overlay_) return;
  GameObject* tpl = template_.get();
  Label* label = itemText_.get();
  GameObject* item = label ? itemOf(label->gameObject(), tpl) : nullptr;
  const auto itemPath = tpl && item ? detail::childPath(*tpl, *item) : std::nullopt;
  // An item directly below the template is refused too: its parent serves as the content, and the
  // content needs a parent of its own for the height sum further down.
  if (!itemPath || !item->parent() || item->parent() == tpl) {
    log::warnOnce("dropdown-template:" + gameObject()->name(),
                  "drop-down \"" + gameObject()->name() +
                      "\" cannot open: its template needs an item with a Toggle, inside the content, that holds the item text");
    return;
  }
  // Relative to the item, not the template, because it is followed in each row's copy. The path is
  // empty when the label sits on the item itself.
  const auto labelPath = detail::childPath(*item, *label->gameObject());
  const auto imagePath = itemImage_ ? detail::childPath(*item, *itemImage_->gameObject()) : std::nullopt;

  // A canvas of its own, sorted above the drop-down's, at the same scale.
  Scene* scene = gameObject()->scene();
  if (!scene) return;
  GameObject* overlay = GameObject::create("Dropdown Overlay", *scene);
  auto* canvas = overlay->addComponent<Canvas>();
  if (const Canvas* own = rootCanvasOf(*gameObject())) {
    canvas->referenceResolution = own->referenceResolution;
    canvas->matchWidthOrHeight = own->matchWidthOrHeight;
    canvas->scaleMode = own->scaleMode;
    canvas->sortingOrder = own->sortingOrder + kListSortingOffset;
    // Laid out at once because the overlay's rectangle is read below, before this call returns.
    canvas->layout(Screen::width(), Screen::height());
  }
  overlay_ = overlay;

  // The blocker catches every tap outside the list and closes it.
  GameObject* blocker = GameObject::create("Blocker", overlay);
  blocker->transform().setAnchors({0, 0}, {1, 1});
  blocker->transform().setSizeDelta({0, 0});
  blocker->addComponent<Image>()->setColor(Color::clear());
  // The overlay is a separate scene object, so its listeners hold the drop-down weakly and do
  // nothing if it is gone.
  Weak<Dropdown> self(this);
  blocker->addComponent<Button>()->onClick.addListener([self] {
    if (Dropdown* d = self.get()) d->hide();
  });

  GameObject* list = instantiate(*tpl, overlay);
  list->setName("Dropdown List");
  list_ = list;
  const RectTransform& space = overlay->transform();
  // Measured on the original template, whose place in the drop-down's own hierarchy decides where
  // the list opens; the copy has a different parent.
  Rect r = detail::boundsInSpace(tpl->transform(), space);
  GameObject* itemTemplate = detail::followPath(*list, *itemPath);
  GameObject* content = itemTemplate->parent();

  // One item per option, stacked from the template item down.
  const float itemHeight = item->transform().size().y;
  // What the content has beyond one item is kept as padding: content 48 with item 40 leaves 8, so
  // five options make it 5 * 40 + 8 = 208 high.
  const float padding = std::max(0.0f, content->transform().size().y - itemHeight);
  const Vec2 first = item->transform().anchoredPosition();
  const int n = static_cast<int>(options_.size());
  for (int i = 0; i < n; ++i) {
    const DropdownOption& option = options_[static_cast<std::size_t>(i)];
    GameObject* o = instantiate(*itemTemplate, content);
    o->setName("Item " + std::to_string(i) + ": " + option.text);
    o->setActive(true);
    // y grows upwards, so rows go down by subtraction: with the first at -20 and height 40, row 3
    // sits at -140.
    o->transform().setAnchoredPosition({first.x, first.y - itemHeight * static_cast<float>(i)});
    if (GameObject* l = labelPath ? detail::followPath(*o, *labelPath) : nullptr)
      if (auto* text = l->getComponent<Label>()) text->setText(option.text);
    if (GameObject* im = imagePath ? detail::followPath(*o, *imagePath) : nullptr)
      if (auto* image = im->getComponent<Image>()) {
        image->setSprite(option.image);
        image->setEnabled(option.image != nullptr);
      }
    auto* toggle = o->getComponent<Toggle>();
    toggle->setIsOnWithoutNotify(i == value_);
    // Ignores the toggle's new state, so a tap that switches the current row off also closes the
    // list and leaves the value as it is.
    toggle->onValueChanged.addListener([self, i](bool) {
      if (Dropdown* d = self.get()) d->selectItem(i);
    });
  }
  // Hidden after the copying because it lies at the same position as row 0.
  itemTemplate->setActive(false);
  RectTransform& ct = content->transform();
  ct.setSizeWithCurrentAnchors(1, itemHeight * static_cast<float>(n) + padding);

  // The list is no taller than its content, and opens upwards when it would leave the screen.
  const float contentHeight = ct.size().y;
  // The last bracket is the height the list needs around its viewport. With a template of 300, a
  // viewport of 290 and content of 120, extra is 300 - 120 - 10 = 170; the list shrinks to 130 and
  // y rises by 170, so the top edge stays put.
  const float extra = r.height - contentHeight - (list->transform().size().y - content->parent()->transform().size().y);
  if (extra > 0) {
    r.y += extra;
    r.height -= extra;
  }
  const Rect screen = space.rect();
  const Rect own = detail::boundsInSpace(transform(), space);
  // Opens upwards only if the list fits between the drop-down's top edge and the top of the
  // screen; otherwise it stays below.
  if (r.y < screen.y && own.y + own.height + r.height <= screen.y + screen.height) r.y = own.y + own.height;
  list->setActive(true);
  placeIn(*list, r);

  // Scrolls towards the chosen row, where 1 is the top: with five options, value 0 gives 1, value
  // 2 gives 0.5 and value 4 gives 0. A single option would divide by zero.
  if (auto* scroll = list->getComponent<ScrollRect>(); scroll && n > 1)
    scroll->setVerticalNormalizedPosition(1.0f - static_cast<float>(value_) / static_cast<float>(n - 1));

  auto* group = list->getComponent<CanvasGroup>();
  if (!group) group = list->addComponent<CanvasGroup>();
  if (alphaFadeSpeed > 0.0f) {
    group->setAlpha(0.0f);
    // The tween may run after the group is gone, so both callbacks check it. A fade speed of zero
    // or less skips the tween and leaves the alpha alone.
    Weak<CanvasGroup> g(group);
    Tweens::to<float>([g] { return g ? g->alpha() : 1.0f; }, [g](float a) { if (g) g->setAlpha(a); }, 1.0f,
                      alphaFadeSpeed)
        .setEase(Ease::Linear)
        .setUpdate(true)
        .setTarget(list);
  }
}

void Dropdown::hide() {
  if (GameObject* overlay = overlay_.get()) {
    // Stops the fade, which has the list as its target, before the list goes away with the
    // overlay.
    Tweens::killTarget(list_.get());
    destroy(overlay);
  }
  // Cleared here so that show() can open a new list whenever destroy() takes effect.
  overlay_.reset();
  list_.reset();
}

void Dropdown::selectItem(int index) {
  // Listeners of onValueChanged run inside this call, while the list is still open.
  setValue(index);
  hide();
}

void Dropdown::onDisable() {
  // The overlay is not a child of the drop-down, so disabling the drop-down would otherwise leave
  // its list on screen.
  hide();
  Selectable::onDisable();
}

void Dropdown::dump(nlohmann::json& out) const {
  Selectable::dump(out);
  out["value"] = value_;
  nlohmann::json texts = nlohmann::json::array();
  for (const DropdownOption& o : options_) texts.push_back(o.text);
  out["options"] = std::move(texts);
  if (overlay_) out["expanded"] = true;
}

void Dropdown::remapReferences(const ObjectRemap& remap) {
  Selectable::remapReferences(remap);
  onValueChanged.remapReferences(remap);
  // The overlay and list need no remapping because a copy starts without them.
  remap.remap(template_);
  remap.remap(captionText_);
  remap.remap(captionImage_);
  remap.remap(itemText_);
  remap.remap(itemImage_);
}

}  // namespace engine
