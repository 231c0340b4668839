#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {

class Camera;

/// One draw the renderer makes for geometry that is not a scene renderer
/// (UI canvases, debug lines): a mesh's sub-mesh with a material.
struct DrawItem {
    std::shared_ptr<const Mesh> mesh;  ///< uploaded again when its Version changes
    int subMesh = 0;
    std::shared_ptr<const Material> material;
    Matrix4 model{1.0f};
    int sortingOrder = 0;            ///< within a camera: sorting order, then queue, then distance
    int renderQueue = -1;            ///< -1: the material's
    std::optional<glm::ivec4> clip;  ///< scissor (x, y, width, height) in target pixels, origin lower left
    unsigned layer = 0;              ///< the node layer; cameras draw the layers of their mask
    bool castShadows = false;
    bool receiveShadows = true;
};

/// Supplies draw items each frame. UI canvases are sources: screen-space
/// overlay canvases draw over everything after all cameras, camera-space and
/// world-space canvases draw within a camera.
class DrawSource {
public:
    virtual ~DrawSource() = default;
    /// Items to draw within `camera`; called once per camera and frame.
    virtual void CollectForCamera(const Camera& /*camera*/, std::vector<DrawItem>& /*out*/) {}
    /// Items drawn over everything, in screen pixels (origin lower left).
    virtual void CollectOverlay(Vector2 /*screenSize*/, std::vector<DrawItem>& /*out*/) {}
};

/// The sources the renderer asks, in the order added. Main thread only.
namespace DrawSources {
void Add(DrawSource* source);
void Remove(DrawSource* source);
const std::vector<DrawSource*>& All();
}  // namespace DrawSources

}  // namespace Engine
