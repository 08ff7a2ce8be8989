/*
 * Makes a random portrait on a press and can take it back. random() starts a coroutine that waits
 * for the colour panel, takes a snapshot, then changes sizes and offsets, pictures and colours in
 * that order. undo_ and restore_ collect what reverses those steps: cancel and a repeated press
 * run the undo first and the restoring actions second, while done drops both lists. The steps
 * reach the menu controller through dm, so it is set before the coroutine starts.
 */
#include "src/randomizer/randomize.h"

#include "engine/base/hsv.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/fx/particle_system.h"
#include "engine/io/prefs.h"
#include "engine/motion/routines.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "src/assets/loading.h"
#include "src/assets/resources_manager.h"
#include "src/core/kind_registry.h"
#include "src/core/vlr_utils.h"
#include "src/dressup/color_picker.h"
#include "src/dressup/dress_manager.h"
#include "src/lang/vlr_lang.h"
#include "src/portrait/face_manager.h"
#include "src/randomizer/portrait_snapshot.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

using namespace engine;
using Group = RandomLocks::Group;

namespace {

// Pictures (by their object's name or their picture's name) that the per-item colouring
// leaves as they are.
const std::set<std::string, std::less<>> kNeverRecoloured = {
    "w_hites", "eyelid", "bronzer", "UEye", "bg",  "iris",         "head",           "nose", "blush", "sx", "sl1",
    "bangs",   "hair",   "eye",     "Se",   "se1", "se4", "se5", "glasses_hart", "glasses_circle", "se6"};

// The kinds a feature lock keeps.
bool lockedKind(itemType it, const std::array<bool, RandomLocks::kCount>& kept) {
  // No kind answers to the lips or the colours group; those two locks take effect in
  // randomizeParams() and RandomizeColors().
  const auto k = [&](Group g) { return kept[static_cast<std::size_t>(g)]; };
  switch (it) {
    case itemType::e_ye: return k(Group::eyes);
    case itemType::ebrow: return k(Group::brows);
    case itemType::bh_air:
    case itemType::b_ngs: return k(Group::hair);
    case itemType::t_clothes: return k(Group::clothes);
    case itemType::bg: return k(Group::background);
    default: return false;
  }
}

Vec2 sizeOf(const Image* i) { return i ? i->transform().sizeDelta() : Vec2{0}; }
void setSize(Image* i, Vec2 s) {
  if (i) i->transform().setSizeDelta(s);
}
// The pixel size of the picture an image shows.
Vec2 pixelSize(const Image* i) {
  // For an image without a picture the base size is zero, so a size computed from it consists of
  // the random part alone.
  if (!i || !i->sprite()) return {0, 0};
  return {i->sprite()->rect.width, i->sprite()->rect.height};
}
// A missing image reads as white and setColor() ignores a missing image, so saving and restoring
// need no null checks of their own.
Color colorOf(const Image* i) { return i ? i->color() : Color::white(); }
void setColor(Image* i, Color c) {
  if (i) i->setColor(c);
}
// Hands the face its current `towards` value once more after sizes and offsets were written;
// without lips the second argument is null.
void repose(FaceManager& fm) {
  Image* l = fm.lips.get();
  fm.setFaceAtAngle(fm.towards, l ? l->gameObject()->parent() : nullptr);
}
GameObject* heartsEffect() {
  GameObject* holder = GameObject::findWithTag("Finish");
  return holder ? holder->find("hartic") : nullptr;
}

}  // namespace

// ---- the press ----

void randomize::start() {
  // This also sets lang_, so update() has nothing to redo until the stored language changes.
  relabel(Prefs::getInt(VLRLang::langKey));
  for (std::size_t i = 0; i < RandomLocks::kCount; ++i) {
    Toggle* t = locks[i].get();
    if (!t) continue;
    const Group g = RandomLocks::kGroups[i];
    t->setIsOn(RandomLocks::locked(g));  // before the listener: nothing to store yet
    t->onValueChanged.addListener([g](bool on) { RandomLocks::setLocked(g, on); });
  }
}

void randomize::update() {
  const int lang = Prefs::getInt(VLRLang::langKey);
  if (lang != lang_) relabel(lang);
}

