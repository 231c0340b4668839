#pragma once

#include <memory>
#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/render/Texture.h"

namespace UiTest {

/// Draws overlay draw items (screen pixels, lower-left origin) on the CPU:
/// texture times vertex colour, blended, clipped by the scissor rectangle. For
/// looking at UI output in tests; the renderer does this on the GPU.
std::shared_ptr<Engine::Texture> Rasterize(const std::vector<Engine::DrawItem>& items, int width, int height,
                                           Engine::Color background);

}  // namespace UiTest
