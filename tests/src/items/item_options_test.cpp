// The option builders behind an item press: sliders that change the portrait at once, tabs,
// targets and screen effects, and cancel putting back exactly what was there.

#include "tests/src/items/options_fixture.h"

#include "engine/io/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "src/core/vlr_utils.h"
#include "src/dressup/iris.h"

#include <functional>

using namespace engine;

namespace {

// One kind of item and how to get its picture. The picture is a function of the face manager
// because the chin, head and body use sprites of the stage that each test sets up anew.
struct Case {
  const char* name;
  itemType kind;
  // The picture pressed (the stage's own for the parts every portrait has).
  std::function<SpritePtr(FaceManager&)> picture;
};

SpritePtr named(const char* folder, const char* name) { return Resources::load(folder, name); }
// The screen effects take no picture of their own; a named stand-in does.
SpritePtr stand(const char* name) { return Sprite::fromTexture(Texture::white(), name); }

const std::vector<Case>& cases() {
  // Built on the first call and then shared. The lambdas load nothing here; each sprite is fetched
  // when a test presses the case.
  static const std::vector<Case> all = {
      {"eyelid", itemType::eyelid, [](FaceManager&) { return named("eye", "ey1"); }},
      {"ear", itemType::ear, [](FaceManager&) { return named("body", "ear"); }},
      {"mole", itemType::mole, [](FaceManager&) { return named("body", "mole"); }},
      {"nose", itemType::n_se, [](FaceManager&) { return named("n_se", "n_2"); }},
      {"chin", itemType::CHIN, [](FaceManager& fm) { return fm.skin[8]->sprite(); }},
      {"head", itemType::HD, [](FaceManager& fm) { return fm.skin[1]->sprite(); }},
      {"body", itemType::BY_ODY, [](FaceManager& fm) { return fm.skin[4]->sprite(); }},
      {"glitch", itemType::GXlitch, [](FaceManager&) { return named("xtra", "GXlitch"); }},
      {"iris", itemType::iris, [](FaceManager&) { return named("eye", "ir1"); }},
      {"brows", itemType::ebrow, [](FaceManager&) { return named("ebrows", "eb2"); }},
      {"back hair", itemType::bh_air, [](FaceManager&) { return named("bh", "bh2"); }},
      {"bangs", itemType::b_ngs, [](FaceManager&) { return named("b_", "b_2"); }},
      {"eyes", itemType::e_ye, [](FaceManager&) { return named("ey", "e_2"); }},
      {"lips", itemType::l_p, [](FaceManager&) { return named("l_ps", "l_2"); }},
      {"clothes", itemType::t_clothes, [](FaceManager&) { return named("clothes", "t_b"); }},
      {"gradient", itemType::FRGradient, [](FaceManager&) { return named("ui", "wig"); }},
      {"threshold", itemType::BNry, [](FaceManager&) { return stand("BN"); }},
      {"bloom", itemType::BMlm, [](FaceManager&) { return stand("BM"); }},
      {"ramp", itemType::RPamp, [](FaceManager&) { return stand("RP"); }},
      {"tint", itemType::CXolor, [](FaceManager&) { return stand("CX"); }},
  };
  return all;
}

class ItemOptionsTest : public OptionsFixture {
 protected:
  void SetUp() override {
    OptionsFixture::SetUp();
    // Idle motion off: nothing but the panel moves the portrait, which is posed as the look
    // routine leaves it.
    Prefs::setInt("motion", 1);
    fm->setFaceAtAngle(fm->towards, fm->lips->gameObject()->parent());
  }
  // The exclusive kinds start on the Color tab; their sliders are on Transform.
  void showTransform() {
    Iris* b = bar();
    // imgs[0] is the Color tab and imgs[1] the Transform tab. A bar that is not exclusive is left
    // alone, since its entries are not tabs to switch between.
    if (b->exclusive && b->imgs.size() > 1) b->change(b->imgs[1].get());
  }
  // The panel's sliders, the opacity slider last when it is on show.
  std::vector<Slider*> controls() {
    // The tab is switched before the sliders are collected, so calling this leaves an exclusive
    // kind on Transform.
    showTransform();
    std::vector<Slider*> all = shownSliders();
    if (Slider* o = opacitySlider()) all.push_back(o);
    return all;
  }
};

TEST_F(ItemOptionsTest, TouchingASliderWithoutMovingItLeavesThePortraitAsItWas) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    press(c.picture(*fm), c.kind);
    // Printed after the press and not before it, because the press itself may already put a new
    // item on.
    const std::string pressed = portrait(Digits::Exact);
    std::vector<Slider*> all = controls();
    EXPECT_FALSE(all.empty());
    for (Slider* s : all) {
      // The mole's opacity handler whitens it on purpose.
      if (c.kind == itemType::mole && s == opacitySlider()) continue;
      // The handlers are invoked directly with the value the slider already has. A handler whose
      // mapping disagrees with the slider's starting position would shift the portrait and fail
      // the comparison.
      s->onValueChanged.invoke(s->value());
    }
    EXPECT_EQ(portrait(Digits::Exact), pressed);
    cancelPanel();
  }
}

