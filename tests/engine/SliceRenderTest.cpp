/*
 * Cuts a ball in two, draws the halves side by side and reads single pixels to check that the cut
 * face takes the second material and the outside keeps the first.
 */
#include "RenderFixture.h"
#include "engine/MeshShapes.h"
#include "engine/geometry/MeshSlicer.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"

using namespace Engine;

namespace {

using SliceRenderTest = RenderFixture;

const Color kSkin{0, 1, 0, 1};
const Color kFlesh{1, 0, 0, 1};
const Color kBackground{0, 0, 0, 1};

}  // namespace

TEST_F(SliceRenderTest, HalvesOfASlicedBallShowTheirCutFaceInTheCapMaterial) {
    Camera* camera = MakeCamera({0, 0, -5});
    // Cut across the view: the far half's cap faces the camera, the near half shows its skin.
    auto halves = MeshSlicer::Slice(*MeshShapes::Sphere(1, 32, 16), Plane({0, 0, -1}, Vector3(0.0f)));
    ASSERT_TRUE(halves);
    // With radius 1 and centres at -1.3 and 1.3, the halves leave a gap from -0.3 to 0.3, where
    // the background must show.
    Node* near = MakeMesh("near", halves->positive, {-1.3f, 0, 0}, kSkin);
    Node* far = MakeMesh("far", halves->negative, {1.3f, 0, 0}, kSkin);
    auto flesh = std::make_shared<Material>(Resources::Load<Shader>("shaders/unlit.shader"));
    flesh->SetColor(kFlesh);
    for (Node* half : {near, far}) {
        auto* renderer = half->GetComponent<MeshRenderer>();
        // Goes in after the skin, since materials match submeshes by position and the cap is the
        // second submesh.
        renderer->sharedMaterials.push_back(flesh);
    }
    auto image = Draw(*camera);
    // Projects a world x on the view's middle line to its pixel, so the checks don't depend on the
    // image size.
    auto pixel = [&](float x) {
        Vector2 screen = Vector2(camera->WorldToScreenPoint({x, 0, 0}));
        return image->GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    };
    EXPECT_TRUE(Near(pixel(1.3f), kFlesh));
    // Off centre but still within the radius of 1, so the cap is shown to fill the disc and not
    // just its middle.
    EXPECT_TRUE(Near(pixel(1.3f + 0.7f), kFlesh));
    EXPECT_TRUE(Near(pixel(-1.3f), kSkin));
    EXPECT_TRUE(Near(pixel(0), kBackground));
}
