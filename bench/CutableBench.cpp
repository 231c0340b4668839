#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "tools/cutable/Cutable.h"

namespace {

using namespace Engine;

/// One cutting frame on the default 180 x 180 grid: a few vertices of a
/// stroke cleared, then the region fill, the triangles and the normals.
void CutableStroke(benchmark::State& state) {
    Folio::RegisterAllTypes();
    SceneManager::CreateScene("bench");
    Node* sheet = Node::Create("Sheet");
    auto* cutable = sheet->AddComponent<Cutable>();
    Node* wood = Node::Create("Wood", sheet);
    wood->AddComponent<MeshFilter>();
    wood->AddComponent<MeshRenderer>();
    cutable->wood = wood;
    Frame::Step();
    const float span = (cutable->hVertexCount - 1) * cutable->vertexSpace;
    int step = 0;
    for (auto _ : state) {
        // A stroke down the sheet that never closes, so the sheet stays whole.
        float y = span * 0.45f - (step % 150) * cutable->vertexSpace;
        for (int k = 0; k < 4; ++k) {
            cutable->Cut({span * 0.1f + k * cutable->vertexSpace, y, 0});
        }
        cutable->ApplyCuts();
        if (++step % 150 == 0) {
            cutable->CreateMesh();
        }
    }
    SceneManager::Shutdown();
}
BENCHMARK(CutableStroke)->Name("Cutable/Stroke")->Unit(benchmark::kMillisecond);

}  // namespace
