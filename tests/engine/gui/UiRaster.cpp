/*
 * Software triangle rasteriser that turns a list of draw items into a texture tests can inspect.
 * Items are drawn in list order onto a background-filled float buffer, each blended over what is
 * already there, so the order decides what ends up on top. Edge supplies the coverage test and the
 * interpolation weights, and Blend writes the pixels. Conversion to bytes comes last, so rounding
 * does not build up across overlapping layers.
 */
#include "UiRaster.h"

#include <algorithm>
#include <cmath>

namespace UiTest {

using namespace Engine;

namespace {

// Twice the signed area of triangle a, b, p: positive when p lies left of a to b with y up, zero
// on the line. For a (0,0), b (4,0), p (0,3) it gives 12.
float Edge(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Source-over with straight alpha; half-opaque over half-opaque ends at alpha 0.5 + 0.5 * 0.5 =
// 0.75.
void Blend(std::vector<Color>& pixels, int index, Color source) {
    Color& target = pixels[static_cast<std::size_t>(index)];
    float a = source.w;
    target = Color(Vector3(source) * a + Vector3(target) * (1 - a), a + target.w * (1 - a));
}

}  // namespace

// Each item must carry a mesh; the material may be null, which leaves the vertex colour alone.
std::shared_ptr<Texture> Rasterize(const std::vector<DrawItem>& items, int width, int height,
                                   Color background) {
    std::vector<Color> pixels(static_cast<std::size_t>(width * height), background);
    for (const DrawItem& item : items) {
        const Mesh& mesh = *item.mesh;
        std::shared_ptr<Texture> texture = item.material ? item.material->mainTexture() : nullptr;
        glm::ivec4 clip = item.clip.value_or(glm::ivec4(0, 0, width, height));
        const auto& indices = mesh.Triangles(item.subMesh);
        std::vector<Vector2> screen;
        for (const Vector3& p : mesh.Positions()) {
            // Only x and y are kept, with no divide by w, so model must map straight to pixels.
            screen.push_back(Vector2(item.model * Vector4(p, 1.0f)));
        }
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            std::uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
            Vector2 a = screen[i0], b = screen[i1], c = screen[i2];
            float area = Edge(a, b, c);
            // A degenerate triangle covers nothing and would divide by zero below.
            if (std::abs(area) < 1e-8f) {
                continue;
            }
            // The bounds are half-open and cut to both the clip and the image, so a clip reaching
            // off the image cannot index outside pixels.
            int x0 = std::max({clip.x, 0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x})))});
            int x1 =
                std::min({clip.x + clip.z, width, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x})))});
            int y0 = std::max({clip.y, 0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y})))});
            int y1 =
                std::min({clip.y + clip.w, height, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y})))});
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    Vector2 p{x + 0.5f, y + 0.5f};
                    // Dividing by the signed area makes the weights sum to 1 and positive inside
                    // for either winding.
                    float w0 = Edge(b, c, p) / area;
                    float w1 = Edge(c, a, p) / area;
                    float w2 = Edge(a, b, p) / area;
                    if (w0 < 0 || w1 < 0 || w2 < 0) {
                        continue;
                    }
                    Color color = mesh.Colors()[i0] * w0 + mesh.Colors()[i1] * w1 + mesh.Colors()[i2] * w2;
                    if (texture) {
                        Vector2 uv = mesh.UV()[i0] * w0 + mesh.UV()[i1] * w1 + mesh.UV()[i2] * w2;
                        color *= texture->Sample(uv);
                    }
                    Blend(pixels, y * width + x, color);
                }
            }
        }
    }
    auto texture = std::make_shared<Texture>(width, height);
    std::vector<std::uint8_t> rgba;
    rgba.reserve(pixels.size() * 4);
    for (const Color& p : pixels) {
        for (int i = 0; i < 4; ++i) {
            // Clamping comes before the cast, since a value outside 0 to 1 would not fit a byte;
            // 0.5 becomes 128.
            rgba.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(p[i], 0.0f, 1.0f) * 255)));
        }
    }
    texture->SetPixels(std::move(rgba));
    return texture;
}

}  // namespace UiTest
