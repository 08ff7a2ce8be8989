/*
 * Checks how layout groups size and place their children and how a size fitter resizes a group to
 * match them. A test builds a group under the fixture's canvas, sets its fields, adds children and
 * then calls LayoutRebuilder::run(). Rectangles are read only after that pass, because it is what
 * applies the settings. The placement tables go through placed() and expectRect(), which work from
 * the group's upper-left corner, so expected numbers follow by hand from padding, spacing and
 * sizes.
 */
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/linear_layout_group.h"
#include "widget_test_support.h"

namespace engine::test {
namespace {

class LayoutTest : public WidgetTest {
 protected:
  // The group hangs under the canvas that is current at the call, so a loop that repeats SetUp()
  // must do so before calling this.
  GameObject* parent(Vec2 size) {
    GameObject* p = GameObject::create("group", canvasObject);
    p->transform().setSizeDelta(size);
    return p;
  }
  // The child's own size of 80 x 30 differs from the preferred sizes the tests pass, so a result
  // tells which of the two the group used.
  static GameObject* child(GameObject* p, Vec2 preferred, Vec2 min = {-1, -1}) {
    GameObject* c = GameObject::create("child", p);
    c->transform().setSizeDelta({80, 30});
    auto* e = c->addComponent<LayoutElement>();
    e->preferredWidth = preferred.x;
    e->preferredHeight = preferred.y;
    e->minWidth = min.x;
    e->minHeight = min.y;
    return c;
  }
  // The child's rectangle measured from its parent's upper-left corner, y downwards.
  static Rect placed(const GameObject& c) {
    // Corner 0 is the lower left, 1 the upper left and 2 the upper right. World y points up, so
    // the child's top is subtracted from the parent's: tops at 200 and 180 give a y of 20.
    Vec3 pc[4], cc[4];
    c.parent()->transform().worldCorners(pc);
    c.transform().worldCorners(cc);
    return {cc[1].x - pc[1].x, pc[1].y - cc[1].y, cc[2].x - cc[1].x, cc[1].y - cc[0].y};
  }
};

// These checks do not abort, so one wrong side still lets the other sides and later cases report.
// The message carries the case and child because all cases share the same lines.
void expectRect(const Rect& got, const Rect& want, const char* what, int index) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what << " child " << index;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what << " child " << index;
  EXPECT_NEAR(got.width, want.width, 0.01f) << what << " child " << index;
  EXPECT_NEAR(got.height, want.height, 0.01f) << what << " child " << index;
}

TEST_F(LayoutTest, GridPlacesCellsByConstraintCornerAxisAndAlignment) {
  using G = GridLayoutGroup;
  // With three columns child 4 is in column 1, row 1: x is 10 + 110 = 120 and y is 20 + 55 = 75.
  // Flexible has 480 inside the padding: four cells take 430, five would take 540. Centred, the
  // 320 x 160 block leaves 160 x 200 of the inner 480 x 360, and half of that goes before it: 10 +
  // 80 = 90 and 20 + 100 = 120.
  struct Case {
    const char* what;
    G::Constraint constraint;
    int count;
    G::Corner corner;
    G::Axis axis;
    ChildAlignment align;
    Vec2 first, fifth, last;  // upper-left corners of children 0, 4 and 6
  };
  // Seven 100 x 50 cells, 10 x 5 apart, in 500 x 400 with padding 10 left and right, 20 top
  // and bottom.
  const Case cases[] = {
      {"three columns", G::Constraint::FixedColumnCount, 3, G::Corner::UpperLeft, G::Axis::Horizontal,
       ChildAlignment::UpperLeft, {10, 20}, {120, 75}, {10, 130}},
      {"two rows make four columns", G::Constraint::FixedRowCount, 2, G::Corner::UpperLeft, G::Axis::Horizontal,
       ChildAlignment::UpperLeft, {10, 20}, {10, 75}, {230, 75}},
      {"flexible fits four in the width", G::Constraint::Flexible, 1, G::Corner::UpperLeft, G::Axis::Horizontal,
       ChildAlignment::UpperLeft, {10, 20}, {10, 75}, {230, 75}},
      {"from the upper right", G::Constraint::FixedColumnCount, 3, G::Corner::UpperRight, G::Axis::Horizontal,
       ChildAlignment::UpperLeft, {230, 20}, {120, 75}, {230, 130}},
      {"from the lower left", G::Constraint::FixedColumnCount, 3, G::Corner::LowerLeft, G::Axis::Horizontal,
       ChildAlignment::UpperLeft, {10, 130}, {120, 75}, {10, 20}},
      {"column by column", G::Constraint::FixedColumnCount, 3, G::Corner::UpperLeft, G::Axis::Vertical,
       ChildAlignment::UpperLeft, {10, 20}, {120, 75}, {230, 20}},
      {"centred", G::Constraint::FixedColumnCount, 3, G::Corner::UpperLeft, G::Axis::Horizontal,
       ChildAlignment::MiddleCenter, {90, 120}, {200, 175}, {90, 230}},
  };
  for (const Case& c : cases) {
    // The framework has already run SetUp() once for the test; repeating it gives each case a new
    // canvas to build on.
    SetUp();
    GameObject* p = parent({500, 400});
    auto* g = p->addComponent<G>();
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    g->padding = {10, 10, 20, 20};
    g->constraint = c.constraint;
    g->constraintCount = c.count;
    g->startCorner = c.corner;
    g->startAxis = c.axis;
    g->childAlignment = c.align;
    // The cells are given no size, so the 100 x 50 checked below has to come from the grid.
    for (int i = 0; i < 7; ++i) GameObject::create("cell", p);
    LayoutRebuilder::run();
    expectRect(placed(*p->child(0)), {c.first.x, c.first.y, 100, 50}, c.what, 0);
    expectRect(placed(*p->child(4)), {c.fifth.x, c.fifth.y, 100, 50}, c.what, 4);
    expectRect(placed(*p->child(6)), {c.last.x, c.last.y, 100, 50}, c.what, 6);
  }
}

TEST_F(LayoutTest, GridReportsTheSizeItsCellsNeed) {
  // The height starts at 10, so the 160 expected below shows that the fitter changed it.
  GameObject* p = parent({500, 10});
  auto* g = p->addComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 5};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 3;
  for (int i = 0; i < 7; ++i) GameObject::create("cell", p);
  p->addComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  LayoutRebuilder::run();
  // Seven cells in three columns need three rows, 7 / 3 rounded up. Axis 0 is the width, and its
  // preferred size is 320 although the group was made 500 wide.
  EXPECT_FLOAT_EQ(p->transform().size().y, 3 * 50 + 2 * 5);
  EXPECT_FLOAT_EQ(g->totalPreferredSize(0), 3 * 100 + 2 * 10);
}