TEST_F(ItemOptionsTest, MovingThenCancellingRestoresTheExactPreviousPortrait) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // Once through, so that the effect components exist on the camera before the print.
    press(c.picture(*fm), c.kind);
    cancelPanel();
    const std::string before = portrait(Digits::Exact);
    press(c.picture(*fm), c.kind);
    const std::string pressed = portrait(Digits::Exact);
    // The value asked for is at least 0.3 away from the present one: 1 goes to -0.35, while 0 and
    // 0.3 go to 0.6. No slider is asked to stay where it is.
    for (Slider* s : controls()) s->setValue(s->value() > 0.3f ? -0.35f : 0.6f);
    EXPECT_NE(portrait(Digits::Exact), pressed) << "the sliders change the portrait at once";
    cancelPanel();
    EXPECT_EQ(portrait(Digits::Exact), before);
    // Two sliders and two tabs are the resting state of the panel. Leftover copies would be
    // carried into the next case of the loop.
    EXPECT_EQ(sliders()->childCount(), 2u) << "copies of slider two are gone";
    EXPECT_FALSE(sliders()->activeSelf());
    EXPECT_EQ(bar()->imgs.size(), 2u);
  }
}

TEST_F(ItemOptionsTest, TheMolesOpacityWhitensIt) {
  const UndoInfo ui = press(named("body", "mole"), itemType::mole);
  // A dark brown start, so that white can come from nothing but the opacity handler.
  ui.set->setColor(Color(0.3f, 0.1f, 0.1f, 1));
  ASSERT_NE(opacitySlider(), nullptr);
  opacitySlider()->setValue(0.5f);
  // The slider's value is mapped and not used as it stands: 0.5 gives an alpha of 0.6.
  EXPECT_EQ(ui.set->color(), Color(1, 1, 1, 0.6f));
  // The opacity slider is not counted among the shown ones; the three are the width, height and
  // size.
  EXPECT_EQ(shownSliders().size(), 3u);
  cancelPanel();
}

TEST_F(ItemOptionsTest, FeatureOffsetsMoveAtOnceOnlyWithIdleMotionOff) {
  struct Motion {
    int motion;
    bool atOnce;
  };
  // The preference reads the other way round: 0 leaves idle motion on and 1 turns it off.
  for (const Motion m : {Motion{0, false}, Motion{1, true}}) {
    SCOPED_TRACE(m.motion);
    Prefs::setInt("motion", m.motion);
    fm->setFaceAtAngle(fm->towards, fm->lips->gameObject()->parent());
    press(named("ey", "e_2"), itemType::e_ye);
    Image* white = fm->rightE[0].get();
    // A copy of the position from before the slider moves, to compare with afterwards.
    const Vec2 at = white->transform().anchoredPosition();
    showTransform();
    shownSliders()[1]->setValue(0.8f);  // the eyes' height
    EXPECT_FLOAT_EQ(fm->VertEye, 12.0f);
    // One check for both rounds: with motion off the eye has moved already, with motion on it
    // still waits for the next posing although VertEye is set.
    EXPECT_EQ(white->transform().anchoredPosition() != at, m.atOnce);
    // The next posing puts the eyes where the slider says, either way.
    fm->setFaceAtAngle(fm->towards, fm->lips->gameObject()->parent());
    // The slider's 12 is added to both ends of the eyes' range, which becomes -73.5 to -60.5; the
    // height of the look point on the screen picks the place between them.
    const float y = VLRUtils::turnRatio(fm->towards.y, static_cast<float>(Screen::height()), 12 - 85.5f, 12 - 72.5f);
    EXPECT_FLOAT_EQ(white->transform().anchoredPosition().y, y);
    EXPECT_FLOAT_EQ(fm->leftE[0]->transform().anchoredPosition().y, y);
    cancelPanel();
    // Back at 0, so the second round starts from the same offset as the first.
    EXPECT_EQ(fm->VertEye, 0.0f);
  }
}

