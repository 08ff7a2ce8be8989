/*
 * Simulates particles and turns them into quads. Each frame update() calls advance(), which first
 * moves and expires the living particles, then walks the emission clock through the delay and the
 * cycle, with emitDuring() deciding how many are born and spawn() building each one.
 * populateMesh() only reads the result. The public calls that change whether anything is alive end
 * in refreshAnimating(), which holds or drops the token that keeps frames coming.
 */
#include "engine/fx/particle_system.h"

#include "engine/base/random.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/time.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Longest step simulate() takes, so 0.05 s runs as 1/30 s and then 1/60 s. update() passes its
// whole frame time to advance() in one piece.
constexpr float kMaxStep = 1.0f / 30.0f;

// Channels of a particle's fixed random values (detail::particleRandom).
enum Channel : std::uint32_t {
  // The seed and a channel number together yield the factor, so x and y velocity can differ within
  // one particle while nothing but the seed is stored in it.
  kVelocityX = 1, kVelocityY, kVelocityZ, kColorOverLifetime, kSizeOverLifetime,
  kRotationX, kRotationY, kRotationZ, kGravity,
};

// The w of 0 makes this turn a vector without moving it; a zero rotation skips building the
// matrix.
Vec3 rotateDegrees(Vec3 eulerDegrees, Vec3 v) {
  if (eulerDegrees == Vec3(0.0f)) return v;
  return Vec3(RectTransform::rotationMatrix(eulerDegrees) * Vec4(v, 0.0f));
}

// The fallback covers vectors too short to divide by, such as an axis of an object scaled to zero.
Vec3 safeNormalize(Vec3 v, Vec3 fallback) {
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : fallback;
}

void writeColor(Vertex& v, const Color& c) {
  for (int k = 0; k < 4; ++k) v.color[k] = c.byte(k);
}

}  // namespace

ParticleSystem::ParticleSystem() : random_(Random::next()) { setRaycastTarget(false); }

// A copy gets a generator of its own, so that it does not repeat the original's particles.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ComponentT<ParticleSystem, Graphic>(other),
      main(other.main),
      emission(other.emission),
      shape(other.shape),
      velocityOverLifetime(other.velocityOverLifetime),
      colorOverLifetime(other.colorOverLifetime),
      sizeOverLifetime(other.sizeOverLifetime),
      rotationOverLifetime(other.rotationOverLifetime),
      pixelsPerUnit(other.pixelsPerUnit),
      particles_(other.particles_),
      burstCyclesDone_(other.burstCyclesDone_),
      random_(Random::next()),
      systemTime_(other.systemTime_),
      delayLeft_(other.delayLeft_),
      emissionCarry_(other.emissionCarry_),
      playing_(other.playing_),
      emitting_(other.emitting_) {}

// Built on the first call and shared by all systems afterwards. Only alpha varies over the
// picture; red, green and blue stay 255, so a tint keeps its hue out to the rim.
const TexturePtr& ParticleSystem::defaultTexture() {
  static const TexturePtr texture = [] {
    constexpr int n = 64;
    ImageData image{n, n, std::vector<std::uint8_t>(n * n * 4, 255)};
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1;
        const float dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
        // The limit keeps the corners clear: they lie further out than 1, where the falloff
        // formula would rise above 0 again.
        const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
        // Gives 1 at the centre, 0.5 at d = 0.5 and 0 at the rim, and is level at both ends.
        const float a = (1 - d) * (1 - d) * (1 + 2 * d);  // smooth falloff to the rim
        image.rgba[static_cast<std::size_t>(y * n + x) * 4 + 3] = static_cast<std::uint8_t>(a * 255 + 0.5f);
      }
    }
    return Texture::create(std::move(image), "particle");
  }();
  return texture;
}

// Burst counters go back to 0 with the clock, otherwise bursts would fire in the first cycle only.
// A fraction of a particle still carried is dropped.
void ParticleSystem::restartCycle() {
  systemTime_ = 0;
  emissionCarry_ = 0;
  burstCyclesDone_.assign(emission.bursts.size(), 0);
}

