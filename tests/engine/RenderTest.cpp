/*
 * Draws small scenes and checks what comes out: single pixels, whole frames, coordinate
 * conversions and the renderer's counters. Most tests draw one camera into its own texture through
 * Draw; those that depend on several cameras, overlays or the window's picture go through
 * RenderSystem::RenderFrame and then read the target or the screen. Pixels are fetched again after
 * every frame, because a colour check sees only what the last read brought back. Expected values
 * follow from geometry and blending arithmetic, so camera placement, frame size and colours belong
 * together and have to be changed together.
 */
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "RenderFixture.h"
#include "engine/render/DrawItem.h"
#include "engine/render/camera/Light.h"
#include "engine/render/camera/RenderSystem.h"
#include "engine/render/content/Primitives.h"
#include "engine/resources/Resources.h"

using namespace Engine;

namespace {
// Pixel 32 of 64, where a point straight ahead of a camera lands.
constexpr int kMiddle = RenderFixture::kSize / 2;
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kBlack{0, 0, 0, 1};
}  // namespace

TEST_F(RenderFixture, RedCubeFillsTheMiddleAndNotTheCorners) {
    Camera* camera = MakeCamera({0, 0, -5});
    Node* cube = MakeMesh("Cube", Primitives::Cube(), {0, 0, 0}, kRed);
    auto target = Draw(*camera);
    EXPECT_TRUE(Near(target->GetPixel(kMiddle, kMiddle), kRed));
    EXPECT_TRUE(Near(target->GetPixel(1, 1), kBlack));
    // The corners are read one pixel in from the edge, at (1, 1) and (62, 62).
    EXPECT_TRUE(Near(target->GetPixel(kSize - 2, kSize - 2), kBlack));
    EXPECT_TRUE(cube->GetComponent<MeshRenderer>()->IsVisible());

    // Behind the camera it is culled; off the camera's mask it is not drawn.
    cube->SetPosition({0, 0, -10});
    // The camera stands at z = -5 and looks along +z, so a cube at z = -10 is five units behind
    // it. IsVisible answers for the latest draw, which is why it is asked again only after this
    // one.
    target = Draw(*camera);
    EXPECT_TRUE(Near(target->GetPixel(kMiddle, kMiddle), kBlack));
    EXPECT_FALSE(cube->GetComponent<MeshRenderer>()->IsVisible());
    cube->SetPosition({0, 0, 0});
    cube->SetLayer(3);
    // Clears bit 3 and leaves the other layers on. The cube is back in the middle of the view, so
    // nothing but the mask can keep it out of the picture.
    camera->cullingMask = ~(1u << 3);
    target = Draw(*camera);
    EXPECT_TRUE(Near(target->GetPixel(kMiddle, kMiddle), kBlack));
}

TEST_F(RenderFixture, FrontFacesAreClockwiseAndMirroringKeepsThem) {
    Camera* camera = MakeCamera({0, 0, -5});
    // A quad faces -z, towards the camera; turned around it shows its back and is culled.
    Node* quad = MakeMesh("Quad", Primitives::Quad(), {0, 0, 0}, kGreen);
    EXPECT_TRUE(Near(Draw(*camera)->GetPixel(kMiddle, kMiddle), kGreen));
    // Turning about y leaves the quad centred and just as large, so a black middle can only come
    // from culling its back.
    quad->SetEulerAngles({0, 180, 0});
    EXPECT_TRUE(Near(Draw(*camera)->GetPixel(kMiddle, kMiddle), kBlack));
    // A mirroring scale turns the triangles around; the renderer turns them back.
    quad->SetEulerAngles({0, 0, 0});
    // One negative axis makes the determinant negative, which reverses the winding on the screen.
    // Without a correction the quad would be culled as in the step before.
    quad->SetLocalScale({-1, 1, 1});
    EXPECT_TRUE(Near(Draw(*camera)->GetPixel(kMiddle, kMiddle), kGreen));
}