TEST_F(ItemOptionsTest, TheEyesTurnTogetherByFiveDegreesPerStep) {
  press(named("ey", "e_2"), itemType::e_ye);
  const Vec3 first = fm->skin[2]->transform().localEulerAngles();
  const Vec3 second = fm->skin[3]->transform().localEulerAngles();
  showTransform();
  std::vector<Slider*> s = shownSliders();
  ASSERT_EQ(s.size(), 4u);
  // The fourth slider is the turn: 0.6 steps of five degrees make the 3 degrees expected of both
  // eyes.
  s[3]->setValue(0.6f);
  EXPECT_FLOAT_EQ(VLRUtils::normalizeRotation(fm->skin[2]->transform().localEulerAngles().z), 3.0f);
  EXPECT_FLOAT_EQ(VLRUtils::normalizeRotation(fm->skin[3]->transform().localEulerAngles().z), 3.0f);
  EXPECT_EQ(fm->skin[3]->transform().localEulerAngles().y, second.y) << "each keeps its own mirror turn";
  cancelPanel();
  // The whole angles are compared, so the mirror turn must survive the cancel as well as the tilt.
  EXPECT_EQ(fm->skin[2]->transform().localEulerAngles(), first);
  EXPECT_EQ(fm->skin[3]->transform().localEulerAngles(), second);
}

TEST_F(ItemOptionsTest, TheIrisLeftAndRightTargetsShowOnlyOnTheColorTab) {
  const UndoInfo ui = press(named("eye", "ir1"), itemType::iris);
  Iris* b = bar();
  // Two tabs, Color and Transform, followed by the left target at 2 and the right one at 3.
  ASSERT_EQ(b->imgs.size(), 4u);
  // True when both targets are active, so the EXPECT_FALSE below would also pass with just one of
  // them hidden.
  auto targetsShown = [b] { return b->imgs[2]->gameObject()->activeSelf() && b->imgs[3]->gameObject()->activeSelf(); };
  // The tabs swap the picker and the sliders by fading their groups between alpha 0 and 1, so it
  // is the alpha that tells which one is on show.
  auto* pickerFade = cpa->getComponent<CanvasGroup>();
  auto* slidersFade = sliders()->getComponent<CanvasGroup>();
  EXPECT_TRUE(targetsShown());
  EXPECT_EQ(pickerFade->alpha(), 1.0f);
  EXPECT_EQ(slidersFade->alpha(), 0.0f);
  // The selected tab (white) reads with a dark label; the other tab and the targets keep
  // theirs white.
  auto label = [b](std::size_t i) { return b->imgs[i]->gameObject()->child(0)->getComponent<Label>()->color(); };
  EXPECT_EQ(label(0), Iris::kSelectedTabLabel);
  for (std::size_t i : {1u, 2u, 3u}) EXPECT_EQ(label(i), Color::white()) << i;
  const std::string pressed = portrait();
  b->change(b->imgs[1].get());  // Transform
  EXPECT_EQ(label(0), Color::white());
  EXPECT_EQ(label(1), Iris::kSelectedTabLabel);
  EXPECT_FALSE(targetsShown());
  EXPECT_EQ(pickerFade->alpha(), 0.0f);
  EXPECT_EQ(slidersFade->alpha(), 1.0f);
  EXPECT_EQ(portrait(), pressed) << "switching tabs changes nothing";
  b->change(b->imgs[0].get());  // Color
  EXPECT_TRUE(targetsShown());
  // Only the left iris follows the picker once the right one is deselected.
  b->change(b->imgs[3].get());
  // Copied before the picker moves; set is the left iris and set2 the right one.
  const Color right = ui.set2->color();
  cpa->UpdateColor(Hsv{0.6f, 1, 1, 1});
  EXPECT_EQ(ui.set->color(), cpa->Color);
  EXPECT_EQ(ui.set2->color(), right);
  cancelPanel();
  // The bar itself outlives the panel, so b can still be used, but the two targets are gone and
  // indexes 2 and 3 no longer exist.
  EXPECT_EQ(b->imgs.size(), 2u);
  EXPECT_EQ(pickerFade->alpha(), 1.0f);
  EXPECT_EQ(slidersFade->alpha(), 1.0f);
  EXPECT_EQ(label(0), Color::white());
  EXPECT_EQ(label(1), Color::white());
}

