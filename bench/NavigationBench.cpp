/*
 * Times building a navigation mesh from colliders, finding a path on it, and stepping a rope in
 * the physics world. The two navigation cases share one maze of box colliders and clear the
 * navigation mesh before destroying the maze. The rope case runs on its own clock, moved by one
 * fixed step per frame.
 */
#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/rope/Rope.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

using namespace Engine;

namespace {

/// A 40 x 40 floor with rows of wall stubs that paths must wind between.
Node* Maze() {
    Node* root = Node::Create("maze");
    auto box = [root](Vector3 position, Vector3 size) {
        Node* node = Node::Create("box", root);
        node->SetPosition(position);
        node->AddComponent<BoxCollider>()->size = size;
    };
    // The floor's centre lies half its thickness down, so its top is at y = 0 and the walls, 2
    // high and centred at y = 1, stand on it.
    box({0, -0.1f, 0}, {40, 0.2f, 40});
    for (int row = -3; row <= 3; ++row) {
        // Moves the 30-wide walls alternately right and left: even rows span x = -11 to 19, odd
        // rows -19 to 11, so the 9-wide gap changes sides from row to row. For negative odd rows
        // the remainder is -1, which still selects the left shift.
        float shift = row % 2 == 0 ? 4.0f : -4.0f;
        box({shift, 1, row * 5.0f}, {30, 2, 1});
    }
    return root;
}

void BuildFromColliders(benchmark::State& state) {
    Folio::RegisterAllTypes();
    Node* maze = Maze();
    for (auto _ : state) {
        benchmark::DoNotOptimize(NavMesh::BuildFromColliders());
    }
    NavMesh::Clear();
    DestroyImmediate(maze);
}
BENCHMARK(BuildFromColliders)->Name("NavMesh/build 40x40 maze")->Unit(benchmark::kMillisecond);

void PathThroughMaze(benchmark::State& state) {
    Folio::RegisterAllTypes();
    Node* maze = Maze();
    NavMesh::BuildFromColliders();
    NavMeshPath path;
    for (auto _ : state) {
        // The ends lie beyond the first and last walls, at z = -15 and 15, so a route has to get
        // past all seven rows.
        benchmark::DoNotOptimize(NavMesh::CalculatePath({0, 0, -18}, {0, 0, 18}, path));
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
    state.counters["length"] = path.Length();
    NavMesh::Clear();
    DestroyImmediate(maze);
}
BENCHMARK(PathThroughMaze)->Name("NavMesh/path across the maze")->Unit(benchmark::kMicrosecond);

/// One fixed step of the physics world with a pendant's rope in it.
void RopeStep(benchmark::State& state) {
    Folio::RegisterAllTypes();
    double now = 0;
    Time::SetClock([&now] { return now; });
    Frame::Step();
    Node* hook = Node::Create("hook");
    hook->SetPosition({0, 5, 0});
    Node* pendant = Node::Create("pendant");
    pendant->SetPosition({1, 5, 0});
    Node* book = Node::Create("book");
    book->SetPosition({0.2f, 4.5f, 0});
    // The book's box reaches up to y = 4.6, which is 0.4 below the starting height of hook and
    // pendant, and spans x = -0.3 to 0.7 beneath the line between them.
    book->AddComponent<BoxCollider>()->size = {1, 0.2f, 1};
    Rope* rope = Node::Create("rope_solver")->AddComponent<Rope>();
    rope->start = hook;
    rope->end = pendant;
    rope->segments = static_cast<int>(state.range(0));
    rope->Rebuild();
    for (auto _ : state) {
        now += Time::kFixedStep;
        Frame::Step();
    }
    Time::SetClock(nullptr);
    DestroyImmediate(rope->node());
    DestroyImmediate(book);
    DestroyImmediate(hook);
    DestroyImmediate(pendant);
}
BENCHMARK(RopeStep)->Name("Rope/frame with one fixed step")->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
