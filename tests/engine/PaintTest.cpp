/*
 * Checks painting at three levels: stamps and strokes put straight into a texture, finger input
 * that reaches a sheet through a ray and its texture coordinates, and the private copy a surface
 * makes of its renderer's texture. Brush sizes are fractions of the texture's width, so the
 * expected texels can be worked out from kSize. The finger tests replace the camera with a simple
 * screen ray, which TearDown must take away again because PaintInput keeps it between tests.
 */
#include <gtest/gtest.h>

#include "engine/paint/DecalPainter.h"
#include "engine/paint/PaintInput.h"
#include "engine/paint/PaintableSurface.h"
#include "engine/paint/TexturePainter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "support/TestSupport.h"

using namespace Engine;

namespace {

constexpr int kSize = 64;
const Color kRed{1, 0, 0, 1};
// White but fully transparent, so a blank texel differs from a red one in alpha as well as in
// colour.
const Color kBlank{1, 1, 1, 0};

std::shared_ptr<Texture> Filled(int width, int height, Color color) {
    auto texture = std::make_shared<Texture>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texture->SetPixel(x, y, color);
        }
    }
    return texture;
}

/// A mould: paint may land on the left half only.
std::shared_ptr<Texture> LeftHalfMask() {
    // The edge lies between texels 31 and 32, which is u = 0.5.
    auto mask = Filled(kSize, kSize, Color(0.0f));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize / 2; ++x) {
            mask->SetPixel(x, y, Color(1.0f));
        }
    }
    return mask;
}

bool IsRed(const Texture& t, int x, int y) {
    Color c = t.GetPixel(x, y);
    return c.x > 0.99f && c.y < 0.01f && c.w > 0.99f;
}

}  // namespace

TEST(TexturePainterTest, PaintLandsOnlyWhereTheMaskAllows) {
    Brush brush;
    brush.color = kRed;
    // Half of 64 texels is a disc 32 across, hence the radius of kSize / 4 = 16 used below.
    brush.size = 0.5f;
    brush.hardness = 1;
    for (bool invert : {false, true}) {
        SCOPED_TRACE(invert ? "outside the mould" : "inside the mould");
        auto paper = Filled(kSize, kSize, kBlank);
        std::uint64_t version = paper->Version();
        ASSERT_TRUE(TexturePainter::Stamp(*paper, {0.5f, 0.5f}, brush, {LeftHalfMask(), invert}));
        EXPECT_GT(paper->Version(), version);
        int painted = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Measured from the texel's centre to the stamp's centre at (32, 32).
                float d = glm::length(Vector2(x + 0.5f, y + 0.5f) - Vector2(kSize / 2.0f));
                // Inverting swaps the halves: for x = 40 the left side is false, so it is allowed
                // only when invert is true.
                bool allowed = (x < kSize / 2) != invert;
                if (!allowed || d > kSize / 4.0f) {
                    ASSERT_EQ(paper->GetPixel(x, y), kBlank) << x << "," << y;
                } else if (d < kSize / 4.0f - 1) {
                    ASSERT_TRUE(IsRed(*paper, x, y)) << x << "," << y;
                    ++painted;
                }
            }
        }
        EXPECT_GT(painted, 250);  // about half of a disc of radius 16
    }
    // Entirely masked out, or off the texture: nothing changes.
    auto paper = Filled(kSize, kSize, kBlank);
    // This stamp starts at u = 0.9 - 0.25 = 0.65, wholly to the right of the mould's edge at 0.5.
    EXPECT_FALSE(TexturePainter::Stamp(*paper, {0.9f, 0.5f}, brush, {LeftHalfMask(), false}));
    EXPECT_FALSE(TexturePainter::Stamp(*paper, {3, 3}, brush));
}

TEST(TexturePainterTest, BrushPictureShapesAndTintsTheStamp) {
    // A 2 x 2 brush whose lower left quarter alone is opaque, and green.
    auto shape = Filled(2, 2, Color(0.0f));
    shape->SetPixel(0, 0, Color(0, 1, 0, 1));
    // Keeps the four quarters sharp; blending would let the green run into its neighbours.
    shape->filter = FilterMode::Point;
    Brush brush;
    brush.texture = shape;
    brush.color = Color(1, 1, 1, 1);
    brush.size = 0.5f;
    auto paper = Filled(kSize, kSize, kBlank);
    ASSERT_TRUE(TexturePainter::Stamp(*paper, {0.5f, 0.5f}, brush));
    // The stamp covers texels 16 to 48 both ways and its lower left quarter 16 to 32. The white
    // brush colour leaves the picture's green as it is.
    EXPECT_EQ(paper->GetPixel(20, 20), Color(0, 1, 0, 1));  // lower left of the stamp
    EXPECT_EQ(paper->GetPixel(44, 44), kBlank);             // its transparent upper right
    EXPECT_EQ(paper->GetPixel(5, 5), kBlank);               // outside it
}

TEST(TexturePainterTest, StrokeLeavesNoGaps) {
    Brush brush;
    brush.color = kRed;
    // Four texels wide, so stamps set too far apart along the stroke would leave visible gaps.
    brush.size = 4.0f / kSize;
    brush.hardness = 1;
    auto paper = Filled(kSize, kSize, kBlank);
    ASSERT_TRUE(TexturePainter::Stroke(*paper, {0.1f, 0.5f}, {0.9f, 0.5f}, brush));
    // The stroke runs from 0.1 * 64 = 6.4 to 57.6, and the range stays inside its rounded ends.
    // Row 31 has its centre half a texel from the line.
    for (int x = 8; x < 57; ++x) {
        EXPECT_TRUE(IsRed(*paper, x, 31)) << x;
    }
    EXPECT_EQ(paper->GetPixel(32, 40), kBlank);
}

