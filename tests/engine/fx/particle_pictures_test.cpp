// Three particle recipes of the portrait's effects, drawn headless and compared with reviewed
// pictures: falling snow, sparkles around the portrait and falling petals, with the particle
// pictures of art/particles (rasterised into tests/data/fx by make_fixtures.sh).
//
// Reviewed by eye, over a dusk sky and the portrait's silhouette: snowflakes spread over the
// whole width and height, small and large, some faint; a few gold sparkles in a wide disc
// around the portrait, fading in and out; pink petals at different sizes and turns, drifting
// sideways as they fall.

#include "engine/base/random.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/image.h"
#include "render_support.h"

#include <cmath>

namespace engine::test {
namespace {

constexpr int kWidth = 270, kHeight = 480;

TexturePtr particlePicture(const std::string& name) {
  auto image = loadImageFile(std::string(VELLORY_TEST_DATA_DIR) + "/fx/" + name + ".png");
  EXPECT_TRUE(image) << image.error();
  return image ? Texture::create(std::move(image).value(), name) : Texture::white();
}

// The falling recipe: from an edge above the top of the screen, turned so that the start
// speed runs into the screen and gravity does the falling, with a sideways drift.
void fallDown(ParticleSystem& ps, float velocityX, float gravity, float lifetime) {
  ps.transform().setAnchoredPosition({0, 960 + 10});
  ps.transform().setLocalEulerAngles({90, 0, 0});
  ps.shape.shapeType = ParticleSystem::ShapeType::Edge;
  ps.shape.scale = {3.5f, 0, 1};
  ps.main.gravityModifier = gravity;
  ps.main.startLifetime = lifetime;
  ps.velocityOverLifetime.enabled = true;
  ps.velocityOverLifetime.x = MinMaxCurve(velocityX, -velocityX);
}

class ParticlePicturesTest : public GpuSceneTest {
 protected:
  void SetUp() override {
    GpuSceneTest::SetUp();
    if (IsSkipped()) return;
    Screen::setSize(kWidth, kHeight);
    camera->getComponent<Camera>()->setBackgroundColor(Color::fromBytes(36, 30, 64));
    // A dusk sky, lighter at the bottom, and a dark silhouette, so light and dark particles
    // both show.
    GameObject* sky = GameObject::create("sky", canvas);
    sky->transform().setAnchors({0, 0}, {1, 1});
    sky->transform().setSizeDelta({0, 0});
    ImageData gradient{1, 64, {}};
    for (int y = 0; y < 64; ++y) {
      const Color c = lerp(Color::fromBytes(30, 34, 80), Color::fromBytes(120, 86, 140), y / 63.0f);
      for (int k = 0; k < 4; ++k) gradient.rgba.push_back(c.byte(k));
    }
    sky->addComponent<Image>()->setSprite(Sprite::fromTexture(Texture::create(std::move(gradient), "sky"), "sky"));
    // The portrait's silhouette: shoulders and a head.
    silhouette({1000, 700}, {0, -900});
    silhouette({170, 360}, {0, -440});
    silhouette({440, 540}, {0, -110});
    holder = GameObject::create("effects", canvas);
    holder->transform().setAnchors({0, 0}, {1, 1});
    holder->transform().setSizeDelta({0, 0});
  }
  void silhouette(Vec2 size, Vec2 position) {
    static const SpritePtr disc = [] {
      constexpr int n = 128;
      ImageData image{n, n, std::vector<std::uint8_t>(n * n * 4, 255)};
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
          const float d = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f);
          image.rgba[static_cast<std::size_t>(y * n + x) * 4 + 3] =
              static_cast<std::uint8_t>(std::clamp(n / 2.0f - d, 0.0f, 1.0f) * 255);
        }
      return Sprite::fromTexture(Texture::create(std::move(image), "disc"), "disc");
    }();
    GameObject* o = GameObject::create("silhouette", canvas);
    o->transform().setSizeDelta(size);
    o->transform().setAnchoredPosition(position);
    auto* image = o->addComponent<Image>();
    image->setSprite(disc);
    image->setColor(Color::fromBytes(22, 18, 40));
  }