TEST_F(RenderFixture, DrawOrderFollowsSortingOrderThenQueueThenDistance) {
    // One row of the table: both quads share the shader, and differ in sorting order or queue only
    // where the row is about that.
    struct Case {
        const char* what;
        int nearOrder, farOrder;
        int nearQueue, farQueue;
        const char* shader;
        Color expected;  // near is red, far is blue
    };
    // The blended colours follow from an alpha of 0.75 over black. Far blue first gives 0.75 blue;
    // near red over it gives 0.75 red and leaves 0.25 * 0.75 = 0.1875 blue. When the far quad is
    // drawn last, the two numbers change places.
    const Case cases[] = {
        // Opaque, depth-tested: the near one wins whatever the order.
        {"opaque by depth", 0, 0, -1, -1, "shaders/unlit.shader", kRed},
        // Blended, no depth write: drawn far to near, the near one covers the far one.
        {"blended far to near", 0, 0, -1, -1, "shaders/unlit-transparent.shader",
         Color(0.75f, 0, 0.1875f, 1)},
        // A higher sorting order draws later, even when farther.
        {"sorting order first", 0, 1, -1, -1, "shaders/unlit-transparent.shader",
         Color(0.1875f, 0, 0.75f, 1)},
        // With equal sorting orders, a higher queue draws later.
        {"then queue", 0, 0, 3000, 3100, "shaders/unlit-transparent.shader", Color(0.1875f, 0, 0.75f, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the camera and quads of the row before, which would otherwise overlap the new
        // ones at the same places.
        TestSupport::ResetWorld();
        Camera* camera = MakeCamera({0, 0, -5});
        Node* nearQuad = MakeMesh("Near", Primitives::Quad(), {0, 0, 0}, Color(1, 0, 0, 0.75f), c.shader);
        // One unit behind the near quad and the same size, so both cover the middle pixel and
        // their order shows there.
        Node* farQuad = MakeMesh("Far", Primitives::Quad(), {0, 0, 1}, Color(0, 0, 1, 0.75f), c.shader);
        auto* nearRenderer = nearQuad->GetComponent<MeshRenderer>();
        auto* farRenderer = farQuad->GetComponent<MeshRenderer>();
        nearRenderer->sortingOrder = c.nearOrder;
        farRenderer->sortingOrder = c.farOrder;
        nearRenderer->sharedMaterial()->SetRenderQueue(c.nearQueue);
        farRenderer->sharedMaterial()->SetRenderQueue(c.farQueue);
        Color seen = Draw(*camera)->GetPixel(kMiddle, kMiddle);
        // Compares the text of the names; comparing two char pointers would depend on where the
        // literals are stored.
        if (c.shader == std::string("shaders/unlit.shader")) {
            // The quads carry an alpha of 0.75 even when drawn opaque, so green and alpha are
            // filled in and just red and blue are judged.
            EXPECT_TRUE(Near(Color(seen.x, 0, seen.z, 1), kRed));
        } else {
            EXPECT_TRUE(Near(seen, c.expected, 0.03f));
        }
    }
}

TEST_F(RenderFixture, OrthographicCameraMapsSizeToTheFrame) {
    Camera* camera = MakeCamera({0, 0, -5});
    camera->orthographic = true;
    // The size is half the frame's height, so 64 pixels over 8 units give 8 pixels per unit.
    camera->orthographicSize = 4;  // the frame is 8 x 8 world units
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
    // The point (2, -2) lies 16 pixels right of and below the centre: x = 32 + 16 = 48 and y = 32
    // - 16 = 16, with y counted upwards. The z is the distance from the camera, 5 - (-5) = 10.
    Vector3 screen = camera->WorldToScreenPoint({2, -2, 5});
    EXPECT_NEAR(screen.x, kSize * 0.75f, 1e-3);
    EXPECT_NEAR(screen.y, kSize * 0.25f, 1e-3);
    EXPECT_NEAR(screen.z, 10, 1e-4);
    // The way back needs the same depth of 10, because x and y alone describe a line and not a
    // point.
    Vector3 world = camera->ScreenToWorldPoint({kSize * 0.75f, kSize * 0.25f, 10});
    EXPECT_NEAR(glm::distance(world, Vector3(2, -2, 5)), 0, 1e-4);
    Ray ray = camera->ScreenPointToRay({kSize * 0.5f, kSize * 0.5f});
    EXPECT_NEAR(glm::distance(ray.direction, Vector3(0, 0, 1)), 0, 1e-5);

    // A unit cube at x = 2 covers screen x from 44 to 52 (8 pixels per unit).
    MakeMesh("Cube", Primitives::Cube(), {2, 0, 0}, kRed);
    auto target = Draw(*camera);
    EXPECT_TRUE(Near(target->GetPixel(45, kMiddle), kRed));
    EXPECT_TRUE(Near(target->GetPixel(51, kMiddle), kRed));
    // Pixels 42 and 53 lie just outside the span from 44 to 52, while 45 and 51 lie just inside,
    // so a shift or scale error of a few pixels is caught.
    EXPECT_TRUE(Near(target->GetPixel(42, kMiddle), kBlack));
    EXPECT_TRUE(Near(target->GetPixel(53, kMiddle), kBlack));
    // The cube reaches from 28 to 36 in y, so row 37 is already above it.
    EXPECT_TRUE(Near(target->GetPixel(48, kMiddle + 5), kBlack));
}

TEST_F(RenderFixture, PerspectiveConversionsRoundTrip) {
    Camera* camera = MakeCamera({1, 2, -3});
    // Pitch, yaw and an off-centre position together expose a swapped axis or a missing
    // translation that a straight camera would hide.
    camera->GetNode().SetEulerAngles({20, 30, 0});
    camera->fieldOfView = 45;
    for (Vector3 world : {Vector3(0, 0, 0), Vector3(1, 2, 5), Vector3(-2, 1, 4)}) {
        Vector3 screen = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(glm::distance(camera->ScreenToWorldPoint(screen), world), 0, 1e-3);
        // The depth is dropped here: the ray is made from the pixel alone, yet it has to pass
        // through the world point. A dot product of 1 between two unit vectors means they point
        // the same way.
        Ray ray = camera->ScreenPointToRay(Vector2(screen));
        Vector3 along = glm::normalize(world - ray.origin);
        EXPECT_NEAR(glm::dot(along, ray.direction), 1, 1e-4);
    }
    // The centre of the view lies straight ahead.
    Vector3 ahead = camera->ViewportToWorldPoint({0.5f, 0.5f, 7});
    EXPECT_NEAR(glm::distance(ahead, camera->GetNode().Position() + camera->GetNode().Forward() * 7.0f), 0,
                1e-4);
}

TEST_F(RenderFixture, RenderTextureReadsBackAndFeedsAMaterial) {
    Camera* first = MakeCamera({0, 0, -5});
    first->backgroundColor = kGreen;
    first->cullingMask = 0;  // draws nothing but its clear colour
    auto picture = Draw(*first);
    EXPECT_EQ(picture->Width(), kSize);
    EXPECT_TRUE(Near(picture->GetPixel(3, 60), kGreen));

    // A second camera sees a quad that shows the first one's picture.
    Node* second = Node::Create("Second");
    second->SetPosition({0, 0, -1});
    auto* camera = second->AddComponent<Camera>();
    camera->backgroundColor = kBlack;
    camera->depth = 1;
    // This camera sees layer 2 alone, where the quad is put below. The first camera's mask is 0,
    // so it never draws the quad that samples its own target.
    camera->cullingMask = 1u << 2;
    camera->targetTexture = std::make_shared<RenderTexture>(16, 8);
    // White leaves the texture's colours as they are, so the green seen later is the picture's
    // own.
    Node* screen = MakeMesh("Screen", Primitives::Quad(), {0, 0, 0}, Color(1.0f));
    screen->SetLayer(2);
    screen->GetComponent<MeshRenderer>()->sharedMaterial()->SetMainTexture(picture);
    RenderSystem::RenderFrame();  // both cameras, by depth
    camera->targetTexture->ReadPixels();
    EXPECT_TRUE(Near(camera->targetTexture->GetPixel(8, 4), kGreen));
    // The target is twice as wide as it is high, so the square quad leaves the corners to the
    // black background.
    EXPECT_TRUE(Near(camera->targetTexture->GetPixel(0, 0), kBlack));

    // A part of a picture copies into another texture, cut to fit.
    Texture part(4, 4);
    // The rect starts at column 62 and asks for 8 columns, but the picture ends at 63. Two columns
    // and two rows arrive, shifted by (1, 1), and fill pixels 1 to 2 on both axes of the part; the
    // rest keeps its zero colour.
    picture->ReadPixels(part, {kSize - 2, 0, 8, 2}, {1, 1});
    EXPECT_TRUE(Near(part.GetPixel(1, 1), kGreen));
    EXPECT_TRUE(Near(part.GetPixel(2, 2), kGreen));
    EXPECT_EQ(part.GetPixel(3, 1), Color(0.0f));  // past the picture's edge
    EXPECT_EQ(part.GetPixel(1, 3), Color(0.0f));  // past the rect

    // With no target of its own, a camera draws into the active render texture.
    camera->targetTexture = nullptr;
    auto active = std::make_shared<RenderTexture>(8, 8);
    // The active texture is set by raw pointer, so the shared pointer has to outlive its use, and
    // it is cleared before later code could draw into it.
    RenderTexture::SetActive(active.get());
    camera->Render();
    RenderTexture::SetActive(nullptr);
    active->ReadPixels();
    EXPECT_TRUE(Near(active->GetPixel(4, 4), kGreen));
}

TEST_F(RenderFixture, ShadowIsDarkerThanLitGround) {
    Camera* camera = MakeCamera({0, 6, 0});
    camera->GetNode().SetEulerAngles({90, 0, 0});  // looking straight down
    camera->fieldOfView = 60;
    Node* sun = Node::Create("Sun");
    sun->SetEulerAngles({60, 0, 0});  // shining down and along +z
    auto* light = sun->AddComponent<Light>();
    light->color = Color(1.0f);
    light->ambient = Color(0.2f, 0.2f, 0.2f, 1);
    light->shadowStrength = 1;
    MakeMesh("Ground", Primitives::Plane(), {0, 0, 0}, Color(1.0f), "shaders/lit.shader");
    // The cube spans y from 0.5 to 1.5 and z from -0.5 to 0.5. Light falling at 60 degrees moves
    // along z by about 0.58 per unit of height, so the shadow on the ground ends near z = 0.5 +
    // 1.5 * 0.58 = 1.37.
    MakeMesh("Block", Primitives::Cube(), {2, 1, 0}, Color(1.0f), "shaders/lit.shader");
    auto target = Draw(*camera);
    // At z = 1.2 the point is inside the shadow but clear of the block as the camera sees it. The
    // second point mirrors it in x, where nothing stands in the light's way.
    Vector3 shadowed = camera->WorldToScreenPoint({2, 0, 1.2f});
    Vector3 open = camera->WorldToScreenPoint({-2, 0, 1.2f});
    // The cast cuts the fraction off, which gives the pixel that contains the point.
    Color dark = target->GetPixel(static_cast<int>(shadowed.x), static_cast<int>(shadowed.y));
    Color lit = target->GetPixel(static_cast<int>(open.x), static_cast<int>(open.y));
    EXPECT_TRUE(Near(lit, Color(1.0f), 0.03f));
    // At full shadow strength the direct light is gone and the ambient 0.2 is what remains.
    EXPECT_TRUE(Near(dark, Color(0.2f, 0.2f, 0.2f, 1), 0.03f));
    EXPECT_GT(RenderSystem::Counters().shadowCasters, 0);

    // The camera stays where it is, so the screen points worked out above still hold for the two
    // draws that follow.
    light->shadows = LightShadows::Hard;
    target = Draw(*camera);
    EXPECT_TRUE(Near(target->GetPixel(static_cast<int>(shadowed.x), static_cast<int>(shadowed.y)),
                     Color(0.2f, 0.2f, 0.2f, 1), 0.03f));
    // The same pixel turning fully bright shows that the shadow alone had darkened it.
    light->shadows = LightShadows::None;
    target = Draw(*camera);
    EXPECT_TRUE(Near(target->GetPixel(static_cast<int>(shadowed.x), static_cast<int>(shadowed.y)),
                     Color(1.0f), 0.03f));
}

// The depth map is kept while no caster changes; a caster moved or edited
// between frames must cast its shadow where it is now.
TEST_F(RenderFixture, ShadowFollowsAMovedOrEditedCaster) {
    Camera* camera = MakeCamera({0, 6, 0});
    camera->GetNode().SetEulerAngles({90, 0, 0});
    Node* sun = Node::Create("Sun");
    sun->SetEulerAngles({60, 0, 0});
    auto* light = sun->AddComponent<Light>();
    light->color = Color(1.0f);
    light->ambient = Color(0.2f, 0.2f, 0.2f, 1);
    light->shadowStrength = 1;
    MakeMesh("Ground", Primitives::Plane(), {0, 0, 0}, Color(1.0f), "shaders/lit.shader");
    Node* block = MakeMesh("Block", Primitives::Cube(), {2, 1, 0}, Color(1.0f), "shaders/lit.shader");
    // Each call draws a new frame before it reads, so the sequence of calls below is also a
    // sequence of frames, and their order matters. The ground and the light are without tint, so
    // the red channel stands for brightness.
    auto brightness = [&](Vector3 world) {
        Vector3 at = camera->WorldToScreenPoint(world);
        return Draw(*camera)->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y)).x;
    };
    const Vector3 right{2, 0, 1.2f};
    const Vector3 left{-2, 0, 1.2f};
    EXPECT_LT(brightness(right), 0.3f);
    EXPECT_LT(brightness(right), 0.3f);  // the kept map
    EXPECT_GT(brightness(left), 0.9f);

    // Moving the block from x = 2 to x = -2 must swap the dark and the bright spot; a map kept by
    // mistake would leave both as they were.
    block->SetPosition({-2, 1, 0});
    EXPECT_GT(brightness(right), 0.9f);
    EXPECT_LT(brightness(left), 0.3f);

    // The same node and placement, its vertices moved back to the right.
    auto mesh = Primitives::Cube();
    std::vector<Vector3> moved = mesh->Positions();
    for (Vector3& p : moved) {
        // The node stays at x = -2, so vertices moved by 4 put the cube at world x = 2 again.
        p.x += 4;
    }
    mesh->SetPositions(std::move(moved));
    block->GetComponent<MeshFilter>()->sharedMesh = mesh;
    EXPECT_LT(brightness(right), 0.3f);
    std::vector<Vector3> back = mesh->Positions();
    for (Vector3& p : back) {
        p.x -= 4;
    }
    // Now the mesh object itself is edited in place. Neither the node's placement nor the mesh
    // pointer changes, so the renderer has to notice the new vertices to redraw the shadow.
    mesh->SetPositions(std::move(back));
    EXPECT_GT(brightness(right), 0.9f);
    EXPECT_LT(brightness(left), 0.3f);
}