TEST_F(LayoutTest, LinearGroupsSizeAndPlaceChildren) {
  // Expanding: 600 less 20 padding and 40 spacing leaves 540 for 300 preferred, so each child
  // gains 240 / 3 = 80. Too narrow: 142.5 is left, 52.5 above the minimum total of 90; that is a
  // quarter of the 210 up to the preferred total, so the first child gets 30 + 70 * 0.25 = 47.5.
  struct Case {
    const char* what;
    bool vertical;
    Vec2 size;
    // Both flags apply along the group's direction: for a column they are written to the height
    // settings.
    bool controlWidth, forceExpandWidth;
    ChildAlignment align;
    Rect expected[3];
  };
  // Children prefer 100, 150 and 50 wide (40, 60, 20 high) and need at least 30 x 10; padding
  // 10 left and right, 5 top and bottom; 20 apart. Sizes across are controlled, not expanded.
  const Case cases[] = {
      {"preferred widths", false, {600, 100}, true, false, ChildAlignment::UpperLeft,
       {{10, 5, 100, 40}, {130, 5, 150, 60}, {300, 5, 50, 20}}},
      {"force expand shares the surplus", false, {600, 100}, true, true, ChildAlignment::UpperLeft,
       {{10, 5, 180, 40}, {210, 5, 230, 60}, {460, 5, 130, 20}}},
      {"own sizes, centred", false, {600, 100}, false, false, ChildAlignment::MiddleCenter,
       {{160, 30, 80, 40}, {260, 20, 80, 60}, {360, 40, 80, 20}}},
      {"too narrow: between minimum and preferred", false, {202.5f, 100}, true, false, ChildAlignment::UpperLeft,
       {{10, 5, 30 + 70 * 0.25f, 40}, {10 + 47.5f + 20, 5, 30 + 120 * 0.25f, 60}, {10 + 47.5f + 60 + 40, 5, 30 + 20 * 0.25f, 20}}},
      {"a column, right aligned", true, {300, 600}, true, false, ChildAlignment::UpperRight,
       {{190, 5, 100, 40}, {140, 65, 150, 60}, {240, 145, 50, 20}}},
  };
  const Vec2 preferred[3] = {{100, 40}, {150, 60}, {50, 20}};
  for (const Case& c : cases) {
    SetUp();
    GameObject* p = parent(c.size);
    // The two branches have different pointer types, so one is cast to the base for the
    // conditional to compile.
    LinearLayoutGroup* g = c.vertical ? static_cast<LinearLayoutGroup*>(p->addComponent<VerticalLayoutGroup>())
                                      : p->addComponent<HorizontalLayoutGroup>();
    g->padding = {10, 10, 5, 5};
    g->spacing = 20;
    g->childAlignment = c.align;
    g->childControlWidth = c.vertical ? true : c.controlWidth;
    g->childControlHeight = c.vertical ? c.controlWidth : true;
    g->childForceExpandWidth = c.vertical ? false : c.forceExpandWidth;
    g->childForceExpandHeight = c.vertical ? c.forceExpandWidth : false;
    // The own width of 80 counts only where the width is not controlled: three of them and two
    // gaps take 280 of 580, so the centred row starts at 10 + 150 = 160.
    for (const Vec2& pr : preferred) child(p, pr, {30, 10})->transform().setSizeDelta({80, c.vertical ? 30 : pr.y});
    LayoutRebuilder::run();
    for (int i = 0; i < 3; ++i) expectRect(placed(*p->child(static_cast<std::size_t>(i))), c.expected[i], c.what, i);
  }
}

