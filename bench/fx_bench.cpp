// Frame time of the visual effects, headless at 1080 x 1920: every camera effect on at once
// (glitch, colour filter, threshold, bloom, colour ramp) over a canvas of pictures, and 200
// particles being simulated and drawn. Each frame is painted into a draw list and rendered,
// waiting for the GPU to finish.

#include "engine/base/engine_context.h"
#include "engine/fx/bloom_effect.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/ramp_effect.h"
#include "engine/fx/threshold_effect.h"
#include "engine/gfx/renderer.h"
#include "engine/platform/window.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/screen.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/image.h"
#include "src/effects/color_fx.h"
#include "src/effects/glitch.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

using namespace engine;

namespace {

// Window, screen, canvas painting and frame share this one size.
constexpr int kWidth = 1080, kHeight = 1920;

// The renderer is declared after the window and so is destroyed before it. A non-empty error means
// that the renderer must not be used: it may be null or only partly set up.
struct Gpu {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::string error;
};

// Sets up the window and renderer on the first call and keeps them until the process ends, so the
// frame benchmarks share one pair. A failure is kept as well: later callers get the same error
// without another try.
Gpu& gpu() {
  static Gpu g = [] {
    Gpu made;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    auto window = Window::create(options);
    if (!window) {
      made.error = window.error();
      return made;
    }
    made.window = std::move(window).value();
    made.renderer = std::make_unique<Renderer>();
    if (Status s = made.renderer->init(); !s) made.error = s.error();
    return made;
  }();
  return g;
}

// Builds the common scene, a camera and a canvas of 40 pictures, then lets extra add what one
// benchmark needs. extra runs last, so it receives a camera and canvas that are already filled.
// The scene callback holds its own copy of extra, not the reference.
void buildScene(const std::function<void(GameObject& camera, GameObject& canvas)>& extra) {
  EngineContext::current().reset();
  SceneManager::registerScene(0, "bench", [extra](Scene& scene) {
    GameObject* camera = GameObject::create("Main Camera", scene);
    camera->setTag("MainCamera");
    camera->addComponent<Camera>();
    GameObject* canvas = GameObject::create("Canvas", scene);
    canvas->addComponent<Canvas>();
    for (int i = 0; i < 40; ++i) {
      GameObject* o = GameObject::create("picture", canvas);
      o->transform().setSizeDelta({160.0f + (i % 5) * 40, 120.0f + (i % 7) * 30});
      // Picture 11, for example, is 200 x 240 and sits at 67 - 500 = -433 and 103 - 900 = -797.
      o->transform().setAnchoredPosition({static_cast<float>((i * 97) % 1000 - 500), static_cast<float>((i * 173) % 1800 - 900)});
      o->addComponent<Image>()->setColor(Color((i % 10) / 10.0f, (i % 7) / 7.0f, (i % 3) / 3.0f, 1));
    }
    extra(*camera, *canvas);
  });
  SceneManager::loadScene(0);
}

// One frame: the components' update (particles simulate), then paint and render.
void runFrames(benchmark::State& state) {
  // Needs a scene from buildScene already loaded, since the loop uses its main camera without a
  // null check.
  Gpu& g = gpu();
  if (!g.error.empty()) {
    state.SkipWithError(g.error.c_str());
    return;
  }
  Screen::setSize(kWidth, kHeight);
  DrawList list;
  FrameDescription frame;
  frame.width = kWidth;
  frame.height = kHeight;
  frame.drawList = &list;
  for (auto _ : state) {
    // Scene time moves by a fixed 1/24 per round however long the round took, so the simulated
    // work does not depend on the machine's speed.
    Time::advance(1.0f / 24);
    World::runUpdates();
    World::runLateUpdates();
    list.clear();
    CanvasPainter::paint(list, kWidth, kHeight);
    // Fetched again each round, after the updates and before rendering, so the frame carries the
    // effects' current passes.
    frame.postPasses = Camera::main()->postPasses();
    frame.time = Time::time();
    g.renderer->render(frame);
    g.renderer->finish();
  }
  state.counters["drawCalls"] = g.renderer->lastFrameStats().drawCalls;
  // Clears the scene but leaves the shared window and renderer for the next benchmark.
  World::reset();
}

void BM_FrameWithAllCameraEffects(benchmark::State& state) {
  buildScene([](GameObject& camera, GameObject&) {
    // The leading :: takes Glitch from the global namespace rather than from engine.
    auto* glitch = camera.addComponent<::Glitch>();
    glitch->scanLineJitter = 0.3f;
    glitch->colorDrift = 0.25f;
    camera.addComponent<ColorFX>();
    camera.addComponent<ThresholdEffect>()->opacity = 0.5f;
    camera.addComponent<BloomEffect>();
    camera.addComponent<RampEffect>()->opacity = 0.5f;
  });
  runFrames(state);
}
BENCHMARK(BM_FrameWithAllCameraEffects)->Unit(benchmark::kMillisecond);

void BM_FrameWith200Particles(benchmark::State& state) {
  buildScene([](GameObject&, GameObject& canvas) {
    GameObject* o = GameObject::create("P0", &canvas);
    // Kept inactive while the particle system is set up, so that it becomes active with all its
    // settings in place.
    o->setActive(false);
    auto* ps = o->addComponent<ParticleSystem>();
    ps->main.maxParticles = 200;
    // Lasts 100 x 24 = 2400 rounds of 1/24, so the burst's particles stay alive through that many
    // frames.
    ps->main.startLifetime = 100;
    ps->main.startSpeed = MinMaxCurve(0.1f, 1.0f);
    ps->main.startSize = MinMaxCurve(0.2f, 0.6f);
    ps->main.startRotation = MinMaxCurve(0, 3);
    ps->main.gravityModifier = 0.01f;
    // With no steady rate, the burst below is the one source of particles, and its 200 just fill
    // maxParticles.
    ps->emission.rateOverTime = 0;
    ps->emission.bursts.push_back({0, 200});
    ps->colorOverLifetime.enabled = true;
    ps->rotationOverLifetime.enabled = true;
    ps->velocityOverLifetime.enabled = true;
    ps->velocityOverLifetime.x = MinMaxCurve(-0.25f, 0.25f);
    o->setActive(true);
  });
  runFrames(state);
}
BENCHMARK(BM_FrameWith200Particles)->Unit(benchmark::kMillisecond);

// The CPU side of the particles alone: simulating and building the mesh of 200 particles.
void BM_Simulate200Particles(benchmark::State& state) {
  // An empty scene is enough here: the loop calls simulate and populateMesh directly, with no
  // window, renderer or world update.
  EngineContext::current().reset();
  SceneManager::registerScene(0, "bench", [](Scene&) {});
  Scene* scene = SceneManager::loadScene(0);
  GameObject* o = GameObject::create("P0", *scene);
  auto* ps = o->addComponent<ParticleSystem>();
  ps->main.maxParticles = 200;
  // At 1/24 a step, this lifetime covers 24000 rounds.
  ps->main.startLifetime = 1000;
  ps->emission.rateOverTime = 0;
  ps->emit(200);
  ps->velocityOverLifetime.enabled = true;
  ps->velocityOverLifetime.x = MinMaxCurve(-0.25f, 0.25f);
  MeshOut mesh;
  for (auto _ : state) {
    ps->simulate(1.0f / 24);
    // The mesh is reused, so it is emptied first; otherwise each round would add to the vertices
    // of the last.
    mesh.clear();
    ps->populateMesh(mesh, Mat4(1.0f), Color::white());
    benchmark::DoNotOptimize(mesh.vertices.data());
  }
  World::reset();
}
BENCHMARK(BM_Simulate200Particles)->Unit(benchmark::kMicrosecond);

}  // namespace
