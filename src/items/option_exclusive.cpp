// The exclusive Color/Transform options of back hair, bangs, eye shapes, irises, lips and
// brows: two tabs, the picker on one and the kind's shape sliders on the other.

#include "src/items/item_options.h"

#include "engine/io/resources.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/io/prefs.h"
#include "src/core/vlr_utils.h"
#include "src/dressup/color_picker.h"
#include "src/dressup/iris.h"
#include "src/items/option_panel.h"
#include "src/items/shop_item.h"
#include "src/lang/vlr_lang.h"
#include "src/portrait/face_manager.h"

#include <optional>

using namespace engine;
using namespace OptionPanel;

namespace ItemOptions {
namespace {

using ImageRef = Weak<Image>;
using Action = std::function<void()>;

float zTurn(Image* i) { return VLRUtils::normalizeRotation(anglesOf(i).z); }
// v such that base + range * v = value (0 for an empty range).
float inverse(float value, float base, float range) { return range != 0 ? (value - base) / range : 0.0f; }

Vec2 screen() { return screenSize(); }

// Puts both brows at one height, each keeping its own x. VertEB shifts both ends of the range that
// towards.y is mapped to: at 15 they are 110.5 and 125.6. While motionOff() is false nothing is
// moved here.
void reposeBrows(FaceManager& fm, const ImageRef& set, const ImageRef& set2) {
  if (!motionOff()) return;
  Image* a = set.get();
  if (!a) return;
  const float y = VLRUtils::turnRatio(fm.towards.y, screen().y, fm.VertEB + 95.5f, fm.VertEB + 110.6f);
  setPosition(a, {positionOf(a).x, y});
  if (Image* b = set2.get()) setPosition(b, {positionOf(b).x, y});
}

// HorzEye is added on one side and subtracted on the other, so the eyes move apart evenly: 10
// gives the ends 179.54 and 185.54 for the first, -190.1 and -184.1 for the second. Unlike
// reposeBrows() this does not test motionOff(); the callers do.
void reposeEyesApart(FaceManager& fm) {
  Image* first = fm.rightE[0].get();
  Image* second = fm.leftE[0].get();
  const float tx = fm.towards.x, w = screen().x;
  setPosition(first, {VLRUtils::turnRatio(tx, w, fm.HorzEye + 169.54f, fm.HorzEye + 175.54f), positionOf(first).y});
  setPosition(second, {VLRUtils::turnRatio(tx, w, -180.1f - fm.HorzEye, -174.1f - fm.HorzEye), positionOf(first).y});
}

void reposeEyesHeight(FaceManager& fm) {
  Image* first = fm.rightE[0].get();
  Image* second = fm.leftE[0].get();
  const float y = VLRUtils::turnRatio(fm.towards.y, screen().y, fm.VertEye - 85.5f, fm.VertEye - 72.5f);
  setPosition(first, {positionOf(first).x, y});
  // The second eye reads its height from the first, so the first must be placed before it.
  setPosition(second, {positionOf(second).x, positionOf(first).y});
}

// Moves the parent of the lips picture, so everything under that object moves along. A VertLip of
// 20 turns the ends of the range into -340.5 and -320.5.
void reposeMouth(FaceManager& fm, const ImageRef& lips) {
  if (!motionOff()) return;
  Image* l = lips.get();
  GameObject* mouth = l ? l->gameObject()->parent() : nullptr;
  if (!mouth) return;
  const Vec2 at = mouth->transform().anchoredPosition();
  mouth->transform().setAnchoredPosition(
      {at.x, VLRUtils::turnRatio(fm.towards.y, screen().y, fm.VertLip - 360.5f, fm.VertLip - 340.5f)});
}

// Both pictures of a pair get the same size.
void sizePair(const ImageRef& a, const ImageRef& b, Vec2 size) {
  setSize(a.get(), size);
  setSize(b.get(), size);
}

// The iris has one shape value, its size, so slider two is hidden until cancel. Slider value 0 is
// the picture's own size and 1 adds 25 to both width and height: a picture 100 wide now shown at
// 110 starts the slider at 0.4. Both irises take the size worked out from the first.
void iris(Slider* one, Slider* two, Button* x, const UndoInfo& fs) {
  Image* first = fs.set.get();
  const ImageRef set = fs.set, set2 = fs.set2;
  const Vec2 pic = pictureSize(first), before = sizeOf(first);
  if (two) two->gameObject()->setActive(false);
  turnHandle(one, 45);
  bind(one, (before.x - pic.x) / 25.0f, [set, set2, pic](float v) {
    sizePair(set, set2, {pic.x + 25.0f * v, pic.y + 25.0f * v});
  });
  // The callbacks hold weak references, because they run later, when a slider or picture may be
  // gone.
  const Weak<Slider> wone(one), wtwo(two);
  onCancel(x, [wone, wtwo, set, set2, before] {
    if (Slider* s = wtwo.get()) s->gameObject()->setActive(true);
    turnHandle(wone.get(), 0);
    sizePair(set, set2, before);
  });
}

// Slider one sets the height through VertEB, 15 units per step, and slider two the tilt, 10
// degrees per step; a brow tilted by 5 degrees starts slider two at 0.5. The old angles are kept
// separately for each brow, as their turns about y can differ.
void brows(Slider* one, Slider* two, Button* x, const UndoInfo& fs, FaceManager& fm) {
  Image* first = fs.set.get();
  const ImageRef set = fs.set, set2 = fs.set2;
  const float vert = fm.VertEB;
  const Vec3 turn0 = anglesOf(first), turn1 = anglesOf(fs.set2.get());
  const Weak<FaceManager> wfm(&fm);
  bind(one, vert / 15.0f, [wfm, set, set2](float v) {
    if (!wfm) return;
    // The value is stored even when reposeBrows() then moves nothing, so it is not lost while
    // motion is on.
    wfm->VertEB = 15.0f * v;
    reposeBrows(*wfm, set, set2);
  });
  bind(two, zTurn(first) / 10.0f, [set, set2](float v) {
    for (const ImageRef& r : {set, set2})
      if (Image* i = r.get()) setAngles(i, {0, anglesOf(i).y, 10.0f * v});
  });
  // Slider one moves the brows up and down: its arrow takes slider two's upright turn.
  const HandleLook twoLook = handleLook(two);
  // twoLook had to be read before this changes the handle: cancel puts it back, and slider one
  // borrows its turn.
  showHandlePicture(two, "h_angle");
  turnHandle(one, twoLook.angles.z);
  const Weak<Slider> wone(one), wtwo(two);
  onCancel(x, [wone, wtwo, twoLook, set, set2, turn0, turn1, wfm, vert] {
    setHandleLook(wtwo.get(), twoLook);
    turnHandle(wone.get(), 0);
    setAngles(set.get(), turn0);
    setAngles(set2.get(), turn1);
    if (!wfm) return;
    // VertEB goes back first, since reposeBrows() works out the position from it.
    wfm->VertEB = vert;
    reposeBrows(*wfm, set, set2);
  });
}

// Width and height each follow a slider as base plus range times value, with both numbers from the
// size table. With a base of 400 and a range of 80, hair 440 wide starts the slider at 0.5.
void backHair(Slider* one, Slider* two, Button* x, const UndoInfo& fs, const VLRUtils::HairDimensions& d) {
  Image* h = fs.set.get();
  const ImageRef set = fs.set;
  const Vec2 before = sizeOf(h);
  bind(one, inverse(before.x, d.baseWidth, d.widthRange), [set, d](float v) {
    if (Image* i = set.get()) setSize(i, {d.baseWidth + d.widthRange * v, sizeOf(i).y});
  });
  // Each slider reads the other side from the picture at the moment of the change, so moving one
  // does not undo the other.
  bind(two, inverse(before.y, d.baseHeight, d.heightRange), [set, d](float v) {
    if (Image* i = set.get()) setSize(i, {sizeOf(i).x, d.baseHeight + d.heightRange * v});
  });
  onCancel(x, [set, before] { setSize(set.get(), before); });
}

// Works as backHair() does, except that value 0 is the picture's own size; the table gives only
// the ranges.
void bangs(Slider* one, Slider* two, Button* x, const UndoInfo& fs, const VLRUtils::BangDimensions& d) {
  Image* b = fs.set.get();
  const ImageRef set = fs.set;
  const Vec2 pic = pictureSize(b), before = sizeOf(b);
  bind(one, inverse(before.x, pic.x, d.widthRange), [set, pic, d](float v) {
    if (Image* i = set.get()) setSize(i, {pic.x + d.widthRange * v, sizeOf(i).y});
  });
  bind(two, inverse(before.y, pic.y, d.heightRange), [set, pic, d](float v) {
    if (Image* i = set.get()) setSize(i, {sizeOf(i).x, pic.y + d.heightRange * v});
  });
  onCancel(x, [set, before] { setSize(set.get(), before); });
}

// Uses four sliders: distance and height on the panel's own two, size and tilt on two copies of
// the second. Distance and height are stored in the FaceManager, size and tilt directly on the
// pictures, so cancel has to restore both places.
void eyes(Slider* one, Slider* two, Button* x, const UndoInfo& fs, FaceManager& fm) {
  Image* first = fs.set.get();
  const ImageRef set = fs.set, set2 = fs.set2;
  const Vec2 pic = pictureSize(first), before = sizeOf(first);
  const Vec3 turn0 = anglesOf(first), turn1 = anglesOf(fs.set2.get());
  const float horz = fm.HorzEye, vert = fm.VertEye;
  const Weak<FaceManager> wfm(&fm);
  bind(one, horz / 15.0f, [wfm](float v) {
    if (!wfm) return;
    wfm->HorzEye = 15.0f * v;
    // HorzEye is stored in any case; the test stands here because reposeEyesApart() has none.
    if (motionOff()) reposeEyesApart(*wfm);
  });
  bind(two, vert / 15.0f, [wfm](float v) {
    if (!wfm) return;
    wfm->VertEye = 15.0f * v;
    if (motionOff()) reposeEyesHeight(*wfm);
  });
  Slider* three = copySlider(two);
  Slider* four = copySlider(two);
  turnHandle(three, 45);
  showHandlePicture(four, "h_angle");
  // Read before the tint below replaces it, so that cancel can return the original.
  const Color twoTint = tintOf(two);
  tint(two, Color(0.74f, 0.61f, 0.815f, 1));
  tint(four, Color(0.568f, 0.737f, 0.838f, 1));
  // The start value comes from the height alone, and a step adds 25 to both sides: a 100 x 60
  // picture shown 70 high starts at 0.4, which stands for 110 x 70.
  bind(three, (before.y - pic.y) / 25.0f, [set, set2, pic](float v) {
    sizePair(set, set2, {pic.x + 25.0f * v, pic.y + 25.0f * v});
  });
  // One step is 5 degrees, so a tilt of -2.5 starts at -0.5. Each eye keeps its own turn about y.
  bind(four, zTurn(first) / 5.0f, [set, set2](float v) {
    for (const ImageRef& r : {set, set2})
      if (Image* i = r.get()) setAngles(i, {0, anglesOf(i).y, 5.0f * v});
  });
  const Weak<Slider> wtwo(two), wthree(three), wfour(four);
  onCancel(x, [wfm, horz, vert, set, set2, before, turn0, turn1, wtwo, twoTint, wthree, wfour] {
    if (FaceManager* f = wfm.get()) {
      f->HorzEye = horz;
      f->VertEye = vert;
      // The stored values are restored whatever the motion setting; the eyes are placed here only
      // while motionOff() holds.
      if (motionOff()) {
        reposeEyesApart(*f);
        reposeEyesHeight(*f);
      }
    }
    sizePair(set, set2, before);
    setAngles(set.get(), turn0);
    setAngles(set2.get(), turn1);
    tint(wtwo.get(), twoTint);
    // The copies were made for this opening of the panel, so cancel removes them; sliders one and
    // two belong to the panel and stay.
    destroySlider(wthree.get());
    destroySlider(wfour.get());
  });
}

// Unlike the eyes, the lips get separate sliders for width (24 units a step) and height (25 units
// a step), the latter on a copy of slider two. Slider two moves the mouth, 20 units a step. Lips
// 120 wide by nature and shown at 132 start slider one at 0.5.
void lips(Slider* one, Slider* two, Button* x, const UndoInfo& fs, FaceManager& fm) {
  Image* l = fs.set.get();
  const ImageRef set = fs.set;
  const Vec2 pic = pictureSize(l), before = sizeOf(l);
  const float vert = fm.VertLip;
  const Weak<FaceManager> wfm(&fm);
  bind(one, (before.x - pic.x) / 24.0f, [set, pic](float v) {
    if (Image* i = set.get()) setSize(i, {pic.x + 24.0f * v, sizeOf(i).y});
  });
  bind(two, vert / 20.0f, [wfm, set](float v) {
    if (!wfm) return;
    // Stored before the call, because reposeMouth() reads VertLip to find the new position.
    wfm->VertLip = 20.0f * v;
    reposeMouth(*wfm, set);
  });
  Slider* three = copySlider(two);
  turnHandle(three, 45);
  tint(three, Color(0.74f, 0.61f, 0.815f, 1));
  bind(three, (before.y - pic.y) / 25.0f, [set, pic](float v) {
    if (Image* i = set.get()) setSize(i, {sizeOf(i).x, pic.y + 25.0f * v});
  });
  const Weak<Slider> wtwo(two), wthree(three);
  onCancel(x, [set, before, wfm, vert, wthree, wtwo] {
    setSize(set.get(), before);
    if (FaceManager* f = wfm.get()) {
      f->VertLip = vert;
      reposeMouth(*f, set);
    }
    destroySlider(wthree.get());
    turnHandle(wtwo.get(), 90);
  });
}

// The target look of a copied bar button (the copies come from a tab).
void lookLikeTarget(Iris& bar, std::size_t from) {
  // The sprite is loaded once for all the buttons from index `from` on; the earlier ones keep
  // their tab look.
  const SpritePtr butt = Resources::load("ui", "butt");
  for (std::size_t i = from; i < bar.imgs.size(); ++i)
    if (Image* b = bar.imgs[i].get()) {
      b->setSprite(butt);
      b->setColor(Iris::kSelected);
    }
}

}  // namespace

// Runs in a fixed order: look up what the kind needs, clear the sliders, let the kind's function
// bind them and register its cancel steps, then wire the two tabs. A missing picker, FaceManager
// or first picture, or hair or bangs not in their size table, ends it before the panel is touched.
void handleExclusive(ColorPicker* cpa, Button* x, itemType it, const UndoInfo& fs) {
  FaceManager* fm = FaceManager::Instance();
  Image* first = fs.set.get();
  if (!cpa || !fm || !first) return;
  // Hair and bangs without a size range get the plain panel, and the panel is left as it is.
  const std::string name = first->sprite() ? first->sprite()->name : "";
  std::optional<VLRUtils::HairDimensions> hairSize;
  std::optional<VLRUtils::BangDimensions> bangSize;
  if (it == itemType::bh_air) {
    const auto table = VLRUtils::getHairDimensions();
    // The entry is copied out, because the table lives only in this branch.
    if (auto found = table.find(name); found != table.end()) hairSize = found->second;
    else return;
  } else if (it == itemType::b_ngs) {
    const auto table = VLRUtils::getBangDimensions();
    if (auto found = table.find(name); found != table.end()) bangSize = found->second;
    else return;
  }

  Iris* bar = cpa->getLeftRight();
  if (!bar) return;
  ShopItem::TurnCanvas(bar->gameObject(), true);
  std::vector<Slider*> sliders = getSliders(cpa);
  if (sliders.size() < 2) return;
  Slider* one = sliders[0];
  Slider* two = sliders[1];
  ShopItem::TurnCanvas(one->gameObject(), false);
  // Listeners from an earlier opening must go before the new binding, or the sliders would still
  // change the picture they served then.
  one->onValueChanged.removeAllListeners();
  two->onValueChanged.removeAllListeners();
  const Weak<CanvasGroup> pickerGroup(cpa->getComponent<CanvasGroup>());
  const Weak<CanvasGroup> slidersFade(slidersGroup(cpa)->getComponent<CanvasGroup>());

  // hairSize and bangSize can be dereferenced here: for their kinds a failed lookup has already
  // returned.
  switch (it) {
    case itemType::iris: iris(one, two, x, fs); break;
    case itemType::ebrow: brows(one, two, x, fs, *fm); break;
    case itemType::bh_air: backHair(one, two, x, fs, *hairSize); break;
    case itemType::b_ngs: bangs(one, two, x, fs, *bangSize); break;
    case itemType::e_ye: eyes(one, two, x, fs, *fm); break;
    case itemType::l_p: lips(one, two, x, fs, *fm); break;
    default: break;
  }

  const Weak<Iris> wbar(bar);
  // The iris's left and right targets show only with the picker.
  auto showTargets = [wbar](bool on) {
    Iris* b = wbar.get();
    if (!b) return;
    // The first two entries are the tabs, so the targets start at 2. The list is read when a tab
    // is pressed, which is why this can be set up before the targets are added below.
    for (std::size_t i = 2; i < b->imgs.size(); ++i)
      if (Image* img = b->imgs[i].get()) img->gameObject()->setActive(on);
  };
  const bool targets = it == itemType::iris;
  // The two tab actions mirror each other: one shows the picker and hides the sliders, the other
  // does the reverse, so the two never show together after a press.
  Action color = [pickerGroup, slidersFade, showTargets, targets] {
    ShopItem::TurnThis(pickerGroup.get(), true);
    ShopItem::TurnThis(slidersFade.get(), false);
    if (targets) showTargets(true);
  };
  Action transform = [pickerGroup, slidersFade, showTargets, targets] {
    ShopItem::TurnThis(pickerGroup.get(), false);
    ShopItem::TurnThis(slidersFade.get(), true);
    if (targets) showTargets(false);
  };
  const int lang = Prefs::getInt("Lang");
  // The tabs must be set before the iris targets are added, because showTargets() and
  // lookLikeTarget() count on them holding indexes 0 and 1.
  bar->exclusiveButtons(VLRLang::Color(lang), VLRLang::Transform(lang), color, transform, x, nullptr);
  if (targets) {
    // A language with fewer than two labels gets empty text instead of a read past the end. The
    // first target paints fs.set, the second fs.set2.
    const std::vector<std::string> lr = VLRLang::LeftRight(lang);
    bar->fill2MoreButtons(lr.size() > 0 ? lr[0] : "", lr.size() > 1 ? lr[1] : "", paintFromPicker(fs.set.get(), cpa),
                          paintFromPicker(fs.set2.get(), cpa), x, nullptr);
    // Has to follow fill2MoreButtons(), as it restyles the entries from index 2 on.
    lookLikeTarget(*bar, 2);
  }
  tidyTabsOnCancel(x, cpa);
}

}  // namespace ItemOptions
