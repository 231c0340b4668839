/*
 * Checks the foam deformer on two levels: through the complete dent scene, driven by a finger on
 * the screen, and on small vertex rows dented by direct calls with exact numbers expected. The row
 * tests share a helper that builds the scene, mesh and deformer, and they read depths back from
 * the shown mesh. Frames are stepped by hand, so the deformer gets to repair or to publish its
 * worker's results when a test steps. The worker tests also wait in real time, because that thread
 * does not follow the stepped clock.
 */
#include <chrono>
#include <thread>

#include "ToolSceneFixture.h"
#include "tools/dent/MeshDent.h"

using namespace ToolTest;

namespace {

class DentSceneTest : public ToolSceneFixture {};

/// The lowest local y of the foam's vertices within `radius` of a world point.
float DepthNear(const Node& foam, Vector3 point, float radius = 0.1f) {
    // The search starts at 0, so the result is never above 0, and a point with no vertex in reach
    // gives 0 just as a flat surface at height 0 would.
    float lowest = 0;
    for (Vector3 v : foam.GetComponent<MeshFilter>()->sharedMesh->Positions()) {
        Vector3 world = foam.TransformPoint(v);
        // Reach is measured across the world's x and z, so the height of the point plays no part,
        // while the depth returned is in the foam's own y.
        if (glm::distance(Vector2(world.x, world.z), Vector2(point.x, point.z)) < radius) {
            lowest = std::min(lowest, v.y);
        }
    }
    return lowest;
}

TEST_F(DentSceneTest, TheFingerDrawsDentsThatSpringBackBehindIt) {
    Load("dent");
    Node* foam = FindNode("Foam");
    auto* dent = foam->GetComponent<MeshModifierNotRecover>();
    Node* marble = dent->targets.front().Get();
    ASSERT_FALSE(marble->ActiveSelf());  // no dent before a press
    // Measured before the press, because the drag from (-0.5, -0.6) to (0.5, 0.6) runs straight
    // through the origin and would dent this very spot.
    const float rest = DepthNear(*foam, {0, 0, 0});

    Vector3 start(-0.5f, 0.1f, -0.6f);
    Vector3 end(0.5f, 0.1f, 0.6f);
    Press(ScreenOf(start));
    EXPECT_TRUE(marble->ActiveSelf());
    RunFor(0.5);
    MoveTo(ScreenOf(start), ScreenOf(end), 20);
    RunFor(0.3);
    Shot("dent");
    Release(ScreenOf(end));
    EXPECT_LT(DepthNear(*foam, end), rest - 0.015f);
    float atStart = DepthNear(*foam, start);
    // The bar is lower here than at the end, 0.004 against 0.015, because the foam has been
    // springing back at the start since the marble moved on. The two ends are about 1.56 apart, so
    // the circles of radius 0.1 do not overlap.
    EXPECT_LT(atStart, rest - 0.004f);

    RunFor(3);
    EXPECT_GT(DepthNear(*foam, start), atStart);      // coming back where the marble left
    EXPECT_LT(DepthNear(*foam, end), rest - 0.015f);  // still pressed where it rests
}

/// A row of vertices along x, dented directly.
class DentRulesTest : public ToolSceneFixture {
protected:
    // The mesh is in place before the deformer is added, so the deformer finds it whenever it
    // first looks. With a radius of 1, a vertex's x is also its distance from a dent at the origin
    // as a share of the radius.
    template <class T>
    T* MakeStrip(std::vector<Vector3> vertices) {
        SceneManager::CreateScene("dents");
        Node* node = Node::Create("Strip");
        auto mesh = std::make_shared<Mesh>();
        mesh->SetPositions(std::move(vertices));
        node->AddComponent<MeshFilter>()->sharedMesh = mesh;
        auto* dent = node->AddComponent<T>();
        dent->ppRadius = 1;
        return dent;
    }
    // Reads the mesh the filter shows, not `storedVertices`, so a dent counts here once it has
    // reached the visible mesh.
    static float Y(const MeshDent& dent, int i) {
        return dent.GetComponent<MeshFilter>()->sharedMesh->Positions()[i].y;
    }
};

// The falloff is a quarter cosine over the radius: the angle is 90 degrees times distance over
// radius. At 0.5 that is 45 degrees, so a push of -1 gives about -0.707; at 1 it is 90 degrees and
// the vertex must stay at exactly 0.
TEST_F(DentRulesTest, ADentIsFullAtItsCentreNothingAtItsRimAndUsesOnlyY) {
    auto* dent = MakeStrip<MeshModifier>({{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    dent->InteractiveLandscape_ModifyMesh({0, 0, 0}, 1, {0, -1, 0});
    EXPECT_FLOAT_EQ(Y(*dent, 0), -1);
    EXPECT_NEAR(Y(*dent, 1), -std::cos(glm::radians(45.0f)), 1e-6);
    EXPECT_EQ(Y(*dent, 2), 0);  // exactly at the radius
    EXPECT_EQ(Y(*dent, 3), 0);
    dent->InteractiveLandscape_ModifyMesh({0, 0, 0}, 1, {1, 0, 0});  // sideways: no dent
    EXPECT_FLOAT_EQ(Y(*dent, 0), -1);
    EXPECT_TRUE(dent->checkForUpdate_Repair);
}

TEST_F(DentRulesTest, TwoTargetsOverOneSpotDentItTwicePerFixedStep) {
    auto* dent = MakeStrip<MeshModifier>({{0, 0, 0}});
    dent->ppVerticeDirection = {0, -0.001f, 0};  // shallow: the vertex stays near the centre
    for (int i = 0; i < 2; ++i) {
        dent->targets.push_back(Node::Create("Target"));
    }
    Step();
    // The baseline is taken after a first frame, so that whatever this frame already dented is
    // left out of the difference.
    double before = Time::FixedTime();
    float depth = Y(*dent, 0);
    Step(3);
    // A frame need not hold exactly one fixed step, so the number of steps is worked out from the
    // fixed time that went by. Two targets at -0.001 each make -0.002 a step; the assertion below
    // keeps zero steps from passing as 0 equals 0.
    double steps = std::round((Time::FixedTime() - before) / Time::kFixedStep);
    ASSERT_GT(steps, 0);
    EXPECT_NEAR(Y(*dent, 0) - depth, -0.002 * steps, 1e-6);
}

TEST_F(DentRulesTest, TheSpringBackStopsOnlyOnceEveryVertexIsHome) {
    // The two vertices are dented by different amounts, -1 and about -0.707, so they are not
    // equally far from home and the repair has to go on for the farther one.
    auto* dent = MakeStrip<MeshModifier>({{0, 0, 0}, {0.5f, 0, 0}});
    dent->ppRepair = true;
    dent->ppRepairSpeed = 5;
    Step();
    dent->InteractiveLandscape_ModifyMesh({0, 0, 0}, 1, {0, -1, 0});
    int frames = 0;
    // The limit of 1000 frames turns a repair that does not end into a failed expectation below
    // instead of a hanging test.
    while (dent->checkForUpdate_Repair && frames < 1000) {
        EXPECT_TRUE(glm::distance(dent->storedVertices[0], dent->originalVertices[0]) > 0 || frames > 0);
        Step();
        ++frames;
    }
    EXPECT_FALSE(dent->checkForUpdate_Repair);
    EXPECT_GT(frames, 30);  // it takes a while: each frame goes a share of the way
    for (std::size_t i = 0; i < dent->storedVertices.size(); ++i) {
        EXPECT_LT(glm::distance(dent->storedVertices[i], dent->originalVertices[i]),
                  MeshDent::kHomeTolerance);
    }
}

TEST_F(DentRulesTest, WithoutAMeshFilterTheDeformerStaysInert) {
    SceneManager::CreateScene("inert");
    auto* dent = Node::Create("Empty")->AddComponent<MeshModifier>();
    dent->targets.push_back(Node::Create("Target"));
    Step(3);
    dent->InteractiveLandscape_ModifyMesh({0, 0, 0}, 1, {0, -1, 0});
    EXPECT_TRUE(dent->storedVertices.empty());
    EXPECT_FALSE(dent->checkForUpdate_Repair);
}

/// The worker thread: the latest requested dent pressed on every pass, the
/// mesh updated on the main thread, and a clean stop also in the middle of a pass.
class DentWorkerThreadTest : public DentRulesTest {
protected:
    // Returns silently after ten seconds even if the condition was not met, so the caller has to
    // check the outcome itself. It does not step frames: the worker moves on meanwhile, but the
    // shown mesh does not.
    static void WaitFor(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(DentWorkerThreadTest, AHeldDentKeepsDeepeningOnTheWorkerAndTheMainThreadShowsIt) {
    auto* dent = MakeStrip<MeshModifier>({{0, 0, 0}, {3, 0, 0}});
    dent->ppMultithreadingSupported = true;
    Step();
    ASSERT_TRUE(dent->WorkerRunning());
    EXPECT_TRUE(dent->meshF->mesh()->IsDynamic()) << "the mesh is marked as often changed";
    // Gives the worker real time in which it could make a pass, so that a count of 0 means it is
    // waiting and not that it had no chance to run.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(dent->WorkerPasses(), 0) << "before the first request nothing moves";
    dent->InteractiveLandscape_ModifyMesh({0, 0, 0}, 1, {0, -0.25f, 0});
    WaitFor([dent] { return dent->WorkerPasses() >= 3; });
    Step();
    // Three passes were awaited but the bar is two full presses, -0.5: a vertex pushed down moves
    // away from the dent's centre, so later presses reach it with less force.
    EXPECT_LT(Y(*dent, 0), -0.25f * 2) << "the request is pressed again on every pass";
    EXPECT_EQ(Y(*dent, 1), 0) << "outside the radius nothing moves";
    const float shown = Y(*dent, 0);
    // The pass count is captured when the lambda is made, after `shown` was read, so at least one
    // further pass lies between the two depths compared.
    WaitFor([dent, passes = dent->WorkerPasses()] { return dent->WorkerPasses() > passes; });
    Step();
    EXPECT_LT(Y(*dent, 0), shown) << "and goes on deepening";
}

TEST_F(DentWorkerThreadTest, DestroyingTheDeformerMidPassStopsAndJoinsTheWorker) {
    // The size of the mesh and the four targets make a pass long, which makes it likely that the
    // worker is in the middle of one when the node is destroyed.
    std::vector<Vector3> many(400000, Vector3(0.0f));
    auto* dent = MakeStrip<MeshModifier>(std::move(many));
    dent->ppMultithreadingSupported = true;
    for (int i = 0; i < 4; ++i) {
        dent->targets.push_back(Node::Create("Target"));
    }
    Step();
    ASSERT_TRUE(dent->WorkerRunning());
    for (int i = 0; i < 3; ++i) {
        m_now += Time::kFixedStep;
        Frame::Step();  // requests a dent every fixed step while the worker is busy
    }
    Destroy(&dent->GetNode());
    Step();  // the destruction joins the worker; a pass may be running
    // Five roots were created, the strip and four targets; four left means that the strip is gone
    // and the targets were not taken with it.
    EXPECT_TRUE(SceneManager::GetActiveScene().RootCount() == 4);
}

}  // namespace
