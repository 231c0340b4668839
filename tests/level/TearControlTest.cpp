#include "level/BookFixture.h"
#include "level/book/TearControl.h"

namespace BookTest {
namespace {

constexpr float kNear = 1e-4f;

/// A page mesh like the game's: a grid in the x-z plane with x within +-1.1.
std::shared_ptr<Mesh> PageGrid() {
    std::vector<Vector3> positions;
    std::vector<std::uint32_t> triangles;
    constexpr int kColumns = 23;
    constexpr int kRows = 3;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            positions.emplace_back(-1.1f + 0.1f * static_cast<float>(column), 0,
                                   -1 + static_cast<float>(row));
        }
    }
    for (int row = 0; row + 1 < kRows; ++row) {
        for (int column = 0; column + 1 < kColumns; ++column) {
            auto at = [](int r, int c) { return static_cast<std::uint32_t>(r * kColumns + c); };
            triangles.insert(triangles.end(),
                             {at(row, column), at(row + 1, column), at(row + 1, column + 1), at(row, column),
                              at(row + 1, column + 1), at(row, column + 1)});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetPositions(positions);
    mesh->SetTriangles(triangles);
    return mesh;
}

class TearControlTest : public BookFixture {
protected:
    void SetUp() override {
        BookFixture::SetUp();
        Node* page = Node::Create("page_mesh");
        page->AddComponent<MeshFilter>()->sharedMesh = PageGrid();
        page->AddComponent<MeshRenderer>();
        tear = page->AddComponent<TearControl>();
        tear->turnTime = 0.5f;
    }
    const std::vector<Vector3>& Bent() const { return tear->m_mesh->Positions(); }
    int MovedCount() const {
        int moved = 0;
        for (std::size_t i = 0; i < Bent().size(); ++i) {
            moved += glm::distance(Bent()[i], tear->m_orginVertexs[i]) > kNear ? 1 : 0;
        }
        return moved;
    }

    TearControl* tear = nullptr;
};

TEST_F(TearControlTest, TheFoldLineSweepsFromFlatToFullyFolded) {
    tear->SetTearFilm(-PageGeometry::kFoldRange);
    EXPECT_EQ(MovedCount(), 0);
    tear->SetTearFilm(PageGeometry::kFoldRange);
    EXPECT_EQ(MovedCount(), static_cast<int>(Bent().size()));
    for (const Vector3& vertex : Bent()) {
        EXPECT_GT(vertex.y, 0) << "the folded part curls up, over the page";
    }

    // At 0 the left half folds; a vertex on the line stays. One unit left of
    // the line turns by 40 degrees about the line, which runs along -z.
    tear->SetTearFilm(0);
    const std::vector<Vector3>& grid = tear->m_orginVertexs;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        if (grid[i].x >= -kNear) {
            EXPECT_EQ(Bent()[i], grid[i]);
        }
    }
    EXPECT_NEAR(Bent()[1].x, -std::cos(glm::radians(40.0f)), kNear);  // the vertex at x = -1
    EXPECT_NEAR(Bent()[1].y, std::sin(glm::radians(40.0f)), kNear);
    EXPECT_NEAR(Bent()[1].z, -1, kNear);
}

TEST_F(TearControlTest, BendsNeverAccumulate) {
    tear->SetTearFilm(0.3f);
    std::vector<Vector3> first = Bent();
    tear->SetTearFilm(0.3f);
    EXPECT_EQ(Bent(), first);
    tear->SetTearFilm(-0.8f);
    tear->OnAngleSliderValueChanged(0.3f);
    EXPECT_EQ(Bent(), first);
    EXPECT_FLOAT_EQ(tear->progress, -0.8f) << "a bend by value leaves the progress alone";
    Step();
    EXPECT_NE(Bent(), first) << "every frame bends for the progress";

    // A new strength curve alone shows in the next frame too.
    std::vector<Vector3> before = Bent();
    tear->curve = Engine::Curve::Linear(0, 0.5f, 1, 0.5f);
    Step();
    EXPECT_NE(Bent(), before);
}

TEST_F(TearControlTest, PutDownFoldsThePageFlatAndThenCallsBack) {
    int called = 0;
    tear->PutDownPage(Action([&called] { ++called; }));
    Step();
    EXPECT_GT(tear->progress, 0);
    Run(0.6);
    EXPECT_EQ(called, 1);
    EXPECT_FLOAT_EQ(tear->progress, -PageGeometry::kFoldRange);
    EXPECT_EQ(MovedCount(), 0);

    tear->BookTurnPage({});  // no callback: completes silently
    Run(0.6);
    EXPECT_FLOAT_EQ(tear->progress, PageGeometry::kFoldRange);
}

TEST_F(TearControlTest, ADestroyedPageStopsItsFoldAndNeverCallsBack) {
    int called = 0;
    tear->PutDownPage(Action([&called] { ++called; }));
    Step();
    Destroy(&tear->GetNode());
    Run(1);
    EXPECT_EQ(called, 0);
}

}  // namespace
}  // namespace BookTest