TEST_F(ItemOptionsTest, ANewGlitchIsTakenOffOnCancelAndAWornOneGetsItsSettingsBack) {
  press(named("xtra", "GXlitch"), itemType::GXlitch);
  ASSERT_EQ(fm->xtraStuff.count("GX"), 1u);
  shownSliders()[0]->setValue(0.7f);
  cancelPanel();
  EXPECT_EQ(fm->xtraStuff.count("GX"), 0u);
  // The component stays on the camera after cancel and is switched off, not removed.
  EXPECT_FALSE(Camera::main()->getComponent<Glitch>()->enabled());

  press(named("xtra", "GXlitch"), itemType::GXlitch);
  auto* g = Camera::main()->getComponent<Glitch>();
  // Written straight to the component, past the sliders, to stand for the settings of a worn
  // glitch.
  g->colorDrift = 0.5f;
  g->verticalJump = 0.1f;
  // Left in place, the undo of this first press would run at the later cancel too and take the
  // glitch off.
  cancel()->onClick.removeAllListeners();  // as if the press was kept
  press(named("xtra", "GXlitch"), itemType::GXlitch, true);
  std::vector<Slider*> s = shownSliders();
  EXPECT_FLOAT_EQ(s[0]->value(), 0.5f);
  // The two settings have different scales: a drift of 0.5 shows as 0.5, while a jump of 0.1 also
  // shows as 0.5.
  EXPECT_FLOAT_EQ(s[1]->value(), 0.5f);
  s[0]->setValue(0.9f);
  s[1]->setValue(-0.2f);
  EXPECT_FLOAT_EQ(g->scanLineJitter, 0.36f);
  cancelPanel();
  EXPECT_EQ(fm->xtraStuff.count("GX"), 1u);
  EXPECT_EQ(g->colorDrift, 0.5f);
  EXPECT_EQ(g->verticalJump, 0.1f);
  EXPECT_FLOAT_EQ(g->scanLineJitter, 0.36f) << "the jitter keeps its last value";
}

TEST_F(ItemOptionsTest, ANewGradientIsTakenOffAndAnEditedOneGetsItsColoursBack) {
  press(named("ui", "wig"), itemType::FRGradient);
  auto* g = fm->bangs->getComponent<FourGradient>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(bar()->imgs.size(), 4u);
  // The material is shared, so an edit made through the bangs' gradient reaches the back hair too.
  EXPECT_EQ(fm->hair->material(), fm->bangs->material()) << "the back hair shows the same gradient";
  cancelPanel();
  EXPECT_EQ(fm->bangs->getComponent<FourGradient>(), nullptr);
  EXPECT_EQ(fm->xtraStuff.count("FR"), 0u);

  press(named("ui", "wig"), itemType::FRGradient);
  cancel()->onClick.removeAllListeners();  // kept
  // Fetched again, because the cancel above removed the component that g pointed to.
  g = fm->bangs->getComponent<FourGradient>();
  const std::string kept = portrait(Digits::Exact);
  press(named("ui", "wig"), itemType::FRGradient, true);
  Iris* b = bar();
  // Starts at 1 because the first corner already follows the picker when the panel opens.
  for (std::size_t i = 1; i < b->imgs.size(); ++i) b->change(b->imgs[i].get());  // every corner follows
  cpa->UpdateColor(Hsv{0.3f, 1, 1, 1});
  EXPECT_EQ(g->Color4, cpa->Color);
  opacitySlider()->setValue(0.2f);
  // A mapped value again: the slider's 0.2 becomes an opacity of 0.18.
  EXPECT_FLOAT_EQ(g->opacity, 0.18f);
  cancelPanel();
  EXPECT_EQ(portrait(Digits::Exact), kept);
}