class DecalPainterTest : public testing::Test {
protected:
    void SetUp() override {
        // A unit quad at z = 0 facing -z, its texture coordinates following x and y.
        auto quad = std::make_shared<Mesh>();
        quad->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        quad->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        quad->SetTriangles({0, 2, 1, 0, 3, 2});
        Node* sheet = Node::Create("PaperMesh");
        sheet->AddComponent<MeshCollider>()->sharedMesh = quad;
        surface = sheet->AddComponent<PaintableSurface>();
        // The sheet has no renderer to take a texture from, so the test supplies one.
        surface->texture = Filled(kSize, kSize, kBlank);
        painter = Node::Create("maskShower")->AddComponent<DecalPainter>();
        painter->color = kRed;
        painter->size = 4.0f / kSize;
        painter->hardness = 1;
        painter->mask = LeftHalfMask();
        // A screen of 100 x 100 pixels looking straight at the quad.
        PaintInput::SetScreenRay([](Vector2 p) {
            // Screen and texture coordinates agree: pixel (10, 50) hits the quad at (0.1, 0.5),
            // which is also its u and v.
            return std::optional<Ray>(Ray({p.x / 100, p.y / 100, -5}, {0, 0, 1}));
        });
    }
    void TearDown() override {
        PaintInput::SetScreenRay(nullptr);
        TestSupport::ResetWorld();
    }
    // Both coordinates must be below 1, since 1 would give 64, one past the last texel.
    bool Red(float u, float v) const {
        return IsRed(*surface->texture, static_cast<int>(u * kSize), static_cast<int>(v * kSize));
    }

    PaintableSurface* surface = nullptr;
    DecalPainter* painter = nullptr;
};

TEST_F(DecalPainterTest, FingerPaintsWhereItsRayHitsInsideTheMould) {
    PaintInput::Feed({0, {10, 50}}, true);
    PaintInput::Feed({0, {40, 50}}, false);  // joined to the press
    EXPECT_TRUE(Red(0.1f, 0.5f));
    EXPECT_TRUE(Red(0.25f, 0.5f));
    // The stroke ends at texel 25.6 and the brush reaches 2 further, short of texel 28 checked
    // here.
    EXPECT_FALSE(Red(0.45f, 0.5f));
    PaintInput::Feed({0, {90, 50}}, false);  // runs out of the mould
    // Red only because the second drag goes on from (40, 50), not from its own end point.
    EXPECT_TRUE(Red(0.45f, 0.5f));
    EXPECT_FALSE(Red(0.7f, 0.5f));
    EXPECT_FALSE(Red(0.25f, 0.8f));

    // After a release the next press starts afresh rather than joining.
    PaintInput::Release();
    PaintInput::Feed({0, {10, 80}}, true);
    // Passing true makes this a new press, so no line is drawn from (10, 80) and the texel between
    // them stays blank.
    PaintInput::Feed({0, {40, 80}}, true);
    EXPECT_TRUE(Red(0.1f, 0.8f));
    EXPECT_FALSE(Red(0.25f, 0.8f));
}

TEST_F(DecalPainterTest, HandlersMayMoveTheFingerAndDisabledPaintersRest) {
    // The finger is handed over by reference, so the painter works with the position the handler
    // leaves. It is held in a variable so that the same object can be removed later.
    PaintInput::FingerHandler nozzle([](PaintFinger& finger) { finger.screenPosition = {20, 20}; });
    PaintInput::AddFingerDown(nozzle);
    PaintInput::Feed({0, {80, 80}}, true);
    EXPECT_TRUE(Red(0.2f, 0.2f));
    EXPECT_FALSE(Red(0.8f, 0.8f));
    // Left in place, it would also move the next press to (20, 20), and the check at (0.3, 0.3)
    // would say nothing about the disabled painter.
    PaintInput::RemoveFingerDown(nozzle);

    painter->SetEnabled(false);
    PaintInput::Feed({0, {30, 30}}, true);
    EXPECT_FALSE(Red(0.3f, 0.3f));
    // A ray that misses the sheet paints nothing.
    EXPECT_FALSE(painter->PaintAlong(Ray({3, 3, -5}, {0, 0, 1})));
}

TEST(PaintableSurfaceTest, PaintsACopyOfItsRenderersTexture) {
    auto shared = std::make_shared<Material>();
    shared->SetMainTexture(Filled(8, 8, kBlank));
    Node* sheet = Node::Create("PaperMesh");
    auto* renderer = sheet->AddComponent<MeshRenderer>();
    // Set before the surface is added, because the surface copies the texture as it is added.
    renderer->sharedMaterials = {shared};
    auto* surface = sheet->AddComponent<PaintableSurface>();
    ASSERT_TRUE(surface->texture);
    EXPECT_NE(surface->texture, shared->mainTexture());
    // The renderer now shows the copy while `shared` keeps its own texture, so the renderer must
    // have been given a material of its own.
    EXPECT_EQ(renderer->sharedMaterials.front()->mainTexture(), surface->texture);
    Brush brush;
    brush.color = kRed;
    brush.size = 1;
    ASSERT_TRUE(TexturePainter::Stamp(*surface->texture, {0.5f, 0.5f}, brush));
    EXPECT_EQ(shared->mainTexture()->GetPixel(4, 4), kBlank);  // other users of the picture keep it clean
    TestSupport::ResetWorld();
}
