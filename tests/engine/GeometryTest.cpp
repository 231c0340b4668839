/*
 * Cuts, fills and merges small shapes of known size and compares the results with figures worked
 * out by hand. A closed result is judged by having no open edges and by its volume, a flat one by
 * its summed triangle area, so those checks hold however the engine splits a face into triangles.
 * Shapes come from MeshShapes and from the outline helpers below, which feed both the slicer's
 * prisms and the triangulator. Tests that create nodes put them in a world shared by the whole
 * process, so they end with ResetWorld.
 */
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/MeshShapes.h"
#include "engine/geometry/MeshCombiner.h"
#include "engine/geometry/MeshSlicer.h"
#include "engine/geometry/RuntimeMeshCombiner.h"
#include "engine/geometry/Triangulator.h"
#include "engine/math/Plane.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"

using namespace Engine;
using MeshShapes::OpenEdges;
using MeshShapes::Volume;

namespace {

// The corners run counter-clockwise from (-half, -half), the direction of an outer boundary. With
// clockwise set the same corners come in reverse, which is how the tests describe a hole:
// Square(2) with Square(1, true) is a ring.
std::vector<Vector2> Square(float half, bool clockwise = false) {
    std::vector<Vector2> outline{{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    if (clockwise) {
        std::reverse(outline.begin(), outline.end());
    }
    return outline;
}

/// A U seen from above: two prongs joined at the bottom.
std::vector<Vector2> UShape() {
    // Counter-clockwise, with area 3 * 3 less the 1 by 2 notch between the prongs, so 7. The
    // corners at (2, 1) and (1, 1) turn inwards, so a plain fan from the first corner would not
    // fill it correctly.
    return {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
}

// One row of the slicing table. The name goes into the failure trace, as all rows run through the
// same checks.
struct SliceCase {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Plane plane;
    int capOutlines;  ///< expected cap triangles' minimum
};

}  // namespace

// The least cap counts follow from the shape of the cut. A polygon of n corners needs n - 2
// triangles: 2 for a square, 22 for the 24 sides of the sphere's equator. Cutting both prongs of
// the U gives two separate rectangles, so 4. The ring's section has 8 corners and one hole, and
// each hole adds 2 to the count: 8 - 2 + 2 = 8.
TEST(MeshSlicerTest, HalvesOfClosedMeshesAreClosedAndKeepTheVolume) {
    const SliceCase cases[] = {
        {"cube across", MeshShapes::Cube(), Plane({0, 1, 0}, Vector3(0, 0.2f, 0)), 2},
        {"cube on a slant", MeshShapes::Cube(), Plane({1, 2, 0.5f}, Vector3(0.1f, 0, 0)), 3},
        {"cube through its diagonal edges", MeshShapes::Cube(), Plane({1, 0, 1}, Vector3(0.0f)), 2},
        {"sphere through the equator ring", MeshShapes::Sphere(1, 24, 12), Plane({0, 1, 0}, Vector3(0.0f)),
         22},
        {"sphere off centre", MeshShapes::Sphere(1, 24, 12), Plane({0.3f, 1, -0.2f}, Vector3(0, 0.41f, 0)),
         10},
        {"U across both prongs", MeshShapes::Prism({UShape()}, 1), Plane({0, 0, 1}, Vector3(0, 0, 2)), 4},
        {"U along a prong", MeshShapes::Prism({UShape()}, 1), Plane({1, 0, 0}, Vector3(1.5f, 0, 0)), 2},
        {"ring across its hole", MeshShapes::Prism({Square(2), Square(1, true)}, 1),
         Plane({0, 1, 0}, Vector3(0, 0.5f, 0)), 8},
    };
    for (const SliceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The input must itself be closed with its faces outwards, otherwise the checks on the
        // halves would say nothing about the slicer.
        ASSERT_EQ(OpenEdges(*c.mesh), 0);
        double whole = Volume(*c.mesh);
        ASSERT_GT(whole, 0);
        auto slices = MeshSlicer::Slice(*c.mesh, c.plane);
        ASSERT_TRUE(slices);
        EXPECT_EQ(OpenEdges(*slices->positive), 0);
        EXPECT_EQ(OpenEdges(*slices->negative), 0);
        double up = Volume(*slices->positive);
        double down = Volume(*slices->negative);
        EXPECT_GT(up, 0);
        EXPECT_GT(down, 0);
        // The tolerance scales with the volume, so large and small shapes are held to the same
        // relative precision.
        EXPECT_NEAR(up + down, whole, 1e-5 * whole);
        // The cap is the sub-mesh after the mesh's own, on both halves.
        ASSERT_EQ(slices->negative->SubMeshCount(), c.mesh->SubMeshCount() + 1);
        // The source meshes have one sub-mesh, so the cap is at index 1. Three indices make a
        // triangle, and the count is a lower bound because a cut may leave extra points along a
        // straight edge.
        EXPECT_GE(static_cast<int>(slices->negative->Triangles(1).size()) / 3, c.capOutlines);
        for (Vector3 p : slices->positive->Positions()) {
            // Cut vertices lie on the plane itself, where rounding can put them slightly on the
            // wrong side, so a small overshoot is allowed.
            EXPECT_GE(c.plane.GetDistanceToPoint(p), -1e-5f);
        }
        for (Vector3 p : slices->negative->Positions()) {
            EXPECT_LE(c.plane.GetDistanceToPoint(p), 1e-5f);
        }
    }
}

TEST(MeshSlicerTest, CapFacesOutOfEachHalfWithItsOwnTextureCoordinates) {
    auto cube = MeshShapes::Cube();
    Plane plane({0, 1, 0}, Vector3(0, 0.25f, 0));
    auto slices = MeshSlicer::Slice(*cube, plane);
    ASSERT_TRUE(slices);
    // The negative half lies behind the plane, so its cap looks along the plane's normal, and the
    // positive half's cap looks the opposite way. The two caps cover the same section with
    // opposite facing.
    for (auto [half, outward] :
         {std::pair{slices->negative, plane.normal}, {slices->positive, -plane.normal}}) {
        const auto& cap = half->Triangles(1);
        ASSERT_FALSE(cap.empty());
        // Starts inside out, so that the first coordinate read replaces both bounds.
        Vector2 min(1e9f), max(-1e9f);
        for (std::size_t i = 0; i < cap.size(); i += 3) {
            Vector3 a = half->Positions()[cap[i]], b = half->Positions()[cap[i + 1]],
                    c = half->Positions()[cap[i + 2]];
            Vector3 face = glm::cross(b - a, c - a);
            // A sliver with almost no area has no dependable direction, and normalising its cross
            // product would give noise, so its facing is not tested.
            if (glm::length(face) > 1e-6f) {
                EXPECT_GT(glm::dot(Math::Normalize(face), outward), 0.99f);
            }
            for (int k = 0; k < 3; ++k) {
                // Checks the stored normal, which lighting uses, apart from the winding checked
                // above. The two come from different data and could disagree.
                EXPECT_EQ(half->Normals()[cap[i + k]], outward);
                min = glm::min(min, half->UV()[cap[i + k]]);
                max = glm::max(max, half->UV()[cap[i + k]]);
            }
        }
        // The cap's coordinates must fill the whole unit square, reaching 0 and 1 on both axes,
        // rather than carry over values from the sides.
        EXPECT_NEAR(min.x, 0, 1e-5f);
        EXPECT_NEAR(min.y, 0, 1e-5f);
        EXPECT_NEAR(max.x, 1, 1e-5f);
        EXPECT_NEAR(max.y, 1, 1e-5f);
    }
    // A cut vertex on a side takes the texture coordinates between its edge's ends.
    const auto& positions = slices->negative->Positions();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Vector3 p = positions[i];
        // The height picks out vertices on the cut, and the normal keeps those of the +x side. Cap
        // vertices share the height but have normals along y, so they are left out.
        if (std::abs(p.y - 0.25f) < 1e-6f && slices->negative->Normals()[i] == Vector3(1, 0, 0)) {
            // On the +x face, v runs with y from 0 at the bottom to 1 at the top.
            EXPECT_NEAR(slices->negative->UV()[i].x, 0.75f, 1e-5f);
        }
    }
}

TEST(MeshSlicerTest, NothingIsSlicedByADegenerateOrMissingPlane) {
    auto cube = MeshShapes::Cube();
    // A zero normal gives no sides to sort vertices into, so the slice comes back empty instead of
    // dividing by a zero length.
    EXPECT_FALSE(MeshSlicer::Slice(*cube, Plane(Vector3(0.0f), Vector3(0.0f))));
    // The cube reaches from -0.5 to 0.5, so a plane at height 2 misses it and all of its vertices
    // fall on one side.
    EXPECT_FALSE(MeshSlicer::Slice(*cube, Plane({0, 1, 0}, Vector3(0, 2, 0))));
    // A plane on a face touches it but leaves nothing on the far side.
    EXPECT_FALSE(MeshSlicer::Slice(*cube, Plane({0, 1, 0}, Vector3(0, 0.5f, 0))));
    EXPECT_FALSE(MeshSlicer::Slice(Mesh(), Plane({0, 1, 0}, Vector3(0.0f))));
}

TEST(MeshSlicerTest, OpenSheetIsCutWithoutCapsAndCapsCanJoinTheFirstSubMesh) {
    // Two triangles of a flat sheet.
    Mesh sheet;
    sheet.SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    sheet.SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    sheet.SetTriangles({0, 2, 1, 0, 3, 2});
    auto slices = MeshSlicer::Slice(sheet, Plane({1, 0, 0}, Vector3(0.5f, 0, 0)));
    ASSERT_TRUE(slices);
    // The cap sub-mesh is still there but has no triangles, since the cut through an open sheet
    // leaves a line and not a closed outline. Callers can rely on index 1 existing either way.
    EXPECT_TRUE(slices->positive->Triangles(1).empty());
    double area = 0;
    for (const auto& half : {slices->positive, slices->negative}) {
        auto t = half->Triangles(0);
        for (std::size_t i = 0; i < t.size(); i += 3) {
            // Half the length of the cross product is a triangle's area. The sheet measures 1 by 1
            // and is cut at x = 0.5, so the halves add 0.5 each.
            area += glm::length(glm::cross(half->Positions()[t[i + 1]] - half->Positions()[t[i]],
                                           half->Positions()[t[i + 2]] - half->Positions()[t[i]])) /
                    2;
        }
    }
    EXPECT_NEAR(area, 1.0, 1e-6);

    SliceOptions joined;
    // The cap's triangles now go into sub-mesh 0, which keeps the count at 1. The mesh must still
    // be closed, which shows that the cap was added and not left out.
    joined.capSubMesh = false;
    auto cube = MeshShapes::Cube();
    auto capped = MeshSlicer::Slice(*cube, Plane({0, 1, 0}, Vector3(0.0f)), joined);
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->negative->SubMeshCount(), 1);
    EXPECT_EQ(OpenEdges(*capped->negative), 0);
}

TEST(TriangulatorTest, FillsConcaveOutlinesAndLeavesHolesOpen) {
    // Fill numbers its points through all outlines in turn, so the outlines are joined in the same
    // order before the indices are looked up. The signed areas are summed: a triangle over a hole
    // or an overlap would make the total too large.
    auto area = [](const std::vector<std::vector<Vector2>>& outlines) {
        std::vector<Vector2> points;
        for (const auto& o : outlines) {
            points.insert(points.end(), o.begin(), o.end());
        }
        float sum = 0;
        auto t = Triangulator::Fill(outlines);
        for (std::size_t i = 0; i < t.size(); i += 3) {
            Vector2 a = points[t[i]], b = points[t[i + 1]], c = points[t[i + 2]];
            // The cross product of two sides is twice the signed area, positive when the corners
            // run counter-clockwise.
            float twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            EXPECT_GE(twice, -1e-6f);  // counter-clockwise or flat
            sum += twice / 2;
        }
        return sum;
    };
    EXPECT_FLOAT_EQ(area({UShape()}), 7);
    // The outer square covers 16 and the hole 4, which leaves 12. In the next case a 6 by 3
    // boundary loses two unit holes: 18 - 2 = 16.
    EXPECT_FLOAT_EQ(area({Square(2), Square(1, true)}), 12);
    // Two holes side by side in one boundary, and a square with a point on each side.
    EXPECT_FLOAT_EQ(area({{{0, 0}, {6, 0}, {6, 3}, {0, 3}},
                          {{1, 1}, {1, 2}, {2, 2}, {2, 1}},
                          {{4, 1}, {4, 2}, {5, 2}, {5, 1}}}),
                    16);
    // The midpoints lie on straight sides, so flat triangles may turn up, but the area must stay 2
    // * 2 = 4.
    EXPECT_FLOAT_EQ(area({{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}}), 4);
    // A hole that no boundary holds is dropped.
    EXPECT_FLOAT_EQ(area({Square(1), {{5, 5}, {5, 6}, {6, 6}, {6, 5}}}), 4);
}

TEST(MeshCombinerTest, MergesPlacedMeshesBySharedMaterial) {
    auto cube = MeshShapes::Cube();
    auto paper = std::make_shared<Material>();
    auto ink = std::make_shared<Material>();
    std::vector<CombineInstance> instances{
        {cube, glm::translate(Matrix4(1.0f), Vector3(2, 0, 0)), {paper}},
        {cube, glm::scale(Matrix4(1.0f), Vector3(-2, 1, 1)), {ink}},  // mirrored and doubled
        {cube, Matrix4(1.0f), {paper}},
        {nullptr, Matrix4(1.0f), {ink}},
    };
    // Sub-meshes follow the order in which materials are first met: paper from the first instance,
    // then ink. The third instance joins paper's sub-mesh, and the entry with a null mesh is
    // skipped, so it adds no vertices.
    CombinedMesh byMaterial = MeshCombiner::Combine(instances);
    ASSERT_EQ(byMaterial.materials.size(), 2u);
    EXPECT_EQ(byMaterial.materials[0], paper);
    EXPECT_EQ(byMaterial.materials[1], ink);
    const Mesh& mesh = *byMaterial.mesh;
    EXPECT_EQ(mesh.VertexCount(), 3 * cube->VertexCount());
    EXPECT_EQ(mesh.Triangles(0).size(), 2 * cube->Triangles(0).size());
    EXPECT_EQ(OpenEdges(mesh), 0);
    // A scale of -2 along x turns triangles inside out unless their winding is reversed as well.
    // Left as it was, that cube would count as -2 in a signed sum, giving 1 - 2 + 1 = 0.
    EXPECT_NEAR(Volume(mesh), 1 + 2 + 1, 1e-5);  // the mirrored cube keeps its fronts outside
    EXPECT_EQ(mesh.Positions()[0], cube->Positions()[0] + Vector3(2, 0, 0));
    // Vertices stay in instance order, so this index is the first vertex of the second instance.
    // Its normal is mirrored but keeps unit length in spite of the doubling.
    EXPECT_EQ(mesh.Normals()[cube->VertexCount()], Vector3(-1, 0, 0));  // the mirrored +x face

    // With the flag set, everything goes into one sub-mesh under the first material, and ink is
    // dropped from the list.
    CombinedMesh merged = MeshCombiner::Combine(instances, true);
    EXPECT_EQ(merged.mesh->SubMeshCount(), 1);
    ASSERT_EQ(merged.materials.size(), 1u);
    EXPECT_EQ(merged.materials[0], paper);
    EXPECT_EQ(merged.mesh->Triangles(0).size(), 3 * cube->Triangles(0).size());
}

TEST(MeshCombinerTest, RelativeTransformCarriesChildrenIntoTheTargetSpace) {
    Node* page = Node::Create("page");
    page->SetPosition({0, 1, 0});
    page->SetLocalScale(Vector3(2.0f));
    Node* sticker = Node::Create("sticker", page);
    sticker->SetLocalPosition({1, 0, 0});
    // The sticker's origin is at (2, 1, 0) in the world, as the page doubles its offset and lifts
    // it by 1. Undoing the page's transform brings it back to (1, 0, 0), so the page's own
    // placement cancels out.
    Matrix4 m = MeshCombiner::RelativeTransform(*page, *sticker);
    EXPECT_TRUE(Math::Approximately(Vector3(m * Vector4(0, 0, 0, 1)), Vector3(1, 0, 0)));
    TestSupport::ResetWorld();
}

TEST(PlaneTest, RayParallelToThePlaneMeetsItNowhere) {
    Plane decal({0, 0, -1}, Vector3(0, 0, 5));
    float enter = 0;
    EXPECT_TRUE(decal.Raycast(Ray({0, 0, 0}, {0, 0, 1}), enter));
    EXPECT_FLOAT_EQ(enter, 5);
    EXPECT_FALSE(decal.Raycast(Ray({0, 0, 0}, {1, 0, 0}), enter));
    EXPECT_FALSE(decal.Raycast(Ray({0, 0, 0}, {0, 0, -1}), enter));  // behind the origin
    // The distance is written even when the answer is false: a plane 5 behind the origin gives -5.
    // Callers must test the result before using the distance.
    EXPECT_FLOAT_EQ(enter, -5);
    // A plane with a zero normal is parallel to every ray, so it takes the same way out as the
    // parallel case.
    EXPECT_FALSE(Plane(Vector3(0.0f), Vector3(1.0f)).Raycast(Ray({0, 0, 0}, {0, 0, 1}), enter));
}

TEST(RuntimeMeshCombinerTest, MergesWhatATargetDrawsIntoItsOwnNode) {
    auto paper = std::make_shared<Material>();
    auto ink = std::make_shared<Material>();
    auto place = [](const char* name, Node* parent, Vector3 position, std::shared_ptr<Material> material) {
        Node* node = Node::Create(name, parent);
        node->SetLocalPosition(position);
        node->AddComponent<MeshFilter>()->sharedMesh = MeshShapes::Cube();
        node->AddComponent<MeshRenderer>()->sharedMaterials = {std::move(material)};
        return node;
    };
    Node* page = place("page", nullptr, {0, 0, 0}, paper);
    Node* sticker = place("sticker", page, {2, 0, 0}, ink);
    place("tape", page, {-2, 0, 0}, paper);
    Node* hidden = place("hidden", page, {0, 0, 5}, ink);
    // An inactive child draws nothing, so its cube must stay out of the result. With it the volume
    // below would be 4 instead of 3.
    hidden->SetActive(false);

    Node* out = Node::Create("runTimeMeshCombiner");
    out->SetPosition({0, 1, 0});
    // The test puts neither a filter nor a renderer on this node, yet reads both after Combine.
    auto* combiner = out->AddComponent<RuntimeMeshCombiner>();
    EXPECT_FALSE(combiner->Combine());  // no target yet
    combiner->target = page;
    ASSERT_TRUE(combiner->Combine());
    auto mesh = out->GetComponent<MeshFilter>()->sharedMesh;
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->SubMeshCount(), 2);
    EXPECT_EQ(out->GetComponent<MeshRenderer>()->sharedMaterials,
              (std::vector<std::shared_ptr<Material>>{paper, ink}));
    EXPECT_NEAR(Volume(*mesh), 3, 1e-5);
    // The cubes are centred at height 0 and the combiner stands at height 1, so in its space they
    // lie at -1. Its node then puts them back where they were.
    EXPECT_NEAR(mesh->GetBounds().center.y, -1, 1e-5f);  // in the combiner's own space
    // The sources stop drawing once their geometry is in the merged mesh, or each would be drawn
    // twice.
    EXPECT_FALSE(page->GetComponent<MeshRenderer>()->Enabled());
    EXPECT_FALSE(sticker->GetComponent<MeshRenderer>()->Enabled());
    TestSupport::ResetWorld();
}
