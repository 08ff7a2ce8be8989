#pragma once
// ParticleSystem: an emitter simulated on the CPU and drawn as one mesh of camera-facing
// quads inside its canvas, in tree order like any picture (a Graphic: its colour tints every
// particle, fade groups fade it, its material draws it).
//
// Contents: units and axes, MainModule, Burst and EmissionModule, ShapeModule, the
// over-lifetime modules, ParticleSystem.
//
// Units and axes. Particles live in the emitter object's local space, measured in units of
// `pixelsPerUnit` canvas pixels (192 by default: a tenth of the reference canvas height, so
// a size of 1 is a tenth of the screen's height). Positions, sizes, speeds (units per second),
// shape sizes and gravity are in units; start rotations are radians and rotation over
// lifetime radians per second; shape angles and shape rotations are degrees. The space is
// three-dimensional and drawn orthographically (z is dropped), so a particle moving along z
// stands still on screen. Cone and rectangle shapes emit along +z from the xy plane, the edge
// along +y from a line on x; turn the emitter object (its local Euler angles) or the shape to
// aim them. Gravity (9.81 units/s² times the gravity modifier) always pulls towards the
// bottom of the screen, whatever the emitter's turn. Particles move with the emitter object
// (local simulation) and always face the screen.
//
// Time. update() advances the simulation by Time::deltaTime() x main.simulationSpeed; while
// the system is alive and enabled it keeps the frame loop drawing (Redraw::Animating).
//
// Randomness. Each emitter draws from a generator of its own, seeded from engine::Random when
// the component is created (or copied), so a run under the same seed repeats and emitters
// do not disturb one another. "Random between two" settings draw per particle; a particle
// keeps its over-lifetime random values for its whole life.
//
// Lifecycle. With main.playOnAwake (the default) the system starts playing when it is
// enabled, with the settings it has then, so configure it on an inactive object and activate
// the object last. Changing the modules later affects particles emitted from then on.
//
// The particle texture is the material's "_MainTex" texture parameter; without one the
// particles are soft white discs (defaultTexture()).

#include "engine/base/redraw.h"
#include "engine/fx/detail/random_stream.h"
#include "engine/fx/min_max_curve.h"
#include "engine/fx/min_max_gradient.h"
#include "engine/ui/graphic.h"

#include <optional>
#include <vector>

namespace engine {

class ParticleSystem : public ComponentT<ParticleSystem, Graphic> {
 public:
  static constexpr const char* kTypeName = "ParticleSystem";
  static constexpr float kDefaultPixelsPerUnit = 192.0f;
  static constexpr float kGravity = 9.81f;

  struct MainModule {
    float duration = 5;  // seconds of one emission cycle
    bool looping = true;
    // A looping system starts as if it had already run one whole cycle.
    bool prewarm = false;
    MinMaxCurve startDelay = 0;  // seconds before the first cycle; drawn at play()
    MinMaxCurve startLifetime = 5;
    MinMaxCurve startSpeed = 5;
    // Sizes: one value for both axes, or x, y and z apart when startSize3D.
    bool startSize3D = false;
    MinMaxCurve startSize = 1;
    MinMaxCurve startSizeX = 1, startSizeY = 1, startSizeZ = 1;
    // Rotations in radians: about z only, or about x, y and z when startRotation3D.
    bool startRotation3D = false;
    MinMaxCurve startRotation = 0;
    MinMaxCurve startRotationX = 0, startRotationY = 0, startRotationZ = 0;
    MinMaxGradient startColor = Color::white();
    MinMaxCurve gravityModifier = 0;
    float simulationSpeed = 1;
    int maxParticles = 1000;
    bool playOnAwake = true;
  };

  // `count` particles at `time` seconds into each cycle, repeated cycleCount times (0: for
  // ever) every repeatInterval seconds; each time it fires with the given probability.
  struct Burst {
    float time = 0;
    MinMaxCurve count = 30;
    int cycleCount = 1;
    float repeatInterval = 0.01f;
    float probability = 1;
  };

  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = 10;  // particles per second, read along the cycle
    std::vector<Burst> bursts;
  };

