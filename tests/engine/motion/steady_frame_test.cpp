// Frames in which routines keep waiting and tweens keep moving allocate nothing: the only
// allocations are coroutine frames and tween records, made when work starts.

#include "motion_test_support.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace engine::test {
namespace {

class SteadyFrameTest : public MotionTest {};

Routine ticking(int* ticks) {
  for (;;) {
    co_await nextFrame();
    ++*ticks;
    co_await seconds(0.1f);
    co_await secondsRealtime(0.05f);
    co_await until([ticks] { return *ticks % 2 == 0 || Time::frameCount() % 3 == 0; });
    co_await endOfFrame();
  }
}
Routine nestedTicking(int* ticks) {
  for (;;) co_await ticking(ticks);
}

TEST_F(SteadyFrameTest, RunningRoutinesAndTweensAllocateNothingPerFrame) {
  GameObject* owner = GameObject::create("owner", *stage);
  int ticks = 0;
  for (int i = 0; i < 8; ++i) startRoutine(owner, ticking(&ticks));
  startRoutine(owner, nestedTicking(&ticks));
  float values[4] = {};
  for (float& v : values)
    Tweens::to([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.4f)
        .setLoops(-1, LoopType::Yoyo)
        .setTarget(owner)
        .onUpdate([] {});
  frames(5);  // let every container reach its working size

  const long before = allocations.load();
  frames(200);
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_GT(ticks, 100);
  EXPECT_EQ(Tweens::activeCount(), 4u);
}

}  // namespace
}  // namespace engine::test
