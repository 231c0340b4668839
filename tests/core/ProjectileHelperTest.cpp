/*
 * Checks the ballistic aiming of ProjectileHelper and the hit areas of AttackHelper. The fixture
 * builds a thrower with a launcher child and a separate target. Tests change the helper's public
 * fields or the target, let a Step or a direct draw call aim again, and read the result from the
 * arc on the thrower's LineRenderer and from the launcher's direction. One test goes on to fire a
 * body and follows it to its landing point.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/character/AttackHelper.h"
#include "core/character/ProjectileHelper.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/effects/LineRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

using namespace Engine;

namespace {

constexpr float kNear = 1e-3f;
const Color kGood{0, 1, 0, 1};
const Color kBad{1, 0, 0, 1};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// A thrower at the origin, its launcher, and a target.
class ProjectileHelperTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        m_thrower = Node::Create("Thrower");
        m_thrower->SetActive(false);  // wakes once its fields are set
        m_launcher = Node::Create("Launcher", m_thrower);
        m_launcher->SetLocalPosition({0, 1, 0});
        m_target = Node::Create("Target");
        m_helper = m_thrower->AddComponent<ProjectileHelper>();
        m_helper->arcMeterial = std::make_shared<Material>();
        m_helper->initialColor = kGood;
        m_helper->errorColor = kBad;
        m_helper->fireSpawner = m_launcher;
        m_helper->target = m_target;
        m_thrower->SetActive(true);
    }
    // The fixture adds no LineRenderer itself, so this dereference holds only once the helper's
    // arrival has put one on the thrower.
    LineRenderer& Line() { return *m_thrower->GetComponent<LineRenderer>(); }
    Color ArcColor() { return Line().material()->color(); }
    /// Where the drawn arc ends, in the world.
    Vector3 ArcEnd() { return m_thrower->TransformPoint(Line().positions.back()); }
    /// The direction a shot leaves in, `degrees` above the ground toward the target.
    Vector3 LaunchDirection(Vector3 from, float degrees) {
        // Flattening the offset and normalising it gives a unit heading along the ground; cosine
        // and sine then tilt it upwards, so the result has unit length too. At 0 degrees it is the
        // heading itself, at 90 it is straight up. A target directly above or below from has no
        // heading, and normalising would divide by zero.
        Vector3 ground =
            glm::normalize(ProjectileHelper::ProjectVectorOnPlane(Math::kUp, m_target->Position() - from));
        float radians = glm::radians(degrees);
        return ground * std::cos(radians) + Math::kUp * std::sin(radians);
    }

    Node* m_thrower = nullptr;
    Node* m_launcher = nullptr;
    Node* m_target = nullptr;
    ProjectileHelper* m_helper = nullptr;
};

TEST_F(ProjectileHelperTest, LevelShotAtFortyFiveDegreesNeedsTheRootOfDistanceTimesGravity) {
    float g = glm::length(Physics::Gravity());
    // On level ground the speed is the root of g times d over sin(2a). At 45 degrees the sine is
    // 1, so a distance of 10 with g at 9.81 needs about 9.9.
    EXPECT_NEAR(ProjectileHelper::LaunchSpeed(10, 0, g, glm::radians(45.0f)), std::sqrt(10 * g), kNear);
    m_target->SetPosition({0, 0, 10});
    Step();
    // The test sets neither an angle nor a mode, so this also holds the helper's defaults to
    // aiming by angle at 45 degrees.
    EXPECT_NEAR(m_helper->CurrentSpeed(), std::sqrt(10 * g), kNear);
    // Twenty-one points bound twenty segments.
    EXPECT_EQ(Line().positionCount(), 21);
    // The points are local to the thrower, which is why ArcEnd transforms the last one before
    // comparing it with a world position.
    EXPECT_FALSE(Line().useWorldSpace);
    EXPECT_EQ(Line().textureMode, LineTextureMode::Tile);
}

TEST_F(ProjectileHelperTest, TheArcEndsOnTheTargetAndTheLauncherPointsAlongTheLaunch) {
    struct Case {
        Vector3 target;
        bool byAngle;
        bool lowAngle;
    };
    // Aiming by angle is tried with the target level, above and below. Aiming by speed takes both
    // solutions for one target, then the low one for a target further down.
    for (const Case& c : std::vector<Case>{{{0, 0, 10}, true, false},
                                           {{6, 2, -4}, true, false},
                                           {{-3, -5, 8}, true, false},
                                           {{7, 1, 3}, false, true},
                                           {{7, 1, 3}, false, false},
                                           {{-2, -4, -9}, false, true}}) {
        m_target->SetPosition(c.target);
        float degrees = 0;
        if (c.byAngle) {
            m_helper->DrawProjectileArcByAngle(m_thrower->Position(), c.target, 50);
            degrees = m_helper->CurrentAngle();
        } else {
            m_helper->DrawProjectileArcBySpeed(m_thrower->Position(), c.target, 15, c.lowAngle);
            // CurrentAngle holds radians after aiming by speed but degrees after aiming by angle,
            // so only this branch converts.
            degrees = glm::degrees(m_helper->CurrentAngle());
        }
        ExpectNear(ArcEnd(), c.target, 0.01f);
        // The shot leaves along the launcher's up axis, not its forward axis.
        ExpectNear(m_launcher->Up(), LaunchDirection(m_thrower->Position(), degrees), kNear);
        EXPECT_EQ(ArcColor(), kGood);
    }
    float high = 0;
    float low = 0;
    // Here sin(2a) is 9.81 * 10 / 225, about 0.436, which gives a low angle near 12.9 degrees and
    // a high one near 77.1.
    ASSERT_TRUE(ProjectileHelper::LaunchAngle(15, 10, 0, 9.81f, high, low));
    EXPECT_GT(high, low);
    EXPECT_NEAR(high + low, glm::radians(90.0f), kNear);  // level ground: the two angles are complementary
}

TEST_F(ProjectileHelperTest, ATargetOutOfReachByItsSpeedKeepsTheAngleAndShowsTheError) {
    m_helper->useAngle = false;
    // At speed 12 the longest level shot is 144 / 9.81, about 14.7, so a target at 10 can be
    // reached and one at 100 cannot.
    m_helper->speed = 12;
    m_target->SetPosition({0, 0, 10});
    Step();
    float reached = m_helper->CurrentAngle();
    EXPECT_GT(reached, 0);
    EXPECT_EQ(ArcColor(), kGood);

    m_target->SetPosition({0, 0, 100});
    Step();
    // Compared exactly, because a failed aim must leave the old angle untouched and not work it
    // out again.
    EXPECT_EQ(m_helper->CurrentAngle(), reached);
    EXPECT_EQ(ArcColor(), kBad);
    // Starting from 1 shows that a failed call writes 0 to both outputs and does not merely leave
    // them alone.
    float high = 1;
    float low = 1;
    EXPECT_FALSE(ProjectileHelper::LaunchAngle(12, 100, 0, 9.81f, high, low));
    EXPECT_EQ(high, 0);
    EXPECT_EQ(low, 0);

    m_helper->useAngle = true;  // aiming by angle always reaches
    Step();
    EXPECT_EQ(ArcColor(), kGood);
}

TEST_F(ProjectileHelperTest, AFiredBodyLandsOnItsTargetOncePerCooldown) {
    m_helper->projectilePrefab =
        Template::Parse("templates/ball.json", R"({"name": "Ball", "components": [{"type": "Rigidbody"}]})");
    m_launcher->SetLocalPosition({0, 0, 0});  // the arc is aimed from the thrower's own position
    m_thrower->SetPosition({2, 0, -1});
    m_target->SetPosition({9, 1, 5});
    m_helper->angle = 40;
    Step(0.02);  // aims
    // The first cooldown counts from the start of the game clock, which runs
    // for the whole process: only a test early in its process can see it.
    if (Time::GameTime() <= m_helper->cooldown) {
        m_helper->Fire();
        EXPECT_EQ(m_helper->GetCurPrefabObj(), nullptr) << "no shot within the first cooldown";
    }
    // Runs the clock strictly past the cooldown. The first shot is held back as if one had been
    // fired at time 0.
    while (Time::GameTime() <= m_helper->cooldown) {
        Step(0.3);
    }
    m_helper->Fire();
    Node* shot = m_helper->GetCurPrefabObj();
    ASSERT_NE(shot, nullptr);
    ExpectNear(shot->Position(), m_launcher->Position(), kNear);
    EXPECT_EQ(m_helper->lastShotTime(), Time::GameTime());
    m_helper->Fire();
    EXPECT_EQ(m_helper->GetCurPrefabObj(), shot) << "a second shot within the cooldown";

    // Follow the shot until it falls back to the target's height.
    Vector3 previous = shot->Position();
    bool rose = false;
    // The ball starts at height 0, below the target's 1, so being under the target ends the flight
    // only after the ball has once been above 1.5. The limit of 500 steps, ten seconds of flight,
    // stops a shot that never gets there.
    for (int step = 0; step < 500 && !(rose && shot->Position().y < m_target->Position().y); ++step) {
        previous = shot->Position();
        Step(0.02);
        rose = rose || shot->Position().y > m_target->Position().y + 0.5f;
    }
    ASSERT_TRUE(rose);
    // Finds the point within the last step where the ball crossed the target's height. The weight
    // is the part of the drop that lay above it: falling from 1.1 to 0.9 past a target at 1 gives
    // 0.5, halfway.
    Vector3 landing = glm::mix(previous, shot->Position(),
                               (previous.y - m_target->Position().y) / (previous.y - shot->Position().y));
    // Fixed steps of 0.02 s stray a little from the exact parabola.
    EXPECT_LT(glm::distance(landing, m_target->Position()), 0.25f);
    // Of all the Fire calls above, just one made a body.
    EXPECT_EQ(FindComponents<Rigidbody>().size(), 1u);
}

TEST(AttackHelperTest, RangesOpenAlongForward) {
    Node* self = Node::Create("Self");
    Node* target = Node::Create("Target");
    self->SetPosition({1, 0, 1});
    self->SetEulerAngles({0, 90, 0});  // forward is +x, right is -z
    struct Case {
        Vector3 offset;
        bool sector;  // 90 degrees wide, radius 2
        bool rect;    // 2.2 ahead, 1 to either side
        bool circle;  // radius 2
    };
    // The rows probe the edges. At distance 2 the circle still counts the target but the sector
    // does not. An offset of (1.9, 0.5) is 1.96 away and 15 degrees off forward, inside the 45
    // allowed to either side; (1, 1.2) is 50 degrees off and also too far sideways for the
    // rectangle. A target exactly beside or on top of self has no forward distance and lies in the
    // circle alone.
    for (const Case& c : std::vector<Case>{{{1, 0, 0}, true, true, true},
                                           {{2, 0, 0}, false, true, true},
                                           {{1.9f, 0, 0.5f}, true, true, true},
                                           {{1, 0, 1.2f}, false, false, true},
                                           {{0, 0, 0.5f}, false, false, true},
                                           {{-1, 0, 0}, false, false, true},
                                           {{2.5f, 0, 0}, false, false, false},
                                           {{0, 0, 0}, false, false, true}}) {
        target->SetPosition(self->Position() + c.offset);
        EXPECT_EQ(AttackHelper::IsInSector(*self, *target, 90, 2), c.sector)
            << c.offset.x << " " << c.offset.z;
        EXPECT_EQ(AttackHelper::IsInRect(*self, *target, 2.2f, 1), c.rect) << c.offset.x << " " << c.offset.z;
        EXPECT_EQ(AttackHelper::IsInCircle(*self, *target, 2), c.circle) << c.offset.x << " " << c.offset.z;
    }
    // This test runs without CoreFixture, so it resets the world itself; otherwise both nodes
    // would be left for the next test.
    TestSupport::ResetWorld();
}

}  // namespace