// The screen's camera keeps its opaque picture and draws again only where
// something changed; each frame must come out as one drawn from nothing.
TEST_F(RenderFixture, AFrameMendedFromTheKeptPictureIsTheFrameDrawnWhole) {
    Node* eye = Node::Create("Eye");
    eye->SetPosition({0, 6, -3});
    eye->SetEulerAngles({60, 0, 0});
    // This camera gets no target texture, so it draws to the window, which is what ReadScreen
    // reads.
    eye->AddComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1);
    Node* sun = Node::Create("Sun");
    sun->SetEulerAngles({40, 100, 0});  // from the side: shadows fall beside their casters on the screen
    auto* light = sun->AddComponent<Light>();
    light->shadowStrength = 1;
    MakeMesh("Ground", Primitives::Plane(), {0, 0, 0}, Color(0.9f, 0.8f, 0.7f, 1), "shaders/lit.shader");
    Node* block = MakeMesh("Block", Primitives::Cube(), {1, 0.5f, 0}, kRed, "shaders/lit.shader");
    MakeMesh("Still", Primitives::Sphere(), {-1.5f, 0.5f, 1}, kGreen, "shaders/lit.shader");
    Node* glass = MakeMesh("Glass", Primitives::Quad(), {0, 1, -1}, Color(0, 0, 1, 0.5f),
                           "shaders/unlit-transparent.shader");
    glass->SetEulerAngles({60, 0, 0});
    auto frame = [&] {
        RenderSystem::RenderFrame();
        return window->ReadScreen()->Pixels();
    };
    // Draws the present scene in a new window, which has no earlier picture to start from. The
    // nodes are left alone, and the options match those of SetUp so that both pixel arrays have
    // the same size.
    auto fresh = [&] {
        window.reset();
        WindowOptions options;
        options.size = {kSize, kSize};
        options.headless = true;
        window = std::make_unique<Window>(options);
        return frame();
    };
    frame();
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes add up: each one starts from the scene as the one before left it. Between them
    // they touch an opaque caster, a material, a blended quad, a removal and the light.
    const Change changes[] = {
        {"nothing", [] {}},
        {"a caster moved",
         [&] {
             block->SetPosition({0.2f, 0.5f, 0.4f});
         }},
        {"a material's colour", [&] { block->GetComponent<MeshRenderer>()->material()->SetColor(kGreen); }},
        {"the blended quad moved",
         [&] {
             glass->SetPosition({0.5f, 1, -1});
         }},
        {"a caster gone", [&] { block->SetActive(false); }},
        {"the light turned",
         [&] {
             sun->SetEulerAngles({50, 80, 0});
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // The comparison of the round before ended with a new window, so this frame gives it a
        // picture to keep. Without it the next frame would be drawn whole and the comparison would
        // prove nothing about mending.
        frame();
        change.make();
        std::vector<std::uint8_t> mended = frame();
        // The mended pixels are already copied out, because fresh() closes the window they came
        // from.
        EXPECT_EQ(mended, fresh());
    }
    // The equality above would also hold for a renderer that keeps nothing. This last move, made
    // after a settled frame, checks through the counter that part of the picture really was
    // reused.
    block->SetActive(true);
    frame();
    block->SetPosition({1, 0.5f, 0});
    frame();
    EXPECT_GT(RenderSystem::Counters().keptPixels, 0);  // the still sphere's side of the screen was kept
}

TEST_F(RenderFixture, RendererMaterialIsPrivateSharedMaterialIsNot) {
    Node* a = MakeMesh("A", Primitives::Cube(), {0, 0, 0}, kRed);
    Node* b = MakeMesh("B", Primitives::Cube(), {0, 0, 0}, kRed);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    // MakeMesh gave each renderer its own material; from here on both hold the first one's.
    rb->SetSharedMaterial(ra->sharedMaterial());
    // Taken before material() is called, because that call puts a private copy in the renderer's
    // slot, as the last check on sharedMaterial() shows.
    auto shared = ra->sharedMaterial();
    auto own = ra->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(ra->material(), own);  // copied once
    own->SetColor(kBlue);
    EXPECT_EQ(rb->sharedMaterial()->color(), kRed);
    EXPECT_EQ(ra->sharedMaterial(), own);

    auto* filter = a->GetComponent<MeshFilter>();
    // A mesh follows the same pattern, so the shared pointer is again copied before mesh() is
    // asked for a private one.
    auto sharedMesh = filter->sharedMesh;
    auto ownMesh = filter->mesh();
    EXPECT_NE(ownMesh, sharedMesh);
    EXPECT_EQ(filter->mesh(), ownMesh);
}

TEST_F(RenderFixture, BrokenShaderIsReportedOnceAndSkipped) {
    Camera* camera = MakeCamera();
    auto shader = std::make_shared<Shader>();
    shader->SetPath("shaders/broken.shader");
    // The #line directive makes the compiler count the faulty line as 12, and the undeclared name
    // `nonsense` makes it fail there. The report has to join that number to the path set above.
    shader->vertexSource = "#line 12\nvoid main() { gl_Position = nonsense; }\n";
    shader->fragmentSource = "void main() { folio_FragColor = vec4(1.0); }\n";
    Node* node = MakeMesh("Cube", Primitives::Cube(), {0, 0, 0}, kRed);
    node->GetComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(shader));
    // In place before the first draw, so that the fault raised while drawing is counted here.
    TestSupport::ExpectFaults faults;
    Draw(*camera);
    // The second draw meets the same broken shader; a count of 1 shows that the failure is
    // remembered and not reported in every frame.
    Draw(*camera);
    EXPECT_EQ(faults.Count(), 1);
    EXPECT_TRUE(faults.Contains("shaders/broken.shader:12")) << (faults.lines.empty() ? "" : faults.lines[0]);
}

