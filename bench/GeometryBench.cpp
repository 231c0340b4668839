/*
 * Times slicing a mesh by a plane, combining meshes and stamping a brush onto a texture. Sheet and
 * Sphere build the input meshes outside the loop; the sheet is an open surface and the sphere a
 * closed one, so the slicer is measured on both kinds. The benchmark argument sets the size of the
 * input, or for combining the number of instances.
 */
#include <cmath>

#include <benchmark/benchmark.h>

#include "engine/geometry/MeshCombiner.h"
#include "engine/geometry/MeshSlicer.h"
#include "engine/paint/TexturePainter.h"

using namespace Engine;

namespace {

/// A flat sheet of `side` x `side` vertices 0.05 apart, as the cuttable paper lays out.
std::shared_ptr<Mesh> Sheet(int side) {
    constexpr float kSpacing = 0.05f;
    std::vector<Vector3> positions;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> triangles;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            // Centres the grid on the origin, with i running down and j to the right. For side 180
            // the outermost vertices lie 89.5 * 0.05 = 4.475 from the middle on each axis.
            positions.push_back({(j - (side - 1) * 0.5f) * kSpacing, ((side - 1) * 0.5f - i) * kSpacing, 0});
            // Both coordinates fall from 1 to 0 along their index. Dividing by side - 1 means a
            // sheet needs at least two vertices a side.
            uv.push_back({1 - j / float(side - 1), 1 - i / float(side - 1)});
        }
    }
    for (int i = 0; i + 1 < side; ++i) {
        for (int j = 0; j + 1 < side; ++j) {
            auto a = static_cast<std::uint32_t>(i * side + j);
            auto b = a + static_cast<std::uint32_t>(side);
            triangles.insert(triangles.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetPositions(std::move(positions));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    return mesh;
}

/// A closed sphere of `segments` x `segments / 2` bands.
std::shared_ptr<Mesh> Sphere(int segments) {
    int rings = segments / 2;
    std::vector<Vector3> positions;
    std::vector<std::uint32_t> triangles;
    for (int r = 0; r <= rings; ++r) {
        float polar = 3.14159265f * r / rings;
        for (int s = 0; s < segments; ++s) {
            float azimuth = 2 * 3.14159265f * s / segments;
            // The sine of a float close to pi is not exactly zero, so both pole rings are forced
            // to radius 0. All vertices of such a ring then coincide and the surface closes
            // without a pinhole.
            float ring = r == 0 || r == rings ? 0.0f : std::sin(polar);
            positions.push_back({ring * std::cos(azimuth), std::cos(polar), ring * std::sin(azimuth)});
        }
    }
    // Wraps the column, so the last band joins the first: with 32 segments, at(r, 32) is the same
    // vertex as at(r, 0).
    auto at = [segments](int r, int s) { return static_cast<std::uint32_t>(r * segments + s % segments); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // In the bands touching a pole, one triangle of each quad has two corners on the pole
            // and so no area; these stay in the mesh.
            triangles.insert(triangles.end(), {at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r, s),
                                               at(r + 1, s + 1), at(r + 1, s)});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetPositions(std::move(positions));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    return mesh;
}

void SliceSheet(benchmark::State& state) {
    auto sheet = Sheet(static_cast<int>(state.range(0)));
    Plane plane(Vector3(1, 0.3f, 0), Vector3(0.7f, 0, 0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeshSlicer::Slice(*sheet, plane));
    }
}
BENCHMARK(SliceSheet)->Name("Slice/sheet")->Arg(180)->Unit(benchmark::kMillisecond);

void SliceSphere(benchmark::State& state) {
    // 32 segments give 544 vertices and 1,024 triangles, 256 give 33,024 and 65,536.
    auto sphere = Sphere(static_cast<int>(state.range(0)));
    Plane plane(Vector3(0.2f, 1, 0.1f), Vector3(0, 0.3f, 0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeshSlicer::Slice(*sphere, plane));
    }
}
BENCHMARK(SliceSphere)->Name("Slice/closed sphere, capped")->Arg(32)->Arg(256)->Unit(benchmark::kMillisecond);

void CombineSheets(benchmark::State& state) {
    auto sheet = Sheet(32);
    std::vector<CombineInstance> instances;
    instances.reserve(static_cast<std::size_t>(state.range(0)));
    for (int i = 0; i < state.range(0); ++i) {
        // Every instance shares the one mesh under an identity transform, so 20 of them bring in
        // 20 * 1,024 = 20,480 vertices lying on top of each other.
        instances.push_back({sheet, glm::mat4(1.0f), {}});
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeshCombiner::Combine(instances));
    }
}
BENCHMARK(CombineSheets)->Name("Combine/32x32 sheets")->Arg(20)->Unit(benchmark::kMillisecond);

/// One stamp of a brush a tenth of the texture wide through a mould's mask, as
/// the sprayer lays down each frame.
void StampThroughMask(benchmark::State& state) {
    int size = static_cast<int>(state.range(0));
    Texture paper(size, size);
    auto mask = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y) {
        // Only the left half of the mask is filled, so the moving brush passes over both halves
        // and across the edge between them.
        for (int x = 0; x < size / 2; ++x) {
            mask->SetPixel(x, y, Color(1.0f));
        }
    }
    Brush brush;
    brush.color = {1, 0, 0, 1};
    brush.size = 0.1f;
    float u = 0;
    for (auto _ : state) {
        // Moves the stamp 0.01 to the right each time and returns to 0.1 once past 0.9. The paper
        // is not reset between iterations, so later stamps land on earlier ones.
        u = u > 0.9f ? 0.1f : u + 0.01f;
        benchmark::DoNotOptimize(TexturePainter::Stamp(paper, {u, 0.5f}, brush, {mask, false}));
    }
}
BENCHMARK(StampThroughMask)
    ->Name("Paint/stamp through a mask")
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