TEST_F(ItemOptionsTest, TheRemoveButtonTakesAWornItemOffAndPutsThePanelBackAsCancelWould) {
  // An item to wear, with the key under which xtraStuff holds it.
  struct Worn {
    const char* name;
    itemType kind;
    const char* key;
    SpritePtr picture;
  };
  const Worn worn[] = {{"mole", itemType::mole, "mo", named("body", "mole")},
                       {"gradient", itemType::FRGradient, "FR", named("ui", "wig")}};
  for (const Worn& w : worn) {
    SCOPED_TRACE(w.name);
    // Put on without a press, so no undo from an earlier press is waiting on the cancel button.
    fm->faceSet(w.picture, w.kind);  // worn, as a loaded portrait wears it
    // The gradient also lives in a component on the bangs, which is added by hand here; the mole
    // needs no such step.
    if (w.kind == itemType::FRGradient) fm->bangs->gameObject()->addComponent<FourGradient>();
    press(w.picture, w.kind, true);
    ASSERT_TRUE(removeButton()->gameObject()->activeSelf());
    // The sliders are moved first, so the button is tried on an edited item and not on an
    // untouched one.
    for (Slider* s : controls()) s->setValue(0.4f);
    removeButton()->onClick.invoke();
    settle();
    EXPECT_EQ(fm->xtraStuff.count(w.key), 0u);
    EXPECT_FALSE(sliders()->activeSelf());
    EXPECT_EQ(sliders()->childCount(), 2u) << "copies of slider two are gone";
    EXPECT_EQ(opacitySlider(), nullptr);
    EXPECT_FALSE(bar()->gameObject()->activeSelf());
    EXPECT_EQ(bar()->imgs.size(), 2u) << "the extra targets are gone";
    // With no listener left, a later cancel cannot run this item's undo and put back what was
    // removed.
    EXPECT_EQ(cancel()->onClick.listenerCount(), 0u);
  }
  EXPECT_EQ(fm->bangs->getComponent<FourGradient>(), nullptr);
  // The next item opens the plain panel.
  press(named("clothes", "glasses_circle"), itemType::glasses);
  EXPECT_TRUE(cpa->gameObject()->activeSelf());
  EXPECT_TRUE(shownSliders().empty());
  EXPECT_EQ(opacitySlider(), nullptr);
  cancelPanel();
}

TEST_F(ItemOptionsTest, ANewTintStartsGreyAndANewRampBlue) {
  press(stand("CX"), itemType::CXolor);
  EXPECT_EQ(cpa->Color, Color(0.4f, 0.4f, 0.4f, 1));
  EXPECT_FALSE(bar()->gameObject()->activeSelf()) << "the picker drives the tint alone";
  // The picker must reach the camera's component at once, before Done or cancel.
  cpa->UpdateColor(Hsv{0.1f, 0.5f, 0.9f, 1});
  EXPECT_EQ(Camera::main()->getComponent<ColorFX>()->color, cpa->Color);
  cancelPanel();
  // As with the glitch, the component is still there to be asked and is merely disabled.
  EXPECT_FALSE(Camera::main()->getComponent<ColorFX>()->enabled());

  press(stand("RP"), itemType::RPamp);
  EXPECT_EQ(cpa->Color, Color(0, 0, 1, 1));
  EXPECT_TRUE(Camera::main()->getComponent<RampEffect>()->enabled());
  cancelPanel();
  EXPECT_FALSE(Camera::main()->getComponent<RampEffect>()->enabled());
}

TEST_F(ItemOptionsTest, BloomKeepsThePickerHiddenAndTheBackgroundGetsThePlainPanel) {
  press(stand("BM"), itemType::BMlm);
  EXPECT_FALSE(cpa->gameObject()->activeSelf());
  EXPECT_EQ(shownSliders().size(), 2u);
  // Closed before the next press, which then also shows that the picker hidden for the bloom comes
  // back.
  cancelPanel();
  press(named("bg", "bgasoft"), itemType::bg);
  EXPECT_TRUE(cpa->gameObject()->activeSelf());
  EXPECT_FALSE(sliders()->activeSelf());
  EXPECT_FALSE(bar()->gameObject()->activeSelf());
  EXPECT_EQ(opacitySlider(), nullptr);
  cancelPanel();
}

}  // namespace
