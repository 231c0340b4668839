#include "ToolSceneFixture.h"
#include "tools/cutable/Cutable.h"
#include "tools/cutable/PaperItem.h"

using namespace ToolTest;

namespace {

class CutableTest : public ToolSceneFixture {};

TEST_F(CutableTest, TheFoldedPaperCutByAFingerDropsItsSmallerPiece) {
    Load("cutable");
    auto* flap = FindNode("Paper")->GetComponent<PaperItem>();
    auto* left = FindNode("Paper/Left")->GetComponent<Cutable>();
    auto* right = FindNode("Paper/Right")->GetComponent<Cutable>();
    const int whole = left->PresentCount();
    ASSERT_EQ(whole, 180 * 180);

    // Drag the right half over to the left: it folds on its own at 179 degrees.
    Vector2 grip = ScreenOf({0.4f, 0.56f, 0});
    Drag(grip, grip - Vector2(180, 0), 9);
    EXPECT_FALSE(flap->m_isController);
    EXPECT_FLOAT_EQ(flap->m_rotVal, 179);
    EXPECT_TRUE(left->IsCutPaper());
    EXPECT_TRUE(right->IsCutPaper());

    // A stroke across both folded halves near their outer edge; the piece is
    // caught on camera as it starts to fall.
    Vector2 from = ScreenOf({-0.55f, 0.56f, 0.8f});
    Vector2 to = ScreenOf({-0.55f, 0.56f, -0.8f});
    Press(from);
    for (int i = 1; i <= 16 && !left->segment->ActiveSelf(); ++i) {
        MoveTo(glm::mix(from, to, (i - 1) / 16.0f), glm::mix(from, to, i / 16.0f), 1);
    }
    float fallStart = left->segment->Position().y;
    RunFor(0.15);
    Shot("cutable");
    Release(to);
    EXPECT_LT(left->segment->Position().y, fallStart - 0.1f);
    for (Cutable* half : {left, right}) {
        SCOPED_TRACE(half->GetNode().Name());
        int kept = half->PresentCount();
        EXPECT_GT(kept, whole * 3 / 4);  // the larger side stays
        EXPECT_LT(kept, whole * 9 / 10);
        EXPECT_TRUE(half->segment->ActiveSelf());
    }
}

TEST_F(CutableTest, TheFlapFallsBackShortOfNinetyDegreesAndFoldsFromThere) {
    Load("cutable");
    auto* flap = FindNode("Paper")->GetComponent<PaperItem>();
    auto* left = FindNode("Paper/Left")->GetComponent<Cutable>();
    Vector2 grip = ScreenOf({0.4f, 0.56f, 0});
    Drag(grip, grip - Vector2(89, 0), 4);
    RunFor(0.6);
    EXPECT_FLOAT_EQ(flap->m_rotVal, 0);
    EXPECT_TRUE(flap->m_isController);
    EXPECT_FALSE(left->IsCutPaper());

    Drag(grip, grip - Vector2(90, 0), 4);  // exactly at the threshold
    EXPECT_FALSE(flap->m_isController);    // settling: no input
    RunFor(0.6);
    EXPECT_FLOAT_EQ(flap->m_rotVal, 179);
    EXPECT_TRUE(left->IsCutPaper());
    EXPECT_FALSE(flap->m_isController);
}

/// A small sheet made in code, cut at grid points directly.
class CutGridTest : public ToolSceneFixture {
protected:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 5;
    static constexpr float kSpace = 1;