namespace {

/// A UI-like source: one quad over everything in screen pixels, one in the camera's world.
class QuadSource : public DrawSource {
public:
    std::shared_ptr<Mesh> pixels = Primitives::Quad();
    std::shared_ptr<Material> overlay;
    std::shared_ptr<Material> world;
    // Empty means no clipping; otherwise x, y, width and height in screen pixels.
    std::optional<glm::ivec4> clip;
    int cameraCalls = 0;

    void CollectForCamera(const Camera& /*camera*/, std::vector<DrawItem>& out) override {
        ++cameraCalls;
        DrawItem item;
        item.mesh = pixels;
        // The model matrix is left at its default, and the quad appears in the middle of a camera
        // that looks at the origin.
        item.material = world;
        out.push_back(item);
    }
    void CollectOverlay(Vector2 screenSize, std::vector<DrawItem>& out) override {
        DrawItem item;
        item.mesh = pixels;
        item.material = overlay;
        // 20 x 20 pixels around (20, 20), as a canvas would place them.
        item.model =
            glm::translate(Matrix4(1.0f), Vector3(20, 20, 0)) * glm::scale(Matrix4(1.0f), Vector3(20));
        item.clip = clip;
        EXPECT_EQ(screenSize, Vector2(kSize));
        out.push_back(item);
    }
    static constexpr int kSize = RenderFixture::kSize;
};

}  // namespace

