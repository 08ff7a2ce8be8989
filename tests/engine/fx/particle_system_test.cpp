// The particle system on the CPU: emission, shapes, motion, the over-lifetime modules, the
// mesh it draws, determinism under the seed, and the redraw it keeps asking for.

#include "engine/fx/particle_system.h"

#include "engine/base/random.h"
#include "engine/base/redraw.h"
#include "engine/gfx/draw_list.h"
#include "engine/scene/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_painter.h"
#include "scene_test_support.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace engine::test {
namespace {

// Checks the particle system by running it without a window: a test configures an emitter through
// the fixture, steps frames or calls emit and simulate, then reads the particles or the mesh built
// from them. The fixture puts a canvas on a 1080 x 1920 screen, and emitters are its children
// unless a parent is given. Tests about shape or motion set the emission rate to 0 and call emit,
// so the number and moment of births are known. Tests about timing let frames run instead, with 24
// frames counted as one second. Random values come from a shared generator, which matters where
// two runs or two emitters are compared.
class ParticleSystemTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Screen::setSize(1080, 1920);
    canvas = GameObject::create("Canvas", *stage);
    canvas->addComponent<Canvas>();
  }

  // An emitter configured on an inactive object, then activated (so it starts playing with
  // these settings).
  ParticleSystem* emitter(const std::function<void(ParticleSystem&)>& configure, GameObject* parent = nullptr) {
    GameObject* o = GameObject::create("emitter", parent ? parent : canvas);
    o->setActive(false);
    auto* ps = o->addComponent<ParticleSystem>();
    // Set before configure runs, so particles stay where they are born unless a test asks for
    // speed. Position checks rely on this.
    ps->main.startSpeed = 0;
    configure(*ps);
    o->setActive(true);
    return ps;
  }

  // Expected counts are worked out at 24 frames a second: 12 frames are half a second, and one
  // frame beyond a multiple of 24 is just past a whole second.
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  // The centre of the quad of particle i in screen pixels, from the mesh the painter uses.
  static Vec2 drawnCentre(const ParticleSystem& ps, std::size_t i) {
    // Four vertices belong to a drawn particle, and corners 0 and 2 lie opposite each other, so
    // their mean is the centre whatever the quad's turn. The index holds only while the particles
    // before i are visible, since an invisible one adds no vertices.
    MeshOut mesh;
    ps.populateMesh(mesh, ps.transform().worldMatrix(), Color::white());
    const Vertex* v = &mesh.vertices[i * 4];
    return (v[0].position + v[2].position) * 0.5f;
  }

  GameObject* canvas = nullptr;
};

// Copies the positions out, so they can still be compared after the emitter they came from is
// destroyed.
std::vector<Vec3> positions(const ParticleSystem& ps) {
  std::vector<Vec3> out;
  for (const auto& p : ps.particles()) out.push_back(p.position);
  return out;
}

// The order of creation matters here: the emitter under test is made directly after seeding,
// before the second emitter and the extra draws touch the shared generator. Exact equality then
// holds only if its later values do not depend on that generator.
TEST_F(ParticleSystemTest, SameSeedRepeatsAndOtherEmittersOrDrawsDoNotDisturbIt) {
  const auto configure = [](ParticleSystem& ps) {
    ps.main.startSpeed = MinMaxCurve(0.5f, 2.0f);
    ps.main.startLifetime = MinMaxCurve(1.0f, 3.0f);
    ps.emission.rateOverTime = 12;
  };
  Random::seed(42);
  ParticleSystem* alone = emitter(configure);
  frames(30);
  const std::vector<Vec3> first = positions(*alone);
  // About 15 particles are born in 30 frames (1.25 seconds at 12 a second), and those with short
  // lives may already be gone. The guard keeps the comparisons below from passing on nearly empty
  // lists.
  ASSERT_GT(first.size(), 5u);
  destroy(alone->gameObject());
  frame();

  Random::seed(42);
  ParticleSystem* again = emitter(configure);
  emitter([](ParticleSystem& ps) { ps.emission.rateOverTime = 40; ps.main.startSpeed = 3; });
  for (int i = 0; i < 30; ++i) {
    Random::value();  // the app drawing from the shared generator in between
    frame();
  }
  EXPECT_EQ(positions(*again), first);

  // A different seed must give different positions; otherwise the equality above could hold for a
  // system that ignores the seed.
  Random::seed(43);
  ParticleSystem* other = emitter(configure);
  frames(30);
  EXPECT_NE(positions(*other), first);
}

