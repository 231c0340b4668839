#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace Engine {

class Camera;
class Light;
class Renderer;

/// Draws the scene: every enabled camera by rising depth, then the overlay
/// draw sources in screen pixels. Within a camera, draws go by sorting order,
/// then render queue, then distance (near to far up to queue 2500, far to near
/// above, where they blend), and keep their collection order on ties.
///
/// Needs the window's GL context current. Main thread only.
namespace RenderSystem {

/// The framebuffer cameras without a target draw into, its size and its
/// multisampling: the screen the game sees. The window sets it.
///
/// On a screen without multisampling, the first camera of a frame that clears
/// the whole screen keeps what its opaque draws made. The next frame draws
/// again only where something of them changed (a renderer moved, a mesh, a
/// material or a shadow changed) and copies the rest, then draws what blends
/// over it as usual: the same pixels for much less work on a software
/// rasteriser, whose every shaded pixel costs processor time.
void SetScreen(unsigned framebuffer, glm::ivec2 size, int samples);
glm::ivec2 ScreenSize();

/// Draws one frame of every camera and the overlays.
void RenderFrame();
/// Draws one camera into its target texture, the active render texture, or the screen.
void RenderCamera(const Camera& camera);

struct Statistics {
    int drawCalls = 0;
    int programChanges = 0;
    int shadowCasters = 0;
    int keptPixels = 0;  ///< copied from the kept opaque picture rather than drawn again
};
/// Counts since the last RenderFrame began.
const Statistics& Counters();

// Components enter and leave the lists the renderer reads.
void Add(Renderer* renderer);
void Remove(Renderer* renderer);
void Add(Camera* camera);
void Remove(Camera* camera);
void Add(Light* light);
void Remove(Light* light);
const std::vector<Camera*>& Cameras();
/// The first enabled directional light, or null.
Light* MainLight();

/// Frees every GPU resource; call before the context goes.
void Shutdown();

}  // namespace RenderSystem
}  // namespace Engine