void ParticleSystem::play() {
  if (emitting_) return;
  playing_ = true;
  emitting_ = true;
  restartCycle();
  delayLeft_ = std::max(0.0f, main.startDelay.evaluate(0, random_.value()));
  // Prewarming runs one full cycle with the delay set aside, since the delay would eat into the
  // emission. The second restartCycle() rewinds the clock but keeps the particles, and the delay
  // then holds back new ones while these already move.
  if (main.prewarm && main.looping && particles_.empty() && main.duration > 0) {
    const float delay = delayLeft_;
    delayLeft_ = 0;
    simulate(main.duration);
    restartCycle();
    delayLeft_ = delay;
  }
  refreshAnimating();
}

// The system counts as not playing at once, yet isAlive() stays true until the remaining particles
// die, so they go on being moved and drawn.
void ParticleSystem::stop(StopBehavior behavior) {
  emitting_ = false;
  playing_ = false;
  if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
  refreshAnimating();
}

void ParticleSystem::clear() {
  particles_.clear();
  // A system that is still emitting plays on and refills.
  if (!emitting_) playing_ = false;
  refreshAnimating();
}

void ParticleSystem::emit(int count) {
  const float duration = main.duration > 0 ? main.duration : 1.0f;
  // Start settings are read at the current point of the cycle, and particles beyond maxParticles
  // are dropped, not postponed.
  for (int i = 0; i < count && particleCount() < main.maxParticles; ++i) spawn(std::min(systemTime_, duration), 0);
  refreshAnimating();
}

void ParticleSystem::simulate(float seconds) {
  while (seconds > 0) {
    const float step = std::min(seconds, kMaxStep);
    advance(step);
    seconds -= step;
  }
  refreshAnimating();
}

Vec3 ParticleSystem::localGravityDirection() const {
  if (!gameObject()) return {0, -1, 0};
  // The emitter's turn without its scale: gravity points down the screen in local axes.
  const Mat4 world = transform().worldMatrix();
  const Vec3 x = safeNormalize(Vec3(world[0]), {1, 0, 0});
  const Vec3 y = safeNormalize(Vec3(world[1]), {0, 1, 0});
  const Vec3 z = safeNormalize(Vec3(world[2]), {0, 0, 1});
  const Vec3 down(0, -1, 0);
  // The dot products express screen down in the emitter's axes. For an emitter turned 90 degrees
  // counterclockwise about z, x is (0, 1, 0) and y is (-1, 0, 0), which gives (-1, 0, 0): its
  // local -x points down the screen.
  return {glm::dot(x, down), glm::dot(y, down), glm::dot(z, down)};
}

void ParticleSystem::moveParticles(float dt) {
  const Vec3 down = localGravityDirection();
  for (Particle& p : particles_) {
    p.age += dt;
    // Expired particles are left alone here and removed together after the loop, because erasing
    // inside it would invalidate the iteration.
    if (p.age >= p.startLifetime) continue;
    const float life = p.age / p.startLifetime;
    const float gravity = main.gravityModifier.evaluate(life, detail::particleRandom(p.seed, kGravity));
    // Gravity accumulates in the stored velocity, and the position below uses the updated value.
    p.velocity += down * (kGravity * gravity * dt);
    // The over-lifetime velocity goes into this copy only. Added to p.velocity it would pile up
    // step after step and act as an acceleration.
    Vec3 motion = p.velocity;
    if (velocityOverLifetime.enabled) {
      motion += Vec3(velocityOverLifetime.x.evaluate(life, detail::particleRandom(p.seed, kVelocityX)),
                     velocityOverLifetime.y.evaluate(life, detail::particleRandom(p.seed, kVelocityY)),
                     velocityOverLifetime.z.evaluate(life, detail::particleRandom(p.seed, kVelocityZ)));
    }
    p.position += motion * dt;
    if (rotationOverLifetime.enabled) {
      p.rotation += Vec3(rotationOverLifetime.x.evaluate(life, detail::particleRandom(p.seed, kRotationX)),
                         rotationOverLifetime.y.evaluate(life, detail::particleRandom(p.seed, kRotationY)),
                         rotationOverLifetime.z.evaluate(life, detail::particleRandom(p.seed, kRotationZ))) *
                    dt;
    }
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.startLifetime; });
}

