/*
 * Cuts nodes with planes given in world space and checks the meshes, colliders and materials of
 * the pieces. Slice only accepts or refuses a cut; the outcome arrives a frame later through
 * OnSliceFinished and the callback, so the tests step a frame before they look. The negative piece
 * is the original node and the positive one is new. The fixture's paper is a turned cube with a
 * child box, so that node transforms and children take part in each cut.
 */
#include <gtest/gtest.h>

#include "engine/MeshShapes.h"
#include "engine/geometry/Sliceable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"
#include "support/TestSupport.h"

using namespace Engine;

namespace {

/// A sliceable that records what the package tells it, as a blade's target does.
class Cuttable : public Sliceable {
public:
    int finished = 0;
    SliceResult last;

    // Keeps a count beside the result, so a test can tell one report from several.
    void OnSliceFinished(const SliceResult& result) override {
        ++finished;
        last = result;
    }
    static void Describe(TypeBuilder<Cuttable>& type) { type.Base<Sliceable>(); }
};

/// Holds a mesh as a renderer's filter does.
class Filter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    static void Describe(TypeBuilder<Filter>& type) {
        type.Base<Component>().Field("sharedMesh", &Filter::sharedMesh);
    }
};

class SliceableTest : public testing::Test {
protected:
    void SetUp() override {
        Types::Register<Cuttable>("Cuttable");
        Types::Register<Filter>("Filter");
        // SetUp runs for each test while the registration lasts for the whole process, so the
        // static flag lets it happen only once.
        static bool registered = false;
        if (!registered) {
            registered = true;
            Sliceable::RegisterMeshHolder<Filter>(&Filter::sharedMesh);
        }
        Time::SetClock([this] { return m_now; });
        Frame::Step();
        paper = Node::Create("paper");
        paper->SetPosition({1, 0, 0});
        // The quarter turn puts the world's x axis along the mesh's z axis, so a plane used
        // without conversion to local space would cut in the wrong place.
        paper->SetEulerAngles({0, 90, 0});
        // Filter and collider hold the same mesh object; after a cut, each piece's pair must again
        // share one.
        auto cube = MeshShapes::Cube();
        paper->AddComponent<Filter>()->sharedMesh = cube;
        paper->AddComponent<MeshCollider>()->sharedMesh = cube;
        Node* tab = Node::Create("tab", paper);
        // Directly above the paper, so a plane across x that cuts the paper also passes through
        // the tab.
        tab->SetLocalPosition({0, 1, 0});
        tab->AddComponent<BoxCollider>();
        cuttable = paper->AddComponent<Cuttable>();
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        Time::SetClock(nullptr);
    }
    // Moves the clock by a thirtieth of a second before each frame.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_now += 1.0 / 30;
            Frame::Step();
        }
    }

    Node* paper = nullptr;
    Cuttable* cuttable = nullptr;
    double m_now = 0;
};

}  // namespace

