/*
 * Makes the GPU side of a texture that can be drawn into when its framebuffer is first asked for,
 * and copies drawn pixels back to CPU memory. A nonzero framebuffer name marks that side as made;
 * Release clears it, so the next request builds again at the same size. The pixel reads go through
 * Framebuffer() too, and so may themselves trigger the build. The active target is one static
 * pointer shared by all render textures, and it does not own what it points to.
 */
#include "engine/render/camera/RenderTexture.h"

#include <algorithm>
#include <stdexcept>

#include "engine/render/gl/GpuCache.h"

namespace Engine {
namespace {
RenderTexture*& ActiveTexture() {
    static RenderTexture* active = nullptr;
    return active;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(width, height), m_depthBits(depthBits) {
    mipmaps = false;
}

RenderTexture::~RenderTexture() {
    // The static pointer would otherwise outlive the object it names.
    if (ActiveTexture() == this) {
        ActiveTexture() = nullptr;
    }
    Release();
}

// Builds once, then returns the stored name without touching any binding. The filter and wrap
// modes are read during the build. A build leaves framebuffer 0 bound, so the caller must bind the
// result itself.
unsigned RenderTexture::Framebuffer() {
    if (m_framebuffer) {
        return m_framebuffer;
    }
    glGenTextures(1, &m_color);
    glBindTexture(GL_TEXTURE_2D, m_color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Width(), Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLint sampling = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling);
    GLint edge = wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, edge);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, edge);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
    if (m_depthBits > 0) {
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        // Depths of 1 to 16 bits get the 16-bit format and anything larger the 24-bit one, so 32
        // also gives 24.
        glRenderbufferStorage(GL_RENDERBUFFER, m_depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                              Width(), Height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // Clearing the names first makes a later call try again instead of returning the
        // incomplete framebuffer.
        Release();
        throw std::runtime_error("render texture " + std::to_string(Width()) + "x" +
                                 std::to_string(Height()) + " cannot be made (status " +
                                 std::to_string(status) + ")");
    }
    GpuCache::Adopt(this, m_color);
    return m_framebuffer;
}

void RenderTexture::ReadPixels() {
    SetPixels(Gl::ReadPixels(Framebuffer(), 0, 0, Width(), Height()));
}

void RenderTexture::ReadPixels(Texture& into, glm::ivec4 source, glm::ivec2 at) {
    // Cut the rect to both pictures.
    glm::ivec2 lo = glm::max(glm::ivec2(source), glm::ivec2(0));
    // A negative `at` skips source pixels: with source x 10 and `at` x -3, reading starts at 13,
    // which lands in column 0.
    lo = glm::max(lo, glm::ivec2(source) - at);
    glm::ivec2 hi =
        glm::min(glm::ivec2(source) + glm::ivec2(source.z, source.w), glm::ivec2(Width(), Height()));
    hi = glm::min(hi, glm::ivec2(source) - at + glm::ivec2(into.Width(), into.Height()));
    if (hi.x <= lo.x || hi.y <= lo.y) {
        return;
    }
    glm::ivec2 size = hi - lo;
    std::vector<std::uint8_t> rows = Gl::ReadPixels(Framebuffer(), lo.x, lo.y, size.x, size.y);
    // The rows are laid over a copy of the whole picture, so pixels outside the rect survive.
    std::vector<std::uint8_t> pixels = into.Pixels();
    glm::ivec2 to = lo - glm::ivec2(source) + at;
    for (int y = 0; y < size.y; ++y) {
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(y) * size.x * 4, size.x * 4,
                    pixels.begin() + (static_cast<std::ptrdiff_t>(to.y + y) * into.Width() + to.x) * 4);
    }
    into.SetPixels(std::move(pixels));
}

void RenderTexture::Release() {
    if (!m_framebuffer) {
        return;
    }
    GpuCache::Forget(this);
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteTextures(1, &m_color);
    glDeleteRenderbuffers(1, &m_depth);
    m_framebuffer = m_color = m_depth = 0;
}

RenderTexture* RenderTexture::Active() {
    return ActiveTexture();
}

void RenderTexture::SetActive(RenderTexture* texture) {
    ActiveTexture() = texture;
}

}  // namespace Engine
