/*
 * Exercises additive loading and unloading of scenes, by build index and by name. The fixture
 * registers two small scenes beside the stage. A test requests an operation, checks that it is
 * still pending, and calls frame() to let it finish. Unknown scenes must leave the set of loaded
 * scenes as it was.
 */
#include "engine/scene/scene.h"

#include "scene_test_support.h"

namespace engine::test {
namespace {

class SceneManagerTest : public SceneTest {
 protected:
  void SetUp() override {
    // The base fixture goes first because it resets the engine and loads the stage that these
    // scenes are added to.
    SceneTest::SetUp();
    SceneManager::registerScene(1, "menu", [](Scene& s) {
      GameObject* root = GameObject::create("menuRoot", s);
      root->addComponent<Recorder>("menu");
    });
    SceneManager::registerScene(2, "master", [](Scene& s) { GameObject::create("panel", s); });
  }
};

TEST_F(SceneManagerTest, AdditiveLoadCompletesOnALaterFrame) {
  GameObject::create("stageRoot", *stage);
  bool done = false;
  AsyncOperation op = SceneManager::loadAdditive(1);
  op.onCompleted([&] { done = true; });
  EXPECT_FALSE(op.isDone());
  EXPECT_EQ(SceneManager::sceneCount(), 1u);
  EXPECT_EQ(findObject("menuRoot"), nullptr);

  frame();
  EXPECT_TRUE(done);
  EXPECT_EQ(SceneManager::sceneCount(), 2u);
  // getSceneAt takes a position among the loaded scenes, not a build index. Both are 1 here
  // because menu was loaded second.
  EXPECT_EQ(SceneManager::getSceneAt(1)->name(), "menu");
  ASSERT_NE(findObject("menuRoot"), nullptr);
  EXPECT_EQ(findObject("menuRoot")->scene(), SceneManager::getSceneByBuildIndex(1));

  // By name too; scene 0 stays loaded throughout.
  SceneManager::loadAdditive("master");
  frame();
  EXPECT_NE(SceneManager::getSceneByName("master"), nullptr);
  EXPECT_NE(findObject("stageRoot"), nullptr);
}

TEST_F(SceneManagerTest, UnloadDestroysTheScenesObjects) {
  SceneManager::loadAdditive(1);
  frame();
  Weak<GameObject> menuRoot(findObject("menuRoot"));
  ASSERT_TRUE(menuRoot);
  lifecycleLog().clear();

  bool done = false;
  SceneManager::unloadScene(1).onCompleted([&] { done = true; });
  EXPECT_EQ(SceneManager::getSceneByBuildIndex(1), nullptr);  // no longer counts as loaded
  // The flush alone destroys the objects; the completion callback still waits for the next frame.
  World::flushDestroyed();
  EXPECT_FALSE(menuRoot);
  EXPECT_EQ(lifecycleLog().back(), "menu.onDestroy");
  EXPECT_FALSE(done);
  frame();
  EXPECT_TRUE(done);
  EXPECT_EQ(SceneManager::sceneCount(), 1u);

  // Loading it again works.
  SceneManager::loadAdditive(1);
  frame();
  EXPECT_NE(findObject("menuRoot"), nullptr);
}

TEST_F(SceneManagerTest, UnknownScenesAreRefusedWithoutEffect) {
  AsyncOperation op = SceneManager::loadAdditive(42);
  frame();
  // The refused request stays undone even after a frame has run.
  EXPECT_FALSE(op.isDone());
  EXPECT_EQ(SceneManager::sceneCount(), 1u);
  EXPECT_FALSE(SceneManager::unloadScene("nothing").isDone());
}

}  // namespace
}  // namespace engine::test
