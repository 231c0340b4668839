/*
 * Checks particles, lines, trails and sprites by their state and by the pixels they draw. Particle
 * tests advance a system by hand with Simulate, so counts and positions follow from rate, lifetime
 * and speed. The trail test instead sets its own clock and runs whole frames. The drawing test
 * renders one subject at a time through a camera and reads back single pixels, and the last test
 * loads settings from scene text and compares the resulting fields.
 */
#include "RenderFixture.h"
#include "engine/render/Material.h"
#include "engine/render/effects/LineRenderer.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/render/effects/TrailRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

using namespace Engine;

namespace {
constexpr int kMiddle = RenderFixture::kSize / 2;
const Color kBlack{0, 0, 0, 1};

ParticleSystem* MakeParticles() {
    auto* particles = Node::Create("Sparks")->AddComponent<ParticleSystem>();
    // A fixed seed makes the random choices the same on every run.
    particles->randomSeed = 11;
    particles->Stop(true);  // it played on waking
    return particles;
}
}  // namespace

TEST_F(RenderFixture, ParticlesEmitBurstAndDie) {
    ParticleSystem* p = MakeParticles();
    EXPECT_FALSE(p->IsAlive());
    p->looping = false;
    p->duration = 1;
    p->emissionRate = 10;
    p->bursts = {{0.5f, 20}};
    p->startLifetime = 0.3f;
    p->Play();
    // 2.5 particles are due at 10 per second; only whole ones appear and the half carries over.
    p->Simulate(0.25f);
    EXPECT_EQ(p->particleCount(), 2);
    // At 0.55 s the rate has made five, of which two have outlived 0.3 s, so 3 remain plus the
    // burst of 20.
    p->Simulate(0.3f);  // crosses the burst; the first two die
    EXPECT_EQ(p->particleCount(), 23);
    p->Simulate(0.5f);  // the cycle ends and a non-looping system stops emitting
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->IsAlive());
    // Now 1.45 s in, more than a lifetime after emission ended at 1 s, so the last particle is
    // gone.
    p->Simulate(0.4f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->IsAlive());

    // A looping system goes on; Stop lets particles play out, Stop(true) clears them.
    p->looping = true;
    p->startLifetime = 10;
    p->Play();
    p->Simulate(2.5f);
    EXPECT_TRUE(p->isPlaying());
    // A single cycle would give 10 + 20 = 30, so more than 40 shows that emission went on after
    // it.
    EXPECT_GT(p->particleCount(), 40);
    p->Stop();
    EXPECT_TRUE(p->IsAlive());
    p->Stop(true);
    EXPECT_FALSE(p->IsAlive());
    // With emission off a playing system makes nothing; Emit still does.
    p->emissionEnabled = false;
    p->Play();
    p->Simulate(1);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(p->isPlaying());
    p->maxParticles = 5;
    // The limit of maxParticles holds for a manual Emit too.
    p->Emit(50);
    EXPECT_EQ(p->particleCount(), 5);
}

TEST_F(RenderFixture, ParticlesMoveByShapeSpeedAndGravity) {
    ParticleSystem* p = MakeParticles();
    p->GetNode().SetPosition({0, 3, 0});
    p->GetNode().SetEulerAngles({-90, 0, 0});  // forward points up
    p->shape = ParticleShape::Cone;
    // No angle and no radius turn the cone into a single ray from the node, so half a second at
    // speed 2 ends 1 unit above it.
    p->shapeAngle = 0;
    p->shapeRadius = 0;
    p->startSpeed = 2;
    p->emissionRate = 0;
    p->Play();
    p->Emit(1);
    p->Simulate(0.5f);
    EXPECT_NEAR(glm::distance(p->ParticlePositions()[0], Vector3(0, 4, 0)), 0, 1e-4);

    // In world space a particle stays where it went when the node moves; in local space it follows.
    p->Clear();
    p->simulationSpace = SimulationSpace::World;
    p->gravityModifier = 1;
    p->Emit(1);
    p->GetNode().SetPosition({5, 3, 0});
    p->Simulate(0.1f);
    Vector3 at = p->ParticlePositions()[0];
    EXPECT_NEAR(at.x, 0, 1e-4);
    // In one 0.1 s step the start speed adds 0.2. Gravity changes the velocity before the move, so
    // it takes off 9.81 * 0.1 * 0.1 rather than half of that.
    EXPECT_NEAR(at.y, 3 + 0.2f - 9.81f * 0.01f, 1e-4);

    p->Clear();
    p->shape = ParticleShape::Sphere;
    p->shapeRadius = 1;
    p->gravityModifier = 0;
    p->startSpeed = 0;
    p->Emit(100);
    for (Vector3 q : p->ParticlePositions()) {
        EXPECT_LE(glm::distance(q, Vector3(5, 3, 0)), 1.0001f);
    }
}