TEST_F(ParticleSystemTest, EmissionRateBurstsAndTheParticleCap) {
  struct Case {
    const char* name;
    std::function<void(ParticleSystem&)> configure;
    int frames, minimum, maximum;
  };
  // The frame counts sit close to the moments that matter. A burst at 0.5 seconds is due at frame
  // 12, so 11 frames (0.46 s) must show nothing and 13 (0.54 s) the full 7. A rate of 10 over 24
  // frames may give 9 or 10, because the last birth falls on the boundary and rounding decides it.
  const Case cases[] = {
      {"rate 10 for a second", [](ParticleSystem& ps) { ps.emission.rateOverTime = 10; }, 24, 9, 10},
      {"burst before its time", [](ParticleSystem& ps) {
         ps.emission.rateOverTime = 0;
         ps.emission.bursts.push_back({0.5f, 7});
       }, 11, 0, 0},
      {"burst after its time", [](ParticleSystem& ps) {
         ps.emission.rateOverTime = 0;
         ps.emission.bursts.push_back({0.5f, 7});
       }, 13, 7, 7},
      {"three cycles of a burst", [](ParticleSystem& ps) {
         // Fires at 0, 0.25 and 0.5 seconds with 4 particles each, so 12 are there after one
         // second and a fourth firing would show as 16.
         ps.emission.rateOverTime = 0;
         ps.emission.bursts.push_back({0, 4, 3, 0.25f});
       }, 24, 12, 12},
      {"burst that never fires", [](ParticleSystem& ps) {
         // The last value is the chance of firing. At 0 the burst stays silent although its time
         // has come.
         ps.emission.rateOverTime = 0;
         ps.emission.bursts.push_back({0, 4, 1, 0.01f, 0.0f});
       }, 24, 0, 0},
      {"cap of five", [](ParticleSystem& ps) {
         // The rate would give about 100 particles in the second; the cap holds the count at 5.
         ps.emission.rateOverTime = 100;
         ps.main.maxParticles = 5;
       }, 24, 5, 5},
      {"emission off", [](ParticleSystem& ps) {
         // Switching the module off must silence bursts as well as the rate, which is why a burst
         // due at once is added.
         ps.emission.enabled = false;
         ps.emission.bursts.push_back({0, 4});
       }, 24, 0, 0},
  };
  for (const Case& c : cases) {
    ParticleSystem* ps = emitter(c.configure);
    frames(c.frames);
    EXPECT_GE(ps->particleCount(), c.minimum) << c.name;
    EXPECT_LE(ps->particleCount(), c.maximum) << c.name;
    destroy(ps->gameObject());
    frame();
  }
}

TEST_F(ParticleSystemTest, ABurstRepeatsEveryLoopedCycle) {
  ParticleSystem* ps = emitter([](ParticleSystem& p) {
    p.main.duration = 1;
    // Longer than the whole run, so no particle dies and the count is the sum of the bursts.
    p.main.startLifetime = 10;
    p.emission.rateOverTime = 0;
    p.emission.bursts.push_back({0, 3});
  });
  // 73 frames reach 3.04 seconds. The extra frame carries the system over the 3 second boundary,
  // where the fourth burst is due.
  frames(24 * 3 + 1);
  EXPECT_EQ(ps->particleCount(), 12);  // cycles starting at 0, 1, 2 and 3 seconds
}

