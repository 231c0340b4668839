#include "ToolSceneFixture.h"
#include "tools/decal/OlaSprite.h"

using namespace ToolTest;

namespace {

class DecalTest : public ToolSceneFixture {
protected:
    void SetUp() override {
        ToolSceneFixture::SetUp();
        Load("decal");
        decal = FindNode("Decal")->GetComponent<OlaSprite>();
    }
    /// The pointer along an arc about the decal's centre, from one offset to another.
    void Arc(Vector3 centre, Vector3 from, float degrees, float growth, int steps) {
        Press(ScreenOf(centre + from));
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / steps;
            Vector3 at =
                glm::angleAxis(glm::radians(degrees * t), Math::kForward) * from * (1 + (growth - 1) * t);
            Send(Kind::MouseMove, ScreenOf(centre + at));
            Step();
        }
        Release(ScreenOf(centre + glm::angleAxis(glm::radians(degrees), Math::kForward) * from * growth));
    }
    OlaSprite* decal = nullptr;
};

TEST_F(DecalTest, TheFingerDragsTurnsResizesAndRemovesTheDecal) {
    ASSERT_TRUE(decal);
    Node& node = decal->GetNode();
    Vector3 grip(-0.3f, 0.4f, 0);
    Drag(ScreenOf(grip), ScreenOf(grip + Vector3(0.6f, -1.0f, 0)), 6);
    EXPECT_NEAR(glm::distance(node.Position(), Vector3(0.6f, -1.0f, 0)), 0, 0.01f);
    EXPECT_EQ(decal->Status(), 0);

    // A quarter turn about the centre at one distance: +90 degrees, same size.
    Vector3 centre = node.Position();
    Vector3 corner = decal->m_change->Position() - centre;
    corner.z = 0;
    Arc(centre, corner, 90, 1, 9);
    EXPECT_NEAR(node.EulerAngles().z, 90, 0.5f);
    EXPECT_NEAR(node.LocalScale().x, 1, 0.01f);  // the pointer moves on whole pixels

    // Out from the centre to twice the distance: twice the size.
    corner = decal->m_change->Position() - centre;
    corner.z = 0;
    Arc(centre, corner, 0, 2, 6);
    EXPECT_NEAR(node.LocalScale().x, 2, 0.02f);
    Arc(centre, corner * 2.0f, -30, 0.4f, 6);  // back a little smaller, turned
    Shot("decal");

    Vector3 remove = decal->m_remove->Position();
    Press(ScreenOf(remove));
    Release(ScreenOf(remove));
    EXPECT_FALSE(FindNode("Decal"));
}

TEST(OlaSpriteMathTest, RaysMeetThePlaneOnlyWhenNotAlongItAndTurnsAreSigned) {
    Vector3 normal(0, 0, -1);
    auto hit = OlaSprite::GetRayInPlanePosition({1, 2, -10}, {0, 0, 3}, normal, {0, 0, 0.5f});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(glm::distance(*hit, Vector3(1, 2, 0.5f)), 0, 1e-5);
    EXPECT_FALSE(OlaSprite::GetRayInPlanePosition({1, 2, -10}, {1, 0, 0}, normal, {0, 0, 0.5f}));

    struct Turn {
        Vector3 from, to;
        float degrees;
    };
    const Turn turns[] = {{{1, 0, 0}, {0, 1, 0}, 90},
                          {{0, 1, 0}, {1, 0, 0}, -90},
                          {{1, 0, 0}, {2, 0, 0}, 0},
                          {{1, 0, 0}, {-1, 0.0001f, 0}, 180},
                          {{0, 0, 0}, {1, 0, 0}, 0}};  // a press at the centre turns nothing
    for (const Turn& t : turns) {
        EXPECT_NEAR(OlaSprite::GetOffsetAngle(t.from, t.to), t.degrees, 0.01f);
    }
}

}  // namespace