  ParticleSystem* effect(const char* name, const std::function<void(ParticleSystem&)>& recipe) {
    Random::seed(2024);
    GameObject* o = GameObject::create(name, holder);
    o->setActive(false);
    auto* ps = o->addComponent<ParticleSystem>();
    recipe(*ps);
    ps->main.prewarm = true;
    o->setActive(true);
    return ps;
  }

  GameObject* holder = nullptr;
};

MaterialPtr textured(const ShaderPtr& shader, const std::string& picture) {
  auto material = Material::create(shader);
  material->setTexture("_MainTex", particlePicture(picture));
  return material;
}

TEST_F(ParticlePicturesTest, FallingSnow) {
  ParticleSystem* ps = effect("P0", [](ParticleSystem& p) {
    fallDown(p, 0.25f, 0.01f, 15.5f);
    p.main.maxParticles = 40;
    p.emission.rateOverTime = 3;
    p.main.startSpeed = MinMaxCurve(0.1f, 2);
    p.main.startSize = MinMaxCurve(Random::range(0.2f, 0.4f), Random::range(0.45f, 0.6f));
    p.main.startColor = MinMaxGradient(Color::white(), Color(1, 1, 1, 0.2f));
    p.setMaterial(textured(nullptr, "snowflake"));
  });
  ps->simulate(12);
  EXPECT_TRUE(matchesReviewedPicture(gpu().draw(kWidth, kHeight), "particles_snow"));
}

TEST_F(ParticlePicturesTest, SparklesAroundThePortrait) {
  ParticleSystem* ps = effect("P1", [](ParticleSystem& p) {
    p.main.maxParticles = 15;
    p.emission.rateOverTime = MinMaxCurve(3, 6);
    p.main.startLifetime = 5;
    p.main.startSpeed = MinMaxCurve(0.05f, 0.6f);
    p.main.startSize = MinMaxCurve(0.2f, 0.8f);
    p.shape.angle = 15.53f;
    p.shape.radius = 2.8f;
    p.shape.radiusThickness = 0.7f;
    p.shape.rotation = {-10, 0, 0};
    p.colorOverLifetime.enabled = true;
    p.colorOverLifetime.color = Gradient({{Color::white(), 0}}, {{0, 0.4f}, {1, 0.89f}, {0, 1}});
    const Color gold(1, 0.88f, 0.55f, 1);
    p.main.startColor = MinMaxGradient(gold, Color(gold.r, gold.g, gold.b, 0.2f));
    p.setMaterial(textured(Shader::uiAdditive(), "sparkle"));
  });
  ps->simulate(4);
  EXPECT_TRUE(matchesReviewedPicture(gpu().draw(kWidth, kHeight), "particles_sparkles"));
}

TEST_F(ParticlePicturesTest, FallingPetals) {
  ParticleSystem* ps = effect("P2", [](ParticleSystem& p) {
    fallDown(p, 0.25f, 0.01f, 15.5f);
    p.main.maxParticles = 20;
    p.emission.rateOverTime = 1;
    p.main.startSpeed = MinMaxCurve(0.1f, 3);
    p.main.startSize = MinMaxCurve(Random::range(0.2f, 0.3f), Random::range(0.45f, 0.6f));
    p.main.startRotation = MinMaxCurve(0, 3);
    const Color pink(1, 0.72f, 0.82f, 1);
    p.main.startColor = MinMaxGradient(pink, Color(pink.r, pink.g, pink.b, 0.2f));
    p.setMaterial(textured(nullptr, "petal"));
  });
  ps->simulate(14);
  EXPECT_TRUE(matchesReviewedPicture(gpu().draw(kWidth, kHeight), "particles_petals"));
}

}  // namespace
}  // namespace engine::test