TEST_F(SliceableTest, CutsMeshesAndCollidersIntoTwoPieces) {
    // The unit cube stands at x = 1 and reaches from 0.5 to 1.5, so a cut at 1.2 leaves volumes of
    // 0.7 and 0.3.
    Plane plane({1, 0, 0}, Vector3(1.2f, 0, 0));  // world space, 0.2 right of the paper's middle
    // Adds 1 for a report that says sliced, so 1 at the end means the callback came exactly once
    // with success.
    int heard = 0;
    ASSERT_TRUE(
        cuttable->Slice(plane, Sliceable::Callback([&](const SliceResult& r) { heard += r.sliced; })));
    EXPECT_TRUE(cuttable->IsSlicing());
    EXPECT_FALSE(cuttable->Slice(plane));  // one at a time
    Frames(1);
    EXPECT_FALSE(cuttable->IsSlicing());
    ASSERT_EQ(cuttable->finished, 1);
    EXPECT_EQ(heard, 1);
    ASSERT_TRUE(cuttable->last.sliced);
    Node* left = cuttable->last.negative.at(0).Get();
    Node* right = cuttable->last.positive.at(0).Get();
    EXPECT_EQ(left, paper);
    EXPECT_EQ(right->Position(), paper->Position());

    auto leftMesh = left->GetComponent<MeshCollider>()->sharedMesh;
    auto rightMesh = right->GetComponent<MeshCollider>()->sharedMesh;
    EXPECT_EQ(left->GetComponent<Filter>()->sharedMesh, leftMesh);  // still shared by filter and collider
    EXPECT_EQ(right->GetComponent<Filter>()->sharedMesh, rightMesh);
    EXPECT_NEAR(MeshShapes::Volume(*leftMesh), 0.7, 1e-5);
    EXPECT_NEAR(MeshShapes::Volume(*rightMesh), 0.3, 1e-5);
    // No open edges means the cut was closed with a cap, which a volume needs to make sense.
    EXPECT_EQ(MeshShapes::OpenEdges(*rightMesh), 0);
    for (Vector3 p : rightMesh->Positions()) {
        // Mesh points are local, so they go through the piece's transform before being measured
        // against the world plane; the small tolerance covers rounding.
        EXPECT_GE(plane.GetDistanceToPoint(right->TransformPoint(p)), -1e-5f);
    }
    // The tab's box became the convex hull of each half; rays meet the halves where they now are.
    for (Node* piece : {left, right}) {
        Node* tab = piece->FindChild("tab");
        ASSERT_TRUE(tab);
        EXPECT_FALSE(tab->GetComponent<BoxCollider>());
        auto* hull = tab->GetComponent<MeshCollider>();
        ASSERT_TRUE(hull);
        EXPECT_TRUE(hull->convex);
    }
    // No frame runs between this move and the rays. The ray at 1.1 meets the left piece, which
    // reaches to 1.2. The ray at 1.4 would have met the right one, but it ends at z = 2 and that
    // piece now starts at 4.5.
    right->SetPosition({1, 0, 5});
    auto hit = Physics::Raycast(Ray({1.1f, 0, -5}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node.Get(), left);
    EXPECT_FALSE(Physics::Raycast(Ray({1.4f, 0, -5}, {0, 0, 1}), 7));  // the right part went away
}

TEST_F(SliceableTest, PlanesThatCutNothing) {
    // The number of siblings, or 0 without a parent, shows later whether a stray piece was left
    // behind.
    int before = paper->Parent() ? paper->Parent()->ChildCount() : 0;
    // A zero normal gives no plane, so the call is refused at once. A plane that merely misses is
    // accepted, and reports sliced as false a frame later.
    EXPECT_FALSE(cuttable->Slice(Plane(Vector3(0.0f), Vector3(1, 0, 0))));  // a blade that has not moved
    EXPECT_FALSE(cuttable->IsSlicing());
    // The paper ends at x = 1.5, so all of it lies on the negative side of 5.
    ASSERT_TRUE(cuttable->Slice(Plane({1, 0, 0}, Vector3(5, 0, 0))));
    Frames(1);
    ASSERT_EQ(cuttable->finished, 1);
    EXPECT_FALSE(cuttable->last.sliced);
    EXPECT_TRUE(cuttable->last.positive.empty());
    EXPECT_FALSE(FindNode("paper (1)"));
    EXPECT_EQ(paper->Parent() ? paper->Parent()->ChildCount() : 0, before);
    EXPECT_NEAR(MeshShapes::Volume(*paper->GetComponent<MeshCollider>()->sharedMesh), 1, 1e-6);
    // Wholly on the positive side, the object stays whole as well.
    ASSERT_TRUE(cuttable->Slice(Plane({1, 0, 0}, Vector3(-5, 0, 0))));
    Frames(1);
    EXPECT_FALSE(cuttable->last.sliced);
    EXPECT_NEAR(MeshShapes::Volume(*paper->GetComponent<Filter>()->sharedMesh), 1, 1e-6);
    // The tab still has its box: colliders are not turned into hulls when nothing was cut.
    EXPECT_TRUE(paper->FindChild("tab")->GetComponent<BoxCollider>());
}

// Uses a plain Sliceable with the engine's own filter and renderer, where the other tests use a
// registered holder.
TEST_F(SliceableTest, CutFacesOfADrawnMeshGetTheCapMaterial) {
    Node* apple = Node::Create("apple");
    apple->AddComponent<MeshFilter>()->sharedMesh = MeshShapes::Sphere(1, 16, 8);
    auto skin = std::make_shared<Material>();
    apple->AddComponent<MeshRenderer>()->sharedMaterials = {skin};
    auto* sliceable = apple->AddComponent<Sliceable>();
    sliceable->capMaterial = std::make_shared<Material>();
    // Filled by the callback during the next frame, so it has to stay in scope until then.
    SliceResult result;
    ASSERT_TRUE(sliceable->Slice(Plane({0, 1, 0}, Vector3(0, 0.3f, 0)),
                                 Sliceable::Callback([&](const SliceResult& r) { result = r; })));
    Frames(1);
    ASSERT_TRUE(result.sliced);
    for (Node* piece : {result.negative.at(0).Get(), result.positive.at(0).Get()}) {
        auto mesh = piece->GetComponent<MeshFilter>()->sharedMesh;
        // The first submesh is the skin and the second the cut face; the material list below must
        // keep the same order.
        ASSERT_EQ(mesh->SubMeshCount(), 2);
        EXPECT_FALSE(mesh->Triangles(1).empty());
        EXPECT_EQ(piece->GetComponent<MeshRenderer>()->sharedMaterials,
                  (std::vector<std::shared_ptr<Material>>{skin, sliceable->capMaterial}));
    }
}