TEST_F(ParticleSystemTest, AFinishedSystemStopsAskingForFrames) {
  // The count is shared by the whole program, so the test compares against its value before the
  // emitter existed.
  const int before = Redraw::animatingCount();
  ParticleSystem* ps = emitter([](ParticleSystem& p) {
    p.main.duration = 1;
    p.main.looping = false;
    p.main.startLifetime = 0.5f;
    p.emission.rateOverTime = 20;
  });
  // Half a second in, the one second cycle is still running and the system counts as one animating
  // source.
  frames(12);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_GT(ps->particleCount(), 0);
  EXPECT_EQ(Redraw::animatingCount(), before + 1);
  frames(13);  // past the cycle: no more particles are born
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isAlive());
  // Drops requests made so far, so the one checked at the end must come from the frames in which
  // the system finishes.
  Redraw::clear();
  // This makes 39 frames, 1.63 seconds. A particle born at the very end of the cycle, at 1 second,
  // dies at 1.5.
  frames(14);  // and the last ones have died
  EXPECT_FALSE(ps->isAlive());
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(Redraw::animatingCount(), before);
  EXPECT_TRUE(Redraw::requested());  // one more frame clears the last particles away
}

// No frame runs in this test, so the warm system's particles must come from its activation. A
// cycle of 2 seconds at 10 a second gives 20, or 19 if the last birth falls beyond the boundary,
// and none has died because they live for 4 seconds.
TEST_F(ParticleSystemTest, PrewarmStartsAsIfOneCycleHadRun) {
  const auto configure = [](bool prewarm) {
    return [prewarm](ParticleSystem& ps) {
      ps.main.duration = 2;
      ps.main.startLifetime = 4;
      ps.main.prewarm = prewarm;
      ps.emission.rateOverTime = 10;
    };
  };
  ParticleSystem* cold = emitter(configure(false));
  ParticleSystem* warm = emitter(configure(true));
  EXPECT_EQ(cold->particleCount(), 0);
  EXPECT_GE(warm->particleCount(), 19);
  EXPECT_LE(warm->particleCount(), 20);
  // The oldest particle must be nearly a whole cycle old, which shows the births are spread over
  // the 2 seconds and not made in one go at the start.
  float oldest = 0;
  for (const auto& p : warm->particles()) oldest = std::max(oldest, p.age);
  EXPECT_GT(oldest, 1.8f);
  EXPECT_NEAR(warm->time(), 0, 1e-6f);  // the visible cycle starts from its beginning
}

TEST_F(ParticleSystemTest, ShapesEmitFromAndAlongTheirAxes) {
  struct Case {
    const char* name;
    std::function<void(ParticleSystem::ShapeModule&)> shape;
    std::function<bool(Vec3)> position;
    std::function<bool(Vec3)> direction;
  };
  // Directions are compared as whole vectors, which works because a start speed of 1 makes the
  // velocity a unit vector.
  const auto near = [](Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-4f; };
  // A case that sets no shape type uses the default cone. The rectangle is one unit wide before
  // scaling, so a scale of 5 gives -2.5 to 2.5. Turning it by -90 degrees about x lays its area in
  // the x-z plane and points its forward z axis up along y. With the shape disabled, its position
  // of 9, 9, 9 must be ignored.
  const Case cases[] = {
      {"edge", [](auto& s) { s.shapeType = ParticleSystem::ShapeType::Edge; s.radius = 2; },
       [](Vec3 p) { return std::abs(p.x) <= 2 && p.y == 0 && p.z == 0; },
       [&](Vec3 d) { return near(d, {0, 1, 0}); }},
      {"cone rim, no opening", [](auto& s) { s.radius = 2; s.radiusThickness = 0; s.angle = 0; },
       [](Vec3 p) { return std::abs(std::hypot(p.x, p.y) - 2) < 1e-4f && p.z == 0; },
       [&](Vec3 d) { return near(d, {0, 0, 1}); }},
      {"rectangle scaled", [](auto& s) { s.shapeType = ParticleSystem::ShapeType::Rectangle; s.scale = {5, 5, 1}; },
       [](Vec3 p) { return std::abs(p.x) <= 2.5f && std::abs(p.y) <= 2.5f && p.z == 0; },
       [&](Vec3 d) { return near(d, {0, 0, 1}); }},
      {"rectangle turned up", [](auto& s) { s.shapeType = ParticleSystem::ShapeType::Rectangle; s.rotation = {-90, 0, 0}; },
       [](Vec3 p) { return std::abs(p.x) <= 0.5f && std::abs(p.z) <= 0.5f && std::abs(p.y) < 1e-5f; },
       [&](Vec3 d) { return near(d, {0, 1, 0}); }},
      {"shape moved", [](auto& s) { s.enabled = false; s.position = {9, 9, 9}; },
       [](Vec3 p) { return p == Vec3(0); },
       [&](Vec3 d) { return near(d, {0, 0, 1}); }},
  };
  for (const Case& c : cases) {
    ParticleSystem* ps = emitter([&](ParticleSystem& p) {
      p.emission.rateOverTime = 0;
      p.main.startSpeed = 1;
      c.shape(p.shape);
    });
    // No frame follows, so the particles are still at their birth positions.
    ps->emit(50);
    ASSERT_EQ(ps->particleCount(), 50) << c.name;
    for (const auto& p : ps->particles()) {
      EXPECT_TRUE(c.position(p.position)) << c.name << ": at " << p.position.x << ", " << p.position.y << ", " << p.position.z;
      EXPECT_TRUE(c.direction(p.velocity)) << c.name << ": moving " << p.velocity.x << ", " << p.velocity.y << ", " << p.velocity.z;
    }
    destroy(ps->gameObject());
    frame();
  }
}