void randomize::relabel(int lang) {
  lang_ = lang;
  for (std::size_t i = 0; i < RandomLocks::kCount; ++i)
    if (Label* l = lockLabels[i].get()) l->setText(RandomLocks::label(RandomLocks::kGroups[i], lang));
  if (Label* l = pressLabel.get()) l->setText(VLRLang::TabDescriptors(lang)[2]);
  if (Label* l = locksHeading.get()) l->setText(RandomLocks::heading(lang));
}

void randomize::random() {
  // A press is ignored while the coroutine is at work, because a second one would fill the same
  // undo_ and restore_ lists.
  if (running_) return;
  DressManager* menu = gameObject()->getComponent<DressManager>();
  if (!menu) {
    log::warn("randomize: no menu controller on the menu's root");
    return;
  }
  // A press while the previous result is up starts again from the portrait before it.
  if (onShow_) takeBack();
  // takeBack() above still works on the controller of the earlier press, so dm is replaced only
  // after it.
  dm = menu;
  if (ResourcesManager* rm = ResourcesManager::Instance()) rm->LoadAll();
  if (Loading* l = menu->load.get()) l->startLoading(false, 1.5f);
  // Set before the routine starts, so that an early exit in the routine, which clears the flag,
  // cannot be overwritten here.
  running_ = true;
  ++presses_;
  routine_ = startRoutine(this, randomRoutine());
}

Routine randomize::randomRoutine() {
  DressManager* menu = dm.get();
  if (!menu) co_return;
  if (!menu->cpa) {
    // The loop below waits frame by frame until cpa is set. It also ends when the controller is
    // destroyed, which is why dm is read again and checked after the wait.
    menu->callSwitch();
    while (dm && !dm->cpa) co_await nextFrame();
  }
  menu = dm.get();
  FaceManager* fm = FaceManager::Instance();
  GameObject* panel = menu ? menu->colorPanel() : nullptr;
  Button* cancel = menu ? menu->x.get() : nullptr;
  GameObject* doneObject = panel ? panel->child(1) : nullptr;
  Button* done = doneObject ? doneObject->getComponent<Button>() : nullptr;
  if (!fm || !cancel || !done) {
    // Nothing of the portrait has been changed by this run yet; clearing the flag lets a later
    // press try again.
    running_ = false;
    log::warn("randomize: the colour panel or the portrait is missing");
    co_return;
  }
  // The locks are read once per run. The steps go by kept_, so a switch flipped later cannot split
  // one result between two settings.
  for (std::size_t i = 0; i < RandomLocks::kCount; ++i) kept_[i] = RandomLocks::locked(RandomLocks::kGroups[i]);
  undo_.clear();
  restore_.clear();

  // Cancel brings back exactly this, whatever the steps below changed on the way.
  const PortraitSnapshot before = PortraitSnapshot::take();

  if (ColorPicker* picker = menu->cpa.get()) picker->gameObject()->setActive(false);
  // Sizes come before pictures: the hair and bangs tables are looked up by the pictures worn now.
  // Swapping the two calls would look up the new pictures and change the order of the random
  // draws.
  randomizeParams(cancel);
  // Must come before randomizeSprites(), which binds the removal of hidden extras to this button;
  // clearing afterwards would lose those listeners.
  done->onClick.removeAllListeners();
  undo_ = randomizeSprites(done, ResourcesManager::Instance());
  menu->colorPick(undo_);
  // The restoring runs after the list's undo, which puts back the pictures and their sizes
  // as they were when each was put on.
  const Weak<randomize> self(this);
  cancel->onClick.addListener([self] {
    if (randomize* r = self.get()) {
      // The actions run before endResult(), which empties restore_.
      for (const auto& action : r->restore_) action();
      r->endResult(true);
    }
  });
  RandomizeColors(undo_);
  // Pushed last, so the snapshot overrides whatever the earlier actions wrote. The action holds
  // its own copy, which lives until restore_ is cleared.
  restore_.push_back([before] { before.restore(); });
  onShow_ = true;
  bindAgain(true);
  co_await nextFrame();

  // The controller may have been destroyed during the frame that passed, so it is fetched and
  // checked again.
  menu = dm.get();
  if (!menu) {
    running_ = false;
    co_return;
  }
  // The listeners stay on the buttons after this coroutine has ended, so they hold weak references
  // and look their targets up at the click.
  const Weak<DressManager> wdm(menu);
  const Weak<CanvasGroup> fade(menu->colorPanelGroup());
  const Weak<Button> wdone(done);
  done->onClick.addListener([wdm, fade, self] {
    // This comes before the menu is closed, because bindAgain() inside it finds the "again" button
    // through the controller's colour panel.
    if (randomize* r = self.get()) r->endResult(false);
    if (DressManager* m = wdm.get()) m->TurnOffEnd(fade.get());
  });
  cancel->onClick.addListener([wdm, fade, wdone, self] {
    Button* d = wdone.get();
    if (!d) return;
    // After a cancel there is no result left to keep. Done loses its listeners, among them the
    // removal of extras that cancel has just shown again, and from then on only closes the visit
    // and lets go of dm.
    d->onClick.removeAllListeners();
    d->onClick.addListener([wdm, fade, self] {
      if (DressManager* m = wdm.get()) m->TurnOffEnd(fade.get());
      if (randomize* r = self.get()) r->dm = nullptr;
    });
  });
  if (Loading* l = menu->load.get()) l->stop();
  running_ = false;
}