  enum class ShapeType {
    Cone,       // from a disc of `radius` in the xy plane, along +z opened by `angle`
    Edge,       // from a line from -radius to +radius on x, along +y
    Rectangle,  // from the unit square in the xy plane (size it with `scale`), along +z
  };

  struct ShapeModule {
    bool enabled = true;  // off: every particle starts at the origin moving along +z
    ShapeType shapeType = ShapeType::Cone;
    float angle = 25;            // degrees
    float radius = 1;
    float radiusThickness = 1;   // 0 emits from the cone's rim only, 1 from the whole disc
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};         // degrees, applied z, then x, then y
    Vec3 scale{1.0f};
  };

  // Added to the particles' motion, units per second along the emitter's local axes.
  struct VelocityOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve x = 0, y = 0, z = 0;
  };

  // Multiplies the start colour; read at the fraction of the particle's life.
  struct ColorOverLifetimeModule {
    bool enabled = false;
    MinMaxGradient color = Color::white();
  };

  // Multiplies the start size; by default it grows from 0 to 1 over the particle's life.
  struct SizeOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve size{1.0f, AnimationCurve::linear(0, 0, 1, 1)};
  };

  // Spin in radians per second (45 degrees a second about z by default).
  struct RotationOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve x = 0, y = 0, z = 0.7853982f;
  };

  struct Particle {
    Vec3 position{0.0f};  // local units
    Vec3 velocity{0.0f};  // start velocity plus gravity so far
    Vec3 rotation{0.0f};  // radians
    Vec3 startSize{1.0f};
    Color startColor;
    float startLifetime = 1;
    float age = 0;
    std::uint32_t seed = 0;  // the source of the particle's fixed random values
  };

  enum class StopBehavior { StopEmitting, StopEmittingAndClear };

  ParticleSystem();
  ParticleSystem(const ParticleSystem& other);

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  VelocityOverLifetimeModule velocityOverLifetime;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;
  RotationOverLifetimeModule rotationOverLifetime;
  float pixelsPerUnit = kDefaultPixelsPerUnit;

  // Starts emitting from the beginning of a cycle (prewarming a looping system that has no
  // particles). Does nothing while emitting.
  void play();
  // Stops emitting; the particles alive live on (and move) unless asked to clear.
  void stop(StopBehavior behavior = StopBehavior::StopEmitting);
  void clear();
  // Emits particles at once, whatever the emission module says (up to maxParticles).
  void emit(int count);
  // Advances the simulation by `seconds` now, in steps of at most 1/30 s.
  void simulate(float seconds);

  // Played and neither stopped nor finished (a finished system has emitted its last cycle
  // and its last particle has died).
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  // Emitting, or particles still alive.
  bool isAlive() const { return emitting_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds into the current cycle.
  float time() const { return systemTime_; }

  // A soft white disc, the particle picture of a material without a texture.
  static const TexturePtr& defaultTexture();

  const Texture* mainTexture() const override;
  void populateMesh(MeshOut& out, const Mat4& world, Color tint) const override;
  bool raycast(Vec2 screenPoint) const override;
  void dump(nlohmann::json& out) const override;

 protected:
  void onEnable() override;
  void update() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void restartCycle();
  void advance(float dt);
  void moveParticles(float dt);
  void emitDuring(float from, float to);
  void spawn(float cycleTime, float preAge);
  Vec3 localGravityDirection() const;
  void refreshAnimating();

  std::vector<Particle> particles_;
  std::vector<int> burstCyclesDone_;
  detail::RandomStream random_;
  float systemTime_ = 0;
  float delayLeft_ = 0;
  float emissionCarry_ = 0;  // the fraction of a particle the rate has accumulated
  bool playing_ = false;
  bool emitting_ = false;
  std::optional<Redraw::Animating> animating_;
};

}  // namespace engine