TEST_F(ParticleSystemTest, AConeOpensWithTheDistanceFromItsAxis) {
  ParticleSystem* ps = emitter([](ParticleSystem& p) {
    p.emission.rateOverTime = 0;
    p.main.startSpeed = 1;
    p.shape.radius = 2;
    p.shape.angle = 30;
  });
  ps->emit(40);
  for (const auto& p : ps->particles()) {
    // With radius 2 and angle 30, a particle born 1 unit from the axis has fraction 0.5 and must
    // lean 15 degrees; one on the rim leans the full 30.
    const float fraction = std::hypot(p.position.x, p.position.y) / 2;
    // The speed is 1, so z is the cosine of the tilt. Rounding can push it slightly above 1, where
    // acos would give NaN, hence the clamp.
    const float tilt = glm::degrees(std::acos(std::clamp(p.velocity.z, -1.0f, 1.0f)));
    EXPECT_NEAR(tilt, 30 * fraction, 1e-2f);
    // Outwards, in the direction of the point from the axis.
    EXPECT_GE(p.velocity.x * p.position.x + p.velocity.y * p.position.y, -1e-5f);
  }
}

TEST_F(ParticleSystemTest, GravityPullsDownTheScreenWhateverTheEmittersTurn) {
  ParticleSystem* ps = emitter([](ParticleSystem& p) {
    p.emission.rateOverTime = 0;
    p.main.gravityModifier = 1;
    p.main.startLifetime = 10;
    p.shape.enabled = false;
  });
  ps->transform().setLocalEulerAngles({90, 0, 0});  // the falling recipes' turn
  ps->emit(1);
  // Measured on the screen and not from particle positions, because those are in the emitter's
  // axes, which are turned here.
  const Vec2 start = drawnCentre(*ps, 0);
  frames(24);
  const Vec2 fallen = drawnCentre(*ps, 0);
  // Stepped at 24 frames a second the fall is 9.81 · (1/24)² · (1 + ... + 24) units.
  const float units = 9.81f / (24.0f * 24.0f) * 300.0f;
  // The sum 1 + ... + 24 is 300, giving 5.11 units or 981 pixels at 192 a unit. The continuous
  // formula, half of 9.81, would be about 39 pixels less, so the tolerance also pins down the step
  // order: speed first, then position.
  EXPECT_NEAR(fallen.x, start.x, 1e-2f);
  EXPECT_NEAR(start.y - fallen.y, units * ParticleSystem::kDefaultPixelsPerUnit, 0.5f);
}

