/*
 * Checks the curve maths, a waypoint path that moves a target, and the tube mesh built along such
 * a path. The maths tests call static functions directly. The path tests run in a fixture that
 * replaces the engine clock with its own counter, so motion depends on the number of steps and not
 * on real time. The tube fixture builds on it and adds mesh components to the path's node. A path
 * has to go through one frame before a test drives it, and the world is reset after each of these
 * fixture tests.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/renderers/MeshFilter.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "support/TestSupport.h"
#include "ui/path/MathUtils.h"
#include "ui/path/RqPathMagic.h"
#include "ui/path/RqPathWrapper.h"

using namespace Engine;

namespace {

constexpr float kNear = 1e-4f;

// Compares component by component, so a failure names the axis that is off. Sampled or rebuilt
// vectors pass a looser tolerance than the default.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = kNear) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathUtilsTest, BezierEndsAndMiddle) {
    Vector3 p0(0, 0, 0), p1(1, 2, 0), p2(3, 2, 1), p3(4, 0, 2);
    ExpectNear(MathUtils::Vector3Bezier(p0, p1, p2, p3, 0), p0);
    ExpectNear(MathUtils::Vector3Bezier(p0, p1, p2, p3, 1), p3);
    // At t = 0.5 the cubic weights are 1/8, 3/8, 3/8, 1/8. For these points that gives x = (0 + 3
    // + 9 + 4) / 8 = 2 and y = (0 + 6 + 6 + 0) / 8 = 1.5.
    ExpectNear(MathUtils::Vector3Bezier(p0, p1, p2, p3, 0.5f), (p0 + 3.0f * p1 + 3.0f * p2 + p3) / 8.0f);
    EXPECT_FLOAT_EQ(MathUtils::FloatBezier(2, 2, 6, 6, 0.5f), 4);
}

TEST(MathUtilsTest, QuaternionsNormaliseAndBlendBetweenTheMiddlePair) {
    // A zero quaternion has no length to divide by; the expected answer is the identity rather
    // than NaN.
    Quaternion identity = MathUtils::QuaternionNormalize(Quaternion(0, 0, 0, 0));
    EXPECT_EQ(identity, Math::kIdentity);
    Quaternion half = MathUtils::QuaternionNormalize(Quaternion(2, 0, 0, 0));
    EXPECT_FLOAT_EQ(half.w, 1);

    Quaternion p = Math::Euler(0, 0, 0), next = Math::Euler(0, 90, 0);
    Quaternion far = Math::Euler(80, 10, 0);
    for (float t : {0.0f, 1.0f}) {
        // The first and third arguments are the ends of the turn. The dot product is taken as an
        // absolute value because q and -q describe the same rotation.
        Quaternion got = MathUtils::QuaternionBezier(p, far, next, far, t);
        EXPECT_NEAR(std::abs(glm::dot(got, t == 0 ? p : next)), 1, kNear) << t;
    }
    // The outer neighbours do not shape the turn.
    Quaternion a = MathUtils::QuaternionBezier(p, far, next, far, 0.3f);
    Quaternion b = MathUtils::QuaternionBezier(p, Math::kIdentity, next, Math::Euler(0, 0, 45), 0.3f);
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1, kNear);
}

// One row of the table: a path, the index of the knot to look at, and the frame expected at that
// knot.
struct FrameCase {
    const char* name;
    std::vector<Vector3> knots;
    int knot;
    Vector3 normal, tangent, bitangent;
};

TEST(MathUtilsTest, FramesAlongSampledPaths) {
    const Vector3 z(0.0f);
    // In the rows with a frame, bitangent = tangent × normal, for example z × x = y in "forward".
    // Where two knots coincide, the first keeps the incoming direction and the second takes the
    // outgoing one. A run at the start looks ahead to the next distinct knot, while an end knot
    // equal to its predecessor has no direction and gets three zero vectors.
    std::vector<FrameCase> cases = {
        {"forward", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, 1, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {"straight up", {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, 0, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"pair in the middle, first",
         {{0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {1, 0, 1}},
         1,
         {1, 0, 0},
         {0, 0, 1},
         {0, 1, 0}},
        {"pair in the middle, second",
         {{0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {1, 0, 1}},
         2,
         {0, 0, -1},
         {1, 0, 0},
         {0, 1, 0}},
        {"run at the start",
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}},
         1,
         {0, 0, -1},
         {1, 0, 0},
         {0, 1, 0}},
        {"last two equal", {{0, 0, 0}, {0, 0, 1}, {0, 0, 1}}, 2, z, z, z},
    };
    for (const FrameCase& c : cases) {
        std::vector<Vector3> n, t, b;
        MathUtils::CalcVectors(c.knots, n, t, b);
        // Has to be an ASSERT: the lines below index the lists by knot, and a short list would be
        // read out of bounds.
        ASSERT_EQ(n.size(), c.knots.size()) << c.name;
        SCOPED_TRACE(c.name);
        ExpectNear(n[c.knot], c.normal, 1e-2f);
        ExpectNear(t[c.knot], c.tangent);
        ExpectNear(b[c.knot], c.bitangent, 1e-2f);
    }
    std::vector<Vector3> n{{9, 9, 9}}, t, b;
    MathUtils::CalcVectors({{1, 2, 3}}, n, t, b);
    EXPECT_EQ(n.size(), 1u) << "one knot leaves the lists alone";
}

TEST(MathUtilsTest, PlanesLinesAndTurns) {
    ExpectNear(MathUtils::RotateAround({1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 90), {0, 0, -1});
    // The direction has length 2, so the ray parameter is 1.5 and not the distance 3; the hit must
    // still land on the plane z = 3.
    ExpectNear(MathUtils::RayPlaneIntersect({0, 0, 0}, {0, 0, 2}, {0, 0, 1}, {5, 5, 3}), {0, 0, 3});
    EXPECT_NEAR(MathUtils::PointLineDistance({0, 3, 0}, {-1, 0, 0}, {1, 0, 0}), 3, kNear);
}

// Drives the engine by hand: the clock reads m_now, and a frame runs when a test calls Step.
class PathFixture : public testing::Test {
protected:
    void SetUp() override {
        // The clock goes in before the first frame, so that no frame of the test reads another
        // time source.
        Time::SetClock([this] { return m_now; });
        Step(0);
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        // The clock lambda holds this fixture's pointer and must be removed before the fixture
        // dies. It goes after the reset, so objects being torn down can still ask for the time.
        Time::SetClock(nullptr);
    }
    // Time moves first, then the frame runs, so the frame sees the new time. The default is a
    // thirtieth of a second: 30 calls make one second.
    void Step(double seconds = 1.0 / 30) {
        m_now += seconds;
        Frame::Step();
    }
    // Builds a path with one waypoint per point, in the order given. The flags are set before the
    // first frame starts the component, and autoStart stays off by default so the path then waits
    // for the test.
    RqPathMagic* MakePath(const std::vector<Vector3>& points, bool loop = false, bool autoStart = false) {
        Node* node = Node::Create("path");
        auto* path = node->AddComponent<RqPathMagic>();
        path->loop = loop;
        path->autoStart = autoStart;
        for (Vector3 point : points) {
            auto waypoint = std::make_shared<Waypoint>();
            waypoint->position = point;
            path->waypoints.push_back(waypoint);
        }
        Step();  // started: from here on only the calls below move it
        return path;
    }

    double m_now = 0;
};

TEST_F(PathFixture, PlayedPathStopsOnTheLastWaypointWithItsEvents) {
    RqPathMagic* path = MakePath({{0, 0, 0}, {0, 0, 4}});
    // Waypoints are relative to the path's node: the last one, (0, 0, 4), is expected at (10, 0,
    // 4) in the world.
    path->GetNode().SetPosition({10, 0, 0});
    path->waypoints[0]->duration = 2;
    path->waypoints[1]->duration = 5;
    Node* target = Node::Create("target");
    path->target = target;
    std::vector<int> changed;
    int reached = 0;
    path->waypointChanged.AddListener([&](const Value& k) { changed.push_back(k.As<int>()); });
    path->waypoints[1]->reached.AddListener([&](const Value&) { ++reached; });

    path->Play();
    for (int i = 0; i < 30; ++i) {
        Step();
    }
    // The bounds on z are wide on purpose: they prove the target is between the ends without
    // fixing how the motion is eased.
    EXPECT_TRUE(path->isPlaying) << "one second into a two-second segment";
    EXPECT_GT(target->Position().z, 0.5f);
    EXPECT_LT(target->Position().z, 3.5f);
    // 70 steps make 2.33 seconds, past the 2 of the first waypoint. The 5 seconds on the last
    // waypoint lead to no further segment and so do not delay the stop.
    for (int i = 0; i < 40; ++i) {
        Step();
    }
    EXPECT_FALSE(path->isPlaying);
    ExpectNear(target->Position(), {10, 0, 4});
    EXPECT_EQ(changed, std::vector<int>{1});
    EXPECT_EQ(reached, 1);
}

TEST_F(PathFixture, ProgressAtOrBelowZeroStopsAnOpenPathAndWrapsALoop) {
    RqPathMagic* open = MakePath({{0, 0, 0}, {0, 0, 4}, {4, 0, 4}});
    open->target = Node::Create("a");
    // Setting the flag by hand skips Play, so DoUpdate gets its progress straight from the test.
    open->isPlaying = true;
    open->DoUpdate(-0.1f);
    EXPECT_FALSE(open->isPlaying);

    RqPathMagic* looped = MakePath({{0, 0, 0}, {0, 0, 4}, {4, 0, 4}}, true);
    looped->target = Node::Create("b");
    looped->isPlaying = true;
    // Progress 1.2 is past the end; a loop carries the excess over and continues at 0.2. Three
    // looped waypoints have three segments, the last one leading back to the first, so 0.5 lies
    // between 1/3 and 2/3, in segment 1.
    looped->DoUpdate(1.2f);
    EXPECT_TRUE(looped->isPlaying);
    ExpectNear(looped->target->Position(), looped->computePositionAtPos(0.2f));
    EXPECT_EQ(looped->GetWaypointFromPos(0.5f), 1) << "segments of a third";
}

TEST_F(PathFixture, OneWaypointAndNoneAnswerWithoutFailing) {
    RqPathMagic* none = MakePath({});
    // The sample list keeps its 100 entries even with nothing to sample.
    EXPECT_EQ(none->GetWaypointPos().size(), 100u);
    ExpectNear(none->computePositionAtPos(0.4f), Vector3(0.0f));

    RqPathMagic* one = MakePath({{1, 2, 3}});
    one->waypoints[0]->rotation = {0, 90, 0};
    for (float pos : {0.0f, 0.5f, 1.0f}) {
        ExpectNear(one->computePositionAtPos(pos), {1, 2, 3});
        EXPECT_NEAR(std::abs(glm::dot(one->computeRotationAtPos(pos), Math::Euler(0, 90, 0))), 1, kNear);
    }
}

TEST_F(PathFixture, ScriptGivenIndicesPositionsAndEmptyEntriesStayInsideThePath) {
    RqPathMagic* path = MakePath({{0, 0, 0}, {0, 0, 4}});
    path->waypoints[0]->rotation = {0, 90, 0};
    // With two waypoints an even index means waypoint 0 and an odd one waypoint 1, also below
    // zero: -5 % 2 is -1, which is not 0. The smallest int is written as a subtraction because
    // 2147483648 does not fit an int, and the list needs a single type.
    for (int index : {-5, -2, 0, 2, -2147483647 - 1, 2147483647}) {
        Quaternion expected = Math::Euler(path->waypoints[index % 2 == 0 ? 0 : 1]->rotation);
        EXPECT_NEAR(std::abs(glm::dot(path->GetWaypointRotation(index), expected)), 1, kNear) << index;
    }
    // Converting NaN or a float beyond int's range to int is undefined in C++, so these inputs
    // have a case of their own.
    for (float pos : {std::nanf(""), INFINITY, -INFINITY, 3e38f, -3e38f}) {
        int k = path->GetWaypointFromPos(pos);
        EXPECT_TRUE(k == 0 || k == 1) << pos;
    }

    // One waypoint: playing it is standing on it, with no step of 1/0.
    RqPathMagic* one = MakePath({{1, 2, 3}});
    one->target = Node::Create("target");
    one->Play();
    for (int i = 0; i < 40; ++i) {
        Step();
    }
    ExpectNear(one->target->Position(), {1, 2, 3});

    // A script's list may hold nil: the path reports it instead of reading through it.
    path->waypoints.push_back(nullptr);
    // With three entries, 0.9 falls in the last segment, which ends at the null one.
    EXPECT_THROW(path->computePositionAtPos(0.9f), DeadReference);
}

TEST_F(PathFixture, GlobalLookAtOverridesWaypointRotations) {
    RqPathMagic* path = MakePath({{0, 0, 0}, {0, 0, 4}});
    // A quarter turn about y takes the path's local +z to world +x and local +x to world -z. The
    // expected directions below are in the path's local space.
    path->GetNode().SetRotation(Math::Euler(0, 90, 0));
    path->waypoints[0]->rotation = {0, 45, 0};
    Node* behind = Node::Create("behind");
    behind->SetPosition({-5, 0, 0});  // the path's local -z, turned by its node
    path->waypoints[0]->lookAt = behind;
    ExpectNear(path->GetWaypointRotation(0) * Math::kForward, {0, 0, -1});
    ExpectNear(path->GetWaypointRotation(-2) * Math::kForward, {0, 0, -1});  // brought into range
    path->waypoints[1]->lookAt = Node::Create("elsewhere");
    Node* eye = Node::Create("eye");
    eye->SetPosition({0, 0, -5});  // local +x
    // From here waypoint 0 has its own rotation, its own target and the global one; the global one
    // wins.
    path->globalLookAt = eye;
    Vector3 forward = path->computeRotationAtPos(0) * Math::kForward;
    ExpectNear(forward, {1, 0, 0});
}

TEST_F(PathFixture, SteppedMotionFollowsTheSpeedFactor) {
    RqPathMagic* path = MakePath({{0, 0, 0}, {0, 0, 4}});
    path->target = Node::Create("t");
    path->waypoints[0]->duration = 2;
    path->waypoints[1]->duration = 2;
    path->isPlaying = true;
    Step(0.1);
    path->DoUpdate();
    // The product is 0.1, the progress of a single step. That is still inside the path's one
    // segment, so the current waypoint stays 0.
    EXPECT_NEAR(path->currentPos, 0.5f * 2 * 0.1f, 1e-5f);
    EXPECT_EQ(path->GetCurrentWaypoint(), 0);
}

class TubeFixture : public PathFixture {
protected:
    // The path has had its first frame, but the wrapper is returned before a frame has run with
    // it, so a test can still change its settings. The filter and the renderer are added ahead of
    // the wrapper.
    RqPathWrapper* MakeTube(const std::vector<Vector3>& points) {
        RqPathMagic* path = MakePath(points);
        Node& node = path->GetNode();
        node.AddComponent<MeshFilter>();
        node.AddComponent<MeshRenderer>();
        return node.AddComponent<RqPathWrapper>();
    }
    // The tube tests lay their paths along z, so the distance to that axis is the length of the x
    // and y part.
    static float DistanceFromLine(Vector3 v) { return std::hypot(v.x, v.y); }
};

TEST_F(TubeFixture, MeshBuiltBeforeTheSettingsAreSettledUsesTheSidesInEffect) {
    RqPathWrapper* box = MakeTube({{0, 0, 0}, {0, 0, 10}});
    // UpdateMesh is called here before any frame has run with the wrapper, so the test supplies
    // the path itself.
    box->pathMagic = box->GetNode().GetComponent<RqPathMagic>();
    box->sides = 9;  // a box has four corners, whatever the count says
    box->UpdateMesh();
    EXPECT_EQ(box->sides, RqPathWrapper::kRectangleSides);
    EXPECT_EQ(box->newMesh->VertexCount(), 1592);

    RqPathWrapper* tube = MakeTube({{0, 0, 0}, {0, 0, 10}});
    tube->pathMagic = tube->GetNode().GetComponent<RqPathMagic>();
    tube->isRectangle = false;
    // One count below and one above the permitted range; UpdateMesh writes the corrected count
    // back into sides.
    for (int sides : {-7, 1000000}) {
        tube->sides = sides;
        tube->UpdateMesh();
        EXPECT_GE(tube->sides, RqPathWrapper::kMinSides);
        EXPECT_LE(tube->sides, RqPathWrapper::kMaxSides);
    }
}

TEST_F(TubeFixture, DefaultBoxHasItsLayoutCountsAndCorners) {
    RqPathWrapper* tube = MakeTube({{0, 0, 0}, {0, 0, 10}});
    tube->ManualUpdate();
    const Mesh& mesh = *tube->newMesh;
    // 4 faces × 2 edges × 198 vertices make 1584, and two caps of 4 corners add 8. The triangles
    // follow suit: 4 × 198 for the faces and 2 for each cap, 796 in total.
    EXPECT_EQ(mesh.VertexCount(), 1592);
    EXPECT_EQ(mesh.Triangles().size(), 796u * 3);
    EXPECT_EQ(mesh.UV().size(), 1592u);
    EXPECT_EQ(mesh.Name(), "path_SplineMesh");
    // The first ring: ±1 along the normal (x), ±2 along the bitangent (y).
    const std::vector<Vector3>& v = mesh.Positions();
    std::vector<Vector3> firstRing(v.end() - 4, v.end());
    ExpectNear(firstRing[0], {1, -2, v.back().z}, 1e-3f);
    ExpectNear(firstRing[1], {1, 2, v.back().z}, 1e-3f);
    ExpectNear(firstRing[2], {-1, 2, v.back().z}, 1e-3f);
    ExpectNear(firstRing[3], {-1, -2, v.back().z}, 1e-3f);
    // UV method 1: v is the distance along each edge, u steps by a quarter per face.
    const std::vector<Vector2>& uv = mesh.UV();
    // Vertices 0 to 197 form one edge and the next begins at 198. Each face has two edges of its
    // own, so the eighth edge, at 7 * 198, closes the fourth face with u = 4 × 0.25.
    EXPECT_NEAR(uv[197].y, glm::length(v[197] - v[0]), 1e-3f);
    EXPECT_FLOAT_EQ(uv[198].x, 0.25f);
    EXPECT_FLOAT_EQ(uv[7 * 198].x, 1.0f);

    EXPECT_FALSE(mesh.Normals().empty());
    Step();
    Step();
    EXPECT_TRUE(tube->GetComponent<MeshFilter>()->sharedMesh) << "handed over after a drawn frame";
}

TEST_F(TubeFixture, CircularSectionKeepsItsRadiusAndTwists) {
    RqPathWrapper* tube = MakeTube({{0, 0, 0}, {0, 0, 10}});
    tube->isRectangle = false;
    tube->sides = 2;
    tube->cap = false;
    tube->twist = 360;
    tube->ManualUpdate();
    EXPECT_EQ(tube->sides, 3) << "a tube has three sides at least";
    const std::vector<Vector3>& v = tube->newMesh->Positions();
    ASSERT_EQ(v.size(), 2u * 3 * 198) << "no caps: only the strips";
    for (std::size_t i = 0; i < 198; i += 37) {
        EXPECT_NEAR(DistanceFromLine(v[i]), 1, 1e-3f) << i;
    }
    auto angleOf = [](Vector3 p) { return glm::degrees(std::atan2(p.y, p.x)); };
    float start = angleOf(v[0]);
    float end = angleOf(v[197]);
    // Both angles lie within ±180, so their difference may be negative; adding 720 keeps fmod's
    // result in 0 to 360. The 360 degree twist is spread over hundredths of 3.6: the first ring
    // stands at 3.6 and the last at 356.4, leaving 352.8 between them.
    float turned = std::fmod(end - start + 720.0f, 360.0f);
    EXPECT_NEAR(turned, 356.4f - 3.6f, 0.05f) << "the first ring already turned by a hundredth";
}

TEST_F(TubeFixture, RadiusCurvePushesTheSectionOutAndPivotMovesIt) {
    RqPathWrapper* tube = MakeTube({{0, 0, 0}, {0, 0, 10}});
    tube->isRectangle = false;
    tube->sides = 6;
    // The curve is 1 from start to end, so the radius is the same everywhere: 1 + 1 × 0.5 = 1.5.
    // The pivot shift below is still the plain radius 1.
    tube->radiusAdCurve = Curve::Linear(0, 1, 1, 1);
    tube->curveMultiply = 0.5f;
    tube->centerPivot = false;
    tube->ManualUpdate();
    const std::vector<Vector3>& v = tube->newMesh->Positions();
    // The bitangent here is +y: the whole mesh sits one radius higher.
    EXPECT_NEAR(DistanceFromLine(v[50] - Vector3(0, 1, 0)), 1.5f, 1e-3f);
}

}  // namespace
