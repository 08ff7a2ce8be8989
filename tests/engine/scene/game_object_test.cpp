/*
 * Exercises the object tree, the component lifecycle, deferred destruction, cloning, lookup and
 * message delivery. The tests build small trees in the stage scene loaded by the fixture, then
 * check the tree itself or the entries that Recorder components append to lifecycleLog(). That log
 * is shared, so a test clears it after its setup when it compares the whole log. Start and update
 * calls need frame(), and destruction completes in World::flushDestroyed(), called directly or as
 * the last step of frame().
 */
#include "engine/scene/game_object.h"

#include "scene_test_support.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

class GameObjectTest : public SceneTest {};

// Reads through childCount() and child(i), so one comparison covers both the order and the number
// of children.
std::vector<std::string> childNames(const GameObject& o) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < o.childCount(); ++i) names.push_back(o.child(i)->name());
  return names;
}

TEST_F(GameObjectTest, ChildrenKeepOrderAndSiblingMoves) {
  GameObject* root = GameObject::create("root", *stage);
  for (const char* n : {"a", "b", "c", "d"}) GameObject::create(n, root);
  EXPECT_THAT(childNames(*root), ElementsAre("a", "b", "c", "d"));

  // Moving d from slot 3 to slot 0 shifts a, b and c up by one and keeps their relative order.
  root->child(3)->setSiblingIndex(0);
  EXPECT_THAT(childNames(*root), ElementsAre("d", "a", "b", "c"));
  root->child(0)->setAsLastSibling();
  EXPECT_THAT(childNames(*root), ElementsAre("a", "b", "c", "d"));
  root->child(1)->setSiblingIndex(99);  // clamped
  EXPECT_THAT(childNames(*root), ElementsAre("a", "c", "d", "b"));
  // b was sent to index 99 and sits at 3, the last of four slots. Reading slot 4, one past the
  // end, gives null.
  EXPECT_EQ(root->child(3)->siblingIndex(), 3);
  EXPECT_EQ(root->child(4), nullptr);

  GameObject* other = GameObject::create("other", *stage);
  // Taking a out closes the gap in root: c, d and b now hold slots 0 to 2, which is why find("d")
  // must equal child(1).
  root->child(0)->setParent(other);
  EXPECT_THAT(childNames(*root), ElementsAre("c", "d", "b"));
  EXPECT_THAT(childNames(*other), ElementsAre("a"));
  EXPECT_EQ(root->find("d"), root->child(1));
  GameObject::create("deep", other->child(0));
  // A slash steps down one level: find looks for a among the children of other, then for deep
  // among the children of a. A path that fails at some level gives null.
  EXPECT_EQ(other->find("a/deep")->name(), "deep");
  EXPECT_EQ(other->find("a/missing"), nullptr);

  // An object cannot become a child of its own descendant.
  other->setParent(other->child(0));
  EXPECT_EQ(other->parent(), nullptr);
}

TEST_F(GameObjectTest, LifecycleOrderAndActivation) {
  GameObject* root = GameObject::create("root", *stage);
  GameObject* kid = GameObject::create("kid", root);
  kid->addComponent<Recorder>("k");
  // awake and onEnable happen at once; start waits for the next update phase.
  EXPECT_THAT(lifecycleLog(), ElementsAre("k.awake", "k.onEnable"));
  // The first frame delivers both start and update. Update only raises the counter, so k.start
  // stays the last log entry while updates is already 1.
  frame();
  EXPECT_EQ(lifecycleLog().back(), "k.start");
  EXPECT_EQ(kid->getComponent<Recorder>()->updates, 1);

  lifecycleLog().clear();
  // Switching the parent off leaves the kid's own flag set; only its state in the hierarchy
  // changes.
  root->setActive(false);
  EXPECT_FALSE(kid->activeInHierarchy());
  EXPECT_TRUE(kid->activeSelf());
  frame();
  EXPECT_EQ(kid->getComponent<Recorder>()->updates, 1);  // no update while inactive
  root->setActive(true);
  kid->getComponent<Recorder>()->setEnabled(false);
  // The entries come from root going inactive, root coming back, and the component being disabled
  // on its own. Becoming active again repeats onEnable but not awake.
  EXPECT_THAT(lifecycleLog(), ElementsAre("k.onDisable", "k.onEnable", "k.onDisable"));

  // A component added to an inactive object wakes only when the object becomes active.
  lifecycleLog().clear();
  GameObject* sleeper = GameObject::create("sleeper", root);
  sleeper->setActive(false);
  sleeper->addComponent<Recorder>("s");
  EXPECT_TRUE(lifecycleLog().empty());
  sleeper->setActive(true);
  // No start entry is expected, because no frame has run since the activation.
  EXPECT_THAT(lifecycleLog(), ElementsAre("s.awake", "s.onEnable"));
}