TEST_F(ParticleSystemTest, VelocityOverLifetimeMovesAlongTheEmittersAxes) {
  ParticleSystem* ps = emitter([](ParticleSystem& p) {
    p.emission.rateOverTime = 0;
    p.main.startLifetime = 10;
    p.velocityOverLifetime.enabled = true;
    p.velocityOverLifetime.x = MinMaxCurve(0.25f, -0.25f);
    p.shape.enabled = false;
  });
  ps->emit(30);
  ps->simulate(2);
  float spread = 0;
  for (const auto& p : ps->particles()) {
    // The fastest particle covers 0.25 units a second for 2 seconds, so 0.5 is the limit on either
    // side.
    EXPECT_LE(std::abs(p.position.x), 0.5f + 1e-4f);
    EXPECT_EQ(p.position.y, 0);
    spread = std::max(spread, std::abs(p.position.x));
  }
  // If the speed were drawn anew at each step, the steps would largely cancel out and the
  // particles would stay near 0.
  EXPECT_GT(spread, 0.3f);  // each particle keeps its own random speed
}

TEST_F(ParticleSystemTest, OneQuadPerParticleInOneDrawWithTheMaterialsTexture) {
  const TexturePtr flake = Texture::create(ImageData{2, 2, std::vector<std::uint8_t>(16, 255)}, "flake");
  auto material = Material::create(nullptr);
  material->setTexture("_MainTex", flake);
  ParticleSystem* ps = emitter([&](ParticleSystem& p) {
    p.emission.rateOverTime = 0;
    p.main.startSize = 0.5f;
    p.main.startColor = Color(1, 0, 0, 0.5f);
    p.shape.enabled = false;
    p.setMaterial(material);
    p.setColor(Color(1, 1, 1, 0.5f));
  });
  ps->transform().setAnchoredPosition({100, 200});
  ps->emit(3);
  DrawList list;
  CanvasPainter::paint(list, 1080, 1920);
  // Three particles share one command: 6 indices and 4 vertices each give 18 and 12.
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_EQ(list.commands()[0].texture, flake.get());
  EXPECT_EQ(list.commands()[0].indexCount, 18u);
  ASSERT_EQ(list.vertices().size(), 12u);
  const Vertex* v = list.vertices().data();
  // The canvas centre is 540, 960 and the offset 100, 200, so the emitter is at 640, 1160. Half of
  // a 96 pixel quad is 48.
  EXPECT_NEAR(v[0].position.x, 640 - 48, 1e-3f);  // 0.5 units of 192 pixels, centred on the emitter
  EXPECT_NEAR(v[2].position.y, 1160 + 48, 1e-3f);
  EXPECT_EQ(v[0].uv, Vec2(0, 0));
  EXPECT_EQ(v[2].uv, Vec2(1, 1));
  EXPECT_EQ(v[0].color[0], 255);
  EXPECT_EQ(v[0].color[1], 0);
  // 0.5 times 0.5 is 0.25, and 255 times that is 63.75, rounded to 64.
  EXPECT_EQ(v[0].color[3], 64);  // the start colour's alpha times the system's colour

  ps->setMaterial(nullptr);
  EXPECT_EQ(ps->mainTexture(), ParticleSystem::defaultTexture().get());
}

TEST_F(ParticleSystemTest, ATurnedEmitterOnAScaledCanvasStillDrawsSquareParticles) {
  // At 540 x 960 the canvas is scaled by a half in x and y but not in z; the emitter's turn
  // about x must not bring that z into the particles' size.
  Screen::setSize(540, 960);
  // No frame runs after the size change, so the canvas is laid out by hand to take on the half
  // scale.
  canvas->getComponent<Canvas>()->layout(540, 960);
  ParticleSystem* ps = emitter([](ParticleSystem& p) {
    p.emission.rateOverTime = 0;
    p.main.startSize = 1;
    p.shape.enabled = false;
  });
  ps->transform().setLocalEulerAngles({90, 0, 0});
  ps->transform().setLocalScale({2, 2, 2});
  ps->emit(1);
  MeshOut mesh;
  ps->populateMesh(mesh, ps->transform().worldMatrix(), Color::white());
  ASSERT_EQ(mesh.vertices.size(), 4u);
  const Vec2 diagonal = mesh.vertices[2].position - mesh.vertices[0].position;
  // If the unscaled z came in through the turn, the height would be 384 instead.
  EXPECT_NEAR(diagonal.x, 192, 1e-3f);  // 1 unit of 192 pixels, times 2, on a half-size canvas
  EXPECT_NEAR(diagonal.y, 192, 1e-3f);
}