void randomize::takeBack() {
  DressManager* menu = dm.get();
  if (menu)
    for (const UndoInfo& ui : undo_) menu->UndoChanges(ui);
  // These run even when the controller is gone; only the list's undo and the buttons depend on it.
  for (const auto& action : restore_) action();
  undo_.clear();
  restore_.clear();
  if (menu) {
    // The next run adds its own listeners to the same buttons. With the old ones left on, a click
    // would also act for the result just taken back.
    if (Button* cancel = menu->x.get()) cancel->onClick.removeAllListeners();
    if (GameObject* panel = menu->colorPanel())
      if (GameObject* d = panel->child(1))
        if (auto* done = d->getComponent<Button>()) done->onClick.removeAllListeners();
  }
  onShow_ = false;
}

void randomize::endResult(bool raisePanel) {
  onShow_ = false;
  undo_.clear();
  restore_.clear();
  if (!raisePanel) {
    lowered_ = false;  // the panel leaves with the menu
    bindAgain(false);
    return;
  }
  // The panel goes back to its full height once it has faded out, unseen.
  stopRoutine(raise_);
  raise_ = startRoutine(this, raiseWhenHidden());
}

Routine randomize::raiseWhenHidden() {
  // The wait ends when the fade reaches zero or after 0.5 seconds of frame time, about 30 frames
  // at 60 per second, so a fade that never finishes cannot hold the panel down.
  float waited = 0;
  while (waited < 0.5f) {
    DressManager* menu = dm.get();
    CanvasGroup* fade = menu ? menu->colorPanelGroup() : nullptr;
    if (!fade || fade->alpha() <= 0.0f) break;
    co_await nextFrame();
    waited += Time::deltaTime();
  }
  // A new result may have come up during the wait; its panel has to stay lowered.
  if (!onShow_) bindAgain(false);
}

// While a result is up the colour panel shows only its top row (cancel, "again", done), so
// the whole portrait is in view; the "again" button makes a new result.
void randomize::bindAgain(bool on) {
  DressManager* menu = dm.get();
  GameObject* panel = menu ? menu->colorPanel() : nullptr;
  if (panel) {
    RectTransform& t = panel->transform();
    // takeBack() leaves the panel lowered, so on a repeated press this test keeps raisedY_ from
    // being overwritten with the lowered position.
    if (on && !lowered_) {
      raisedY_ = t.anchoredPosition().y;
      // The sum comes down to kTopRow minus the panel's height. For a height of 700 and y = 40 it
      // is 40 - (700 + 40 - 200) = -500, and -500 + 700 leaves 200 in view.
      t.setAnchoredPosition({t.anchoredPosition().x, raisedY_ - (t.sizeDelta().y + raisedY_ - kTopRow)});
      lowered_ = true;
    } else if (!on && lowered_) {
      t.setAnchoredPosition({t.anchoredPosition().x, raisedY_});
      lowered_ = false;
    }
  }
  GameObject* again = panel ? panel->find("again") : nullptr;
  if (!again) return;
  again->setActive(on);
  auto* b = again->getComponent<Button>();
  if (!b) return;
  // Cleared for both values of `on`, so repeated results do not pile up listeners on the button.
  b->onClick.removeAllListeners();
  if (!on) return;
  const Weak<randomize> self(this);
  b->onClick.addListener([self] {
    if (randomize* r = self.get()) r->random();
  });
}

