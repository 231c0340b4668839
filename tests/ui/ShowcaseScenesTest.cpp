/*
 * Plays whole scenes from the packed content and checks where things end up, so a failure may come
 * from the scene data as much as from the code. Open mounts the content, loads one scene and takes
 * two steps; the test then finds nodes by name, runs the clock on with Step or RunFor, and reads
 * positions or recorded events. The node names and paths used here must therefore match the
 * scenes. Simulated time counts 30 steps to a second.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "core/character/ProjectileHelper.h"
#include "data/files/PathHelper.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/effects/LineRenderer.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "support/PackedContent.h"
#include "ui/UiPointerFixture.h"
#include "ui/avatar/AvatarRenderTextureScript.h"
#include "ui/nav/NavAgentLocomotion.h"
#include "ui/path/RqPathMagic.h"
#include "ui/showcase/StudioShowcases.h"

using namespace UiTest;

namespace {

/// The showcase scenes of the packed content, played frame by frame.
class ShowcaseScenesTest : public UiPointerFixture {
protected:
    // The content folder and the mount come before LoadScene, which finds the scene by name in
    // them. Two steps are already spent on return, so the times a test passes to RunFor count from
    // there.
    void Open(const std::string& scene) {
        Application::SetContentFolder(FOLIO_RES_DIR);
        TestSupport::MountPackedContent();
        Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
        SceneManager::LoadScene(scene);
        Step();
        Step();
    }
    // The content is unmounted last, so it is still there while the base fixture takes its world
    // down.
    void TearDown() override {
        UiPointerFixture::TearDown();
        Resources::UnmountAll();
    }
    // Partial frames are cut off: RunFor(0.25) is 7 steps, not 7.5, and RunFor(0.95) is 28.
    void RunFor(double seconds) {
        for (int frames = static_cast<int>(seconds * 30); frames > 0; --frames) {
            Step();
        }
    }
    // Needs a main camera in the loaded scene; the depth of the projected point is dropped.
    static Vector2 ScreenOf(Vector3 world) {
        Vector3 screen = Camera::main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
};

TEST_F(ShowcaseScenesTest, ATappedCharacterWalksRoundTheObstacle) {
    Open("nav-walk");
    Node* walker = FindNode("Walker");
    Node* crate = FindNode("Crate");
    ASSERT_TRUE(walker && crate);
    Vector3 start = walker->Position();
    Vector3 goal = FindNode("Goal")->Position();
    Click(ScreenOf(goal));
    // The smallest distance over the whole walk is kept, because the end position alone could not
    // tell a way round the crate from a way through it.
    float closestToCrate = 1e9f;
    bool walked = false;
    // Twelve seconds of walking, 360 steps.
    for (int i = 0; i < 30 * 12; ++i) {
        Step();
        // Only x and z count, so a difference in height between the two nodes does not pass for
        // clearance.
        Vector3 offset = walker->Position() - crate->Position();
        closestToCrate = std::min(closestToCrate, std::hypot(offset.x, offset.z));
        // Latched, since the walker may well have stopped again by the last frame.
        walked = walked || walker->GetComponent<Oru::NavAgentLocomotion>()->isMove;
    }
    EXPECT_TRUE(walked);
    EXPECT_LT(glm::distance(walker->Position(), goal), 0.8f) << "from " << start.x << ", " << start.z;
    EXPECT_GT(closestToCrate, crate->LocalScale().x / 2) << "went round the crate, not through it";
}

TEST_F(ShowcaseScenesTest, AProjectileLandsOnItsTargetAlongTheDrawnArc) {
    Open("projectile");
    auto* launcher = FindNode("Launcher")->GetComponent<ProjectileHelper>();
    Node* target = FindNode("Target");
    // 42 steps, by which time the launcher must have fired; GetCurPrefabObj is read only after
    // them.
    RunFor(1.4);
    Node* shell = launcher->GetCurPrefabObj();
    ASSERT_TRUE(shell) << "fired";
    const std::vector<Vector3>& arc = launcher->GetComponent<LineRenderer>()->positions;
    ASSERT_EQ(arc.size(), 21u);
    float farthestFromArc = 0;
    // Ends once the shell is within 0.3 of the target's height, or after 90 steps if it never
    // comes down.
    for (int i = 0; i < 90 && shell->Position().y > target->Position().y + 0.3f; ++i) {
        Step();
        // The arc's points are in the launcher's own space, so the shell is brought into it before
        // measuring.
        Vector3 local = launcher->GetNode().InverseTransformPoint(shell->Position());
        float nearest = 1e9f;
        // Distance is taken to the nearest point, not to the line between two points, so the 0.6
        // allowed below also has to cover half the gap between neighbours.
        for (Vector3 point : arc) {
            nearest = std::min(nearest, glm::distance(point, local));
        }
        farthestFromArc = std::max(farthestFromArc, nearest);
    }
    EXPECT_LT(farthestFromArc, 0.6f) << "the shell follows the arc";
    Vector3 landed = shell->Position() - target->Position();
    EXPECT_LT(std::hypot(landed.x, landed.z), 0.8f) << "on the target";
}

TEST_F(ShowcaseScenesTest, TheRagdollFallsAndIsBlownApart) {
    Open("ragdoll");
    Node* chest = FindNode("Doll/Chest");
    Node* head = FindNode("Doll/Head");
    ASSERT_TRUE(chest && head);
    RunFor(0.1);
    float standing = head->Position().y;
    // The runs add up: the head must still be in place after 10 steps, have dropped by 38, and the
    // joints are looked at after 83.
    RunFor(0.25);
    EXPECT_NEAR(head->Position().y, standing, 1e-3f) << "held by the animation at first";
    RunFor(0.95);
    EXPECT_LT(head->Position().y, standing - 0.3f) << "falling";
    RunFor(1.5);
    int broken = 0;
    for (Joint* joint : FindNode("Doll")->GetComponentsInChildren<Joint>()) {
        broken += joint->IsBroken() ? 1 : 0;
    }
    EXPECT_GT(broken, 0) << "the blast tore limbs off";
    // The farthest body from the chest decides, so one limb thrown clear is enough.
    float spread = 0;
    for (Rigidbody* part : FindNode("Doll")->GetComponentsInChildren<Rigidbody>()) {
        spread = std::max(spread, glm::distance(part->GetNode().Position(), chest->Position()));
    }
    EXPECT_GT(spread, 1.5f) << "and threw them away";
}

TEST_F(ShowcaseScenesTest, TheSkeletonFiresItsFileEventsOnceEach) {
    Open("skeleton-events");
    auto* showcase = FindNode("Showcase")->GetComponent<SkeletonShowcase>();
    RunFor(5);  // three passes of the looping attack
    // Listed in sorted order to match the sorted copy; kSpawnFX stands twice because two events of
    // that kind are expected.
    std::vector<std::string> once = {"kAtkTime", "kEndTrans",   "kShakeScreen", "kSpawnFX",
                                     "kSpawnFX", "kStartTrans", "kStopFrame"};
    // A copy is sorted, so that the showcase's own list keeps the firing order for the last check.
    std::vector<std::string> fired = showcase->fired;
    std::sort(fired.begin(), fired.end());
    EXPECT_EQ(fired, once) << "the file's six events, the move's start and end, once each";
    EXPECT_EQ(showcase->fired.front(), "kSpawnFX") << "the event at 0 fires in the first step";
}

TEST_F(ShowcaseScenesTest, AnObjectFollowsThePathInsideItsTube) {
    Open("path-tube");
    auto* path = FindNode("Track")->GetComponent<RqPathMagic>();
    Node* marble = FindNode("Marble");
    EXPECT_EQ(path->waypoints[2]->reached.ListenerCount(), 1) << "wired in the scene";
    RunFor(0.5);
    const Mesh& tube = *FindNode("Track")->GetComponent<MeshFilter>()->sharedMesh;
    ASSERT_GT(tube.VertexCount(), 0);
    for (int i = 0; i < 40; ++i) {
        Step();
        // Waypoint samples are in the track's space, so the marble is converted before it is
        // compared.
        Vector3 local = path->GetNode().InverseTransformPoint(marble->Position());
        float nearestSample = 1e9f;
        for (Vector3 sample : path->GetWaypointPos()) {
            nearestSample = std::min(nearestSample, glm::distance(sample, local));
        }
        // An ASSERT inside the loop stops at the first frame off the path instead of repeating the
        // failure up to 40 times.
        ASSERT_LT(nearestSample, 0.3f) << "on the path, inside the tube";
    }
}

TEST_F(ShowcaseScenesTest, TheAvatarViewShowsItsModelAndTurnsIt) {
    Open("avatar");
    auto* view = FindNode("Canvas/Avatar")->GetComponent<AvatarRenderTextureScript>();
    ASSERT_TRUE(view->m_renderTexture);
    ASSERT_TRUE(view->ModelGO);
    EXPECT_EQ(view->ModelGO->Parent()->Name(), "Container");
    float facing = view->mX;
    Vector2 centre{375, 667};
    Send(Kind::TouchDown, centre, 1);
    Step();
    for (int i = 1; i <= 5; ++i) {
        // Each position is measured from the centre, not from the last move: the third is at x
        // 435, and the whole drag covers 100 pixels.
        Send(Kind::TouchMove, centre + Vector2(20.0f * i, 0), 1);
        Step();
    }
    Send(Kind::TouchUp, centre + Vector2(100, 0), 1);
    Step();
    EXPECT_LT(view->mX, facing - 1) << "dragged right, turned towards smaller angles";
}

}  // namespace