TEST_F(RenderFixture, DrawSourcesDrawWithinCamerasAndOverTheScreen) {
    Node* node = Node::Create("Screen camera");
    node->SetPosition({0, 0, -5});
    node->AddComponent<Camera>()->backgroundColor = kBlack;
    QuadSource source;
    source.overlay = std::make_shared<Material>(Resources::Load<Shader>("shaders/ui.shader"));
    source.overlay->SetColor(kRed);
    source.world = std::make_shared<Material>(Resources::Load<Shader>("shaders/unlit.shader"));
    source.world->SetColor(kBlue);
    // The source is registered by address and lives on this test's stack, so it must be removed
    // before the test returns.
    DrawSources::Add(&source);
    RenderSystem::RenderFrame();
    auto screen = window->ReadScreen();
    // One camera in one frame asks the source once.
    EXPECT_EQ(source.cameraCalls, 1);
    // The overlay covers 10 to 30 on both axes, so (20, 20) is inside it and the middle at 32 is
    // outside, where the world quad shows.
    EXPECT_TRUE(Near(screen->GetPixel(20, 20), kRed));             // the overlay
    EXPECT_TRUE(Near(screen->GetPixel(kMiddle, kMiddle), kBlue));  // the world quad, not under the overlay
    EXPECT_TRUE(Near(screen->GetPixel(2, kSize - 2), kBlack));

    // A clipped overlay draws inside its rect only.
    source.clip = glm::ivec4(10, 10, 5, 5);
    RenderSystem::RenderFrame();
    screen = window->ReadScreen();
    EXPECT_TRUE(Near(screen->GetPixel(12, 12), kRed));
    EXPECT_FALSE(Near(screen->GetPixel(20, 20), kRed));
    // The checks above use EXPECT and not ASSERT, so a failed one still lets the test reach this
    // line.
    DrawSources::Remove(&source);
}

