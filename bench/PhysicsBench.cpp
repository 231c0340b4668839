#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

using namespace Engine;

namespace {

/// A grid of `count` unit boxes on the x-y plane, one unit apart.
Node* BoxGrid(int count) {
    Node* root = Node::Create("grid");
    const int side = 1 + static_cast<int>(std::sqrt(static_cast<float>(count)));
    for (int i = 0; i < count; ++i) {
        const int column = i % side;
        const int row = i / side;
        Node* node = Node::Create("box", root);
        node->SetPosition({2.0f * static_cast<float>(column), 2.0f * static_cast<float>(row), 10});
        node->AddComponent<BoxCollider>();
    }
    return root;
}

/// One ray from the camera's place into a grid of static boxes, as a tap does.
void RaycastAmongBoxes(benchmark::State& state) {
    Folio::RegisterAllTypes();
    Node* grid = BoxGrid(static_cast<int>(state.range(0)));
    Physics::SyncTransforms();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::Raycast(Ray({4, 4, 0}, {0, 0, 1})));
    }
    DestroyImmediate(grid);
}
BENCHMARK(RaycastAmongBoxes)->Name("Raycast/boxes")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// The same ray after one box of the grid was moved: the query first catches up.
void RaycastAfterAMove(benchmark::State& state) {
    Folio::RegisterAllTypes();
    Node* grid = BoxGrid(static_cast<int>(state.range(0)));
    Node* moved = grid->Child(0);
    float x = 0;
    for (auto _ : state) {
        moved->SetPosition({x += 0.001f, 0, 10});
        benchmark::DoNotOptimize(Physics::Raycast(Ray({4, 4, 0}, {0, 0, 1})));
    }
    DestroyImmediate(grid);
}
BENCHMARK(RaycastAfterAMove)->Name("Raycast/afterMove")->Arg(1000)->Unit(benchmark::kMicrosecond);

/// A 180 x 180 vertex sheet, as dense as the paper cutter's grid.
std::shared_ptr<Mesh> DenseSheet() {
    constexpr int kSide = 180;
    std::vector<Vector3> positions;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> indices;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            positions.push_back({column * 0.01f, row * 0.01f, 0});
            uv.push_back({column / float(kSide - 1), row / float(kSide - 1)});
        }
    }
    for (std::uint32_t row = 0; row + 1 < kSide; ++row) {
        for (std::uint32_t column = 0; column + 1 < kSide; ++column) {
            std::uint32_t a = row * kSide + column;
            indices.insert(indices.end(), {a, a + kSide, a + kSide + 1, a, a + kSide + 1, a + 1});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetPositions(positions);
    mesh->SetUV(uv);
    mesh->SetTriangles(indices);
    return mesh;
}

/// A ray on the dense sheet, with texture coordinates.
void RaycastOnDenseMesh(benchmark::State& state) {
    Folio::RegisterAllTypes();
    std::shared_ptr<Mesh> mesh = DenseSheet();
    Node* sheet = Node::Create("sheet");
    sheet->SetPosition({0, 0, 5});
    sheet->AddComponent<MeshCollider>()->sharedMesh = mesh;
    Physics::SyncTransforms();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::Raycast(Ray({0.9f, 0.9f, 0}, {0, 0, 1})));
    }
    DestroyImmediate(sheet);
}
BENCHMARK(RaycastOnDenseMesh)->Name("Raycast/denseMesh")->Unit(benchmark::kMicrosecond);

/// A ray right after the dense sheet's triangles were edited: the collider's tree is rebuilt.
void RaycastAfterMeshEdit(benchmark::State& state) {
    Folio::RegisterAllTypes();
    std::shared_ptr<Mesh> mesh = DenseSheet();
    std::vector<std::uint32_t> triangles = mesh->Triangles();
    Node* sheet = Node::Create("sheet");
    sheet->SetPosition({0, 0, 5});
    sheet->AddComponent<MeshCollider>()->sharedMesh = mesh;
    for (auto _ : state) {
        mesh->SetTriangles(triangles);
        benchmark::DoNotOptimize(Physics::Raycast(Ray({0.9f, 0.9f, 0}, {0, 0, 1})));
    }
    DestroyImmediate(sheet);
}
BENCHMARK(RaycastAfterMeshEdit)->Name("Raycast/afterMeshEdit")->Unit(benchmark::kMillisecond);

/// A ray right after the dense sheet was bent: the collider's tree is refitted.
void RaycastAfterMeshBend(benchmark::State& state) {
    Folio::RegisterAllTypes();
    std::shared_ptr<Mesh> mesh = DenseSheet();
    std::vector<Vector3> positions = mesh->Positions();
    Node* sheet = Node::Create("sheet");
    sheet->SetPosition({0, 0, 5});
    sheet->AddComponent<MeshCollider>()->sharedMesh = mesh;
    float lift = 0;
    for (auto _ : state) {
        lift += 0.001f;
        positions[0].z = lift;
        mesh->SetPositions(positions);
        benchmark::DoNotOptimize(Physics::Raycast(Ray({0.9f, 0.9f, 0}, {0, 0, 1})));
    }
    DestroyImmediate(sheet);
}
BENCHMARK(RaycastAfterMeshBend)->Name("Raycast/afterMeshBend")->Unit(benchmark::kMillisecond);

/// One fixed step with `count` boxes resting in a pile on the ground.
void StepWithBodies(benchmark::State& state) {
    Folio::RegisterAllTypes();
    double now = 1000;
    Time::SetClock([&now] { return now; });
    Node* ground = Node::Create("ground");
    ground->AddComponent<BoxCollider>()->size = {50, 1, 50};
    const int count = static_cast<int>(state.range(0));
    constexpr int kCratesPerRow = 10;
    for (int i = 0; i < count; ++i) {
        const int column = i % kCratesPerRow;
        const int row = i / kCratesPerRow;
        Node* node = Node::Create("crate", ground);
        node->SetPosition({static_cast<float>(column) * 1.5f, 1.0f + static_cast<float>(row), 0});
        node->AddComponent<BoxCollider>();
        node->AddComponent<Rigidbody>();
    }
    for (auto _ : state) {
        now += Time::kFixedStep;
        Frame::Step();
    }
    DestroyImmediate(ground);
    Time::SetClock(nullptr);
}
BENCHMARK(StepWithBodies)->Name("Step/bodies")->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
