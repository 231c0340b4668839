#include <vector>

#include "ToolSceneFixture.h"
#include "core/events/EventBuses.h"
#include "engine/MeshShapes.h"
#include "engine/physics/Collider.h"
#include "engine/render/renderers/MeshFilter.h"
#include "tools/slicer/Knife.h"

using namespace ToolTest;

namespace {

class SlicerTest : public ToolSceneFixture {
protected:
    /// Every node named `name` under the loaded scenes' roots, inactive ones too.
    static std::vector<Node*> Named(const std::string& name) {
        std::vector<Node*> found;
        for (Scene* scene : SceneManager::LoadedScenes()) {
            for (Node* root : scene->Roots()) {
                if (root->Name() == name) {
                    found.push_back(root);
                }
            }
        }
        return found;
    }
    /// The volume a node's mesh encloses, in world units.
    static double WorldVolume(const Node& node) {
        Vector3 scale = node.LossyScale();
        return MeshShapes::Volume(*node.GetComponent<MeshFilter>()->sharedMesh) * scale.x * scale.y * scale.z;
    }
};

TEST_F(SlicerTest, ASwipeCutsTheClayInTwoClosedPiecesAndThrowsTheSmallerOneOff) {
    Load("slicer");
    Node* clay = FindNode("Clay");
    ASSERT_TRUE(clay);
    double whole = WorldVolume(*clay);
    // Up the screen, left of the middle: the blade's left is the piece's side.
    const float x = -0.35f;
    Vector2 from = ScreenOf({x, 0.3f, -0.9f});
    Vector2 to = ScreenOf({x, 0.3f, 0.9f});
    Press(from);
    for (int i = 1; i <= 12 && Named("Clay").size() < 2; ++i) {
        MoveTo(glm::mix(from, to, (i - 1) / 12.0f), glm::mix(from, to, i / 12.0f), 1);
    }
    Step();
    Shot("slicer");  // the slice on its way
    Release(to);
    std::vector<Node*> pieces = Named("Clay");
    ASSERT_EQ(pieces.size(), 2u);
    Node* kept = pieces[0] == clay ? pieces[0] : pieces[1];
    Node* thrown = pieces[0] == clay ? pieces[1] : pieces[0];
    for (Node* piece : pieces) {
        EXPECT_EQ(MeshShapes::OpenEdges(*piece->GetComponent<MeshFilter>()->sharedMesh), 0);
    }
    EXPECT_NEAR(WorldVolume(*kept) + WorldVolume(*thrown), whole, 1e-4 * whole);
    EXPECT_LT(WorldVolume(*thrown), WorldVolume(*kept));

    RunFor(0.2);
    EXPECT_LT(thrown->Position().x, clay->Position().x - 0.5f);  // on its way to the left
    EXPECT_NEAR(kept->Position().x, 0, 1e-5);
    RunFor(2);
    EXPECT_FALSE(thrown->ActiveSelf());
    EXPECT_TRUE(kept->ActiveSelf());
}

/// A slicer made in code, cut by planes given directly.
class SliceRulesTest : public ToolSceneFixture {
protected:
    void SetUp() override {
        ToolSceneFixture::SetUp();
        SceneManager::CreateScene("rules");
        Node* node = Node::Create("Block");
        node->AddComponent<MeshFilter>()->sharedMesh = MeshShapes::Cube();
        slicer = node->AddComponent<KnifeSlicer>();
        Step();
    }
    /// Asks for a cut and runs the frame it happens in; answers whether it was taken.
    bool Cut(int sliceId, Plane plane = Plane({1, 0, 0}, Vector3(0.2f, 0, 0))) {
        bool taken = slicer->Slice(plane, sliceId, {});
        Step();
        return taken;
    }
    KnifeSlicer* slicer = nullptr;
};

TEST_F(SliceRulesTest, StrokeIdsAndTheDelayDecideWhichCutsAreTaken) {
    EXPECT_FALSE(Cut(1, Plane(Vector3(0.0f), Vector3(0.0f))));  // a blade that stood still
    EXPECT_TRUE(Cut(1));                                        // and it did not use up the stroke
    EXPECT_FALSE(Cut(1));                                       // the same stroke again
    EXPECT_TRUE(Cut(2));                                        // a new stroke at once
    EXPECT_FALSE(Cut(0));  // strokes without an id: one per delay since the last cut
    RunFor(1.1);
    EXPECT_TRUE(Cut(0));
    EXPECT_FALSE(Cut(0));
    RunFor(1.1);
    EXPECT_TRUE(Cut(0));
}

TEST_F(SliceRulesTest, ACutBeforeAnyBladeLeavesThePieceInPlaceThenHidesIt) {
    ASSERT_TRUE(Cut(5));
    Node* piece = nullptr;
    for (Node* root : SceneManager::GetActiveScene().Roots()) {
        if (root != &slicer->GetNode()) {
            piece = root;
        }
    }
    ASSERT_TRUE(piece);
    Vector3 start = piece->Position();
    RunFor(1);
    EXPECT_EQ(piece->Position(), start);
    RunFor(1.2);
    EXPECT_FALSE(piece->ActiveSelf());
}

TEST_F(SliceRulesTest, TheTriggerReportsSliceableObjectsCrossingItsBorder) {
    std::vector<long> heard;
    Oru::ObjEvtListener listener([&heard](const Value& v) { heard.push_back(static_cast<long>(v.AsInt())); });
    Oru::CrossCtxEvtManager::AddEvtListener(SlicerTrigger::kOutSideEvent, listener);
    slicer->GetNode().AddComponent<BoxCollider>();
    Node* volume = Node::Create("Volume");
    volume->SetPosition({5, 0, 0});
    volume->AddComponent<BoxCollider>()->isTrigger = true;
    volume->AddComponent<SlicerTrigger>();
    Step(3);
    slicer->GetNode().SetPosition({5, 0, 0});
    Step(3);
    slicer->GetNode().SetPosition({0, 0, 0});
    Step(3);
    Oru::CrossCtxEvtManager::RemoveEvtListener(SlicerTrigger::kOutSideEvent, listener);
    EXPECT_EQ(heard, (std::vector<long>{1, -1}));
}

}  // namespace