TEST_F(RenderFixture, ViewportRectsSplitTheTarget) {
    Camera* left = MakeCamera({0, 0, -5});
    left->rect = {0, 0, 0.5f, 1};
    left->backgroundColor = kRed;
    left->cullingMask = 0;
    Node* node = Node::Create("Right");
    auto* right = node->AddComponent<Camera>();
    // Both cameras clear the same texture. If a clear ignored the camera's rect, the later blue
    // one would wipe out the red half.
    right->targetTexture = left->targetTexture;
    right->rect = {0.5f, 0, 0.5f, 1};
    right->backgroundColor = kBlue;
    right->cullingMask = 0;
    right->depth = 1;
    // Half of 64 gives a rect of 32 by 64 pixels that starts at x = 32, and its aspect follows
    // from the rect and not from the whole target: 32 / 64 = 0.5.
    EXPECT_EQ(right->PixelRect(), glm::ivec4(kSize / 2, 0, kSize / 2, kSize));
    EXPECT_FLOAT_EQ(right->Aspect(), 0.5f);
    RenderSystem::RenderFrame();
    left->targetTexture->ReadPixels();
    EXPECT_TRUE(Near(left->targetTexture->GetPixel(5, 5), kRed));
    EXPECT_TRUE(Near(left->targetTexture->GetPixel(kSize - 5, 5), kBlue));
    EXPECT_EQ(Camera::main(), left);
    // Without a tag the left camera is the main one; the tag then outranks the camera's place in
    // the order.
    node->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), right);
}

