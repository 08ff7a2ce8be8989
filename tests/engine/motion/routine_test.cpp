/*
 * Starts coroutine routines on game objects, drives the engine frame by frame and compares the
 * frame numbers at which the routines resumed with exact lists. A routine notes its progress
 * through pointers to locals of the test, so those locals have to outlive it. Several routines
 * also hold a DestroyFlag in their coroutine frame, which shows when that frame is freed and not
 * just when the routine stops resuming. The later tests end routines in different ways: by handle,
 * by owner, by exception and by reset. They check both the handle and the flag, because the two
 * can change at different moments.
 */
#include "engine/motion/routine.h"

#include "motion_test_support.h"

#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Frames = std::vector<long long>;

class RoutineTest : public MotionTest {
 protected:
  // Creates a new object under the stage on each call. The default name matters: startsAnother()
  // finds its owner by looking up "owner".
  GameObject* object(const char* name = "owner") { return GameObject::create(name, *stage); }
};

// Notes the frame number instead of a time, so expectations are exact integers free of float
// tolerance.
void mark(Frames* frames) { frames->push_back(Time::frameCount()); }

// ---- which frame each kind of wait resumes on ----

Routine threeFrames(Frames* f) {
  for (int i = 0; i < 3; ++i) {
    co_await nextFrame();
    mark(f);
  }
}
// Two waits in a row show that the second is measured from the frame in which the first ended.
// With 0.15 s, which is 3.6 steps, the first ends at frame 4 and the second four frames later, at
// 8.
Routine waitSeconds(Frames* f, float t) {
  co_await seconds(t);
  mark(f);
  co_await seconds(t);
  mark(f);
}
Routine waitRealtime(Frames* f, float t) {
  co_await secondsRealtime(t);
  mark(f);
}
// Started at frame 0, the first wait ends at the end of frame 1. The second is awaited inside that
// end phase and must not be satisfied by it, so it gives 2.
Routine waitEnd(Frames* f) {
  co_await endOfFrame();
  mark(f);
  co_await endOfFrame();
  mark(f);
}
// A target of 0 already holds when the wait begins and records frame 0, so a predicate that is
// true at once costs no frame.
Routine waitUntilFrame(Frames* f, long long target) {
  co_await until([target] { return Time::frameCount() >= target; });
  mark(f);
}
Routine inner(Frames* f) {
  co_await nextFrame();
  mark(f);
  co_await seconds(0.1f);  // 2.4 frame steps: ends three frames later
  mark(f);
}
// Traced from frame 0: this routine marks 0, the nested one marks 1 and then 4, this one continues
// at 4 without losing a frame, and its own nextFrame() gives 5.
Routine outer(Frames* f) {
  mark(f);
  co_await inner(f);
  mark(f);  // continues in the frame the nested routine completed
  co_await nextFrame();
  mark(f);
}
Routine nestedWithoutWait(Frames* f) {
  // The nested routine finishes without ever suspending, so control comes back here within the
  // starting step and both marks read frame 0.
  co_await [](Frames* g) -> Routine {
    mark(g);
    co_return;
  }(f);
  mark(f);
}

// One row of the table below. It holds a factory and not a finished routine, because the routine
// needs the address of a vector that exists only once the test runs.
struct WaitCase {
  const char* name;
  std::function<Routine(Frames*)> make;
  Frames expected;  // frames at which the routine recorded, started at frame 0
};

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesOnTheExactFrames) {
  Frames frames;
  const RoutineHandle h = startRoutine(object(), GetParam().make(&frames));
  // The local vector hides the fixture's frames(), hence the explicit this. Sixty frames go past
  // the largest expected mark, 48, so a surplus resume would show up as well.
  this->frames(60);
  EXPECT_THAT(frames, ElementsAreArray(GetParam().expected));
  EXPECT_FALSE(h.isRunning());
}