TEST_F(RenderFixture, ParticlesLinesAndSpritesDraw) {
    Camera* camera = MakeCamera({0, 0, -5});
    // A horizontal line across the frame, not the rows above or below it.
    auto* line = Node::Create("Line")->AddComponent<LineRenderer>();
    // Long enough to cover a pixel near the left edge as well as the middle.
    line->positions = {{-10, 0, 0}, {10, 0, 0}};
    line->startWidth = line->endWidth = 0.5f;
    line->startColor = line->endColor = Color(0, 1, 0, 1);
    auto target = Draw(*camera);
    EXPECT_TRUE(Near(target->GetPixel(3, kMiddle), Color(0, 1, 0, 1)));
    EXPECT_TRUE(Near(target->GetPixel(kMiddle, kMiddle + 10), kBlack));
    // Hidden before the next subject is drawn, so the pixel checks that follow see that one alone.
    line->GetNode().SetActive(false);

    auto* particles = MakeParticles();
    particles->startSize = 2;
    particles->startColor = Color(1, 0, 0, 1);
    particles->startSpeed = 0;
    particles->shapeRadius = 0;
    particles->Emit(1);
    target = Draw(*camera);
    EXPECT_GT(target->GetPixel(kMiddle, kMiddle).x, 0.9f);
    EXPECT_TRUE(Near(target->GetPixel(kMiddle + 20, kMiddle), kBlack));
    particles->GetNode().SetActive(false);

    // A sprite of a left-red, right-blue picture, then flipped.
    auto picture = std::make_shared<Texture>(2, 1);
    picture->SetPixel(0, 0, Color(1, 0, 0, 1));
    picture->SetPixel(1, 0, Color(0, 0, 1, 1));
    // Point filtering keeps the border between the two pixels sharp; smoothing would mix red and
    // blue near it.
    picture->filter = FilterMode::Point;
    auto* sprite = Node::Create("Sprite")->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Whole(picture, 1);  // 2 x 1 world units
    target = Draw(*camera);
    EXPECT_TRUE(Near(target->GetPixel(kMiddle - 4, kMiddle), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(target->GetPixel(kMiddle + 4, kMiddle), Color(0, 0, 1, 1)));
    sprite->flipX = true;
    target = Draw(*camera);
    EXPECT_TRUE(Near(target->GetPixel(kMiddle - 4, kMiddle), Color(0, 0, 1, 1)));
}

TEST_F(RenderFixture, TrailKeepsPointsApartAndForgetsOldOnes) {
    double now = 10;
    // The clock refers to a local variable, so it must be reset before the test returns.
    Time::SetClock([&] { return now; });
    Frame::Step();
    auto* trail = Node::Create("Comet")->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 1;
    auto step = [&](Vector3 at) {
        trail->GetNode().SetPosition(at);
        now += 0.1;
        Frame::Step();
    };
    step({0, 0, 0});
    step({0.5f, 0, 0});  // too close to the last point
    step({1.5f, 0, 0});
    step({3, 0, 0});
    EXPECT_EQ(trail->positionCount(), 3);
    EXPECT_EQ(trail->GetPosition(1), Vector3(1.5f, 0, 0));
    // After these five steps the points at 0 and 1.5 are 0.8 s and 0.6 s old, beyond the 0.5 s
    // limit.
    for (int i = 0; i < 5; ++i) {
        step({3, 0, 0});
    }
    ASSERT_EQ(trail->positionCount(), 1);  // the older ones are gone; the head is new
    EXPECT_EQ(trail->GetPosition(0), Vector3(3, 0, 0));
    trail->emitting = false;
    for (int i = 0; i < 6; ++i) {
        // The node has jumped, but no point is laid while emitting is off, and 0.6 s outlasts the
        // remaining one.
        step({9, 0, 0});
    }
    EXPECT_EQ(trail->positionCount(), 0);
    Time::SetClock(nullptr);
}

TEST_F(RenderFixture, EffectsReadTheirSettingsFromScenes) {
    // Enums are written as numbers here: textureMode 1 is Tile, shape 2 is Box and simulationSpace
    // 1 is World.
    Scene& scene = SceneManager::LoadSceneFromText("effects", R"({"nodes": [
        {"name": "Arc", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [1, 2, 3]],
            "useWorldSpace": false, "textureMode": 1, "widthCurve": [1, 0.5],
            "colorGradient": [[1, 0, 0, 1], "#0000ff"]}]},
        {"name": "Sparks", "components": [{"type": "ParticleSystem", "playOnAwake": false, "bursts": [[0.5, 30]],
            "shape": 2, "shapeBox": [1, 2, 3], "simulationSpace": 1, "sizeOverLifetime": [1, 0],
            "colorOverLifetime": [[1, 1, 1, 1], [1, 0, 0, 0]], "materials": ["materials/steam.mat"]}]}
    ]})");
    auto* line = scene.Root(0)->GetComponent<LineRenderer>();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 2, 3));
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_EQ(line->textureMode, LineTextureMode::Tile);
    // The width curve ends at 0.5 and the scene sets no width, so 0.05 rests on a default width of
    // 0.1.
    EXPECT_FLOAT_EQ(line->WidthAt(1), 0.05f);
    // Half way from red to blue, with one colour given as a list and the other as hex text.
    EXPECT_EQ(line->ColorAt(0.5f), Color(0.5f, 0, 0.5f, 1));
    auto* sparks = scene.Root(1)->GetComponent<ParticleSystem>();
    ASSERT_TRUE(sparks);
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_EQ(sparks->bursts, (std::vector<Vector2>{{0.5f, 30}}));
    EXPECT_EQ(sparks->shape, ParticleShape::Box);
    EXPECT_EQ(sparks->simulationSpace, SimulationSpace::World);
    EXPECT_EQ(sparks->colorOverLifetime.Evaluate(1), Color(1, 0, 0, 0));
    EXPECT_EQ(sparks->sharedMaterial()->GetShader()->name, "Particles Alpha");
}