// ---- what is put on ----

std::vector<UndoInfo> randomize::randomizeSprites(Button* check, ResourcesManager* rm) {
  std::vector<UndoInfo> list;
  FaceManager* fm = FaceManager::Instance();
  DressManager* menu = dm.get();
  if (!fm || !rm) return list;
  std::set<itemType> chosen = getRandomItems();
  const auto defaults = VLRUtils::getDefaultItems();
  for (const kinds::Kind& kind : kinds::all()) {
    // The picture is asked for before the choice and the lock are looked at, so these calls, and
    // whatever they draw, are the same with and without a lock.
    const SpritePtr p = rm->getSprite(kind.kind, "");
    if (!p) continue;
    const std::string key(kind.key());
    if (!defaults.count(key) && fm->xtraStuff.count(key)) {
      // A worn extra stays as it is while the result is up, hidden; done takes it off.
      std::vector<Weak<GameObject>> hidden;
      // A second image may be registered under the key with "2" added. An image that is already
      // hidden is not recorded, so restoring shows only those hidden here.
      for (const std::string& k : {key, key + "2"}) {
        auto it = fm->xtraStuff.find(k);
        if (it == fm->xtraStuff.end()) continue;
        if (Image* i = it->second.get()) {
          if (!i->gameObject()->activeSelf()) continue;
          i->gameObject()->setActive(false);
          hidden.emplace_back(i->gameObject());
        }
      }
      restore_.push_back([hidden] {
        for (const auto& o : hidden)
          if (GameObject* g = o.get()) g->setActive(true);
      });
      if (check)
        check->onClick.addListener([key] {
          if (FaceManager* f = FaceManager::Instance()) f->Remove(key);
        });
      // The kind is skipped even if it was chosen: an extra worn before the press goes off and is
      // not swapped for another of its kind.
      continue;
    }
    if (!chosen.count(kind.kind) || lockedKind(kind.kind, kept_)) continue;
    list.push_back(fm->faceSet(p, kind.kind));
    if (kind.kind == itemType::harts && !heartsEffect() && menu && rm->xtra.size() > 14)
      menu->setUpParticles(rm->xtra[14], 1, Color::white(), true);
  }
  return list;
}

