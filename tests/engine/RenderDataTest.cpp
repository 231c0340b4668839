/*
 * Checks meshes, textures and materials on their data alone, with no window, camera or drawing.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

using namespace Engine;

TEST(MeshTest, NormalsFaceTheClockwiseSide) {
    Mesh mesh;
    mesh.SetPositions({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh.SetTriangles({0, 1, 2});
    // The cross product of the edges (0,1,0) and (1,0,0) is (0,0,-1), so the index order 0, 1, 2
    // alone decides the sign.
    mesh.RecalculateNormals();
    // Seen from -z looking along +z the triangle runs clockwise, so it faces -z.
    EXPECT_EQ(mesh.Normals()[0], Vector3(0, 0, -1));
    EXPECT_EQ(mesh.GetBounds().Max(), Vector3(1, 1, 0));
    // Three vertices allow indices 0 to 2, so 3 is the first one refused.
    EXPECT_THROW(mesh.SetTriangles({0, 1, 3}), std::out_of_range);
}

TEST(TextureTest, PngRoundTripKeepsRowsBottomUp) {
    Texture texture(2, 2);
    texture.SetPixel(0, 0, Color(1, 0, 0, 1));  // bottom left
    // The opposite corner gets another colour and a partial alpha, so flipped rows or a lost alpha
    // channel would break the equality below.
    texture.SetPixel(1, 1, Color(0, 0, 1, 0.5f));
    auto copy = Texture::FromPng(texture.ToPng(), "t.png");
    EXPECT_EQ(copy->Pixels(), texture.Pixels());
    EXPECT_THROW(Texture::FromPng(Bytes{1, 2, 3}, "bad.png"), ResourceError);
    try {
        Texture::FromPng(Bytes{1, 2, 3}, "bad.png");
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.png"), std::string::npos);
    }
}

TEST(MaterialTest, CloneIsPrivate) {
    auto shader = std::make_shared<Shader>();
    shader->properties.push_back({"_Color", ShaderProperty::Kind::Color, Color(1, 1, 1, 1), ""});
    Material shared(shader);
    auto own = shared.Clone();
    own->SetColor(Color(1, 0, 0, 1));
    EXPECT_EQ(shared.color(), Color(1, 1, 1, 1));
    EXPECT_EQ(own->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(own->RenderQueue(), 2000);
}