TEST_F(LayoutTest, InactiveAndIgnoredChildrenAreLeftOutAndAStillLayoutChangesNothing) {
  GameObject* p = parent({400, 400});
  auto* g = p->addComponent<VerticalLayoutGroup>();
  // Spare height must not be shared out, or the last child's position would no longer depend only
  // on the children before it.
  g->childForceExpandHeight = false;
  child(p, {100, 50});
  child(p, {100, 50})->setActive(false);
  child(p, {100, 50})->getComponent<LayoutElement>()->ignoreLayout = true;
  GameObject* last = child(p, {100, 50});
  LayoutRebuilder::run();
  // Only the first child's 50 lies above; counting the inactive or the ignored one as well would
  // give 100 or more.
  EXPECT_FLOAT_EQ(placed(*last).y, 50);
  // Building and the first pass may have asked for a redraw, so the flag is cleared to observe the
  // second pass alone.
  Redraw::clear();
  LayoutRebuilder::run();
  EXPECT_FALSE(Redraw::requested()) << "a second pass over an unchanged layout writes nothing";
}

TEST_F(LayoutTest, AFitterGrowsAListWithItsTextLabels) {
  GameObject* content = parent({500, 10});
  auto* list = content->addComponent<VerticalLayoutGroup>();
  list->padding = {0, 0, 10, 10};
  list->spacing = 6;
  list->childForceExpandHeight = false;
  content->addComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  auto addLabel = [&](const std::string& text) {
    GameObject* o = GameObject::create("line", content);
    auto* l = o->addComponent<Label>();
    l->setFontSize(40);
    l->setText(text);
    return l;
  };
  Label* a = addLabel("One line");
  Label* b = addLabel("Two words\nand a second line");
  LayoutRebuilder::run();
  // Top padding, first label, one gap, second label, bottom padding. The label heights are
  // measured rather than written as numbers, so the sum does not depend on font metrics.
  const float expected = 10 + a->preferredHeight() + 6 + b->preferredHeight() + 10;
  EXPECT_GT(b->preferredHeight(), a->preferredHeight() * 1.5f);
  EXPECT_NEAR(content->transform().size().y, expected, 0.01f);
  EXPECT_NEAR(a->transform().size().x, 500, 0.01f) << "the column gives every line its width";
}

}  // namespace
}  // namespace engine::test
