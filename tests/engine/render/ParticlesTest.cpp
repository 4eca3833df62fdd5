// Particle systems simulated frame by frame, as headless runs and the game's effects see them.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleLook.h"
#include "engine/render/ParticleSystem.h"

using namespace eng;

namespace {

class ParticlesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::ResetForTests();
        Random::Seed(7);
        SceneManager::Register("empty", [](Scene&) {});
        SceneManager::LoadNow("empty");
    }
    void TearDown() override { Engine::ResetForTests(); }
    static void Run(double seconds) {
        int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) Engine::Frame(1.0 / 60);
    }
    // A still one-shot puff: `count` particles at once that live `lifetime` seconds.
    static ParticleSystem* Puff(GameObject* go, int count, float lifetime) {
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->loop = false;
        ps->duration = 1.f;
        ps->emission.rateOverTime = 0.f;
        ps->emission.bursts = {{0.f, count}};
        ps->startLifetime = lifetime;
        ps->startSpeed = 0.f;
        return ps;
    }
};

}  // namespace

TEST_F(ParticlesTest, BurstLivesItsLifetimeThenTheSystemStops) {
    auto* go = GameObject::Create("dustParticles");
    go->SetActive(false);
    ParticleSystem* ps = Puff(go, 10, 0.5f);
    go->SetActive(true);  // playOnAwake
    EXPECT_TRUE(ps->isPlaying());

    Engine::Frame(1.0 / 60);
    EXPECT_EQ(ps->particleCount(), 10);
    Run(0.4);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_GT(ps->particles()[0].age, 0.39f);
    Run(0.15);
    EXPECT_EQ(ps->particleCount(), 0);
    Run(0.5);  // the one-second cycle is over and nothing is left
    EXPECT_FALSE(ps->isPlaying());

    ps->Stop();
    Run(1.0);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();  // a new cycle bursts again
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticlesTest, RateOverTimeStopAndEmissionSwitch) {
    auto* ps = GameObject::Create("bulletTracer")->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 30.f;
    ps->startLifetime = 1.f;
    ps->duration = 0.5f;  // looping cycles shorter than a lifetime
    Run(2.0);
    EXPECT_NEAR(ps->particleCount(), 30, 1);

    // The minigun switches its tracer emission off while idle: no new ones, the old ones die.
    ps->emission.enabled = false;
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    Run(1.1);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->emission.enabled = true;
    Run(0.5);
    EXPECT_NEAR(ps->particleCount(), 15, 1);

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    Run(1.1);
    EXPECT_EQ(ps->particleCount(), 0);
    Run(1.0);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    ps->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    ps->Emit(5);  // works while stopped
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticlesTest, MaxParticlesCapsEveryWayOfEmitting) {
    auto* go = GameObject::Create("sparks");
    go->SetActive(false);
    ParticleSystem* ps = Puff(go, 100, 5.f);
    ps->emission.rateOverTime = 100.f;
    ps->maxParticles = 30;
    go->SetActive(true);
    Run(0.5);
    EXPECT_EQ(ps->particleCount(), 30);
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 30);
}

TEST_F(ParticlesTest, SwitchingTheObjectOffAndOnReplaysTheEffect) {
    auto* go = GameObject::Create("dustParticles");
    go->SetActive(false);
    ParticleSystem* ps = Puff(go, 8, 2.f);
    for (int landing = 0; landing < 2; ++landing) {
        go->SetActive(true);
        Run(0.5);  // the hub switches the dust off again 0.5 s after a landing
        EXPECT_EQ(ps->particleCount(), 8) << "landing " << landing;
        go->SetActive(false);
        EXPECT_EQ(ps->particleCount(), 0);
    }
}

TEST_F(ParticlesTest, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
    auto* go = GameObject::Create("boostParticles");
    auto* world = GameObject::Create("w", go)->AddComponent<ParticleSystem>();
    auto* local = GameObject::Create("l", go)->AddComponent<ParticleSystem>();
    for (ParticleSystem* ps : {world, local}) {
        ps->emission.rateOverTime = 0.f;
        ps->startSpeed = 0.f;
        ps->startLifetime = 10.f;
        ps->shape.enabled = false;
    }
    world->simulationSpace = ParticleSystem::Space::World;
    go->transform().SetPosition(Vec3(1, 0, 0));
    world->Emit(1);
    local->Emit(1);
    go->transform().SetPosition(Vec3(5, 0, 0));
    Engine::Frame(1.0 / 60);
    EXPECT_NEAR(world->WorldPosition(world->particles()[0]).x, 1.f, 1e-4f);
    EXPECT_NEAR(local->WorldPosition(local->particles()[0]).x, 5.f, 1e-4f);
}

TEST_F(ParticlesTest, GravityColourAndSizeOverLifetime) {
    auto* ps = GameObject::Create("flare")->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 0.f;
    ps->startSpeed = 0.f;
    ps->startLifetime = 1.f;
    ps->startSize = 2.f;
    ps->startColor = Color(1, 0.5f, 0, 1);
    ps->gravityModifier = 1.f;
    ps->shape.enabled = false;
    ps->colorOverLifetime = {true, Color::White(), Color(1, 1, 1, 0)};
    ps->sizeOverLifetime = {true, 1.f, 0.f};
    // Turned upside down: gravity still pulls towards world -Y in local simulation.
    ps->transform().SetEulerAngles(Vec3(180, 0, 0));
    ps->Emit(1);
    Run(0.5);
    ASSERT_EQ(ps->particleCount(), 1);
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(p.normalizedAge(), 0.5f, 0.02f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(p.size, 1.f, 0.04f);
    Vec3 v = ps->transform().TransformDirection(p.velocity);
    EXPECT_NEAR(v.y, -9.81f * 0.5f, 0.1f);
    EXPECT_LT(ps->WorldPosition(p).y, -1.f);
}

// A look applied at each graphics level: the same effect everywhere, with half the particles at LOW.
TEST_F(ParticlesTest, ALookAtTheLowLevelKeepsItsShapeWithHalfTheParticles) {
    const ParticleLook look{.shape = ParticleSystem::ShapeType::Sphere,
                            .lifetime = 2.f,
                            .speed = 0.f,
                            .rate = 0.f,
                            .bursts = {{0.f, 40}},
                            .loop = false,
                            .duration = 1.f,
                            .maxParticles = 60};
    struct Case {
        GraphicsQuality quality;
        int alive;
    } cases[] = {{GraphicsQuality::High, 40}, {GraphicsQuality::Medium, 40}, {GraphicsQuality::Low, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Graphics::Name(c.quality));
        Graphics::SetQuality(c.quality);
        auto* ps = GameObject::Create("blast")->AddComponent<ParticleSystem>();
        Apply(*ps, look);
        Run(0.1);
        EXPECT_EQ(ps->particleCount(), c.alive);
        EXPECT_EQ(ps->shape.type, ParticleSystem::ShapeType::Sphere);
        EXPECT_FALSE(ps->loop);
    }
    Graphics::SetQuality(GraphicsQuality::High);
}