TEST_F(RenderFixture, LaterCamerasDrawOverEarlierOnesByTheirClearFlags) {
    Camera* below = MakeCamera({0, 0, -5});
    below->backgroundColor = kRed;
    below->cullingMask = 0;
    Node* node = Node::Create("Above");
    node->SetPosition({0, 0, -5});
    auto* above = node->AddComponent<Camera>();
    above->targetTexture = below->targetTexture;
    above->depth = 1;
    above->cullingMask = 1u << 6;
    Node* quad = MakeMesh("Quad", Primitives::Quad(), {0, 0, 0}, kBlue);
    // Layer 6 is the one the upper camera's mask lets through. The lower camera draws nothing but
    // its red clear colour, so blue can come only from the upper one.
    quad->SetLayer(6);
    // Neither flag clears colour, so red stays in the corner. The lower camera draws no geometry,
    // so nothing stands in the blue quad's way even when the upper one does not clear depth.
    for (CameraClearFlags flags : {CameraClearFlags::Depth, CameraClearFlags::Nothing}) {
        above->clearFlags = flags;
        RenderSystem::RenderFrame();
        below->targetTexture->ReadPixels();
        EXPECT_TRUE(Near(below->targetTexture->GetPixel(2, 2), kRed));
        EXPECT_TRUE(Near(below->targetTexture->GetPixel(kMiddle, kMiddle), kBlue));
    }
    above->clearFlags = CameraClearFlags::SolidColor;
    above->backgroundColor = kGreen;
    RenderSystem::RenderFrame();
    below->targetTexture->ReadPixels();
    // A solid colour clear wipes the lower camera's picture, so the corner turns from red to
    // green.
    EXPECT_TRUE(Near(below->targetTexture->GetPixel(2, 2), kGreen));
}

// Loading a shader compiles it at once; a window that closes before its first
// frame must take those programs with it, or the next window's context would
// meet names it never made.
TEST_F(RenderFixture, AShaderKeptAcrossWindowsCompilesAgainInTheNextOne) {
    // Holding the pointer keeps the shader alive after the window it was compiled in is gone.
    auto kept = Resources::Load<Shader>("shaders/unlit.shader");
    // The old window closes before the new one opens, and no frame has been drawn in it.
    window.reset();
    WindowOptions options;
    options.size = {kSize, kSize};
    options.headless = true;
    window = std::make_unique<Window>(options);
    Camera* camera = MakeCamera({0, 0, -5});
    MakeMesh("Cube", Primitives::Cube(), {0, 0, 0}, kRed);
    // Red in the middle means the shader works in the new window; with programs from the old one
    // the cube would not be drawn properly.
    EXPECT_TRUE(Near(Draw(*camera)->GetPixel(kMiddle, kMiddle), kRed));
}