// Each step draws its numbers before it asks the lock, so a locked group uses up its draws and
// later steps get the same values. New sizes start from the tables or the picture's pixels, not
// from the present size, so they do not drift from press to press.
void randomize::randomizeParams(Button*) {
  FaceManager* fm = FaceManager::Instance();
  if (!fm) return;
  const auto F = [](float a, float b) { return Random::range(a, b); };

  // 1, 2: back hair and bangs, when their picture is in the size tables.
  if (Image* hair = fm->hair.get(); hair && hair->sprite()) {
    const auto table = VLRUtils::getHairDimensions();
    if (auto it = table.find(hair->sprite()->name); it != table.end()) {
      const float r = F(-1, 1);
      if (!keeps(Group::hair)) {
        const Vec2 before = sizeOf(hair);
        // One r serves both sides, so width and height move together: with a base of 400 by 600,
        // ranges of 40 and 60 and r = -0.5, the hair becomes 380 by 570.
        setSize(hair, {it->second.baseWidth + r * it->second.widthRange,
                       it->second.baseHeight + r * it->second.heightRange});
        const Weak<Image> w(hair);
        restore_.push_back([w, before] { setSize(w.get(), before); });
      }
    }
  }
  if (Image* bangs = fm->bangs.get(); bangs && bangs->sprite()) {
    const auto table = VLRUtils::getBangDimensions();
    if (auto it = table.find(bangs->sprite()->name); it != table.end()) {
      const float r = F(-0.8f, 0.8f);
      if (!keeps(Group::hair)) {
        const Vec2 before = sizeOf(bangs);
        const Vec2 px = pixelSize(bangs);
        // Unlike the back hair, the bangs start from their picture's pixel size; the table gives
        // only the ranges.
        setSize(bangs, {px.x + r * it->second.widthRange, px.y + r * it->second.heightRange});
        const Weak<Image> w(bangs);
        restore_.push_back([w, before] { setSize(w.get(), before); });
      }
    }
  }

  // What step 10 restores, as it is before step 3.
  struct Before {
    float VertEB, VertNose, VertLip, VertEye, HorzEye;
    Vec2 nose, leftIris, rightIris, lips, eye1, eye2, head;
  };
  // The slots have fixed meanings here: nose, head and the two eye shapes in skin 0 to 3, the iris
  // in slot 1 of each eye. Reordering those arrays would resize the wrong parts.
  Image *nose = fm->skin[0].get(), *head = fm->skin[1].get(), *eye1 = fm->skin[2].get(), *eye2 = fm->skin[3].get();
  Image *leftIris = fm->leftE[1].get(), *rightIris = fm->rightE[1].get(), *lips = fm->lips.get();
  const Before before{fm->VertEB,       fm->VertNose,        fm->VertLip,     fm->VertEye,
                      fm->HorzEye,      sizeOf(nose),        sizeOf(leftIris), sizeOf(rightIris),
                      sizeOf(lips),     sizeOf(eye1),        sizeOf(eye2),     sizeOf(head)};

  // The head, nose, iris and lips heights vary around their pictures' own pixel sizes (the
  // picture library draws them at the sizes the face is laid out for).
  // 3: irises.
  const float s = 25 * F(-0.3f, 0.5f);
  if (!keeps(Group::eyes)) {
    const Vec2 px = pixelSize(leftIris);
    // s lies between -7.5 and 12.5 and is added to both sides: an iris picture of 60 by 60 with s
    // = 10 becomes 70 by 70.
    setSize(leftIris, {px.x + s, px.y + s});
    // The right iris copies the left one's result, so the two match even if their pictures differ
    // in size.
    setSize(rightIris, sizeOf(leftIris));
  }
  // 4: lips.
  const float lw = 24 * F(-0.6f, 1), lh = 15 * F(-1, 1), vl = F(-5, 5);
  if (!keeps(Group::lips)) {
    const Vec2 px = pixelSize(lips);
    // Width changes by -14.4 to 24 and height by -15 to 15, drawn separately, so the lips can
    // change their proportions.
    setSize(lips, {px.x + lw, px.y + lh});
    fm->VertLip = vl;
  }
  // 5, 6: eye shapes and the eyes' offsets.
  const float e = 14 * F(-0.4f, 1);
  // Each declarator is finished before the next one starts, which fixes the order of the two
  // draws. As arguments of a single call their order would be left open.
  const float ve = 5.5f * F(-1, 1), he = 4 * F(-0.5f, 1);
  if (!keeps(Group::eyes)) {
    const Vec2 px = pixelSize(eye1);
    setSize(eye1, {px.x + e, px.y + e});
    setSize(eye2, sizeOf(eye1));
    fm->VertEye = ve;
    fm->HorzEye = he;
  }
  // 7: head.
  const float hw = 30 * F(-0.7f, 0.7f), hh = 35 * F(-0.6f, 0.7f);
  const Vec2 headPx = pixelSize(head);
  // No lock group covers the head or the nose, so both change on each press; the head by up to 21
  // in width and by -21 to 24.5 in height.
  setSize(head, {headPx.x + hw, headPx.y + hh});
  // 8: brows.
  const float eb = 15 * F(-1, 1);
  if (!keeps(Group::brows)) fm->VertEB = eb;
  // 9: nose.
  const float ns = 15 * F(-0.5f, 1);
  const Vec2 nosePx = pixelSize(nose);
  setSize(nose, {nosePx.x + ns, nosePx.y + ns});
  // Done once, after the last size and offset is in place.
  repose(*fm);

  // 10.
  const Weak<Image> wn(nose), wh(head), we1(eye1), we2(eye2), wl(leftIris), wr(rightIris), wlips(lips);
  // The saved values are copied in, as the locals are gone when this runs, and setSize() skips an
  // image destroyed meanwhile. For a locked feature the saved values equal the present ones, so
  // writing them back does no harm.
  restore_.push_back([before, wn, wh, we1, we2, wl, wr, wlips] {
    FaceManager* f = FaceManager::Instance();
    if (!f) return;
    f->VertEB = before.VertEB;
    f->VertNose = before.VertNose;
    setSize(wn.get(), before.nose);
    setSize(wl.get(), before.leftIris);
    setSize(wr.get(), before.rightIris);
    setSize(wlips.get(), before.lips);
    f->VertLip = before.VertLip;
    f->VertEye = before.VertEye;
    f->HorzEye = before.HorzEye;
    setSize(we1.get(), before.eye1);
    setSize(we2.get(), before.eye2);
    setSize(wh.get(), before.head);
    repose(*f);
  });
}

