// Scene "master": the children that the menu and the option panels address by position.

#include "tests/src/dressup/panel_fixture.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"

using namespace engine;

namespace {

using MasterSceneTest = PanelFixture;

TEST_F(MasterSceneTest, ChildrenSitWhereTheyAreAddressed) {
  GameObject* root = panel->parent();
  ASSERT_NE(root->getComponent<CanvasGroup>(), nullptr);
  EXPECT_EQ(root->getComponent<CanvasGroup>()->alpha(), 0.0f);  // hidden until opened
  EXPECT_NE(panel->getComponent<Image>(), nullptr);

  const char* names[] = {"cancel", "done", "picker", "sliders", "remove"};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(panel->child(i)->name(), names[i]) << i;
  EXPECT_NE(panel->child(0)->getComponent<Button>(), nullptr);
  EXPECT_NE(panel->child(1)->getComponent<Button>(), nullptr);

  // The picker: hue, saturation and brightness sliders bound to its handlers.
  for (int i = 0; i < 3; ++i) {
    Slider* s = cpa->slider(i);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->minValue(), 0.0f);
    EXPECT_EQ(s->maxValue(), 1.0f);
    EXPECT_EQ(s->onValueChanged.persistentListenerCount(), 1u);
  }
  EXPECT_TRUE(cpa->img);
  EXPECT_TRUE(cpa->satu);
  ASSERT_TRUE(cpa->satu->sprite());  // drawn at start
  EXPECT_EQ(cpa->satu->sprite()->texture->width(), 256);

  // The sliders group: two sliders, each with its handle icon as child 1.
  GameObject* sliders = panel->child(3);
  ASSERT_GE(sliders->childCount(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    Slider* s = sliders->child(i)->getComponent<Slider>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->handleRect(), sliders->child(i)->child(1));
    EXPECT_NE(s->handleRect()->getComponent<Image>(), nullptr);
  }

  // The remove group: its own fade group, the remove button with its label, the opacity
  // slider and the toggle bar.
  GameObject* remove = removeGroup();
  ASSERT_NE(remove->getComponent<CanvasGroup>(), nullptr);
  EXPECT_NE(remove->child(0)->getComponent<Button>(), nullptr);
  EXPECT_EQ(remove->child(0)->child(0)->getComponent<Label>()->text(), "remove");
  EXPECT_NE(remove->child(1)->getComponent<Slider>(), nullptr);
  EXPECT_NE(bar(), nullptr);
  EXPECT_EQ(cpa->getLeftRight(), bar());
}

}  // namespace
