/*
 * Sets up and takes down the world that a render test draws in, and supplies helpers that build
 * cameras and coloured meshes and read the drawn pixels back. A test makes its nodes first, then
 * calls Draw, which renders and fetches the pixels in one step.
 */
#include "RenderFixture.h"

#include <glm/gtx/string_cast.hpp>

#include "engine/render/Material.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "support/PackedContent.h"

using namespace Engine;

void RenderFixture::SetUp() {
    TestSupport::MountPackedContent();
    WindowOptions options;
    options.size = {kSize, kSize};
    options.headless = true;
    window = std::make_unique<Window>(options);
    SceneManager::CreateScene("render test");
}

void RenderFixture::TearDown() {
    // The nodes and their components go while the window still exists; the content they were
    // loaded from is unmounted last.
    TestSupport::ResetWorld();
    window.reset();
    Resources::UnmountAll();
}

Camera* RenderFixture::MakeCamera(Vector3 position) {
    Node* node = Node::Create("Camera");
    node->SetPosition(position);
    auto* camera = node->AddComponent<Camera>();
    camera->backgroundColor = Color(0, 0, 0, 1);
    camera->targetTexture = std::make_shared<RenderTexture>(kSize, kSize);
    return camera;
}

Node* RenderFixture::MakeMesh(const char* name, std::shared_ptr<Mesh> mesh, Vector3 position, Color color,
                              const char* shader) {
    Node* node = Node::Create(name);
    node->SetPosition(position);
    node->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    // Each call makes its own material, so recolouring one mesh leaves the others as they were.
    auto material = std::make_shared<Material>(Resources::Load<Shader>(shader));
    material->SetColor(color);
    node->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return node;
}

std::shared_ptr<RenderTexture> RenderFixture::Draw(Camera& camera) {
    camera.Render();
    // The camera must have a target texture here, since it is read without a check.
    camera.targetTexture->ReadPixels();
    return camera.targetTexture;
}

testing::AssertionResult Near(Color actual, Color expected, float tolerance) {
    // Each channel is compared by itself, alpha included; a NaN channel fails.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Color(tolerance)))) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
}