// cycleTime is the moment of birth within the cycle, where the start settings are read; preAge is
// how long before the end of the step that was. The order of the random draws is part of the
// result: adding or moving one changes every later particle of the same seed.
void ParticleSystem::spawn(float cycleTime, float preAge) {
  const float duration = main.duration > 0 ? main.duration : 1.0f;
  const float t = std::clamp(cycleTime / duration, 0.0f, 1.0f);
  Particle p;
  p.seed = random_.next();
  p.startLifetime = main.startLifetime.evaluate(t, random_.value());
  // A lifetime of zero or less produces no particle, which also keeps the division by
  // startLifetime in moveParticles() valid.
  if (p.startLifetime <= 0) return;
  const float speed = main.startSpeed.evaluate(t, random_.value());
  if (main.startSize3D) {
    p.startSize = {main.startSizeX.evaluate(t, random_.value()), main.startSizeY.evaluate(t, random_.value()),
                   main.startSizeZ.evaluate(t, random_.value())};
  } else {
    p.startSize = Vec3(main.startSize.evaluate(t, random_.value()));
  }
  if (main.startRotation3D) {
    p.rotation = {main.startRotationX.evaluate(t, random_.value()), main.startRotationY.evaluate(t, random_.value()),
                  main.startRotationZ.evaluate(t, random_.value())};
  } else {
    p.rotation = {0, 0, main.startRotation.evaluate(t, random_.value())};
  }
  p.startColor = main.startColor.evaluate(t, random_.value());

  Vec3 position(0.0f), direction(0, 0, 1);
  // Both are drawn even when the shape is off or needs just one of them, so this choice does not
  // shift the random sequence.
  const float u = random_.value(), v = random_.value();
  if (shape.enabled) {
    switch (shape.shapeType) {
      case ShapeType::Cone: {
        const float theta = 2 * std::numbers::pi_v<float> * u;
        const float thickness = std::clamp(shape.radiusThickness, 0.0f, 1.0f);
        // Square of the inner radius as a share of the outer: thickness 0.5 gives 0.25, so
        // fraction runs from 0.5 to 1. Thickness 0 gives 1, which puts every particle on the rim.
        const float inner = (1 - thickness) * (1 - thickness);
        const float fraction = std::sqrt(inner + (1 - inner) * v);  // uniform over the ring's area
        // The tilt grows with the distance from the centre: at angle 25 a particle halfway out
        // leaves at 12.5 degrees, one at the centre straight along +z.
        const float tilt = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f)) * fraction;
        position = {shape.radius * fraction * std::cos(theta), shape.radius * fraction * std::sin(theta), 0};
        direction = {std::cos(theta) * std::sin(tilt), std::sin(theta) * std::sin(tilt), std::cos(tilt)};
        break;
      }
      case ShapeType::Edge:
        position = {shape.radius * (2 * u - 1), 0, 0};
        direction = {0, 1, 0};
        break;
      case ShapeType::Rectangle:
        position = {u - 0.5f, v - 0.5f, 0};
        direction = {0, 0, 1};
        break;
    }
    // Scale comes first, so it acts along the shape's own axes, and the offset last, so it is not
    // turned. The direction is turned but not scaled.
    position = rotateDegrees(shape.rotation, position * shape.scale) + shape.position;
    direction = safeNormalize(rotateDegrees(shape.rotation, direction), {0, 0, 1});
  }
  p.position = position;
  p.velocity = direction * speed;
  particles_.push_back(p);
  // A particle born part of the way through the step has already lived for the rest of it.
  if (preAge > 0) {
    Particle& born = particles_.back();
    // Capped just below the lifetime, so that a particle shorter-lived than the step is still
    // there to be drawn once.
    born.age = std::min(preAge, born.startLifetime * 0.999f);
    born.position += born.velocity * born.age;
  }
}

