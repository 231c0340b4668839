/*
 * Follows a touch from the screen to the drawn picture: a finger press is cast through the camera
 * onto a sheet, painted into the sheet's texture, rendered, and read back from the image. The
 * sheet needs its material's texture and a collider before the press, the first to be painted on
 * and the second to be hit by the ray. The same projection places the finger and picks the pixels
 * to check.
 */
#include "RenderFixture.h"
#include "engine/paint/DecalPainter.h"
#include "engine/paint/PaintInput.h"
#include "engine/paint/PaintableSurface.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"

using namespace Engine;

namespace {

using PaintRenderTest = RenderFixture;

}  // namespace

TEST_F(PaintRenderTest, PaintUnderTheFingerShowsOnTheDrawnSheet) {
    Camera* camera = MakeCamera({0, 0, -5});
    // A 2 x 2 sheet facing the camera, its texture coordinates running with x and y.
    auto quad = std::make_shared<Mesh>();
    quad->SetPositions({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    quad->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Wound clockwise as seen from -z, where the camera stands, so this is the front face.
    quad->SetTriangles({0, 2, 1, 0, 3, 2});
    Node* sheet = MakeMesh("PaperMesh", quad, {0, 0, 0}, Color(1.0f));
    auto paper = std::make_shared<Texture>(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            paper->SetPixel(x, y, Color(1.0f));
        }
    }
    // Without blending between texels, the checked pixels show pure paint or pure paper.
    paper->filter = FilterMode::Point;
    // Has to come before PaintableSurface is added, which takes its copy of the renderer's texture
    // at that moment.
    sheet->GetComponent<MeshRenderer>()->sharedMaterial()->SetMainTexture(paper);
    sheet->AddComponent<MeshCollider>()->sharedMesh = quad;
    sheet->AddComponent<PaintableSurface>();
    auto* painter = Node::Create("maskShower")->AddComponent<DecalPainter>();
    painter->color = {1, 0, 0, 1};
    painter->size = 0.3f;
    painter->hardness = 1;

    auto screen = [&](Vector3 world) { return Vector2(camera->WorldToScreenPoint(world)); };
    PaintInput::Feed({0, screen({0.5f, 0.5f, 0})}, true);  // through the main camera
    auto image = Draw(*camera);
    auto pixel = [&](Vector3 world) {
        Vector2 p = screen(world);
        return image->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_TRUE(Near(pixel({0.5f, 0.5f, 0}), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(pixel({-0.5f, -0.5f, 0}), {1, 1, 1, 1}));
    // World 0.5 on a sheet from -1 to 1 is u = 0.75, and 0.75 * 16 = 12, so this is the texel
    // under the finger.
    EXPECT_EQ(paper->GetPixel(12, 12), Color(1.0f));  // the shared picture is not painted
}