// ---- colours ----

void randomize::RandomizeColors(const std::vector<UndoInfo>& uiArr) {
  FaceManager* fm = FaceManager::Instance();
  DressManager* menu = dm.get();
  if (!fm || !menu) return;
  Camera* camera = Camera::main();

  // 1. What is restored: every skin part and the lips exactly (changeSkin alone cannot
  // bring back colours that it did not make), the irises, the camera colour.
  std::array<Color, 11> skinBefore{};
  // The loop runs to the length of fm->skin, so skinBefore must have at least as many places; a
  // longer skin list needs a larger array here.
  for (std::size_t i = 0; i < fm->skin.size(); ++i) skinBefore[i] = colorOf(fm->skin[i].get());
  const Color body = skinBefore[4];
  const Color lipsBefore = colorOf(fm->lips.get());
  const Color leftIris = colorOf(fm->leftE[1].get()), rightIris = colorOf(fm->rightE[1].get());
  const Color cameraBefore = camera ? camera->backgroundColor() : Color::black();
  const bool keepColours = keeps(Group::colours);

  // 2, 3. The new items, each in its own entry of one palette.
  const std::vector<Color> P = getRandColor();
  // The index counts on an integer range that leaves out its upper end: for 6 colours, 0 to 5. The
  // palette must not be empty.
  const auto pick = [&P] { return P[static_cast<std::size_t>(Random::range(0, static_cast<int>(P.size())))]; };
  Color c = pick();
  for (const UndoInfo& ui : uiArr) {
    Image* first = ui.set.get();
    if (!keepColours && first && !kNeverRecoloured.count(first->gameObject()->name()) && first->sprite() &&
        !kNeverRecoloured.count(first->sprite()->name)) {
      first->setColor(c);
      setColor(ui.set2.get(), c);
      // The hearts' particles follow the picture: they get the colour as drawn, paired with the
      // same colour at alpha 0.2.
      if (first->sprite()->name == "hart")
        if (GameObject* hearts = heartsEffect())
          if (auto* ps = hearts->getComponent<ParticleSystem>()) ps->main.startColor = MinMaxGradient(c, {c.r, c.g, c.b, 0.2f});
    }
    // Drawn for each record, coloured or not, so a skipped item does not shift the colours of
    // those after it. Three records make four draws, counting the one before the loop.
    c = pick();
  }

  // 4. Skin.
  const Color S = P[static_cast<std::size_t>(Random::range(0, 2))];
  if (!keepColours) menu->changeSkin(S, lipsBefore, true);
  // 5. Lips.
  const bool tintLips = Random::value() > 0.25f;
  // Settled after changeSkin(), so the lips' own rule wins. Under either lock the old colour is
  // written back. Otherwise three draws in four tint them from the skin, (0.8, 0.6, 0.5) giving
  // (1.0, 0.7, 0.6), and the rest leave them as changeSkin() did.
  if (keeps(Group::lips) || keepColours)
    setColor(fm->lips.get(), lipsBefore);
  else if (tintLips)
    setColor(fm->lips.get(), Color(S.r + 0.2f, S.g + 0.1f, S.b + 0.1f, 1));
  // 6. Hair group.
  const Color hairColour = pick();
  if (!keepColours)
    for (Image* i : {fm->leftE[2].get(), fm->rightE[2].get(), fm->bangs.get(), fm->hair.get()}) setColor(i, hairColour);
  // 7. Irises from the first half of the palette.
  const Color leftWhite = colorOf(fm->leftE[0].get()), rightWhite = colorOf(fm->rightE[0].get());
  // Whole-number division: palettes of 6 and of 7 colours both give 3, so the irises choose among
  // entries 0 to 2, each eye with its own draw.
  const int half = static_cast<int>(P.size()) / 2;
  const Color li = P[static_cast<std::size_t>(Random::range(0, half))];
  const Color ri = P[static_cast<std::size_t>(Random::range(0, half))];
  if (!keepColours) {
    setColor(fm->leftE[1].get(), li);
    setColor(fm->rightE[1].get(), ri);
  }
  // 8. Background.
  Image* bg = fm->getImage("bg");
  const Color bgBefore = colorOf(bg);
  const bool white = Random::value() <= 0.3f;
  // When white comes up, no palette draw is made for the first colour. The number of draws thus
  // varies with the generator, not with the background lock, which is asked only after both
  // colours are settled.
  const Color one = white ? Color::white() : pick();
  const Color two = pick();
  if (!keeps(Group::background)) RandomizeBackground(one, two);

  // 9.
  const Weak<DressManager> wdm(menu);
  const Weak<Image> wbg(bg), wlw(fm->leftE[0].get()), wrw(fm->rightE[0].get()), wli(fm->leftE[1].get()),
      wri(fm->rightE[1].get()), wlips(fm->lips.get());
  // Captures colours and weak references by value, no image pointers. The order matters:
  // changeSkin() repaints broadly, then the saved colours of skin, irises and lips overwrite what
  // it made.
  restore_.push_back([=] {
    FaceManager* f = FaceManager::Instance();
    if (DressManager* m = wdm.get()) m->changeSkin(body, Color::white(), false);
    if (f)
      for (std::size_t i = 0; i < f->skin.size(); ++i) setColor(f->skin[i].get(), skinBefore[i]);
    setColor(wli.get(), leftIris);
    setColor(wri.get(), rightIris);
    setColor(wbg.get(), bgBefore);
    if (Camera* cam = Camera::main()) cam->setBackgroundColor(cameraBefore);
    setColor(wlw.get(), leftWhite);
    setColor(wrw.get(), rightWhite);
    setColor(wlips.get(), lipsBefore);
  });
}

