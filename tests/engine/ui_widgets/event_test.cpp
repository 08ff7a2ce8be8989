/*
 * Checks the listener lists behind widget events: which listeners survive a clear, what happens
 * when the list changes during an invoke, and how a throwing listener is contained. Scene-bound
 * (persistent) listeners and those added by code are kept apart, and the last test shows why:
 * copying a widget carries over the first kind, aimed at the copy's own components, and drops the
 * second.
 */
#include "engine/ui/event.h"

#include "engine/ui/button.h"
#include "widget_test_support.h"

#include <stdexcept>

namespace engine::test {
namespace {

using EventTest = WidgetTest;

TEST_F(EventTest, RemoveAllListenersKeepsTheSceneBoundOnes) {
  Event<int> e;
  std::vector<std::string> calls;
  e.addPersistentListener([&](int v) { calls.push_back("scene " + std::to_string(v)); });
  e.addListener([&](int v) { calls.push_back("code " + std::to_string(v)); });
  e.invoke(1);
  e.removeAllListeners();
  e.invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"scene 1", "code 1", "scene 2"}));
  // This count covers listeners added by code only; the scene-bound one has its own counter.
  EXPECT_EQ(e.listenerCount(), 0u);
  EXPECT_EQ(e.persistentListenerCount(), 1u);
}

TEST_F(EventTest, ListenersChangedWhileInvokedTakeEffectAtTheNextInvoke) {
  // A cancel handler that clears the list must not cut off the handlers added after it.
  Event<> e;
  std::vector<std::string> calls;
  e.addListener([&] {
    calls.push_back("clear");
    // The running invoke still calls the listeners it started with, so "after" is heard once more,
    // and "added" waits for the next invoke.
    e.removeAllListeners();
    e.addListener([&] { calls.push_back("added"); });
  });
  e.addListener([&] { calls.push_back("after"); });
  e.invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"clear", "after"}));
  calls.clear();
  e.invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"added"}));

  // A listener that removes itself by id runs once.
  Event<> once;
  int runs = 0;
  // Declared ahead of the lambda, which captures it by reference and so reads the id assigned
  // after addListener returns.
  ListenerId id = 0;
  id = once.addListener([&] {
    ++runs;
    once.removeListener(id);
  });
  once.invoke();
  once.invoke();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(once.removeListener(id));
}

TEST_F(EventTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
  Event<> e;
  int after = 0;
  e.addListener([] { throw std::runtime_error("boom"); });
  e.addListener([&] { ++after; });
  // If the exception left invoke, it would fail this test and the counter would stay at 0.
  e.invoke();
  EXPECT_EQ(after, 1);
}

TEST_F(EventTest, CopiesKeepSceneBoundListenersPointedAtTheCopiedTargets) {
  // A button whose scene-bound click colours its own image: the copy colours the copy's.
  GameObject* original = box("button", {0, 0}, {100, 100});
  auto* button = original->addComponent<Button>();
  Image* image = original->getComponent<Image>();
  // The lambda takes its target as a parameter and captures nothing; a captured image pointer
  // would still point at the original after copying.
  button->onClick.addPersistentListener<Image>(image, [](Image& target) { target.setColor(Color::black()); });
  int codeCalls = 0;
  button->onClick.addListener([&] { ++codeCalls; });

  GameObject* copy = instantiate(*original, canvasObject);
  copy->getComponent<Button>()->onClick.invoke();
  EXPECT_EQ(copy->getComponent<Image>()->color(), Color::black());
  EXPECT_EQ(image->color(), Color::white());
  EXPECT_EQ(codeCalls, 0) << "listeners added by code are not copied";

  // A target that is gone is skipped.
  destroy(copy->getComponent<Image>());
  // Lets the destruction finish, so the following invoke meets a target that is really gone.
  step();
  copy->getComponent<Button>()->onClick.invoke();
  // With its own target gone, the copy's listener must not fall back to the original's image.
  EXPECT_EQ(image->color(), Color::white());
}

}  // namespace
}  // namespace engine::test