// A frame step is 1/24 s, so 0.5 s ends at frame 12 and 1 s at frame 24. Zero and negative times
// still give up one frame, which keeps a loop around such a wait from spinning forever inside one
// step. The names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineWaitTest,
    ::testing::Values(
        WaitCase{"NextFrame", threeFrames, {1, 2, 3}},
        // 0.5 s is twelve steps of 1/24 s although the float clock reads 0.49999994 there.
        WaitCase{"HalfSecond", [](Frames* f) { return waitSeconds(f, 0.5f); }, {12, 24}},
        WaitCase{"OneSecond", [](Frames* f) { return waitSeconds(f, 1.0f); }, {24, 48}},
        WaitCase{"PartFrameRoundsUp", [](Frames* f) { return waitSeconds(f, 0.15f); }, {4, 8}},
        WaitCase{"ZeroIsNextFrame", [](Frames* f) { return waitSeconds(f, 0.0f); }, {1, 2}},
        WaitCase{"NegativeIsNextFrame", [](Frames* f) { return waitSeconds(f, -3.0f); }, {1, 2}},
        WaitCase{"Realtime", [](Frames* f) { return waitRealtime(f, 0.5f); }, {12}},
        WaitCase{"EndOfFrame", waitEnd, {1, 2}},
        WaitCase{"Until", [](Frames* f) { return waitUntilFrame(f, 5); }, {5}},
        WaitCase{"UntilAlreadyTrue", [](Frames* f) { return waitUntilFrame(f, 0); }, {0}},
        WaitCase{"Nested", outer, {0, 1, 4, 4, 5}},
        WaitCase{"NestedWithoutWait", nestedWithoutWait, {0, 0}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(RoutineTest, TimeScaleStretchesSecondsButNotRealtime) {
  Time::setTimeScale(0.5f);
  Frames scaled, unscaled;
  startRoutine(object(), waitSeconds(&scaled, 0.5f));
  startRoutine(object(), waitRealtime(&unscaled, 0.5f));
  // At half scale each frame adds 1/48 s of scaled time, so 0.5 s takes 24 frames. The second
  // scaled wait would end at frame 48, beyond the 30 run here, which is why one mark is expected.
  frames(30);
  EXPECT_THAT(scaled, ElementsAre(24));
  EXPECT_THAT(unscaled, ElementsAre(12));

  Time::setTimeScale(0.0f);  // paused: scaled waits never end
  Frames paused;
  startRoutine(object(), waitSeconds(&paused, 0.1f));
  frames(30);
  EXPECT_TRUE(paused.empty());
}

TEST_F(RoutineTest, WaitEndsOnTheStepThatReachesItDespiteRounding) {
  // Three float steps of 0.1 s add up to a hair less than 0.3f: still the third frame.
  Frames f;
  startRoutine(object(), waitSeconds(&f, 0.3f));
  for (int i = 0; i < 8; ++i) {
    // The clock moves before the routines are resumed, so a routine that wakes in this step
    // already reads the new frame number.
    Time::advance(0.1f);
    Routines::resumeFrame();
  }
  EXPECT_THAT(f, ElementsAre(3, 6));
}

Routine noAwait(int* runs) {
  ++*runs;
  // This statement is what makes the function a coroutine; without a co_ keyword it would be an
  // ordinary function that returns nothing.
  co_return;
}

// The body runs inside startRoutine() up to its first suspension. A routine that never suspends is
// therefore over before the handle comes back and does not count as running.
TEST_F(RoutineTest, RunsSynchronouslyUntilTheFirstAwait) {
  int runs = 0;
  const RoutineHandle done = startRoutine(object(), noAwait(&runs));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(done.isRunning());
  EXPECT_EQ(Routines::runningCount(), 0u);

  Frames f;
  const RoutineHandle waiting = startRoutine(object(), outer(&f));
  EXPECT_THAT(f, ElementsAre(0));
  EXPECT_TRUE(waiting.isRunning());
  EXPECT_EQ(Routines::runningCount(), 1u);
}

// A component that starts a routine from update() on a chosen frame.
class Starter : public ComponentT<Starter> {
 public:
  static constexpr const char* kTypeName = "Starter";
  // Frame numbers start at 0, so -1 matches no frame and the component stays idle until a test
  // sets this.
  long long onFrame = -1;
  std::function<Routine()> make;
  RoutineHandle started;

 protected:
  void update() override {
    // The equality test starts the routine once; a "from this frame on" comparison would start
    // another in each later frame.
    if (Time::frameCount() == onFrame) started = startRoutine(this, make());
  }
};

// Starts a second routine while it is itself being resumed. The handle goes out through a pointer
// because the test cannot receive it from startRoutine().
Routine startsAnother(Frames* a, Frames* b, RoutineHandle* started) {
  co_await nextFrame();
  mark(a);
  *started = startRoutine(findObject("owner"), threeFrames(b));
  co_await nextFrame();
  mark(a);
}

TEST_F(RoutineTest, RoutineStartedDuringAnotherWaitsForTheNextFrame) {
  GameObject* owner = object();
  Frames a, b;
  RoutineHandle started;
  startRoutine(owner, startsAnother(&a, &b, &started));
  frames(5);
  EXPECT_THAT(a, ElementsAre(1, 2));
  // Started at frame 1 while the walk over routines is under way: its first nextFrame()
  // ends at frame 2, not again at frame 1.
  EXPECT_THAT(b, ElementsAre(2, 3, 4));
}

// A routine started by update() in frame 2 must not also be resumed in frame 2, so its first
// nextFrame() ends at frame 3.
TEST_F(RoutineTest, RoutineStartedInUpdateWaitsForTheNextFrame) {
  Frames f;
  auto* starter = object()->addComponent<Starter>();
  starter->onFrame = 2;
  starter->make = [&f] { return threeFrames(&f); };
  frames(6);
  EXPECT_THAT(f, ElementsAre(3, 4, 5));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterDrawingInTheSameFrame) {
  std::vector<std::string> trace;
  onDrawn = [&] { trace.push_back(std::to_string(Time::frameCount()) + ":drawn"); };
  auto* starter = object()->addComponent<Starter>();
  starter->onFrame = 2;
  // The outer lambda captures but is no coroutine: it only calls the inner one. The inner lambda
  // captures nothing and takes the pointer as a parameter, which is copied into the coroutine
  // frame, so the routine does not depend on a closure that may be gone when it resumes.
  starter->make = [&trace]() -> Routine {
    return [](std::vector<std::string>* t) -> Routine {
      co_await endOfFrame();
      t->push_back(std::to_string(Time::frameCount()) + ":end");
      co_await endOfFrame();  // awaited during the end-of-frame phase: the next frame's end
      t->push_back(std::to_string(Time::frameCount()) + ":end");
    }(&trace);
  };
  frames(4);
  // The wait begun in update() of frame 2 still catches the end of that frame, after its drawing.
  // Frame 4 has no end entry because the routine finished at the end of frame 3.
  EXPECT_THAT(trace, ElementsAre("1:drawn", "2:drawn", "2:end", "3:drawn", "3:end", "4:drawn"));
}

// Endless on purpose, so it ends only when something else ends it. The guard lives in the
// coroutine frame and writes to the caller's flag when that frame is destroyed, so the flag must
// still exist then.
Routine guarded(bool* destroyed, int* resumes) {
  DestroyFlag guard(*destroyed);
  for (;;) {
    co_await nextFrame();
    ++*resumes;
  }
}

// The owner is a child and only its parent is destroyed, so the routine has to notice an owner
// that goes away along with its parent.
TEST_F(RoutineTest, StopsWhenTheOwnerIsDestroyed) {
  GameObject* parent = object("parent");
  GameObject* owner = GameObject::create("child", parent);
  bool destroyed = false;
  int resumes = 0;
  const RoutineHandle h = startRoutine(owner, guarded(&destroyed, &resumes));
  frames(2);
  EXPECT_EQ(resumes, 2);

  destroy(parent);
  EXPECT_TRUE(h.isRunning());  // destruction waits for the end of the frame
  frame();                     // resumes once more, then the objects go
  EXPECT_EQ(resumes, 3);
  EXPECT_FALSE(h.isRunning());
  EXPECT_TRUE(destroyed);
  frames(3);
  EXPECT_EQ(resumes, 3);
  EXPECT_EQ(Routines::runningCount(), 0u);
}

TEST_F(RoutineTest, DestroyedOwnerFreesTheFrameAtTheNextPhase) {
  GameObject* owner = object();
  bool destroyed = false;
  int resumes = 0;
  startRoutine(owner, guarded(&destroyed, &resumes));
  destroy(owner);
  // Carries out the pending destruction without running a frame. This separates the death of the
  // owner from the moment the routine's coroutine frame is freed, which comes with the next resume
  // phase and without another resume.
  World::flushDestroyed();
  EXPECT_FALSE(destroyed);  // nobody looked yet
  Routines::resumeFrame();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(resumes, 0);
}

// Deactivating the parent makes the child inactive too. The routine is ended, not paused: its
// coroutine frame is freed in the next frame, so activating the parent again has nothing to
// continue.
TEST_F(RoutineTest, StopsForGoodWhenTheOwnerIsDeactivated) {
  GameObject* parent = object("parent");
  GameObject* owner = GameObject::create("child", parent);
  bool destroyed = false;
  int resumes = 0;
  const RoutineHandle h = startRoutine(owner, guarded(&destroyed, &resumes));
  frame();
  parent->setActive(false);
  frame();
  EXPECT_EQ(resumes, 1);
  EXPECT_TRUE(destroyed);
  parent->setActive(true);
  frames(2);
  EXPECT_FALSE(h.isRunning());
  EXPECT_EQ(resumes, 1);
}

// The game object survives here and only the component that owns the routine goes. The routine's
// coroutine frame is already freed once the handle has been asked, before another frame runs.
TEST_F(RoutineTest, StopsWhenItsComponentIsDestroyed) {
  GameObject* owner = object();
  auto* starter = owner->addComponent<Starter>();
  bool destroyed = false;
  int resumes = 0;
  const RoutineHandle h = startRoutine(starter, guarded(&destroyed, &resumes));
  frame();
  destroy(starter);
  World::flushDestroyed();
  EXPECT_FALSE(h.isRunning());
  EXPECT_TRUE(destroyed);
  frame();
  EXPECT_EQ(resumes, 1);
}

TEST_F(RoutineTest, DoesNotRunWithoutAnActiveOwner) {
  int runs = 0;
  // The cast picks the overload; a bare nullptr would fit both the GameObject and the Component
  // version. The count stays 0 because creating a routine does not run its body: only a successful
  // start does.
  EXPECT_TRUE(startRoutine(static_cast<GameObject*>(nullptr), noAwait(&runs)).isNone());
  EXPECT_TRUE(startRoutine(static_cast<Component*>(nullptr), noAwait(&runs)).isNone());
  GameObject* hidden = object();
  hidden->setActive(false);
  EXPECT_TRUE(startRoutine(hidden, noAwait(&runs)).isNone());
  EXPECT_EQ(runs, 0);
}

// State shared between a test and a routine that stops itself. The handle is assigned only after
// startRoutine() returns, so the routine must suspend once before it reads it.
struct SelfStop {
  RoutineHandle self;
  std::vector<std::string> trace;
  bool destroyed = false;
};

Routine stopsItself(SelfStop* s) {
  DestroyFlag guard(s->destroyed);
  co_await nextFrame();
  stopRoutine(s->self);
  s->trace.push_back("after stop");  // the current step runs to its end
  co_await nextFrame();
  s->trace.push_back("resumed after stop");
}

// A coroutine cannot be destroyed while its own code is running. The stop is therefore carried out
// when the routine suspends again, still within the same frame, and the second wait never resumes.
TEST_F(RoutineTest, StopFromInsideEndsAtTheNextSuspension) {
  SelfStop s;
  s.self = startRoutine(object(), stopsItself(&s));
  frame();
  EXPECT_THAT(s.trace, ElementsAre("after stop"));
  EXPECT_TRUE(s.destroyed);
  EXPECT_FALSE(s.self.isRunning());
  frames(3);
  EXPECT_THAT(s.trace, ElementsAre("after stop"));
}

// The handle belongs to the outermost routine, yet the stop comes from the one nested in it. It
// takes effect at the next suspension here and ends both, so neither of the remaining trace
// entries is written.
Routine nestedStopsOuter(SelfStop* s) {
  co_await nextFrame();
  stopRoutine(s->self);
  co_await nextFrame();
  s->trace.push_back("inner resumed");
}
Routine outerOfStopper(SelfStop* s) {
  DestroyFlag guard(s->destroyed);
  s->trace.push_back("outer started");
  co_await nestedStopsOuter(s);
  s->trace.push_back("outer continued");
}

TEST_F(RoutineTest, StopFromANestedRoutineStopsTheWholeRoutine) {
  SelfStop s;
  s.self = startRoutine(object(), outerOfStopper(&s));
  frames(3);
  EXPECT_THAT(s.trace, ElementsAre("outer started"));
  EXPECT_TRUE(s.destroyed);
  EXPECT_EQ(Routines::runningCount(), 0u);
}

// Takes the handle by address because the victim is started after this routine; its value is read
// one frame later, when it has been filled in.
Routine stopsOther(RoutineHandle* other, int* resumes) {
  co_await nextFrame();
  stopRoutine(*other);
  ++*resumes;
}

TEST_F(RoutineTest, StopAnotherRoutineFromInsideOne) {
  GameObject* owner = object();
  RoutineHandle victim;
  bool victimDestroyed = false;
  int victimResumes = 0, stopperResumes = 0;
  startRoutine(owner, stopsOther(&victim, &stopperResumes));
  // The victim starts later, so it would be resumed later in the same walk.
  victim = startRoutine(owner, guarded(&victimDestroyed, &victimResumes));
  frames(2);
  EXPECT_EQ(stopperResumes, 1);
  // The victim was stopped in frame 1 before its turn came, so it was never resumed, not even in
  // the frame that stopped it.
  EXPECT_EQ(victimResumes, 0);
  EXPECT_TRUE(victimDestroyed);
}

TEST_F(RoutineTest, HandlesReadNotRunningOnceStoppedEvenWhenTheSlotIsReused) {
  GameObject* owner = object();
  EXPECT_FALSE(RoutineHandle().isRunning());
  stopRoutine(RoutineHandle());  // no-op

  bool firstDestroyed = false, secondDestroyed = false;
  int resumes = 0;
  const RoutineHandle first = startRoutine(owner, guarded(&firstDestroyed, &resumes));
  stopRoutine(first);
  // A stop from outside the routine frees its coroutine frame at once, unlike a stop from within.
  EXPECT_TRUE(firstDestroyed);
  EXPECT_FALSE(first.isRunning());

  const RoutineHandle second = startRoutine(owner, guarded(&secondDestroyed, &resumes));
  stopRoutine(first);  // a stale handle must not stop the routine now in its slot
  EXPECT_FALSE(first.isRunning());
  EXPECT_TRUE(second.isRunning());
  EXPECT_FALSE(secondDestroyed);
  EXPECT_NE(first, second);
  stopRoutine(second);  // its destroy flag lives in this test's frame
}

// Both components have the same type and sit on one object, so stopping by component has to match
// the instance. Stopping by object takes the routines of its components as well as those started
// on the object itself, and leaves other objects alone.
TEST_F(RoutineTest, StopAllByObjectOrByComponent) {
  GameObject* owner = object();
  auto* a = owner->addComponent<Starter>();
  auto* b = owner->addComponent<Starter>();
  bool d1 = false, d2 = false, d3 = false, dOther = false;
  int resumes = 0;
  const RoutineHandle viaA = startRoutine(a, guarded(&d1, &resumes));
  const RoutineHandle viaB = startRoutine(b, guarded(&d2, &resumes));
  const RoutineHandle direct = startRoutine(owner, guarded(&d3, &resumes));
  const RoutineHandle other = startRoutine(object("other"), guarded(&dOther, &resumes));

  stopAllRoutines(a);
  EXPECT_FALSE(viaA.isRunning());
  EXPECT_TRUE(viaB.isRunning());
  EXPECT_TRUE(direct.isRunning());

  stopAllRoutines(owner);
  EXPECT_FALSE(viaB.isRunning());
  EXPECT_FALSE(direct.isRunning());
  EXPECT_TRUE(other.isRunning());
  EXPECT_TRUE(d1 && d2 && d3);
  EXPECT_FALSE(dOther);
  stopRoutine(other);  // its destroy flag lives in this test's frame
}

// Waits first so that the exception leaves a resume in the frame loop and not the call to
// startRoutine().
Routine throwsAfterAFrame(bool* destroyed) {
  DestroyFlag guard(*destroyed);
  co_await nextFrame();
  throw std::runtime_error("broken step");
}
Routine awaitsThrower(bool* destroyed, bool* continued) {
  DestroyFlag guard(*destroyed);
  co_await []() -> Routine {
    co_await nextFrame();
    throw std::runtime_error("broken nested step");
  }();
  *continued = true;
}

TEST_F(RoutineTest, ExceptionStopsOnlyThatRoutine) {
  GameObject* owner = object();
  bool thrownDestroyed = false, nestedDestroyed = false, continued = false;
  bool predicateDestroyed = false, healthyDestroyed = false;
  int healthyResumes = 0;
  const RoutineHandle thrower = startRoutine(owner, throwsAfterAFrame(&thrownDestroyed));
  const RoutineHandle nested = startRoutine(owner, awaitsThrower(&nestedDestroyed, &continued));
  // The lambda captures nothing and gets the flag as a parameter. The closure is a temporary that
  // dies with this statement, while the routine lives on for two more frames.
  const RoutineHandle predicate = startRoutine(owner, [](bool* d) -> Routine {
    DestroyFlag guard(*d);
    co_await until([]() -> bool {
      if (Time::frameCount() >= 2) throw std::logic_error("broken predicate");
      return false;
    });
  }(&predicateDestroyed));
  // Started last, so its turn in each frame comes after the routines that fail; its three resumes
  // show that the walk goes on past an exception.
  const RoutineHandle healthy = startRoutine(owner, guarded(&healthyDestroyed, &healthyResumes));

  EXPECT_NO_THROW(frames(3));
  EXPECT_FALSE(thrower.isRunning());
  EXPECT_FALSE(nested.isRunning());
  EXPECT_FALSE(predicate.isRunning());
  EXPECT_TRUE(thrownDestroyed && nestedDestroyed && predicateDestroyed);
  EXPECT_FALSE(continued);
  EXPECT_TRUE(healthy.isRunning());
  EXPECT_EQ(healthyResumes, 3);
  stopRoutine(healthy);  // its destroy flag lives in this test's frame
}

TEST_F(RoutineTest, ExceptionBeforeTheFirstAwaitIsContainedInStart) {
  bool destroyed = false;
  RoutineHandle h;
  EXPECT_NO_THROW(h = startRoutine(object(), [](bool* d) -> Routine {
                    DestroyFlag guard(*d);
                    throw std::runtime_error("broken start");
                    // Never reached, but its presence makes the lambda a coroutine, so the
                    // exception is thrown when the body is started and not while the argument is
                    // evaluated.
                    co_return;
                  }(&destroyed)));
  EXPECT_FALSE(h.isRunning());
  EXPECT_TRUE(destroyed);
}

Routine waitsForHandle(RoutineHandle other, Frames* f) {
  co_await other;
  mark(f);
}

TEST_F(RoutineTest, AwaitingAHandleWaitsUntilThatRoutineEnds) {
  GameObject* owner = object();
  Frames worker, waiter, stopped;
  const RoutineHandle work = startRoutine(owner, threeFrames(&worker));
  startRoutine(owner, waitsForHandle(work, &waiter));
  frames(6);
  EXPECT_THAT(worker, ElementsAre(1, 2, 3));
  // Checked once per frame; the waiter comes after the worker, so it sees the end at once.
  EXPECT_THAT(waiter, ElementsAre(3));

  bool destroyed = false;
  int resumes = 0;
  const RoutineHandle endless = startRoutine(owner, guarded(&destroyed, &resumes));
  startRoutine(owner, waitsForHandle(endless, &stopped));
  frames(2);
  EXPECT_TRUE(stopped.empty());
  // A routine that was stopped counts as ended, just like one that ran to completion, so the
  // waiter continues in the following frame.
  stopRoutine(endless);
  frame();
  EXPECT_THAT(stopped, ElementsAre(Time::frameCount()));
}

TEST_F(RoutineTest, ResetDestroysEveryRoutine) {
  bool d1 = false, d2 = false;
  int resumes = 0;
  const RoutineHandle a = startRoutine(object(), guarded(&d1, &resumes));
  const RoutineHandle b = startRoutine(object(), guarded(&d2, &resumes));
  // Frees the coroutine frames before returning, without waiting for a frame, so both flags are
  // written while they still exist.
  Routines::reset();
  EXPECT_TRUE(d1 && d2);
  EXPECT_FALSE(a.isRunning());
  EXPECT_FALSE(b.isRunning());
  EXPECT_EQ(Routines::runningCount(), 0u);
}

}  // namespace
}  // namespace engine::test