void ParticleSystem::emitDuring(float from, float to) {
  if (!emission.enabled) return;
  const float duration = main.duration > 0 ? main.duration : 1.0f;
  const float span = to - from;
  const float rate = std::max(0.0f, emission.rateOverTime.evaluate(from / duration, random_.value()));
  emissionCarry_ += rate * span;
  // The whole part is released and the rest kept for later steps. At 10 per second and steps of
  // 1/30 s the carry grows by about 0.33, so roughly every third step emits one particle.
  const int count = static_cast<int>(emissionCarry_);
  emissionCarry_ -= static_cast<float>(count);
  // Spread over the step, so a slow frame does not release its particles in one clump.
  for (int i = 0; i < count && particleCount() < main.maxParticles; ++i) {
    // Births sit in the middle of equal slices: two particles in a step from 0 to 0.1 are born at
    // 0.025 and 0.075.
    const float born = from + span * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    spawn(born, to - born);
  }
  // Bursts may be added or removed during a cycle; new entries start with none fired.
  if (burstCyclesDone_.size() != emission.bursts.size()) burstCyclesDone_.resize(emission.bursts.size(), 0);
  for (std::size_t b = 0; b < emission.bursts.size(); ++b) {
    const Burst& burst = emission.bursts[b];
    int& done = burstCyclesDone_[b];
    while (burst.cycleCount <= 0 || done < burst.cycleCount) {
      // The floor on the interval keeps the time advancing, without which an endless burst with
      // interval 0 would never leave this loop. With time 1 and interval 0.5 the firings fall at
      // 1, 1.5 and 2.
      const float at = burst.time + static_cast<float>(done) * std::max(burst.repeatInterval, 0.0001f);
      // The end of the step is excluded, so a burst lying exactly on it fires in the next step.
      // One at or past the duration does not fire.
      if (at >= to || at >= duration) break;
      // Counted before the probability draw, so a firing that fails its draw is used up and not
      // tried again.
      ++done;
      if (random_.value() > burst.probability) continue;
      const int n = static_cast<int>(std::lround(burst.count.evaluate(at / duration, random_.value())));
      for (int i = 0; i < n && particleCount() < main.maxParticles; ++i) spawn(at, std::max(0.0f, to - at));
    }
  }
}

void ParticleSystem::advance(float dt) {
  if (dt <= 0) return;
  // Has to run before emission: newborns receive their share of the step through preAge and would
  // otherwise be moved twice.
  moveParticles(dt);
  float left = dt;
  if (emitting_ && delayLeft_ > 0) {
    const float wait = std::min(delayLeft_, left);
    delayLeft_ -= wait;
    left -= wait;
  }
  const float duration = main.duration > 0 ? main.duration : 1.0f;
  while (emitting_ && left > 0) {
    // The end of the cycle is set exactly rather than summed up to, so rounding can never
    // leave a step too small to reach it.
    const float toEnd = std::max(0.0f, duration - systemTime_);
    const bool reachesEnd = left >= toEnd;
    const float step = reachesEnd ? toEnd : left;
    emitDuring(systemTime_, systemTime_ + step);
    left -= step;
    if (!reachesEnd) {
      systemTime_ += step;
    } else if (main.looping) {
      restartCycle();
    } else {
      systemTime_ = duration;
      emitting_ = false;
    }
  }
  // A one-shot system ends here, once its last particle is gone.
  if (!emitting_ && particles_.empty()) playing_ = false;
}

// The token exists exactly while the system is alive and enabled. A copied component starts
// without one and obtains its own here when it is enabled.
void ParticleSystem::refreshAnimating() {
  const bool wanted = isAlive() && isActiveAndEnabled();
  if (wanted && !animating_) {
    animating_.emplace();
  } else if (!wanted && animating_) {
    animating_.reset();
    Redraw::request();  // the frame without the last particles
  }
}

void ParticleSystem::onEnable() {
  // onDisable() leaves playing_ and the particles as they are, so a system disabled while playing
  // resumes where it was instead of restarting.
  if (main.playOnAwake && !playing_) play();
  refreshAnimating();
}

void ParticleSystem::update() {
  advance(Time::deltaTime() * main.simulationSpeed);
  refreshAnimating();
}

