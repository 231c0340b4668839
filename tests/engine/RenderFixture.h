#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/os/Window.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/camera/RenderTexture.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "support/TestSupport.h"

/// A headless window and the packed content's shaders; each test builds a
/// small scene and reads back what a camera drew into a render texture.
class RenderFixture : public testing::Test {
public:
    static constexpr int kSize = 64;

protected:
    void SetUp() override;
    void TearDown() override;

    /// A camera at `position` looking along +z, drawing into a kSize square texture.
    Engine::Camera* MakeCamera(Engine::Vector3 position = {0, 0, -5});
    /// A mesh node with one material of `shader` and colour.
    Engine::Node* MakeMesh(const char* name, std::shared_ptr<Engine::Mesh> mesh, Engine::Vector3 position,
                           Engine::Color color, const char* shader = "shaders/unlit.shader");
    /// Draws the camera and answers its target's pixels.
    std::shared_ptr<Engine::RenderTexture> Draw(Engine::Camera& camera);

    std::unique_ptr<Engine::Window> window;
};

/// Colours equal within a step of 8-bit rounding and blending.
::testing::AssertionResult Near(Engine::Color actual, Engine::Color expected, float tolerance = 0.02f);
