/*
 * Creates tweens on plain variables, advances them by a chosen number of fixed steps and checks
 * the values written, the callbacks run and the state of the handles. Most tests call the tween
 * update directly instead of running whole frames, so nothing else moves between two checks. A
 * step is 1/24 s: a 0.5 s tween takes twelve steps and a 1 s tween twenty-four. Getters, setters
 * and callbacks refer to variables of the test or the fixture. A handle may outlive its tween, and
 * many checks rely on it then reading as inactive and ignoring further calls.
 */
#include "engine/motion/tween.h"

#include "engine/base/redraw.h"
#include "motion_test_support.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace engine::test {
namespace {

class TweenTest : public MotionTest {
 protected:
  // One frame step of the tweens alone.
  static void step(int count = 1, float scaled = kStep, float unscaled = kStep) {
    // Scaled and unscaled time are passed separately, so a test can hold one clock still while the
    // other runs.
    for (int i = 0; i < count; ++i) Tweens::update(scaled, unscaled);
  }
  // A float tween on `value`.
  TweenHandle tweenValue(float end, float duration) {
    // The getter is needed because the start value is not an argument: the tween reads it when it
    // begins to move.
    return Tweens::to([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
  // Shared by the tweens that tweenValue() makes. GoogleTest builds a new fixture for each test,
  // so it starts at 0 each time.
  float value = 0;
};

// ---- reaching the end value exactly, for every tweenable type ----

template <class T>
struct Ends {
  T start, end;
};

// Runs a 0.5 s tween one step at a time and looks at it just before, at and just after its end.
// The tween ends before the function returns, so its references to the locals do not outlive them.
template <class T>
void expectExactEnd(const Ends<T>& ends, Ease ease) {
  T current = ends.start;
  int completions = 0;
  const TweenHandle h = Tweens::to<T>([&] { return current; }, [&](T v) { current = v; },
                                      ends.end, 0.5f)
                            .setEase(ease)
                            .onComplete([&] { ++completions; });
  Tweens::update(kStep, kStep);
  EXPECT_NE(current, ends.start);
  // One step was taken above and ten follow here, which makes eleven of the twelve.
  for (int i = 1; i < 11; ++i) Tweens::update(kStep, kStep);
  EXPECT_NE(current, ends.end) << "one step early";
  EXPECT_TRUE(h.isActive());
  // The twelfth step of 1/24 s ends it and writes the end value itself, not a value
  // computed from an eased 1.0.
  Tweens::update(kStep, kStep);
  EXPECT_EQ(current, ends.end);
  EXPECT_FALSE(h.isActive());
  EXPECT_EQ(completions, 1);
  // A further step must neither write the value nor report completion again.
  Tweens::update(kStep, kStep);
  EXPECT_EQ(current, ends.end);
  EXPECT_EQ(completions, 1);
}

// Many of these numbers, such as 0.1 and 1/3, have no exact binary form, so start + (end - start)
// can miss the end by a rounding error. Comparing with == exposes a final value that was computed
// instead of copied.
TEST_F(TweenTest, EveryValueTypeEndsExactlyOnItsEndValue) {
  for (const Ease ease : {Ease::Linear, Ease::OutBack, Ease::InOutSine, Ease::OutBounce}) {
    SCOPED_TRACE(std::string(easeName(ease)));
    expectExactEnd(Ends<float>{0.1f, 0.7f}, ease);
    expectExactEnd(Ends<Vec2>{{0.1f, -3}, {1.0f / 3, 7.3f}}, ease);
    expectExactEnd(Ends<Vec3>{{0.3f, 0, 1}, {-0.7f, 24.5f, 70}}, ease);
    expectExactEnd(Ends<Vec4>{{0, 0, 0, 0}, {0.1f, 0.2f, 0.3f, 0.9f}}, ease);
    expectExactEnd(Ends<Color>{Color(0, 0, 0, 0), Color::fromBytes(200, 255, 220, 255)}, ease);
  }
}

TEST_F(TweenTest, EndsOnTheStepThatReachesItDespiteRounding) {
  // Three float steps of 0.1 s add up to a hair less than 0.3f: still the third step.
  const TweenHandle h = tweenValue(1, 0.3f);
  step(2, 0.1f, 0.1f);
  EXPECT_TRUE(h.isActive());
  step(1, 0.1f, 0.1f);
  EXPECT_FALSE(h.isActive());
  EXPECT_EQ(value, 1.0f);
}

// Twelve steps are half of the 1 s duration. Linear gives 5 of 10; OutCubic gives 1 - 0.5^3 =
// 0.875, hence 8.75.
TEST_F(TweenTest, FollowsTheEaseOnTheWay) {
  tweenValue(10, 1.0f).setEase(Ease::Linear);
  step(12);
  EXPECT_NEAR(value, 5.0f, 1e-4);

  // The linear tween is only halfway and writes the same variable, so it has to go before the
  // second one starts.
  Tweens::reset();
  value = 0;
  tweenValue(10, 1.0f).setEase(Ease::OutCubic);
  step(12);
  EXPECT_NEAR(value, 8.75f, 1e-4);
}

// Halfway through, OutQuad gives 1 - 0.5^2 = 0.75, which tells it apart from Linear at 0.5.
TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  tweenValue(1, 1.0f);
  step(12);
  EXPECT_NEAR(value, 0.75f, 1e-4);
}

TEST_F(TweenTest, BackOvershootsThePathButNotTheEnd) {
  float highest = 0;
  // The update callback runs after the setter, so it sees the value of the current step and can
  // catch the peak above 1.
  tweenValue(1, 0.5f).setEase(Ease::OutBack).onUpdate([&] { highest = std::max(highest, value); });
  step(12);
  EXPECT_GT(highest, 1.05f);
  EXPECT_EQ(value, 1.0f);
}

// The delay of 0.25 s takes six steps. The tween then runs from 4 to 10 in twelve, so six steps
// later it stands at 4 + 6 * 0.5 = 7.
TEST_F(TweenTest, StartValueIsReadWhenTheDelayIsOver) {
  const TweenHandle h = tweenValue(10, 0.5f).setEase(Ease::Linear).setDelay(0.25f);
  step(3);
  EXPECT_EQ(value, 0.0f);  // nothing written during the delay
  value = 4;               // changed meanwhile: this is the start
  step(3);                 // the delay ends on this step, with no time left over
  EXPECT_NEAR(value, 4.0f, 1e-4);
  step(6);
  EXPECT_NEAR(value, 7.0f, 1e-4);
  step(6);
  EXPECT_EQ(value, 10.0f);
  EXPECT_FALSE(h.isActive());
}

// A step that crosses the end of the delay is split, so a delay is not rounded up to whole steps.
TEST_F(TweenTest, DelayLeftoverAdvancesTheTween) {
  tweenValue(1, 1.0f).setEase(Ease::Linear).setDelay(0.1f);
  step(1, 0.6f, 0.6f);  // 0.1 s of delay, 0.5 s of tween
  EXPECT_NEAR(value, 0.5f, 1e-4);
}

// One loop setting with the values expected along the way. A count of 0 behaves like 1, and -1
// repeats without end.
struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  std::vector<float> everySixSteps;  // value after 6, 12, 18 ... steps of a 0.5 s tween
  // Also decides the expected completions: none while the tween still runs, otherwise exactly one
  // for the whole run and not one per cycle.
  bool endsActive;
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, ValuesAlongTheLoops) {
  const LoopCase& c = GetParam();
  int completions = 0;
  const TweenHandle h = tweenValue(1, 0.5f)
                            .setEase(Ease::Linear)
                            .setLoops(c.loops, c.type)
                            .onComplete([&] { ++completions; });
  for (std::size_t i = 0; i < c.everySixSteps.size(); ++i) {
    // Six steps are half of a 0.5 s cycle, so the samples alternate between the middle and the end
    // of a cycle.
    step(6);
    EXPECT_NEAR(value, c.everySixSteps[i], 1e-4) << "after " << (i + 1) * 6 << " steps";
  }
  EXPECT_EQ(h.isActive(), c.endsActive);
  EXPECT_EQ(completions, c.endsActive ? 0 : 1);
}

// At the boundary between two Restart cycles the sample is 0 and not 1, because that moment
// already belongs to the next cycle; only the last cycle shows the end value. Yoyo has no such
// jump: it reaches 1 and turns back, so an even count finishes on the start.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTest,
    ::testing::Values(
        LoopCase{"Once", 1, LoopType::Restart, {0.5f, 1}, false},
        LoopCase{"ZeroMeansOnce", 0, LoopType::Yoyo, {0.5f, 1}, false},
        LoopCase{"RestartTwice", 2, LoopType::Restart, {0.5f, 0, 0.5f, 1}, false},
        LoopCase{"YoyoTwiceEndsOnStart", 2, LoopType::Yoyo, {0.5f, 1, 0.5f, 0}, false},
        LoopCase{"YoyoThrice", 3, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f, 1}, false},
        LoopCase{"YoyoForever", -1, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f, 1, 0.5f, 0}, true},
        LoopCase{"RestartForever", -1, LoopType::Restart, {0.5f, 0, 0.5f, 0, 0.5f}, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(TweenTest, EndlessYoyoStaysAccurateForHours) {
  tweenValue(1, 0.5f).setEase(Ease::Linear).setLoops(-1, LoopType::Yoyo);
  // 86400 steps are 3600 s or 7200 cycles of 0.5 s. That number is even, so the tween is moving
  // forward again and six more steps put it at 0.5. Rounding errors that piled up step by step
  // would push it out of tolerance.
  step(24 * 3600 + 6);  // an hour of frames, then a quarter cycle
  EXPECT_NEAR(value, 0.5f, 1e-3);
  step(6);
  EXPECT_NEAR(value, 1.0f, 1e-3);
}

// On the way back the curve is run in reverse, giving 0.5^2 = 0.25. Easing the return trip afresh
// from 1 to 0 would give 0.75 here.
TEST_F(TweenTest, YoyoPlaysTheCurveBackwards) {
  tweenValue(1, 1.0f).setEase(Ease::InQuad).setLoops(2, LoopType::Yoyo);
  step(24 + 12);  // halfway back: the InQuad value at 0.5
  EXPECT_NEAR(value, 0.25f, 1e-4);
}

TEST_F(TweenTest, UpdateAndCompleteCallbacks) {
  int updates = 0, completions = 0;
  tweenValue(1, 0.25f).onUpdate([&] { ++updates; }).onComplete([&] { ++completions; });
  step(10);
  // 0.25 s is six steps, and the one that ends the tween still reports an update. The other four
  // of the ten find nothing to do.
  EXPECT_EQ(updates, 6);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstStep) {
  int completions = 0;
  tweenValue(3, 0).onComplete([&] { ++completions; });
  // Even without a duration nothing is written on creation; the value changes on the first step.
  EXPECT_EQ(value, 0.0f);
  step();
  EXPECT_EQ(value, 3.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillWithoutCompleteLeavesTheValue) {
  int completions = 0;
  TweenHandle h = tweenValue(1, 1.0f).setEase(Ease::Linear).onComplete([&] { ++completions; });
  step(6);
  h.kill();
  const float stopped = value;
  EXPECT_FALSE(h.isActive());
  // Only eighteen more steps were needed to finish, so thirty would reveal a tween that is still
  // alive.
  step(30);
  EXPECT_EQ(value, stopped);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tweens::activeCount(), 0u);
  h.kill(true);  // already gone: nothing happens
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheFinalValue) {
  int completions = 0, updates = 0;
  TweenHandle h = tweenValue(1, 1.0f).onUpdate([&] { ++updates; }).onComplete([&] { ++completions; });
  step(3);
  h.kill(true);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(completions, 1);
  // Three steps plus the one update made by kill(true) when it writes the final value.
  EXPECT_EQ(updates, 4);
  step(3);
  EXPECT_EQ(completions, 1);

  // Still in its delay: it reads the start now and ends where it would have.
  value = 0.25f;
  float yoyo = 0;
  TweenHandle delayed =
      Tweens::to([&] { return yoyo; }, [&](float v) { yoyo = v; }, 5.0f, 1.0f).setDelay(2.0f);
  // It starts from the 0.25 set above, and the two steps below move it away, so ending on 0.25
  // takes a real jump back.
  TweenHandle pingPong = tweenValue(9, 1.0f).setLoops(2, LoopType::Yoyo);
  step(2);
  delayed.kill(true);
  pingPong.kill(true);
  EXPECT_EQ(yoyo, 5.0f);
  EXPECT_EQ(value, 0.25f);  // an even number of yoyo cycles ends on the start
}

// Two tweens share one target and a third has another. The first kill leaves the values where they
// are and calls nothing back; the second, with completion, jumps x from its partway value to 2.
TEST_F(TweenTest, KillTargetKillsOnlyThatObjectsTweens) {
  GameObject* a = GameObject::create("a", *stage);
  GameObject* b = GameObject::create("b", *stage);
  float x = 0, y = 0, z = 0;
  int completions = 0;
  Tweens::to([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f).setTarget(a).onComplete([&] { ++completions; });
  Tweens::to([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f).setTarget(a).onComplete([&] { ++completions; });
  const TweenHandle other = Tweens::to([&] { return z; }, [&](float v) { z = v; }, 1.0f, 1.0f).setTarget(b);
  step(6);
  Tweens::killTarget(a);
  EXPECT_EQ(Tweens::activeCount(), 1u);
  EXPECT_TRUE(other.isActive());
  EXPECT_EQ(completions, 0);
  EXPECT_LT(x, 1.0f);

  Tweens::to([&] { return x; }, [&](float v) { x = v; }, 2.0f, 1.0f).setTarget(a).onComplete([&] { ++completions; });
  Tweens::killTarget(a, true);
  EXPECT_EQ(x, 2.0f);
  EXPECT_EQ(completions, 1);
  Tweens::killTarget(nullptr);  // no-op
  EXPECT_TRUE(other.isActive());
}

// The tween is gone as soon as the target has been destroyed, without needing another step. No
// completion is reported and the value stays where the third step left it.
TEST_F(TweenTest, DestroyedTargetStopsTheTweenSilently) {
  GameObject* target = GameObject::create("target", *stage);
  int completions = 0, updates = 0;
  const TweenHandle h = tweenValue(1, 1.0f).setTarget(target).onUpdate([&] { ++updates; }).onComplete([&] {
    ++completions;
  });
  step(3);
  destroy(target);
  World::flushDestroyed();
  EXPECT_FALSE(h.isActive());
  EXPECT_EQ(Tweens::activeCount(), 0u);
  const float stopped = value;
  step(30);
  EXPECT_EQ(value, stopped);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, CallbacksMayKillTweensTheirOwnIncluded) {
  int completions = 0;
  // Declared before the assignment so that the callback can capture it by reference and see the
  // handle once it is filled in.
  TweenHandle self;
  self = tweenValue(1, 1.0f).onUpdate([&] {
    if (value > 0.3f) self.kill();  // destroys nothing while the callback runs
  }).onComplete([&] { ++completions; });
  step(24);
  EXPECT_FALSE(self.isActive());
  // With the default ease the value passes 0.3 on step 4, at 1 - (20/24)^2, about 0.306. It stays
  // there, because the kill holds after the callback returns.
  EXPECT_LT(value, 0.6f);
  EXPECT_EQ(completions, 0);

  float b = 0, c = 0;
  TweenHandle second = Tweens::to([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f);
  // Its completion kills another tween, kills itself and creates a new one, each while the tweens
  // are being stepped. Afterwards only the new tween is active.
  TweenHandle first = tweenValue(2, 0.25f).onComplete([&] {
    second.kill(true);
    first.kill(true);  // already completing: no second onComplete
    ++completions;
    Tweens::to([&] { return c; }, [&](float v) { c = v; }, 1.0f, 1.0f).setEase(Ease::Linear);
  });
  step(6);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(c, 0.0f);  // created during the step: it first moves on the next one
  step(12);
  EXPECT_NEAR(c, 0.5f, 1e-4);
  EXPECT_EQ(Tweens::activeCount(), 1u);
}

// The last step writes the end value, then calls onUpdate, then onComplete. A kill in the middle
// of that sequence keeps the value but cancels the completion.
TEST_F(TweenTest, KillingFromTheLastUpdateSkipsOnComplete) {
  int completions = 0;
  TweenHandle h;
  h = tweenValue(1, 0.25f).onUpdate([&] {
    if (value == 1.0f) h.kill();
  }).onComplete([&] { ++completions; });
  step(6);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, CallbackMayReplaceItself) {
  int seconds = 0;
  std::vector<std::string> labels;
  const std::string label = "a label long enough to live on the heap, not in the handle";
  TweenHandle h;
  // The callback owns a copy of the label. If replacing the callback destroyed it while it runs,
  // the label would be freed before the next line reads it. The first step runs this one and the
  // other two run its replacement, hence 2.
  h = tweenValue(1, 1.0f).onUpdate([&, label] {
    h.onUpdate([&] { ++seconds; });
    labels.push_back(label);  // the replaced callback is still running here
  });
  step(3);
  EXPECT_EQ(labels, std::vector<std::string>{label});
  EXPECT_EQ(seconds, 2);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTimeScale) {
  float scaled = 0, unscaled = 0;
  Tweens::to([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
  // setUpdate(true) puts this tween on unscaled time; the one above keeps the default, scaled
  // time, which stands still here.
  Tweens::to([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.5f).setUpdate(true);
  step(12, 0.0f, kStep);  // timeScale 0
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(unscaled, 1.0f);
}

TEST_F(TweenTest, StepsRequestARedraw) {
  const TweenHandle h = tweenValue(1, 1.0f).setDelay(0.5f);
  // Cleared after the tween is created, so only requests made by the steps count.
  Redraw::clear();
  step();
  EXPECT_FALSE(Redraw::requested()) << "nothing is written during the delay";
  // The delay is twelve steps and one has been taken, so this goes exactly one step beyond it.
  step(12);
  EXPECT_TRUE(Redraw::requested());
  EXPECT_TRUE(h.isActive());
}

TEST_F(TweenTest, ExceptionInASetterKillsOnlyThatTween) {
  int calls = 0;
  const TweenHandle broken = Tweens::to([] { return 0.0f; }, [&](float) {
    if (++calls == 2) throw std::runtime_error("setter failed");
  }, 1.0f, 1.0f);
  const TweenHandle healthy = tweenValue(1, 1.0f);
  EXPECT_NO_THROW(step(4));
  EXPECT_FALSE(broken.isActive());
  // The count stays at 2 over four steps, so the failing setter was not called again after it
  // threw.
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(healthy.isActive());
}

TEST_F(TweenTest, EmptyHandleIsInactiveAndIgnoresConfiguration) {
  TweenHandle none;
  EXPECT_FALSE(none.isActive());
  // Each call in the chain has to return a handle that can be used further even though there is no
  // tween behind it.
  none.setEase(Ease::InQuad).setDelay(1).setLoops(3).setTarget(nullptr).onComplete([] {}).kill(true);
  EXPECT_EQ(Tweens::activeCount(), 0u);
}

// Unlike kill(true), a reset writes no final values. One tween is ready to move and the other
// still in its delay, so both states are covered.
TEST_F(TweenTest, ResetDropsEverythingWithoutCallbacks) {
  int completions = 0;
  tweenValue(1, 1.0f).onComplete([&] { ++completions; });
  tweenValue(1, 1.0f).setDelay(3);
  Tweens::reset();
  EXPECT_EQ(Tweens::activeCount(), 0u);
  step(30);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(value, 0.0f);
}

}  // namespace
}  // namespace engine::test
