#pragma once

// Internal to the renderer and the window: the OpenGL ES 3 API. Public
// headers never include this.
#include <cstdint>
#include <vector>

#include <GLES3/gl3.h>

namespace Engine::Gl {

/// Throws std::runtime_error naming `what` when the context reports an error.
void Check(const char* what);
/// The RGBA pixels of a rect of a framebuffer's first colour buffer, bottom row first.
std::vector<std::uint8_t> ReadPixels(GLuint framebuffer, int x, int y, int width, int height);

}  // namespace Engine::Gl
