#include "engine/scene/rect_transform.h"

#include "scene_test_support.h"

namespace engine::test {
namespace {

class RectTransformTest : public SceneTest {
 protected:
  // A 1000 x 2000 root with its pivot at the centre, drawn at (500, 1000).
  GameObject* makeRoot() {
    GameObject* root = GameObject::create("root", *stage);
    root->transform().setSizeDelta({1000, 2000});
    root->transform().setAnchoredPosition({500, 1000});
    return root;
  }
};

Vec2 worldXY(const RectTransform& t, Vec2 local) {
  return Vec2(t.worldMatrix() * Vec4(local, 0, 1));
}

TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
  struct Case {
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vec2 expectedSize, expectedPivotWorld;
  };
  const Case cases[] = {
      // Centre anchors: the pivot sits at the parent's centre plus the anchored position.
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {100, 50}, {510, 1020}},
      // Bottom-left anchor, pivot bottom-left.
      {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {0, 0}, {100, 50}, {0, 0}},
      // Stretched horizontally with a negative size delta (margins of 50 each side).
      {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-100, 40}, {0, 0}, {900, 40}, {500, 1000}},
      // Stretched both ways, pivot top right: the reference point is the anchors' top right.
      {{0, 0}, {1, 1}, {1, 1}, {0, 0}, {-5, -5}, {1000, 2000}, {995, 1995}},
      // Anchored at the top with pivot at the top: hangs from the parent's top edge.
      {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {200, 100}, {0, -30}, {200, 100}, {500, 1970}},
  };
  GameObject* root = makeRoot();
  for (const Case& c : cases) {
    GameObject* child = GameObject::create("c", root);
    RectTransform& t = child->transform();
    t.setAnchors(c.anchorMin, c.anchorMax);
    t.setPivot(c.pivot);
    t.setSizeDelta(c.sizeDelta);
    t.setAnchoredPosition(c.anchoredPosition);
    EXPECT_NEAR(t.size().x, c.expectedSize.x, 1e-3);
    EXPECT_NEAR(t.size().y, c.expectedSize.y, 1e-3);
    EXPECT_NEAR(t.position().x, c.expectedPivotWorld.x, 1e-3);
    EXPECT_NEAR(t.position().y, c.expectedPivotWorld.y, 1e-3);
    const Rect r = t.rect();
    EXPECT_NEAR(r.x, -c.pivot.x * c.expectedSize.x, 1e-3);
    EXPECT_NEAR(r.y, -c.pivot.y * c.expectedSize.y, 1e-3);
  }
}

TEST_F(RectTransformTest, TurnAboutYMirrorsAndForeshortens) {
  GameObject* root = makeRoot();
  GameObject* child = GameObject::create("eye", root);
  child->transform().setSizeDelta({200, 100});

  child->transform().setLocalEulerAngles({0, 180, 0});
  // The right edge of the rectangle lands on the left of the pivot: a mirror image.
  EXPECT_NEAR(worldXY(child->transform(), {100, 0}).x, 400, 1e-3);
  EXPECT_NEAR(worldXY(child->transform(), {0, 50}).y, 1050, 1e-3);

  child->transform().setLocalEulerAngles({0, 60, 0});
  Vec3 corners[4];
  child->transform().worldCorners(corners);
  EXPECT_NEAR(corners[2].x - corners[1].x, 100, 1e-3);  // half of 200
  EXPECT_NEAR(corners[1].y - corners[0].y, 100, 1e-3);  // height untouched

  child->transform().setLocalEulerAngles({60, 0, 0});
  child->transform().worldCorners(corners);
  EXPECT_NEAR(corners[1].y - corners[0].y, 50, 1e-3);  // x turn halves the height
}

TEST_F(RectTransformTest, EulerOrderIsZThenXThenY) {
  // With z = 90 then y = 180: z turns +x to +y, the y turn leaves +y alone.
  const Vec4 x = RectTransform::rotationMatrix({0, 180, 90}) * Vec4(1, 0, 0, 0);
  EXPECT_NEAR(x.x, 0, 1e-5);
  EXPECT_NEAR(x.y, 1, 1e-5);
  // Applied the other way round (y first) the result would be -y.
  const Vec4 zx = RectTransform::rotationMatrix({90, 0, 90}) * Vec4(1, 0, 0, 0);
  // z: +x -> +y; x: +y -> +z.
  EXPECT_NEAR(zx.z, 1, 1e-5);
}

TEST_F(RectTransformTest, NestedRotationAndScaleCompose) {
  GameObject* root = makeRoot();
  GameObject* head = GameObject::create("head", root);
  head->transform().setLocalEulerAngles({0, 0, 90});
  head->transform().setLocalScale({2, 2, 1});
  GameObject* nose = GameObject::create("nose", head);
  nose->transform().setAnchoredPosition({10, 0});
  // 10 along the head's x, scaled by 2 and turned 90 degrees: 20 straight up.
  EXPECT_NEAR(nose->transform().position().x, 500, 1e-3);
  EXPECT_NEAR(nose->transform().position().y, 1020, 1e-3);

  nose->transform().setPosition({530, 1000, 0});
  EXPECT_NEAR(nose->transform().anchoredPosition().x, 0, 1e-3);
  EXPECT_NEAR(nose->transform().anchoredPosition().y, -15, 1e-3);
}

TEST_F(RectTransformTest, RootFrameDrivesSizeOfChildren) {
  GameObject* canvas = GameObject::create("canvas", *stage);
  canvas->transform().setRootFrame(glm::scale(glm::translate(Mat4(1), Vec3(270, 480, 0)), Vec3(0.5f, 0.5f, 1)), {1080, 1920});
  GameObject* full = GameObject::create("full", canvas);
  full->transform().setAnchors({0, 0}, {1, 1});
  full->transform().setSizeDelta({0, 0});
  Vec3 corners[4];
  full->transform().worldCorners(corners);
  EXPECT_NEAR(corners[0].x, 0, 1e-3);
  EXPECT_NEAR(corners[0].y, 0, 1e-3);
  EXPECT_NEAR(corners[2].x, 540, 1e-3);
  EXPECT_NEAR(corners[2].y, 960, 1e-3);

  full->transform().setSizeWithCurrentAnchors(0, 100);
  EXPECT_NEAR(full->transform().size().x, 100, 1e-3);
}

}  // namespace
}  // namespace engine::test