    void SetUp() override {
        ToolSceneFixture::SetUp();
        SceneManager::CreateScene("grid");
        Node* node = Node::Create("Sheet");
        cutable = node->AddComponent<Cutable>();
        Node* wood = Node::Create("Wood", node);
        wood->AddComponent<MeshFilter>();
        wood->AddComponent<MeshRenderer>();
        cutable->wood = wood;
        cutable->hVertexCount = kColumns;
        cutable->vVertexCount = kRows;
        cutable->vertexSpace = kSpace;
        Step();
    }
    /// World point of the grid vertex at (column, row); row 0 is the top.
    Vector3 At(float column, float row) const {
        return cutable->wood->TransformPoint(
            {(column - (kColumns - 1) * 0.5f) * kSpace, ((kRows - 1) * 0.5f - row) * kSpace, 0});
    }
    void CutColumn(int column) {
        for (int row = 0; row < kRows; ++row) {
            cutable->Cut(At(static_cast<float>(column), static_cast<float>(row)));
        }
        cutable->ApplyCuts();
    }
    bool Kept(int column, int row) const { return cutable->areas[column + row * kColumns] == 1; }
    Cutable* cutable = nullptr;
};

// The fill from the first vertex runs down the left side to the last row,
// so it must stop at the first and the last rows as at the sides.
TEST_F(CutGridTest, ALineAcrossDropsTheSmallerSideAndATieKeepsTheTopLeft) {
    CutColumn(5);  // columns 0-4 against 6-7
    EXPECT_TRUE(Kept(0, 0));
    EXPECT_TRUE(Kept(4, kRows - 1));
    EXPECT_FALSE(Kept(6, 0));
    EXPECT_FALSE(Kept(7, kRows - 1));
    EXPECT_EQ(cutable->PresentCount(), 5 * kRows);
    ASSERT_TRUE(cutable->segment->ActiveSelf());
    auto triangles = [](const Node& node) {
        return node.GetComponent<MeshFilter>()->sharedMesh->Triangles().size();
    };
    EXPECT_EQ(triangles(*cutable->wood), 3u * 2 * 4 * (kRows - 1));     // the 4 x 4 quads of columns 0-4
    EXPECT_EQ(triangles(*cutable->segment), 3u * 2 * 1 * (kRows - 1));  // the quads of columns 6-7

    CutColumn(2);  // columns 0-1 against 3-4: a tie, and the top-left side stays
    EXPECT_TRUE(Kept(0, 2));
    EXPECT_TRUE(Kept(1, kRows - 1));
    EXPECT_FALSE(Kept(3, 2));
    EXPECT_EQ(cutable->PresentCount(), 2 * kRows);
}

// A finger drawn along a row cuts every column it crosses, also when its
// samples fall exactly halfway between columns, where the nearest column is
// the even one: taking one sample per spacing there skips every odd column.
TEST_F(CutGridTest, AFingerAlongARowCutsEveryColumnAndTheSheetParts) {
    cutable->CutAlong(At(-0.5f, 2), At(kColumns - 0.5f, 2));
    for (int column = 0; column < kColumns; ++column) {
        EXPECT_FALSE(Kept(column, 2)) << "column " << column << " holds the sheet together";
    }
    cutable->ApplyCuts();
    EXPECT_TRUE(cutable->segment->ActiveSelf()) << "the sheet did not part";
    EXPECT_EQ(cutable->PresentCount(), 2 * kColumns);
}

TEST_F(CutGridTest, ACutThatSplitsNothingOnlyClearsWhatItVisitsAndPointsOffTheGridCutNothing) {
    cutable->Cut(At(2, 1));
    cutable->Cut(At(2, 2));
    cutable->Cut(At(-1, 2));       // left of the grid
    cutable->Cut(At(2, kRows));    // below the last row
    cutable->Cut(At(2, -0.6f));    // above the first row
    cutable->Cut(At(2.4f, 2.4f));  // rounds to (2, 2) again: skipped
    cutable->ApplyCuts();
    EXPECT_EQ(cutable->PresentCount(), kColumns * kRows - 2);
    EXPECT_FALSE(cutable->segment->ActiveSelf());
    EXPECT_FALSE(Kept(2, 1));
    EXPECT_TRUE(Kept(2, 0));
    EXPECT_TRUE(Kept(2, kRows - 1));
}

}  // namespace
