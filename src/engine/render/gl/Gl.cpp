/*
 * Turns OpenGL's error flag into an exception and copies framebuffer pixels back to memory,
 * checking for errors once the copy is done.
 */
#include "engine/render/gl/Gl.h"

#include <stdexcept>
#include <string>

namespace Engine::Gl {

void Check(const char* what) {
    // Reading the flag also clears it, and an error left by an earlier call is reported under this
    // `what`.
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        throw std::runtime_error(std::string(what) + ": OpenGL error " + std::to_string(error));
    }
}

std::vector<std::uint8_t> ReadPixels(GLuint framebuffer, int x, int y, int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL reads rows from the bottom up, as textures keep them.
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    Check("reading pixels");
    return pixels;
}

}  // namespace Engine::Gl
