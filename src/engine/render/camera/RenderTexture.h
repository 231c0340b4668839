#pragma once

#include "engine/render/Texture.h"

namespace Engine {

/// A texture that cameras draw into, with a depth buffer. Its CPU pixels are
/// filled only by ReadPixels. The GPU side is made on first use and needs the
/// window's context. Main thread only.
class RenderTexture : public Texture {
public:
    /// `depthBits` 0 makes it without a depth buffer.
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int DepthBits() const { return m_depthBits; }
    /// The framebuffer to draw into; made when first asked.
    unsigned Framebuffer();
    /// Copies what was drawn into Pixels() (bottom row first).
    void ReadPixels();
    /// Copies the drawn pixels of `source` (x, y, width, height, origin lower
    /// left) into `into` at `at`; what falls outside either is left out.
    void ReadPixels(Texture& into, glm::ivec4 source, glm::ivec2 at = {0, 0});
    /// Frees the GPU side; the next use makes it again, empty.
    void Release();

    /// The target that Camera::Render draws into for cameras without one, and
    /// that screen reads come from; null for the screen.
    static RenderTexture* Active();
    static void SetActive(RenderTexture* texture);

private:
    int m_depthBits;
    unsigned m_framebuffer = 0;
    unsigned m_color = 0;
    unsigned m_depth = 0;
};

}  // namespace Engine