TEST_F(GameObjectTest, DestroyIsDeferredAndHandlesReadNullAfter) {
  GameObject* root = GameObject::create("root", *stage);
  GameObject* doomed = GameObject::create("doomed", root);
  GameObject* grandchild = GameObject::create("gc", doomed);
  auto* rec = grandchild->addComponent<Recorder>();
  // The label is set after addComponent, so the awake and onEnable entries carry the default "r"
  // and only later ones carry "g".
  rec->label = "g";
  Weak<GameObject> weakDoomed(doomed), weakChild(grandchild);
  Weak<Recorder> weakRec(rec);

  destroy(doomed);
  destroy(doomed);  // twice is harmless
  // Still there until the end of the frame, in place.
  EXPECT_EQ(root->childCount(), 1u);
  EXPECT_TRUE(weakDoomed);
  // The raw pointer may still be read here because the object lives until the flush. After that
  // only the Weak handles can be asked.
  EXPECT_TRUE(doomed->isDestroyPending());
  // The flush takes the whole subtree: the grandchild and its recorder go too, although only
  // doomed was passed to destroy().
  World::flushDestroyed();
  EXPECT_EQ(root->childCount(), 0u);
  EXPECT_FALSE(weakDoomed);
  EXPECT_FALSE(weakChild);
  EXPECT_FALSE(weakRec);
  EXPECT_EQ(weakRec.get(), nullptr);
  EXPECT_EQ(lifecycleLog().back(), "g.onDestroy");

  // A reused registry slot does not revive an old handle.
  GameObject* fresh = GameObject::create("fresh", root);
  EXPECT_FALSE(weakDoomed);
  EXPECT_TRUE(Weak<GameObject>(fresh));

  // Destroying a component removes only it.
  auto* r2 = fresh->addComponent<Recorder>();
  destroy(r2);
  EXPECT_EQ(fresh->getComponent<Recorder>(), nullptr);  // hidden at once
  World::flushDestroyed();
  // After the flush the component has left the list as well, while its object fresh lives on.
  EXPECT_TRUE(fresh->components().empty());
}

TEST_F(GameObjectTest, InstantiateCopiesTreeComponentsAndRemapsInnerReferences) {
  GameObject* templ = GameObject::create("template", *stage);
  templ->setTag("Item");
  templ->transform().setSizeDelta({30, 40});
  templ->transform().setLocalEulerAngles({0, 180, 0});
  GameObject* icon = GameObject::create("icon", templ);
  GameObject* hidden = GameObject::create("hidden", templ);
  hidden->setActive(false);
  GameObject* outside = GameObject::create("outside", *stage);
  auto* rec = templ->addComponent<Recorder>();
  rec->label = "t";
  rec->link = icon;  // inside the copied tree: remapped
  auto* rec2 = icon->addComponent<Recorder>();
  rec2->label = "i";
  rec2->link = outside;  // outside: kept
  // Drops the entries written by the template's own recorders, so the log below holds only what
  // instantiate causes.
  lifecycleLog().clear();

  GameObject* parent = GameObject::create("list", *stage);
  GameObject* copy = instantiate(*templ, parent);
  EXPECT_EQ(copy->name(), "template(Clone)");
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_EQ(copy->tag(), "Item");
  EXPECT_EQ(copy->transform().sizeDelta(), Vec2(30, 40));
  EXPECT_EQ(copy->transform().localEulerAngles(), Vec3(0, 180, 0));
  ASSERT_EQ(copy->childCount(), 2u);
  EXPECT_EQ(copy->child(0)->name(), "icon");
  // The clone takes over each object's own active flag, so the copy of hidden starts switched off.
  EXPECT_FALSE(copy->child(1)->activeSelf());

  auto* copiedRec = copy->getComponent<Recorder>();
  ASSERT_NE(copiedRec, nullptr);
  EXPECT_NE(copiedRec, rec);
  EXPECT_EQ(copiedRec->label, "t");
  EXPECT_EQ(copiedRec->link.get(), copy->child(0));
  EXPECT_EQ(copy->child(0)->getComponent<Recorder>()->link.get(), outside);
  // The parent's component wakes before the child's, each awake followed directly by its onEnable.
  // The labels t and i, not the default r, show that the fields were copied before awake ran.
  EXPECT_THAT(lifecycleLog(), ElementsAre("t.awake", "t.onEnable", "i.awake", "i.onEnable"));

  // The original is untouched.
  EXPECT_EQ(rec->link.get(), icon);
  EXPECT_EQ(templ->childCount(), 2u);
}

TEST_F(GameObjectTest, FindByNameAndTagSeesOnlyActiveObjects) {
  GameObject* root = GameObject::create("root", *stage);
  GameObject* a = GameObject::create("bg", root);
  a->setTag("Finish");
  GameObject* b = GameObject::create("bg", root);
  b->setTag("Finish");
  // Both objects match, and the first sibling is returned. Once it is inactive the search passes
  // on to the second.
  EXPECT_EQ(findObject("bg"), a);
  a->setActive(false);
  EXPECT_EQ(findObject("bg"), b);
  EXPECT_EQ(GameObject::findWithTag("Finish"), b);
  // The inactive object still carries the tag but is left out, so the list holds one entry, not
  // two.
  EXPECT_EQ(GameObject::findGameObjectsWithTag("Finish").size(), 1u);
  EXPECT_EQ(findObject("nothing"), nullptr);
}

TEST_F(GameObjectTest, SendMessageReachesEveryComponentOfTheObject) {
  GameObject* ads = GameObject::create("ADManager", *stage);
  ads->addComponent<Recorder>("a");
  ads->addComponent<Recorder>("b");
  lifecycleLog().clear();
  findObject("ADManager")->sendMessage("Video_CallBack", "done");
  // The components receive the message in the order in which they were added.
  EXPECT_THAT(lifecycleLog(), ElementsAre("a.msg:Video_CallBack(done)", "b.msg:Video_CallBack(done)"));
}

}  // namespace
}  // namespace engine::test
