// The engine context: a context of its own keeps its state apart from the default one,
// shuts down in order (routines while their objects still exist, then the scenes, whose
// components hear onDestroy), and reset() gives fresh modules while old handles stay null.

#include "engine/base/engine_context.h"
#include "engine/scene/component.h"
#include "engine/scene/screen.h"
#include "motion_test_support.h"

#include <string>
#include <vector>

namespace engine::test {
namespace {

std::vector<std::string>& shutDownLog() {
  static std::vector<std::string> log;
  return log;
}

class Noting : public ComponentT<Noting> {
 public:
  static constexpr const char* kTypeName = "Noting";

 protected:
  void onDestroy() override { shutDownLog().push_back("onDestroy"); }
};

// Notes, as its frame is destroyed, whether the object it runs on is still there.
struct OwnerProbe {
  Weak<GameObject> owner;
  ~OwnerProbe() { shutDownLog().push_back(owner ? "routine, owner alive" : "routine, owner gone"); }
};

Routine probing(GameObject* owner) {
  OwnerProbe probe{Weak<GameObject>(owner)};
  for (;;) co_await nextFrame();
}

void buildStage() {
  SceneManager::registerScene(0, "stage", [](Scene& scene) {
    GameObject* o = GameObject::create("probe", scene);
    o->addComponent<Noting>();
    startRoutine(o, probing(o));
  });
  SceneManager::loadScene(0);
}

TEST(EngineContextTest, AContextOfItsOwnKeepsItsStateAndShutsDownInOrder) {
  vellory::test::resetEngine();
  shutDownLog().clear();
  Time::advance(0.5f);
  {
    EngineContext context;
    EngineContext::Use use(context);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Screen::width(), 1080);
    buildStage();
    Time::advance(kStep);
    EXPECT_EQ(Routines::runningCount(), 1u);
  }
  EXPECT_EQ(shutDownLog(), (std::vector<std::string>{"routine, owner alive", "onDestroy"}));
  // The default context is current again, untouched.
  EXPECT_EQ(Time::frameCount(), 1);
  EXPECT_EQ(Routines::runningCount(), 0u);
  EXPECT_TRUE(World::scenes().empty());
  vellory::test::resetEngine();
}

TEST(EngineContextTest, ResetGivesFreshModulesAndOldHandlesStayNull) {
  vellory::test::resetEngine();
  shutDownLog().clear();
  buildStage();
  Time::advance(kStep);
  Time::setTimeScale(0.5f);
  Screen::setSize(200, 100);
  const Weak<GameObject> before(World::scenes().front()->root(0));
  static float value = 0;
  Tweens::to([] { return value; }, [](float v) { value = v; }, 1.0f, 1.0f);
  EXPECT_EQ(Tweens::activeCount(), 1u);

  vellory::test::resetEngine();
  EXPECT_EQ(shutDownLog(), (std::vector<std::string>{"routine, owner alive", "onDestroy"}));
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Routines::runningCount(), 0u);
  EXPECT_EQ(Tweens::activeCount(), 0u);
  EXPECT_TRUE(World::scenes().empty());
  EXPECT_EQ(SceneManager::loadScene(0), nullptr);  // the builders went too
  // A new object may take the old one's slot; the old handle does not name it.
  SceneManager::registerScene(0, "stage", [](Scene& scene) { GameObject::create("new", scene); });
  SceneManager::loadScene(0);
  EXPECT_FALSE(before);
  vellory::test::resetEngine();
}

}  // namespace
}  // namespace engine::test