void ParticleSystem::onDisable() {
  // The token goes away with the component's activity, so one more frame is asked for to show the
  // picture without its particles.
  if (animating_) Redraw::request();
  animating_.reset();
}

void ParticleSystem::onDestroy() { animating_.reset(); }

// The raw pointer does not own the texture; a texture set on the material takes precedence over
// the shared default.
const Texture* ParticleSystem::mainTexture() const {
  if (const MaterialPtr& m = material())
    if (TexturePtr t = m->getTexture("_MainTex")) return t.get();
  return defaultTexture().get();
}

bool ParticleSystem::raycast(Vec2 /*screenPoint*/) const { return false; }

void ParticleSystem::populateMesh(MeshOut& out, const Mat4& world, Color tint) const {
  if (particles_.empty()) return;
  const Mat4 toTarget = glm::scale(world, Vec3(pixelsPerUnit));
  // Particles face the screen: their quads take the scale of the canvas plane they are in
  // (the parents' and the emitter's own scale) but not the emitter's turn, which only aims
  // the emission. A turn about x or y would otherwise squash them.
  const GameObject* parent = gameObject() ? gameObject()->parent() : nullptr;
  const Mat4 plane = parent ? parent->transform().worldMatrix() : Mat4(1.0f);
  const Vec3 ownScale = gameObject() ? transform().localScale() : Vec3(1.0f);
  // With a parent scale of 1, an own scale of 2 and 192 pixels per unit, a particle of size 0.5
  // becomes 192 wide. Taking the absolute value keeps a mirrored emitter from flipping the quads.
  const float scaleX = glm::length(Vec3(plane[0])) * std::abs(ownScale.x) * pixelsPerUnit;
  const float scaleY = glm::length(Vec3(plane[1])) * std::abs(ownScale.y) * pixelsPerUnit;
  const Color tintAll = color() * tint;
  out.vertices.reserve(out.vertices.size() + particles_.size() * 4);
  out.indices.reserve(out.indices.size() + particles_.size() * 6);
  static const Vec2 kCorners[4] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
  static const Vec2 kUvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (const Particle& p : particles_) {
    const float life = p.startLifetime > 0 ? p.age / p.startLifetime : 1.0f;
    Vec3 size = p.startSize;
    if (sizeOverLifetime.enabled) size *= sizeOverLifetime.size.evaluate(life, detail::particleRandom(p.seed, kSizeOverLifetime));
    Color c = p.startColor * tintAll;
    if (colorOverLifetime.enabled) c = c * colorOverLifetime.color.evaluate(life, detail::particleRandom(p.seed, kColorOverLifetime));
    // Skipped before any vertex is written, so the indices of later quads stay right; the reserved
    // space is an upper limit.
    if (c.a <= 0 || size.x == 0 || size.y == 0) continue;
    const Vec4 centre = toTarget * Vec4(p.position, 1.0f);
    const Vec2 extent(size.x * scaleX, size.y * scaleY);
    // Spin about z alone, the common case, needs just a sine and cosine. Otherwise a matrix is
    // built, which takes degrees while the particle stores radians.
    const bool flat = p.rotation.x == 0 && p.rotation.y == 0;
    const Mat4 turn = flat ? Mat4(1.0f) : RectTransform::rotationMatrix(glm::degrees(p.rotation));
    const float cz = std::cos(p.rotation.z), sz = std::sin(p.rotation.z);
    // The mesh may already hold vertices, so indices count from its current end.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (int k = 0; k < 4; ++k) {
      const Vec2 corner = kCorners[k] * extent;
      Vec2 offset;
      if (flat) offset = {corner.x * cz - corner.y * sz, corner.x * sz + corner.y * cz};
      else offset = Vec2(turn * Vec4(corner, 0.0f, 0.0f));
      Vertex v;
      v.position = Vec2(centre) + offset;
      v.uv = kUvs[k];
      writeColor(v, c);
      out.vertices.push_back(v);
    }
    // Two triangles share the diagonal between corners 0 and 2.
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
  }
}

void ParticleSystem::dump(nlohmann::json& out) const {
  Graphic::dump(out);
  out["particles"] = particleCount();
  out["playing"] = playing_;
}

}  // namespace engine