void randomize::RandomizeBackground(Color one, Color two) {
  if (Camera* camera = Camera::main()) camera->setBackgroundColor(one);
  FaceManager* fm = FaceManager::Instance();
  Image* bg = fm ? fm->getImage("bg") : nullptr;
  if (!bg) return;
  const SpritePtr& shown = bg->sprite();
  // Without a picture, or with one whose name has 'p' as its third character, as in "bgp1", the
  // image takes the second colour. Any other picture stays white and is thinned by the first
  // colour's brightness: v = 0.75 gives alpha 0.25, black leaves it opaque, and white makes it
  // vanish.
  if (!shown || (shown->name.size() > 2 && shown->name[2] == 'p'))
    bg->setColor(two);
  else
    bg->setColor(Color(1, 1, 1, 1 - rgbToHsv(one).v));
}

// ---- dump ----

void randomize::dump(nlohmann::json& out) const {
  out["resultOnShow"] = onShow_;
  out["running"] = running_;
  // Counts accepted presses, "again" included; presses ignored during a run or without a
  // controller are not in it.
  out["presses"] = presses_;
  out["changes"] = undo_.size();
  nlohmann::json locked = nlohmann::json::object();
  // Read from the stored settings, not from kept_, so this shows the switches as they are now,
  // which may differ from those the result was made with.
  for (Group g : RandomLocks::kGroups) locked[std::string(RandomLocks::key(g))] = RandomLocks::locked(g);
  out["locks"] = std::move(locked);
}

// Covers the controller, the switches and the labels; a reference field added to the class needs
// its own line here.
void randomize::remapReferences(const ObjectRemap& remap) {
  remap.remap(dm);
  for (auto& t : locks) remap.remap(t);
  for (auto& l : lockLabels) remap.remap(l);
  remap.remap(pressLabel);
  remap.remap(locksHeading);
}
