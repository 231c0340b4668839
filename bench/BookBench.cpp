/*
 * Times the bending of a two-sheet page mesh. The mesh is built once and hung on a node through a
 * MeshFilter. A TearControl on the same node is then driven straight from the loop with no frame
 * stepped in between, so the figure is that of SetTearFilm. Throughput is counted in vertices.
 */
#include <benchmark/benchmark.h>

#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/scene/Node.h"
#include "level/book/TearControl.h"

using namespace Engine;

namespace {

/// The game's page: two sheets of 45 x 59 vertices, 2.2 x 2.9 across.
std::shared_ptr<Mesh> PageSheets() {
    constexpr int kColumns = 45;
    constexpr int kRows = 59;
    std::vector<Vector3> positions;
    std::vector<std::uint32_t> triangles;
    for (int sheet = 0; sheet < 2; ++sheet) {
        auto first = static_cast<std::uint32_t>(positions.size());
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                positions.push_back({-1.1f + 2.2f * column / (kColumns - 1), -0.001f * sheet,
                                     -1.45f + 2.9f * row / (kRows - 1)});
            }
        }
        for (int row = 0; row + 1 < kRows; ++row) {
            for (int column = 0; column + 1 < kColumns; ++column) {
                // Indices count on from the vertices already stored: in the second sheet first is
                // 45 * 59 = 2655, so its first quad has a = 2655 and b = 2700, one row further on.
                auto a = first + static_cast<std::uint32_t>(row * kColumns + column);
                auto b = a + kColumns;
                triangles.insert(triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
            }
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetPositions(std::move(positions));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

/// One bend of the page at the fold's mid-range: what the page costs per frame.
void BM_PageFold(benchmark::State& state) {
    Node* page = Node::Create("page_mesh");
    page->AddComponent<MeshFilter>()->sharedMesh = PageSheets();
    auto* tear = page->AddComponent<TearControl>();
    float progress = 0;
    for (auto _ : state) {
        tear->SetTearFilm(progress);
        // Sweeps the bend: the value climbs by 0.01 until it passes 1, then drops to -1, so after
        // the first climb from 0 a full sweep takes about 200 iterations.
        progress = progress > 1 ? -1 : progress + 0.01f;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(tear->m_orginVertexs.size()));
    DestroyImmediate(page);
}
BENCHMARK(BM_PageFold);

}  // namespace