TEST_F(ParticleSystemTest, ColourSizeAndRotationOverLifetime) {
  ParticleSystem* ps = emitter([](ParticleSystem& p) {
    p.emission.rateOverTime = 0;
    p.main.startLifetime = 1;
    p.main.startRotation = std::numbers::pi_v<float> / 2;
    p.shape.enabled = false;
    p.colorOverLifetime.enabled = true;
    // Opacity keys are value, then time: nothing until 0.4 of the life, full at 0.89, nothing
    // again at 1. At 0.6 that is 0.2 / 0.49, about 0.41.
    p.colorOverLifetime.color = Gradient({{Color::white(), 0}}, {{0, 0.4f}, {1, 0.89f}, {0, 1}});
    p.sizeOverLifetime.enabled = true;  // grows from nothing to the start size
  });
  // Set after activation but before emit, which is early enough because no particle has been born
  // yet.
  ps->main.startSize3D = true;
  ps->main.startSizeX = 1;
  ps->main.startSizeY = 0.5f;
  ps->emit(1);
  MeshOut mesh;
  ps->populateMesh(mesh, Mat4(1.0f), Color::white());
  EXPECT_TRUE(mesh.vertices.empty());  // invisible at birth: opacity 0 and size 0

  ps->simulate(0.6f);
  mesh.clear();
  ps->populateMesh(mesh, Mat4(1.0f), Color::white());
  ASSERT_EQ(mesh.vertices.size(), 4u);
  // The real age is read back, so the expected values do not depend on the simulated steps adding
  // up to exactly 0.6. The lifetime is 1 second, so the age is also the fraction of life.
  const float life = ps->particles()[0].age;
  EXPECT_NEAR(mesh.vertices[0].color[3], std::lround(255 * (life - 0.4f) / 0.49f), 1);
  // A quarter turn: the quad is 0.5 · 192 · life wide and 192 · life high, turned.
  const Vec2 diagonal = mesh.vertices[2].position - mesh.vertices[0].position;
  EXPECT_NEAR(std::abs(diagonal.x), 0.5f * 192 * life, 0.05f);
  EXPECT_NEAR(std::abs(diagonal.y), 1.0f * 192 * life, 0.05f);
  // The checks above ignore signs and would accept a turn either way; this one settles that it is
  // counterclockwise.
  EXPECT_LT(diagonal.x, 0);  // the top right corner turned to the top left
}

TEST_F(ParticleSystemTest, StopClearPlayAndDisable) {
  ParticleSystem* ps = emitter([](ParticleSystem& p) {
    p.emission.rateOverTime = 24;
    // Longer than the whole test, so a change in the count can only come from births or the clear.
    p.main.startLifetime = 10;
  });
  frames(12);
  const int alive = ps->particleCount();
  ASSERT_GT(alive, 0);
  ps->stop();
  frames(12);
  EXPECT_EQ(ps->particleCount(), alive);  // no new ones, the old ones live on
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isAlive());
  ps->play();
  // At 24 particles a second one frame is enough for a new birth.
  frames(1);
  EXPECT_GT(ps->particleCount(), alive);

  ps->setEnabled(false);
  const float age = ps->particles()[0].age;
  frames(5);
  EXPECT_EQ(ps->particles()[0].age, age);  // a disabled system stands still
  ps->setEnabled(true);
  // Unlike the plain stop above, this also removes the living particles, so the system is no
  // longer alive.
  ps->stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleSystemTest, ACopyDrawsItsOwnRandomValues) {
  ParticleSystem* ps = emitter([](ParticleSystem& p) {
    p.emission.rateOverTime = 0;
    p.main.startSpeed = MinMaxCurve(0, 10);
  });
  GameObject* copy = instantiate(*ps->gameObject(), canvas);
  auto* twin = copy->getComponent<ParticleSystem>();
  // Both emit the same number by hand, so particle 0 of one is compared with particle 0 of the
  // other at the same point of their sequences.
  ps->emit(5);
  twin->emit(5);
  EXPECT_NE(ps->particles()[0].velocity, twin->particles()[0].velocity);
}

}  // namespace
}  // namespace engine::test
